#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace velmora {

// One running copy of the program as it registered itself.
struct InstanceRecord
{
    qint64 pid = 0;
    quint64 startTime = 0; // in clock ticks since boot, as /proc/<pid>/stat gives it
    QString program;       // canonical path of the executable

    friend bool operator==(const InstanceRecord &, const InstanceRecord &) = default;
};

// A per-user registry of running copies in a private folder of the runtime directory: each copy
// writes "<pid>.instance" and listens on "<pid>.sock" for one-word requests from a later copy.
// A record counts only while its pid still runs with the recorded start time under this user, so a
// reused pid is never mistaken for a copy (nor signalled).
class InstanceRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceRegistry)
public:
    enum class Request { Reopen, Quit };

    explicit InstanceRegistry(QString folder, QObject *parent = nullptr);
    ~InstanceRegistry() override;

    // $XDG_RUNTIME_DIR/velmora, else a folder of this user's under the temporary directory.
    static QString defaultFolder();

    // Every registered copy that still runs, except this process.
    QList<InstanceRecord> otherCopies() const;
    // Records this process and starts listening; false when the folder or socket cannot be made.
    bool registerSelf(const QString &program);
    void unregisterSelf();

    bool send(const InstanceRecord &copy, Request request) const;
    // The copy still runs as recorded (same pid, start time and owner).
    static bool isRunning(const InstanceRecord &copy);
    // SIGTERM / SIGKILL, only to a copy that still runs as recorded.
    static bool terminate(const InstanceRecord &copy);
    static bool kill(const InstanceRecord &copy);

    static quint64 startTimeOf(qint64 pid);

signals:
    void reopenRequested();
    void quitRequested();

private:
    void acceptConnection();
    QString socketPath(qint64 pid) const;
    QString recordPath(qint64 pid) const;
    bool ensureFolder() const;
    bool writeRecord(qint64 pid, const QByteArray &text) const;

    QString m_folder;
    int m_listenFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_registered = false;
};

} // namespace velmora
