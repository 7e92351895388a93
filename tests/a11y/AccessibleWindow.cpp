// The main window on the development service's demo account, for a screen reader's view of it: started
// by atspi_overview.py on a display with the desktop's accessibility bus, it shows the overview of all
// apps and runs until it is ended. It writes "rows: <the sidebar's page rows and stage headers, by |>"
// and "ready: <the page's class>" once the page is drawn, then does what the lines it reads say, as the
// keyboard would, and answers each with a line:
//   focus sidebar    the sidebar takes the focus as Tab gives it              "done"
//   key <keys>       the keys ("Down", "Shift+F10") go where the focus is    "done"
//   wait for a menu  until a menu is open                                    "done"
//   open rankings    the first app's Rankings page: "terms: <its searches, by |>", then "ready: ..."
//   focus grid       the Rankings grid takes the focus as Tab gives it        "done"

#include "DevService.h"
#include "app/AppState.h"
#include "design/Fonts.h"
#include "pages/rankings/PivotGrid.h"
#include "pages/shared/Page.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "platform/Sleeper.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/LockedSecretStore.h"
#include "support/TestStore.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"
#include "window/StageViews.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include <unistd.h>

using namespace velmora;

namespace {

// The page is there, its loaders show what they brought and no render is waiting. (The reader of the
// tree still waits for what it looks for: a page may draw a block a moment later.)
bool pageDrawn(const MainWindowView &view)
{
    const Page *page = view.page();
    if (!page || page->renderRequested())
        return false;
    const QList<RemoteLoader *> loaders = page->findChildren<RemoteLoader *>();
    return std::all_of(loaders.cbegin(), loaders.cend(), [](const RemoteLoader *loader) {
        return loader->state() == RemoteLoader::State::Content && !loader->isLoading();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-accessible-window"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installDesignFonts();

    dev::DevService service(0);
    if (!service.isListening()) {
        std::fputs("the development service could not listen\n", stderr);
        return 1;
    }
    const QUrl base = service.server().url();
    QTemporaryDir data;
    test::LockedSecretStore secrets;
    MemorySettings settings;
    settings.setValue(SettingKey::baseURL, base.toString());
    CurlTransport transport;
    SystemClock clock;
    RealSleeper sleeper;
    const std::unique_ptr<MainStore> store = test::makeTestStore(base, data.path(), test::TestStoreOptions { .runningTests = true });
    // The service's stand-ins for App Store Connect and the App Store, as the demo uses them.
    AppState state(AppState::Config { secrets, settings, transport, clock, sleeper, QStringLiteral("1.0 (1); Test"), [] {}, nullptr,
                                      service.server().url(QStringLiteral("appstoreconnect/")), {}, {}, {}, {},
                                      service.server().url(QStringLiteral("appstore")) });
    MainWindowView view(state, *store, settings, [](bool) {});
    view.resize(1280, 860);
    view.show();

    const auto say = [](const QString &line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        std::fflush(stdout);
    };
    // The sidebar's page rows and stage headers, top to bottom.
    const auto sidebarRows = [&view] {
        QList<QAbstractButton *> rows = view.sidebar()->findChildren<QAbstractButton *>();
        rows.removeIf([](const QAbstractButton *row) {
            return !row->isVisible() || !(qobject_cast<const SidebarRow *>(row) || qobject_cast<const StageHeader *>(row));
        });
        std::sort(rows.begin(), rows.end(), [](const QAbstractButton *a, const QAbstractButton *b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QStringList names;
        for (const QAbstractButton *row : rows)
            names.append(row->accessibleName());
        return names;
    };
    // Says "ready" once the shown page is drawn (the first time after the sidebar's rows).
    bool toldRows = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &view, [&] {
        if (!store->overview() || !pageDrawn(view))
            return;
        poll.stop();
        if (!std::exchange(toldRows, true))
            say(QStringLiteral("rows: ") + sidebarRows().join(u'|'));
        say(QStringLiteral("ready: ") + QString::fromLatin1(view.page()->metaObject()->className()));
    });
    poll.start();

    // Keys and the focus go to the window only while it is the active one.
    const auto active = [&view] {
        view.activateWindow();
        return QTest::qWaitForWindowActive(&view);
    };
    const auto run = [&](const QString &command) {
        if (command == QLatin1String("focus sidebar")) {
            if (!active()) {
                say(QStringLiteral("the window is not active"));
                return;
            }
            view.sidebar()->setFocus(Qt::TabFocusReason);
            say(QStringLiteral("done"));
        } else if (command.startsWith(QLatin1String("key "))) {
            const QKeySequence keys = QKeySequence::fromString(command.mid(4), QKeySequence::PortableText);
            QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            if (to && !keys.isEmpty())
                QTest::keyClick(to, keys[0].key(), keys[0].keyboardModifiers());
            say(to && !keys.isEmpty() ? QStringLiteral("done") : QStringLiteral("none"));
        } else if (command == QLatin1String("wait for a menu")) {
            // A menu opens once the window system has shown it.
            auto *waiting = new QTimer(&view);
            waiting->setInterval(50);
            const QDeadlineTimer deadline(10000);
            QObject::connect(waiting, &QTimer::timeout, &view, [waiting, deadline, say] {
                const bool open = qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
                if (!open && !deadline.hasExpired())
                    return;
                say(open ? QStringLiteral("done") : QStringLiteral("no menu opened"));
                waiting->deleteLater();
            });
            waiting->start();
        } else if (command == QLatin1String("open rankings")) {
            const QString appId = store->ownApps().constFirst().id;
            QStringList terms;
            for (const dev::DemoKeyword &keyword : service.account().keywordsOf(appId))
                terms.append(keyword.term);
            say(QStringLiteral("terms: ") + terms.join(u'|'));
            view.openPage(AppSection::rankings, appId);
            poll.start();
        } else if (command == QLatin1String("focus grid")) {
            auto *grid = view.page() ? view.page()->findChild<rankings::PivotGrid *>() : nullptr;
            if (grid && !active()) {
                say(QStringLiteral("the window is not active"));
                return;
            }
            if (grid)
                grid->setFocus(Qt::TabFocusReason);
            say(grid ? QStringLiteral("done") : QStringLiteral("none"));
        } else {
            say(QStringLiteral("unknown: ") + command);
        }
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &view, [&] {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!command.isEmpty())
                run(command);
        }
    });
    const int code = QApplication::exec();
    return code;
}
