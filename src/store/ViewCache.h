#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

class QThreadPool;

namespace velmora {

// Raw service answers on disk, one file per view key, in a folder per cache identity (service address
// and token). Neither the identity nor a key ever appears in a path: only their SHA-256 digests do.
// Every file-system failure is swallowed: the cache is a convenience and the service stays the source.
class ViewCache final
{
public:
    struct Entry
    {
        QDateTime at; // when stored: the moment of the fetch, or the file's modification time
        QByteArray data; // the answer exactly as the service sent it

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // A cache that reads nothing and writes nothing.
    ViewCache() = default;

    // The cache of an identity below dataFolder. Without an identity, with a relative data folder, or
    // while the test runner runs (isRunningTests) the cache has no folder and the disk is not touched.
    // Otherwise this creates the identity's folder (0700), removes every other entry of the views root
    // and the identity's files modified before now minus 30 days.
    ViewCache(const std::optional<QString> &identity, const QString &dataFolder, bool isRunningTests,
              const QDateTime &now, QThreadPool *writePool = nullptr);

    bool hasDirectory() const { return !m_directory.isEmpty(); }
    QString directory() const { return m_directory; }

    std::optional<Entry> read(const QString &key) const;
    // Writes atomically (0600) off the calling thread; the future only matters to tests and benchmarks.
    QFuture<void> write(const QByteArray &data, const QString &key) const;

    QString filePath(const QString &key) const;

    static QString root(const QString &dataFolder);
    // Removes the views of every identity (sign-out).
    static void clearAll(const QString &dataFolder);
    // The lowercase hexadecimal SHA-256 of the UTF-8 text.
    static QString fileName(const QString &text);

    static constexpr qint64 kMaxAgeSeconds = 30LL * 24 * 60 * 60;

private:
    QString m_directory;
    QThreadPool *m_pool = nullptr;
};

} // namespace velmora
