/*
 * Answers reads of the portal's colour scheme on a session bus connection of its own, so that a
 * test decides what an application sees. start() exports the object and takes the service name;
 * from then on Read() is called over the bus and answers with m_scheme. While reads are held,
 * Read() parks the calls in m_heldReads and releaseReads() sends their replies. setScheme()
 * changes the value first and then signals it.
 */
#include "support/FakeDesktopPortal.h"

namespace velmora::test {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kConnection = QStringLiteral("velmora-fake-desktop-portal");

// Read answers a variant holding the variant of the value, as portals before version 2 do.
QDBusVariant wrapped(uint value)
{
    return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
}

} // namespace

FakeDesktopPortal::FakeDesktopPortal(uint scheme, QObject *parent)
    : QObject(parent)
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
    , m_scheme(scheme)
{
}

FakeDesktopPortal::~FakeDesktopPortal()
{
    m_bus.unregisterObject(kPath);
    m_bus.unregisterService(kService);
    QDBusConnection::disconnectFromBus(kConnection);
}

bool FakeDesktopPortal::start()
{
    // The object goes in before the name is taken, so a client that sees the name appear can
    // already call it.
    return m_bus.isConnected() && m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots)
        && m_bus.registerService(kService);
}

QDBusVariant FakeDesktopPortal::Read(const QString &group, const QString &key)
{
    // Counted before the checks, so refused and held reads count too.
    ++m_reads;
    if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
        return {};
    }
    if (m_holdReads) {
        // A delayed reply makes QtDBus ignore the returned value; the stored message is what the
        // later reply is made from.
        setDelayedReply(true);
        m_heldReads.append({ message(), m_scheme });
        return {};
    }
    return wrapped(m_scheme);
}

void FakeDesktopPortal::releaseReads()
{
    const auto held = std::exchange(m_heldReads, {});
    for (const auto &[read, scheme] : held)
        m_bus.send(read.createReply(QVariant::fromValue(wrapped(scheme))));
}

void FakeDesktopPortal::setScheme(uint scheme)
{
    m_scheme = scheme;
    emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), scheme);
}

void FakeDesktopPortal::signalOtherSetting()
{
    emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
}

void FakeDesktopPortal::emitSetting(const QString &group, const QString &key, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    // The signal carries the value in a single variant, unlike the doubly wrapped answer of
    // Read().
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    m_bus.send(signal);
}

} // namespace velmora::test
