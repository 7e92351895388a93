#include "../app/AppStateHarness.h"
#include "desktop/StatusItemController.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QAction>
#include <QMenu>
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

        item.rebuildMenu();
        const QAction *line = item.menu()->actions().first();
        QVERIFY(QKeySequence::mnemonic(line->text()).isEmpty());
        QCOMPARE(line->iconText(), message);
    }

    // A keyring locked at launch: the tooltip and the menu say so rather than "Not signed in", and the
    // menu's Try again reads the keyring once more.
    void aLockedKeyringInTheTray()
    {
        LockedKeyringState l(true, { { SecretKey::Token, QStringLiteral("tok-123") } });
        AppState *state = l.state.get();
        StatusItemController item(*state, {});
        QCOMPARE(item.trayIcon()->toolTip(), AppState::keyringLockedText());
        QList<QAction *> actions = item.menu()->actions();
        QCOMPARE(actions.at(0)->text(), AppState::keyringLockedText());
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Try again"));
        QVERIFY(actions.at(1)->isEnabled());

        l.keyring.locked = false;
        item.trigger(MenuAction::RetryKeyring);
        QVERIFY(!state->keyringLocked());
        QVERIFY(state->signedIn());
        actions = item.menu()->actions();
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Add your App Store Connect key to start"));
        QCOMPARE(actions.at(1)->isSeparator(), true);
        QCOMPARE(item.trayIcon()->toolTip(), QStringLiteral("Velmora"));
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
