#pragma once

#include <QProcess>
#include <QString>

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

    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it; false when it does not come up.
    bool start();
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace velmora::test
