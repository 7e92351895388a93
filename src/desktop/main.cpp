#include "app/AppState.h"
#include "app/LaunchProbe.h"
#include "design/Fonts.h"
#include "desktop/AppDelegate.h"
#include "desktop/DesktopProcess.h"
#include "platform/HeapTuning.h"

#include <QApplication>
#include <QLocale>

using namespace velmora;

int main(int argc, char *argv[])
{
    launchMark("main");
    tuneHeapForLongRuns();
    QApplication app(argc, argv);
    launchMark("application object");
    // A session without a language (the C locale) would write money as "813$" and dates day first; the
    // figures then read as the English the rest of the window speaks.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The application lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The figures rely on the interface font's equal-width digits; symbols come from the icon font.
    installDesignFonts();
    launchMark("fonts");

    DesktopProcess process;
    AppDelegate &delegate = process.delegate();
    launchMark("delegate");
    if (delegate.launch() == AppDelegate::LaunchResult::Exit)
        return 0;
    launchMark("launched");
    exitWhenReadyIfAsked();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.terminate(); });
    return QApplication::exec();
}
