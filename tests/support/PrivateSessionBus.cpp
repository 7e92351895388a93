/*
 * Runs a dbus-daemon as a child process and makes it this process's session bus. start() blocks
 * until the daemon has printed its address, then exports that address; the destructor stops the
 * daemon. When start() fails, the environment variable stays as it was.
 */
#include "support/PrivateSessionBus.h"

#include <QFile>

namespace velmora::test {

namespace {

// Bounds each wait separately, so start() can take longer than this in total.
constexpr int kStartMs = 10000;

// A session bus that listens beside its configuration and has no service folders to activate from.
const char kInertBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kStartMs))
        m_daemon.kill();
    m_daemon.waitForFinished();
}

bool PrivateSessionBus::start(Activation activation)
{
    QStringList arguments { QStringLiteral("--session") };
    if (activation == Activation::None) {
        // The file object goes out of scope before the daemon starts, which flushes and closes the
        // configuration.
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!m_folder.isValid() || !config.open(QIODevice::WriteOnly))
            return false;
        config.write(QString::fromLatin1(kInertBusConfig).arg(m_folder.path()).toUtf8());
        arguments = { QStringLiteral("--config-file=") + config.fileName() };
    }
    // Keeps error output out of the stream the address is read from.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // With --nofork the daemon stays the direct child, so the destructor can stop it through
    // QProcess.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   arguments + QStringList { QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!m_daemon.waitForStarted(kStartMs))
        return false;
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kStartMs))
            return false;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return true;
}

} // namespace velmora::test
