#include "../app/AppStateHarness.h"
#include "desktop/StatusItemController.h"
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
};

VELMORA_TEST_MAIN(TestStatusItem)
#include "tst_StatusItem.moc"
