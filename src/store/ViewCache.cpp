/*
 * Stores service answers as one file per key. The constructor picks the identity's folder and
 * clears out what no longer belongs; when it returns early, m_directory stays empty, and that
 * alone turns read and write into no-ops. Reads run on the calling thread and writes on a thread
 * pool, and since a write replaces the file in one step, a read finds the old copy or the new one,
 * not a mix.
 */
#include "store/ViewCache.h"

#include "platform/Log.h"
#include "store/ViewKeys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

namespace velmora {

namespace {

constexpr QFileDevice::Permissions kOwnerDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// mkpath with 0700 on every folder it creates (the data folder included when it is missing).
bool makePrivatePath(const QString &path)
{
    // Climbs to the nearest existing folder, collecting the missing ones outermost first, so that
    // each mkdir finds its parent. Folders that already exist keep their permissions.
    QStringList missing;
    QString current = QDir::cleanPath(path);
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        // mkdir also fails when something else has just created the folder; that still counts as
        // success.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, kOwnerDir);
    }
    return QFileInfo(path).isDir();
}

void removeEntry(const QFileInfo &info)
{
    // isDir follows links, so without the second test a link to a folder would have its target
    // emptied. The link itself is removed as a file.
    if (info.isDir() && !info.isSymLink())
        QDir(info.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(info.absoluteFilePath());
}

} // namespace

ViewCache::ViewCache(const std::optional<QString> &identity, const QString &dataFolder, bool isRunningTests,
                     const QDateTime &now, QThreadPool *writePool)
    : m_pool(writePool)
{
    if (!identity || isRunningTests || dataFolder.isEmpty() || !QDir::isAbsolutePath(dataFolder))
        return;
    const QString viewsRoot = root(dataFolder);
    const QString name = fileName(*identity).left(16);
    m_directory = viewsRoot + QLatin1Char('/') + name;
    // A failure is only logged: m_directory stays set, and later reads and writes then fail at
    // opening their file, which counts as a miss or a skipped write.
    if (!makePrivatePath(m_directory))
        qCWarning(lcViews) << "Couldn't create the view cache folder";

    // Other identities' folders and stray files go, hidden ones included.
    const QFileInfoList rootEntries = QDir(viewsRoot).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : rootEntries) {
        if (info.fileName() != name)
            removeEntry(info);
    }

    const QDateTime cutoff = now.toUTC().addSecs(-kMaxAgeSeconds);
    const QFileInfoList files = QDir(m_directory).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        const QDateTime modified = info.lastModified();
        // A file exactly 30 days old stays, as does one whose date cannot be read.
        if (modified.isValid() && modified.toUTC() < cutoff)
            removeEntry(info);
    }
}

QString ViewCache::root(const QString &dataFolder)
{
    return QDir::cleanPath(dataFolder) + QStringLiteral("/views");
}

void ViewCache::clearAll(const QString &dataFolder)
{
    // An empty folder would make the root "/views", and a relative one would depend on the working
    // directory; neither may reach the recursive removal.
    if (dataFolder.isEmpty() || !QDir::isAbsolutePath(dataFolder))
        return;
    QDir(root(dataFolder)).removeRecursively();
}

QString ViewCache::fileName(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString ViewCache::filePath(const QString &key) const
{
    if (m_directory.isEmpty())
        return {};
    return m_directory + QLatin1Char('/') + fileName(key) + QStringLiteral(".json");
}

std::optional<ViewCache::Entry> ViewCache::read(const QString &key) const
{
    if (m_directory.isEmpty())
        return std::nullopt;
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Entry entry;
    entry.data = file.readAll();
    // readAll gives no sign of its own when it fails midway, so this keeps a partial answer from
    // being returned.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const QDateTime modified = QFileInfo(file).lastModified();
    // An unreadable date must never make a copy look fresh.
    entry.at = modified.isValid() ? modified.toUTC() : distantPast();
    return entry;
}

QFuture<void> ViewCache::write(const QByteArray &data, const QString &key) const
{
    if (m_directory.isEmpty())
        return QtFuture::makeReadyFuture();
    const QString path = filePath(key);
    // Captures the path and bytes by value and not the cache, so the job may outlive the ViewCache
    // that started it.
    auto job = [path, data] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Set before the first byte is written, so the answer is not readable by others while it
        // sits in the temporary file.
        file.setPermissions(kOwnerFile);
        // After a short write, cancelling keeps the previous file in place.
        if (file.write(data) != data.size()) {
            file.cancelWriting();
            return;
        }
        if (file.commit())
            QFile::setPermissions(path, kOwnerFile);
    };
    // Without a pool of its own the job runs on Qt's global one.
    return m_pool ? QtConcurrent::run(m_pool, job) : QtConcurrent::run(job);
}

} // namespace velmora
