/*
 * Lets the running copies of a program find and signal each other through a shared folder. Each
 * registered process owns a record file and a listening Unix socket there, both named after its
 * process id. Other copies read the records, drop those whose process is gone, and either send a
 * word over the socket or signal the process directly. Every such step goes through isRunning,
 * which compares process id and start time, because an id alone may have passed to another
 * process.
 */
#include "platform/InstanceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {

namespace {

const QLatin1String kRecordSuffix(".instance");

// The newline marks the end of the word, so acceptConnection can stop reading without waiting for
// the sender to close.
QByteArray requestWord(InstanceRegistry::Request request)
{
    return request == InstanceRegistry::Request::Reopen ? QByteArrayLiteral("reopen\n") : QByteArrayLiteral("quit\n");
}

bool fillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    // The path needs room for a terminating zero, which the memset below provides. With Linux's
    // 108-byte field, 107 bytes is the longest path that passes.
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

std::optional<InstanceRecord> readRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 8192)
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Expected are process id, start time and program path, one per line in the order registerSelf
    // writes them.
    if (lines.size() < 3)
        return std::nullopt;
    InstanceRecord record;
    bool pidOk = false;
    bool timeOk = false;
    record.pid = lines.at(0).toLongLong(&pidOk);
    record.startTime = lines.at(1).toULongLong(&timeOk);
    record.program = QFile::decodeName(lines.at(2));
    if (!pidOk || !timeOk || record.pid <= 0)
        return std::nullopt;
    return record;
}

} // namespace

InstanceRegistry::InstanceRegistry(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder)) { }

InstanceRegistry::~InstanceRegistry()
{
    unregisterSelf();
}

QString InstanceRegistry::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/velmora");
    // The user id in the name keeps the folders of different users apart in the shared temporary
    // directory.
    return QDir::tempPath() + QStringLiteral("/velmora-") + QString::number(::getuid());
}

QString InstanceRegistry::socketPath(qint64 pid) const
{
    return m_folder + QLatin1Char('/') + QString::number(pid) + QStringLiteral(".sock");
}

QString InstanceRegistry::recordPath(qint64 pid) const
{
    return m_folder + QLatin1Char('/') + QString::number(pid) + kRecordSuffix;
}

bool InstanceRegistry::writeRecord(qint64 pid, const QByteArray &text) const
{
    // Written whole under another name and renamed, so that a reader never sees half a record. Not
    // flushed to disk: the folder lasts a session (usually in memory), and a record that a power cut
    // loses names a process that is gone anyway.
    const QString path = recordPath(pid);
    // This name does not end in the record suffix, so otherCopies passes over a half-written file.
    const QString partial = path + QStringLiteral(".partial");
    QFile file(partial);
    // The flush is part of the test so that a write error shows before the rename puts the file in
    // place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(text) != text.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool InstanceRegistry::ensureFolder() const
{
    if (!QDir().mkpath(m_folder))
        return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(m_folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false; // someone else's folder (or a link to one) is not ours to trust
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    return true;
}

// Returns the kernel's start time for a process, or 0 when it cannot be read; isRunning relies on
// 0 never counting as a match.
quint64 InstanceRegistry::startTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; fields here start at field 3.
    if (fields.size() < 20)
        return 0;
    // Field 22 is at index 22 - 3 = 19, hence the minimum of 20 fields above.
    return fields.at(19).toULongLong();
}

bool InstanceRegistry::isRunning(const InstanceRecord &copy)
{
    // Zero also stands for a failed read in startTimeOf, so it must not reach the comparison
    // below.
    if (copy.pid <= 0 || copy.startTime == 0)
        return false;
    struct stat info {};
    if (::stat(QStringLiteral("/proc/%1").arg(copy.pid).toLocal8Bit().constData(), &info) != 0 || info.st_uid != ::getuid())
        return false;
    return startTimeOf(copy.pid) == copy.startTime;
}

bool InstanceRegistry::terminate(const InstanceRecord &copy)
{
    // The leading "::" is needed, since the class's own kill would otherwise hide the system call.
    return isRunning(copy) && ::kill(pid_t(copy.pid), SIGTERM) == 0;
}

// SIGKILL cannot be handled, so the ended process does not run unregisterSelf; its record and
// socket stay until some copy calls otherCopies.
bool InstanceRegistry::kill(const InstanceRecord &copy)
{
    return isRunning(copy) && ::kill(pid_t(copy.pid), SIGKILL) == 0;
}

// Besides listing, this cleans up: unreadable records are deleted, and so are the record and
// socket of a process that no longer runs.
QList<InstanceRecord> InstanceRegistry::otherCopies() const
{
    QList<InstanceRecord> copies;
    const QDir folder(m_folder);
    const qint64 self = ::getpid();
    // The records are picked by their suffix here rather than by a name filter: a filter is a regular
    // expression to Qt, and compiling one at every launch maps half a megabyte of the pattern library.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(kRecordSuffix) || name.size() == kRecordSuffix.size())
            continue;
        const QString path = folder.filePath(name);
        const std::optional<InstanceRecord> record = readRecord(path);
        if (!record) {
            QFile::remove(path);
            continue;
        }
        // Skipped before the isRunning test, so that test cannot lead a process to delete its own
        // record.
        if (record->pid == self)
            continue;
        if (!isRunning(*record)) {
            QFile::remove(path);
            QFile::remove(socketPath(record->pid));
            continue;
        }
        copies.append(*record);
    }
    return copies;
}

