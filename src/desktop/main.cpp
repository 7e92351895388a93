#include "desktop/AppDelegate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The application lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    velmora::AppDelegate delegate(velmora::DesktopEnvironment::fromProcess());
    if (delegate.launch() == velmora::AppDelegate::LaunchResult::Exit)
        return 0;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.terminate(); });
    return QApplication::exec();
}
