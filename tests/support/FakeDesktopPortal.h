#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QObject>

#include <utility>

namespace velmora::test {

// The desktop portal's Settings object as far as the colour scheme goes, on a connection of its own to
// the session bus (the test's private one, under dbus-run-session). The scheme is the portal's number:
// 0 no preference, 1 dark, 2 light. A held read is answered only by releaseReads(), with the scheme
// of the moment it was asked.
class FakeDesktopPortal final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
    Q_DISABLE_COPY_MOVE(FakeDesktopPortal)

public:
    explicit FakeDesktopPortal(uint scheme, QObject *parent = nullptr);
    ~FakeDesktopPortal() override;

    // Takes the portal's name on the bus; false when the bus or the name is not to be had.
    bool start();
    // Sets the scheme and signals the change as the portal does.
    void setScheme(uint scheme);
    // Signals a change of another setting, which the colour scheme has nothing to do with.
    void signalOtherSetting();
    void holdReads(bool hold) { m_holdReads = hold; }
    void releaseReads();
    int reads() const { return m_reads; }

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key);

private:
    void emitSetting(const QString &group, const QString &key, uint value);

    QDBusConnection m_bus;
    uint m_scheme;
    bool m_holdReads = false;
    int m_reads = 0;
    QList<std::pair<QDBusMessage, uint>> m_heldReads;
};

} // namespace velmora::test
