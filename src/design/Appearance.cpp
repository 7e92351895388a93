/*
 * Turns the light, dark or system choice into one dark flag and spreads it through the process. A
 * new choice, a new scheme source and a reported desktop change all end in apply(), which works
 * the flag out again through isDark() and goes on to the palette, the repaint and the signal when
 * the result differs from the last one applied. The application object has to exist before
 * instance() is first called, since the constructor reads the starting palette then and not again.
 */
#include "design/Appearance.h"

#include "design/Palette.h"

#include <QApplication>
#include <QWidget>

namespace velmora {

QString appAppearanceText(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    // Leaves the switch for the shared return, so a value outside the enum also reads as "system".
    case AppAppearance::system:
        break;
    }
    return QStringLiteral("system");
}

AppAppearance appAppearanceFromText(QStringView text)
{
    // The comparison is case-sensitive: "Dark" falls through to system.
    if (text == QLatin1String("light"))
        return AppAppearance::light;
    if (text == QLatin1String("dark"))
        return AppAppearance::dark;
    return AppAppearance::system;
}

QPalette dashboardPalette(bool dark)
{
    QPalette p;
    // Without a colour group, setColor() fills the active, inactive and disabled groups alike, so
    // the Disabled overrides below have to come after these calls.
    const auto set = [&](QPalette::ColorRole role, const DynamicColor &c) { p.setColor(role, c.resolve(dark)); };
    set(QPalette::Window, RDColor::page);
    set(QPalette::WindowText, RDColor::ink);
    set(QPalette::Base, RDColor::card);
    set(QPalette::AlternateBase, RDColor::page);
    set(QPalette::Text, RDColor::ink);
    set(QPalette::Button, RDColor::card);
    set(QPalette::ButtonText, RDColor::ink);
    set(QPalette::ToolTipBase, RDColor::card);
    set(QPalette::ToolTipText, RDColor::ink);
    set(QPalette::PlaceholderText, RDColor::muted);
    set(QPalette::Highlight, RDColor::accent);
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    set(QPalette::Link, RDColor::accent);
    set(QPalette::LinkVisited, RDColor::accent);
    set(QPalette::Mid, RDColor::border);
    set(QPalette::Midlight, RDColor::border);
    set(QPalette::Light, RDColor::card);
    set(QPalette::Dark, RDColor::muted);
    p.setColor(QPalette::Disabled, QPalette::Text, RDColor::muted.resolve(dark));
    p.setColor(QPalette::Disabled, QPalette::WindowText, RDColor::muted.resolve(dark));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, RDColor::muted.resolve(dark));
    return p;
}

AppearanceManager &AppearanceManager::instance()
{
    static AppearanceManager manager;
    return manager;
}

AppearanceManager::AppearanceManager()
{
    // Taken before this manager replaces the application palette, so it reflects the desktop's own.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_startPaletteDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool AppearanceManager::systemPrefersDark() const
{
    if (m_source) {
        if (const std::optional<bool> dark = m_source())
            return *dark;
    }
    return m_startPaletteDark;
}

bool AppearanceManager::isDark() const
{
    switch (m_choice) {
    case AppAppearance::light:
        return false;
    case AppAppearance::dark:
        return true;
    case AppAppearance::system:
        break;
    }
    return systemPrefersDark();
}

void AppearanceManager::setChoice(AppAppearance choice)
{
    m_choice = choice;
    apply();
}

void AppearanceManager::setSchemeSource(SchemeSource source)
{
    m_source = std::move(source);
    apply();
}

void AppearanceManager::refreshSystemScheme()
{
    apply();
}

void AppearanceManager::apply()
{
    const bool dark = isDark();
    // Set before the palette and the signal go out, so whatever reacts to them already finds the
    // new flag.
    setDarkAppearance(dark);
    // m_applied starts empty and an empty optional equals neither value, so the first call goes
    // through even for light. Going from system on a dark desktop to dark resolves to true both
    // times and stops here, without a signal.
    if (m_applied == dark)
        return;
    m_applied = dark;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setPalette(dashboardPalette(dark));
        // Kit widgets paint from the palette constants, not from QPalette, so ask each to repaint.
        const QWidgetList widgets = QApplication::allWidgets();
        // update() only queues a paint, so the widgets redraw once control is back in the event
        // loop.
        for (QWidget *widget : widgets)
            widget->update();
    }
    emit appearanceChanged(dark);
}

} // namespace velmora