// The socket listens before the record is written, so a copy that finds the record can already
// connect. A failure on the way undoes the earlier steps, and a repeated call after success
// changes nothing.
bool InstanceRegistry::registerSelf(const QString &program)
{
    if (m_registered)
        return true;
    if (!ensureFolder())
        return false;
    const qint64 self = ::getpid();
    const QString path = socketPath(self);
    sockaddr_un address {};
    if (!fillAddress(path, address))
        return false;

    // Non-blocking, so that accepting returns at once if the client has vanished since the
    // notifier fired.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    ::unlink(address.sun_path);
    // bind fails on an existing path, which is why a socket file left by an earlier process with
    // the same id is unlinked first.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(address.sun_path, 0600);

    if (!writeRecord(self, QByteArray::number(self) + '\n' + QByteArray::number(startTimeOf(self)) + '\n'
                         + QFile::encodeName(program) + '\n')) {
        ::close(fd);
        ::unlink(address.sun_path);
        return false;
    }

    m_listenFd = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceRegistry::acceptConnection);
    m_registered = true;
    return true;
}

void InstanceRegistry::unregisterSelf()
{
    if (!m_registered)
        return;
    m_registered = false;
    // The notifier goes before the descriptor it watches is closed, as the system may hand the
    // same number out again.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_listenFd);
    m_listenFd = -1;
    const qint64 self = ::getpid();
    QFile::remove(socketPath(self));
    QFile::remove(recordPath(self));
}

void InstanceRegistry::acceptConnection()
{
    const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    ucred peer {};
    socklen_t length = sizeof(peer);
    // The kernel supplies the peer's user id. For another user nothing is read, the word stays
    // empty and no signal is emitted.
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
    QByteArray word;
    if (sameUser) {
        // The sender writes one short word and closes; a silent peer is dropped after a moment.
        char buffer[16];
        pollfd wait { client, POLLIN, 0 };
        // A word may arrive in pieces, such as "reo" and then "pen\n". The 500 ms apply to each
        // wait, during which the thread running this handler is blocked.
        while (word.size() < 16 && ::poll(&wait, 1, 500) > 0) {
            const ssize_t got = ::read(client, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            word.append(buffer, got);
            if (word.contains('\n'))
                break;
        }
    }
    ::close(client);
    // The connection is closed by now, so it is not held open while the signal's receivers run.
    word = word.trimmed();
    if (word == "reopen")
        emit reopenRequested();
    else if (word == "quit")
        emit quitRequested();
}

// True means the word was handed over to the socket in full, not that the other copy has read it
// or acted on it.
bool InstanceRegistry::send(const InstanceRecord &copy, Request request) const
{
    if (!isRunning(copy))
        return false;
    sockaddr_un address {};
    if (!fillAddress(socketPath(copy.pid), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        const QByteArray word = requestWord(request);
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; by default
        // SIGPIPE would end this process.
        sent = ::send(fd, word.constData(), size_t(word.size()), MSG_NOSIGNAL) == word.size();
    }
    ::close(fd);
    return sent;
}

} // namespace velmora
