#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace velmora {

// The user's appearance choice, stored as its case name.
enum class AppAppearance { system, light, dark };

inline constexpr std::array<AppAppearance, 3> allAppAppearances{AppAppearance::system, AppAppearance::light,
                                                                AppAppearance::dark};

QString appAppearanceText(AppAppearance appearance);
// Lenient: "light" and "dark" are read as such, anything else (missing, unknown) as system.
AppAppearance appAppearanceFromText(QStringView text);

// A QPalette for the standard widgets that matches the kit's palette in one appearance.
QPalette dashboardPalette(bool dark);

// Owns the effective appearance of the process. Switching the choice (or the desktop's scheme while
// the choice is system) updates isDarkAppearance(), the application palette and repaints every widget.
class AppearanceManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceManager)

public:
    // Answers whether the desktop prefers dark; nullopt when it states no preference.
    using SchemeSource = std::function<std::optional<bool>()>;

    static AppearanceManager &instance();

    AppAppearance choice() const { return m_choice; }
    bool isDark() const;
    void setChoice(AppAppearance choice);

    // A platform reader of the desktop's colour scheme (the XDG portal); without one, or when it has no
    // preference, the lightness of the palette the application started with decides.
    void setSchemeSource(SchemeSource source);
    // Call when the desktop reports a scheme change.
    void refreshSystemScheme();

signals:
    void appearanceChanged(bool dark);

private:
    AppearanceManager();
    bool systemPrefersDark() const;
    void apply();

    AppAppearance m_choice = AppAppearance::system;
    SchemeSource m_source;
    bool m_startPaletteDark = false;
    std::optional<bool> m_applied;
};

} // namespace velmora
