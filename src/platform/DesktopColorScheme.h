#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace velmora {

// The desktop's preferred colour scheme, from the XDG desktop portal's "org.freedesktop.appearance"
// "color-scheme" setting, kept current through the portal's change signal. Nothing here blocks: the
// portal is asked without waiting, and until it answers (or where none answers) there is no preference.
class DesktopColorScheme final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopColorScheme)

public:
    explicit DesktopColorScheme(QObject *parent = nullptr);

    // true for dark, false for light; nothing when the desktop states no preference or has no portal.
    std::optional<bool> prefersDark() const { return m_prefersDark; }

    // The portal's encoding: 0 no preference, 1 dark, 2 light; anything else counts as no preference.
    static std::optional<bool> fromPortalValue(int value);

Q_SIGNALS:
    // The preference changed (the portal's first answer included).
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setPrefersDark(std::optional<bool> dark);

    std::optional<bool> m_prefersDark;
    bool m_heardChange = false;
};

} // namespace velmora
