// Opens the application's main window against the development service, reads its resident memory on
// the overview, walks every page of every app and of All apps, returns to the overview and reads it
// again. For scripts/measure-memory.sh, in the demo's ready state (tools/demostate).
//
//   velmora-memwalk [passes] [settle ms]   (default: 2 passes, 2000 ms before each reading)
#include "PageWalk.h"

#include "design/CacheBudgets.h"
#include "design/Fonts.h"
#include "desktop/DesktopProcess.h"
#include "platform/HeapTuning.h"

#include <QApplication>
#include <QLocale>

using namespace velmora;

int main(int argc, char *argv[])
{
    tuneHeapForLongRuns(); // as the application does
    QApplication app(argc, argv);
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The application's own name, so that it reads the demo's settings and secrets.
    QApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QApplication::setOrganizationDomain(QStringLiteral("quenwick.com"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("0"));
    QApplication::setQuitOnLastWindowClosed(false);
    installDesignFonts();
    installCacheBudgets();

    const QStringList arguments = QCoreApplication::arguments();
    const int passes = arguments.size() > 1 ? arguments.at(1).toInt() : 2;
    const int settleMs = arguments.size() > 2 ? arguments.at(2).toInt() : 2000;

    DesktopProcess process;
    AppDelegate &delegate = process.delegate();
    if (delegate.launch() == AppDelegate::LaunchResult::Exit)
        return 1;

    PageWalk walk(delegate, passes, settleMs);
    QObject::connect(&walk, &PageWalk::finished, &app, [&delegate](int exitCode) {
        delegate.terminate();
        QCoreApplication::exit(exitCode);
    });
    walk.start();
    return QApplication::exec();
}
