#include "../app/AppStateHarness.h"
#include "desktop/StatusItemController.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocument>

using namespace velmora;
using namespace velmora::test;

class TestStatusItem : public QObject
{
    Q_OBJECT

private slots:
    // An alert quotes the service or a peer: the tray's tooltip and menu show its words as they read.
    void alertShowsAsPlainText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("picture") << QStringLiteral("Down <img src=\"https://example.com/x.png\">");
        QTest::newRow("ampersand") << QStringLiteral("Q&A service is down");
        QTest::newRow("markup and ampersand") << QStringLiteral("<i>R&D</i> failed");
    }

    void alertShowsAsPlainText()
    {
        QFETCH(QString, message);
        AppStateHarness h;
        h.signIn();
        h.storeKey();
        auto state = h.make();
        h.sync->fail(SyncFailure(SyncError::server(message)));
        state->startSync();
        QVERIFY(settle(*state));
        QVERIFY(state->alert());

        StatusItemController item(*state, {});
        item.refreshIcon();
        const QString tip = item.trayIcon()->toolTip();
        QString shown = tip;
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, message);

        item.updateMenu();
        const QAction *line = item.menu()->actions().first();
        QVERIFY(QKeySequence::mnemonic(line->text()).isEmpty());
        QCOMPARE(line->iconText(), message);
    }

    // A keyring locked at launch: the tooltip and the menu say so rather than "Not signed in". The
    // menu's Try again reads the keyring once more; while it stays locked nothing opens, and once it
    // opens the window the state calls for shows, as a click on the icon would. The item clicked goes
    // from the menu as it runs, while the rows that stay keep their items.
    void aLockedKeyringInTheTray()
    {
        LockedKeyringState l(true, { { SecretKey::Token, QStringLiteral("tok-123") } });
        AppState *state = l.state.get();
        int opened = 0;
        StatusItemController item(*state, { [&] { ++opened; }, {}, {} });
        QCOMPARE(item.trayIcon()->toolTip(), AppState::keyringLockedText());
        QList<QAction *> actions = item.menu()->actions();
        QCOMPARE(actions.at(0)->text(), AppState::keyringLockedText());
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Try again"));
        QVERIFY(actions.at(1)->isEnabled());
        const QPointer<QAction> quit = actions.last();

        actions.at(1)->trigger();
        QVERIFY(state->keyringLocked());
        QCOMPARE(opened, 0);

        l.keyring.locked = false;
        const QPointer<QAction> retry = item.menu()->actions().at(1);
        retry->trigger();
        QVERIFY(!state->keyringLocked());
        QVERIFY(state->signedIn());
        QCOMPARE(opened, 1);
        actions = item.menu()->actions();
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Add your App Store Connect key to start"));
        QCOMPARE(actions.at(1)->isSeparator(), true);
        QVERIFY(!actions.contains(retry.data()));
        QCOMPARE(actions.last(), quit.data());
        QCOMPARE(item.trayIcon()->toolTip(), QStringLiteral("Velmora"));
    }

    // Changes that reach the tray while its menu is open update the menu's items in place: the menu
    // stays open, and each row that stays keeps its item.
    void theOpenMenuFollowsTheState()
    {
        AppStateHarness h;
        h.signIn();
        auto state = h.make();
        QVERIFY(settle(*state));
        StatusItemController item(*state, {});
        item.menu()->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(item.menu()));
        const QList<QAction *> before = item.menu()->actions();
        const auto titled = [&](const QString &title) -> QAction * {
            for (QAction *action : item.menu()->actions()) {
                if (action->text() == title)
                    return action;
            }
            return nullptr;
        };
        QPointer<QAction> open = titled(QStringLiteral("Open Velmora"));
        QPointer<QAction> sync = titled(QStringLiteral("Sync now"));
        QVERIFY(open && sync);
        QVERIFY(!sync->isEnabled()); // no key yet

        h.storeKey();
        state->reload();
        QVERIFY(settle(*state));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(item.menu()->isVisible());
        QVERIFY(open && sync);
        QCOMPARE(titled(QStringLiteral("Open Velmora")), open.data());
        QCOMPARE(titled(QStringLiteral("Sync now")), sync.data());
        QVERIFY(sync->isEnabled());
        QCOMPARE(item.menu()->actions().size(), before.size());
        item.menu()->hide();
    }

    void lockedMenuGallery_data() { addAppearanceRows(); }
    void lockedMenuGallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        LockedKeyringState l(true);
        StatusItemController item(*l.state, {});
        item.menu()->adjustSize();
        saveToGallery(*item.menu(), QStringLiteral("tray-keyring-locked") + suffix);
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

VELMORA_TEST_MAIN(TestStatusItem)
#include "tst_StatusItem.moc"
