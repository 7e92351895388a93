#include "platform/DesktopColorScheme.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace velmora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kReadTimeoutMs = 5000;

// The portal wraps the value in one or two variants depending on its version.
int unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : -1;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot is matched by its type names: QDBusVariant must be known by name before the first
    // connect, or the connection is refused and no change is ever heard.
    qRegisterMetaType<QDBusVariant>();
    // No sender is named: naming the portal's service makes Qt look up its owner with a call that
    // blocks. The path and interface are the portal's own, and the value only picks light or dark.
    if (!bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcApp) << "Couldn't follow the desktop's colour scheme changes";

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, kReadTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        // A change signalled meanwhile is newer than what the read saw.
        if (m_heardChange)
            return;
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            setPrefersDark(fromPortalValue(unwrap(reply.arguments().constFirst())));
    });
}

std::optional<bool> DesktopColorScheme::fromPortalValue(int value)
{
    if (value == 1)
        return true;
    if (value == 2)
        return false;
    return std::nullopt;
}

void DesktopColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != kGroup || key != kKey)
        return;
    m_heardChange = true;
    setPrefersDark(fromPortalValue(unwrap(value.variant())));
}

void DesktopColorScheme::setPrefersDark(std::optional<bool> dark)
{
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    Q_EMIT changed();
}

} // namespace velmora
