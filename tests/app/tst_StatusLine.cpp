/*
 * Fixes which fact wins when several hold at once, for the status line, tray icon, tooltip and
 * menu. The facts and the current time are passed in, so a table of StatusFacts covers the cases
 * without a keyring, network or real clock. Text and icon follow different orders: an alert beats
 * everything for the text, while a running sync beats it for the icon. Some rows go on changing
 * the facts of the row before, so the order of the statements in the table matters.
 */
#include "app/AppState.h"
#include "app/StatusLine.h"
#include "support/TestMain.h"

#include <QTest>
#include <QTimeZone>

using namespace velmora;

// Lets whole StatusFacts values travel through a test column and QFETCH.
Q_DECLARE_METATYPE(velmora::StatusFacts)

namespace {

// A fixed moment in UTC keeps wording such as "5 minutes ago" independent of the machine's clock
// and time zone.
const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());

// The baseline with nothing in the way: signed in, key present, synced 300 seconds before kNow,
// which reads as 5 minutes. Cases start here and spoil just what they are about.
StatusFacts ready()
{
    StatusFacts facts;
    facts.signedIn = true;
    facts.hasKey = true;
    facts.lastSyncAt = kNow.addSecs(-300);
    return facts;
}

} // namespace

class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void precedence_data()
    {
        QTest::addColumn<StatusFacts>("facts");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("toolTip");

        // The tooltip stays at this name for progress and for a missing account or key; only
        // alerts and keyring texts replace it.
        const QString plain = QStringLiteral("Velmora");
        // Streaming f into a row stores a copy, so it can be changed afterwards without touching
        // rows already added.
        StatusFacts f = ready();
        QTest::newRow("synced") << f << QStringLiteral("Synced 5 minutes ago") << int(TrayIcon::Application) << plain;

        f = ready();
        f.alert = StatusAlert::signInAgain();
        f.signedIn = false;
        QTest::newRow("sign in again") << f << QStringLiteral("Signed out. Open Settings to sign in again") << int(TrayIcon::Alert)
                                       << QStringLiteral("Signed out. Open Settings to sign in again");

        f = ready();
        f.alert = StatusAlert::appleRejected();
        // Alert, sync and progress text are all set here. The line and tooltip take the alert, the
        // icon takes the sync, which shows that the two orders are separate.
        f.syncing = true;
        f.status = QStringLiteral("Getting the plan");
        QTest::newRow("alert text wins, syncing icon wins") << f << QStringLiteral("Apple didn't accept your key")
                                                           << int(TrayIcon::Syncing) << QStringLiteral("Apple didn't accept your key");

        f = ready();
        f.alert = StatusAlert::text(QStringLiteral("Velmora answered 500."));
        f.status = QStringLiteral("Checking ranks (1 of 4)");
        QTest::newRow("message over progress") << f << QStringLiteral("Velmora answered 500.") << int(TrayIcon::Alert)
                                               << QStringLiteral("Velmora answered 500.");

        f = ready();
        f.signedIn = false;
        f.hasKey = false;
        // Account and key are both missing, yet the keyring text comes first, as either may merely
        // be unread. The icon stays the application's, because keyringStatus itself is still at
        // its default.
        f.keyring = AppState::keyringSilentText();
        QTest::newRow("keyring silent over what it holds back") << f << AppState::keyringSilentText() << int(TrayIcon::Application)
                                                                << AppState::keyringSilentText();
        // f isn't reset here or for the next row, so the keyring text is still set: it beats
        // progress now, and the alert added below then beats it.
        f.syncing = true;
        f.status = QStringLiteral("Getting the plan");
        QTest::newRow("keyring over a sync's progress") << f << AppState::keyringSilentText() << int(TrayIcon::Syncing)
                                                        << AppState::keyringSilentText();
        f.alert = StatusAlert::signInAgain();
        QTest::newRow("alert over the keyring") << f << QStringLiteral("Signed out. Open Settings to sign in again")
                                                << int(TrayIcon::Syncing) << QStringLiteral("Signed out. Open Settings to sign in again");

        // A locked keyring at launch leaves the account unknown: never "Not signed in".
        const QString locked = AppState::keyringLockedText();
        // Starts from defaults instead of ready(), since at launch nothing has been read yet and
        // the keyring status is the one fact known.
        f = StatusFacts {};
        f.keyringStatus = KeyringStatus::Locked;
        QTest::newRow("locked, not taken for signed out") << f << locked << int(TrayIcon::Alert) << locked;
        // The same words as in the rows that set f.keyring, but a status of Silent also turns the
        // icon to Alert.
        f.keyringStatus = KeyringStatus::Silent;
        QTest::newRow("no answer, not taken for signed out") << f << AppState::keyringSilentText() << int(TrayIcon::Alert)
                                                             << AppState::keyringSilentText();
        f = ready();
        f.keyringStatus = KeyringStatus::Locked;
        f.status = QStringLiteral("Checking ranks (1 of 4)");
        QTest::newRow("locked over progress") << f << locked << int(TrayIcon::Alert) << locked;
        // An explicit keyring text replaces the one derived from the status, while the status
        // still picks the icon: waiting text under an Alert icon.
        f.keyring = AppState::keyringWaitingText();
        QTest::newRow("asking again over locked") << f << AppState::keyringWaitingText() << int(TrayIcon::Alert)
                                                  << AppState::keyringWaitingText();
        f = ready();
        f.keyringStatus = KeyringStatus::Locked;
        f.alert = StatusAlert::text(QStringLiteral("Velmora answered 500."));
        QTest::newRow("alert over locked") << f << QStringLiteral("Velmora answered 500.") << int(TrayIcon::Alert)
                                           << QStringLiteral("Velmora answered 500.");

        f = ready();
        f.syncing = true;
        // With no progress text the line falls back to a plain "Syncing"; the next row keeps these
        // facts and adds a text, which takes its place.
        QTest::newRow("syncing without text") << f << QStringLiteral("Syncing") << int(TrayIcon::Syncing) << plain;

        f.status = QStringLiteral("Checking your key");
        QTest::newRow("syncing with text") << f << QStringLiteral("Checking your key") << int(TrayIcon::Syncing) << plain;

        f = ready();
        f.status = QStringLiteral("Checking ranks (1 of 4)");
        // Progress of a check beats the account hint. Without the syncing flag, progress text
        // alone leaves the icon unchanged.
        f.signedIn = false;
        QTest::newRow("check progress over account") << f << QStringLiteral("Checking ranks (1 of 4)") << int(TrayIcon::Application) << plain;

        f = ready();
        f.signedIn = false;
        // Both are missing, and signing in is asked for first; the key is mentioned only once an
        // account is there, as in the next row.
        f.hasKey = false;
        QTest::newRow("signed out") << f << QStringLiteral("Not signed in") << int(TrayIcon::Application) << plain;

        f = ready();
        f.hasKey = false;
        QTest::newRow("no key") << f << QStringLiteral("Add your App Store Connect key to start") << int(TrayIcon::Application) << plain;

        f = ready();
        f.lastSyncAt.reset();
        QTest::newRow("never synced") << f << QStringLiteral("Not synced yet") << int(TrayIcon::Application) << plain;
    }
    void precedence()
    {
        QFETCH(StatusFacts, facts);
        QFETCH(QString, line);
        QFETCH(int, icon);
        QFETCH(QString, toolTip);
        QCOMPARE(statusLine(facts, kNow), line);
        QCOMPARE(int(trayIcon(facts)), icon);
        QCOMPARE(trayToolTip(facts, kNow), toolTip);
        // A symbol name exists just for the Syncing and Alert icons. For the application's own
        // icon the result has to be empty.
        const std::optional<QString> symbol = statusSymbolName(facts);
        QCOMPARE(symbol.has_value(), icon != int(TrayIcon::Application));
    }

    void menuRows()
    {
        StatusFacts facts = ready();
        QList<MenuRow> rows = statusMenu(facts, kNow);
        QCOMPARE(rows.first().title, QStringLiteral("Synced 5 minutes ago"));
        QVERIFY(!rows.first().enabled);
        QStringList titles;
        // Separators become "-", so a single comparison fixes the order of the rows, their wording
        // and their grouping.
        for (const MenuRow &row : rows)
            titles.append(row.separator ? QStringLiteral("-") : row.title);
        QCOMPARE(titles, (QStringList { QStringLiteral("Synced 5 minutes ago"), QStringLiteral("-"), QStringLiteral("Open Velmora"),
                                        QStringLiteral("Sync now"), QStringLiteral("Settings…"), QStringLiteral("-"),
                                        QStringLiteral("Help and Support"), QStringLiteral("Privacy Policy"), QStringLiteral("-"),
                                        QStringLiteral("Quit Velmora") }));
        // A missing row also gives false. The first check below expects true and so shows that the
        // row is there, before the others look for it disabled.
        const auto syncNowEnabled = [](const StatusFacts &f) {
            for (const MenuRow &row : statusMenu(f, kNow)) {
                if (row.action == MenuAction::SyncNow)
                    return row.enabled;
            }
            return false;
        };
        QVERIFY(syncNowEnabled(facts));
        facts.syncing = true;
        QVERIFY(!syncNowEnabled(facts));
        facts = ready();
        // Each of three conditions blocks a manual sync: one already running, a lost sign-in with
        // its alert, and a missing key.
        facts.signedIn = false;
        facts.alert = StatusAlert::signInAgain();
        QVERIFY(!syncNowEnabled(facts));
        facts = ready();
        facts.hasKey = false;
        QVERIFY(!syncNowEnabled(facts));
    }

    // While the keyring stays locked the menu says so, offers to ask once more and syncs nothing; the
    // offer rests while the keyring is being asked.
    void menuOfALockedKeyring()
    {
        StatusFacts facts = ready();
        facts.keyringStatus = KeyringStatus::Locked;
        // The optional keeps "no such row" apart from "row present but disabled", a difference the
        // last check of this test depends on.
        const auto row = [](const StatusFacts &f, MenuAction action) -> std::optional<MenuRow> {
            for (const MenuRow &r : statusMenu(f, kNow)) {
                if (r.action == action)
                    return r;
            }
            return std::nullopt;
        };
        const QList<MenuRow> rows = statusMenu(facts, kNow);
        QCOMPARE(rows.at(0).title, AppState::keyringLockedText());
        // The offer sits directly under the status line, in the place where the ordinary menu has
        // its first separator.
        QCOMPARE(rows.at(1).title, QStringLiteral("Try again"));
        QCOMPARE(rows.at(1).action, MenuAction::RetryKeyring);
        QVERIFY(rows.at(1).enabled);
        QVERIFY(!row(facts, MenuAction::SyncNow)->enabled);
        // The status is still Locked; only the waiting text is new. The offer has to stay visible
        // but disabled, so that the keyring isn't asked twice at once.
        facts.keyring = AppState::keyringWaitingText();
        QVERIFY(!row(facts, MenuAction::RetryKeyring)->enabled);
        QVERIFY(!row(ready(), MenuAction::RetryKeyring));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestStatusLine)
#include "tst_StatusLine.moc"
