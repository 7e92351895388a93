#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A session bus daemon of the test process's own. CTest runs several test processes at once under one
// dbus-run-session, so a fake peer that owns a well-known name there would answer (and signal) the
// other processes too. Start it before anything in the process reaches D-Bus: the bus library reads
// DBUS_SESSION_BUS_ADDRESS once.
class PrivateSessionBus final
{
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus();

    enum class Activation {
        Standard, // the session's services start on demand, as on a desktop
        None, // nothing starts on demand: a name nobody owns stays unowned (no real keyring appears)
    };

    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it; false when it does not come up.
    bool start(Activation activation = Activation::Standard);
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder; // the configuration of a bus without activation
    QProcess m_daemon;
    QString m_address;
};

} // namespace velmora::test
