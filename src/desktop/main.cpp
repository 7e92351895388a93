#include "app/AppState.h"
#include "app/LaunchProbe.h"
#include "design/ApplicationIcon.h"
#include "design/CacheBudgets.h"
#include "design/Fonts.h"
#include "desktop/AppDelegate.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopProcess.h"
#include "platform/HeapTuning.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

using namespace velmora;

namespace {

void nameTheApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

int print(const CommandLineAnswer &answer)
{
    std::fputs(answer.output.toLocal8Bit().constData(), *answer.exitCode == 0 ? stdout : stderr);
    return *answer.exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    launchMark("main");
    nameTheApplication();
    // The arguments are read before the window system starts: help, version and mistakes are answered
    // without a display and without starting anything.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (answerCommandLine(arguments).exitCode) {
        QCoreApplication core(argc, argv); // names the program in the usage line
        return print(answerCommandLine(QCoreApplication::arguments()));
    }
    tuneHeapForLongRuns();
    QApplication app(argc, argv);
    launchMark("application object");
    // A session without a language (the C locale) would write money as "813$" and dates day first; the
    // figures then read as the English the rest of the window speaks.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Docks and Wayland compositors match the windows to the installed desktop entry and its icon. The
    // icon itself (the theme lookup, the SVG engine) waits for the first window: the tray draws its own.
    QGuiApplication::setDesktopFileName(QString(kApplicationId));
    setApplicationIconWithFirstWindow();
    // The application lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The figures rely on the interface font's equal-width digits; symbols come from the icon font.
    installDesignFonts();
    installCacheBudgets();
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
