#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace velmora {

// The application's id: the desktop entry is "<id>.desktop" and the icon theme names the icon so.
inline constexpr QLatin1StringView kApplicationId("com.quenwick.velmora");

// The icon drawn for the program, as bundled in the program's resources.
QString bundledApplicationIconPath();

// The icon the installed icon theme holds under the application's id, else the bundled one: windows
// then carry what the dock and the application menu show.
QIcon applicationIcon();

// Sets the application's window icon (applicationIcon()) when the first window or dialog is about to
// show, not before: looking it up loads the icon theme, the SVG engine and the image plugins, which a
// launch that only shows the tray icon has no use for. Menus, tooltips and windows outside the window
// manager (the X11 tray icon's own) do not count as windows.
// Call it once, after the application object exists.
void setApplicationIconWithFirstWindow();

// The bundled icon drawn to the widget's size at paint time, sharp at any pixel ratio.
class ApplicationIconView final : public QWidget
{
public:
    explicit ApplicationIconView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
};

} // namespace velmora
