/*
 * Checks the wording and choices behind the sync button, the account name and the country labels,
 * all as plain functions without a window. The sync tests fill a SyncFacts and pass in a fixed
 * time, then ask separately for the sentence, the symbol and what a click does. Those three
 * answers rank the same facts differently: a running sync hides an alert in the sentence and the
 * symbol, yet the alert still decides the click. The name and country tests follow fallbacks from
 * the best value down to the last resort.
 */
#include "support/TestMain.h"
#include "service/CountryFlag.h"
#include "window/CountryMenuText.h"
#include "window/SyncStatus.h"

#include "app/AppState.h"

#include <QTest>

using namespace velmora;

class TestSyncStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentence_data()
    {
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<bool>("refreshing");
        QTest::addColumn<std::optional<StatusAlert>>("alert");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("sentence");
        using A = std::optional<StatusAlert>;
        using S = std::optional<QString>;
        // The rows fix the order: a running sync first, then a refresh, then an alert, and the
        // time of the last sync only when none of these applies. Several rows set a lower fact
        // too, to show that it loses.
        QTest::newRow("sync progress wins over an alert") << true << S(QStringLiteral("Reading sales")) << true << A(StatusAlert::signInAgain()) << true << QStringLiteral("Reading sales");
        // Without a progress text the sync still needs a sentence, so a general one stands in.
        QTest::newRow("sync without progress") << true << S() << false << A() << false << QStringLiteral("Syncing App Store Connect");
        QTest::newRow("refresh") << false << S() << true << A(StatusAlert::appleRejected()) << true << QStringLiteral("Loading the latest");
        QTest::newRow("never synced") << false << S() << false << A() << false << QStringLiteral("Not synced yet");
        QTest::newRow("synced") << false << S() << false << A() << true << QStringLiteral("Synced 5 minutes ago");
        QTest::newRow("signed out") << false << S() << false << A(StatusAlert::signInAgain()) << true << QStringLiteral("Signed out. Open Settings to sign in again");
        QTest::newRow("key refused") << false << S() << false << A(StatusAlert::appleRejected()) << false << QStringLiteral("Apple didn't accept your key");
        QTest::newRow("message") << false << S() << false << A(StatusAlert::text(QStringLiteral("Disk full"))) << false << QStringLiteral("Disk full");
    }

    // A keyring found locked (or not answering) after the window opened: the button says which, shows
    // the alert symbol and asks the keyring once more rather than refreshing; an alert that needs the
    // settings still wins.
    void aLockedKeyring_data()
    {
        QTest::addColumn<int>("status"); // KeyringStatus
        QTest::addColumn<QString>("said");
        QTest::newRow("locked") << int(KeyringStatus::Locked) << AppState::keyringLockedText();
        QTest::newRow("no answer") << int(KeyringStatus::Silent) << AppState::keyringSilentText();
    }
    void aLockedKeyring()
    {
        QFETCH(int, status);
        QFETCH(QString, said);
        const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
        SyncFacts facts;
        // With a recent sync set, the text would be "Synced 5 minutes ago" if the keyring's state
        // were overlooked.
        facts.lastSyncAt = now.addSecs(-5 * 60);
        facts.keyringStatus = KeyringStatus(status);
        QCOMPARE(syncStatusText(facts, now), said);
        // True turns the calm checkmark into the refresh arrow, as symbolsAndClicks() shows; the
        // keyring's alert must not give way to it.
        QCOMPARE(syncSymbolState(facts, true), SyncSymbolState::alert);
        QVERIFY(syncClickRetriesKeyring(facts));
        QVERIFY(!syncClickOpensSettings(facts));
        facts.refreshing = true;
        QCOMPARE(syncStatusText(facts, now), QStringLiteral("Loading the latest"));
        // Has to be cleared first, because a refresh would hide the sentence of the alert set
        // next.
        facts.refreshing = false;
        facts.alert = StatusAlert::signInAgain();
        QCOMPARE(syncStatusText(facts, now), QStringLiteral("Signed out. Open Settings to sign in again"));
        QVERIFY(!syncClickRetriesKeyring(facts));
        QVERIFY(syncClickOpensSettings(facts));
    }
    void sentence()
    {
        QFETCH(bool, syncing);
        QFETCH(std::optional<QString>, status);
        QFETCH(bool, refreshing);
        QFETCH(std::optional<StatusAlert>, alert);
        QFETCH(bool, synced);
        QFETCH(QString, sentence);
        // The time is passed in, not read from the clock, so 300 seconds back is exactly "5
        // minutes ago" on every run.
        const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
        // The values are matched by position, so their order has to follow the members of
        // SyncFacts.
        SyncFacts facts { syncing, status, refreshing, alert, std::nullopt };
        if (synced)
            facts.lastSyncAt = now.addSecs(-5 * 60);
        QCOMPARE(syncStatusText(facts, now), sentence);
    }

    void symbolsAndClicks()
    {
        // One set of facts is changed step by step, and each check builds on what the earlier
        // lines left in it, so the order matters.
        SyncFacts facts;
        QCOMPARE(syncSymbolName(syncSymbolState(facts, false)), QStringLiteral("checkmark.circle"));
        QCOMPARE(syncSymbolName(syncSymbolState(facts, true)), QStringLiteral("arrow.clockwise"));
        // The flag is still true here: an alert keeps its triangle where the calm state would show
        // the arrow.
        facts.alert = StatusAlert::text(QStringLiteral("x"));
        QCOMPARE(syncSymbolName(syncSymbolState(facts, true)), QStringLiteral("exclamationmark.triangle"));
        QVERIFY(!syncClickOpensSettings(facts)); // a message alert still refreshes
        facts.alert = StatusAlert::signInAgain();
        QVERIFY(syncClickOpensSettings(facts));
        // The sign-in alert stays set, so the symbol shows the sync winning while the click below
        // still goes to the settings.
        facts.syncing = true;
        QCOMPARE(syncSymbolName(syncSymbolState(facts, false)), QStringLiteral("arrow.triangle.2.circlepath"));
        QVERIFY(syncClickOpensSettings(facts)); // the alert decides the click even while busy
    }

    void displayName_data()
    {
        QTest::addColumn<std::optional<QString>>("firstName");
        QTest::addColumn<std::optional<QString>>("accountEmail");
        QTest::addColumn<std::optional<QString>>("storedEmail");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        using S = std::optional<QString>;
        // The first name wins over the email and is shown as typed; only the initial is
        // upper-cased.
        QTest::newRow("first name") << S(QStringLiteral("ann")) << S(QStringLiteral("a@x.io")) << S() << QStringLiteral("ann") << QStringLiteral("A");
        QTest::newRow("account not loaded") << S() << S() << S(QStringLiteral("bo@x.io")) << QStringLiteral("bo@x.io") << QStringLiteral("B");
        // "Account" is the last resort, and its initial is taken from that word.
        QTest::newRow("nothing") << S() << S() << S() << QStringLiteral("Account") << QStringLiteral("A");
        // Present but empty is not the same as absent: the empty name is used, the email is not
        // tried, and the initial is empty too.
        QTest::newRow("empty first name counts") << S(QString()) << S(QStringLiteral("a@x.io")) << S() << QString() << QString();
    }
    void displayName()
    {
        QFETCH(std::optional<QString>, firstName);
        QFETCH(std::optional<QString>, accountEmail);
        QFETCH(std::optional<QString>, storedEmail);
        QFETCH(QString, name);
        QFETCH(QString, initial);
        // The initial is worked out from the name actually shown, so the two cannot disagree.
        const QString shown = accountDisplayName(firstName, accountEmail, storedEmail);
        QCOMPARE(shown, name);
        QCOMPARE(accountInitial(shown), initial);
    }

    void countries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // A flag is two regional indicator characters, counted from U+1F1E6 for A: U is 20 letters
        // on, giving U+1F1FA, and S is 18 on, giving U+1F1F8.
        QTest::newRow("known") << QStringLiteral("us") << QStringLiteral("\U0001F1FA\U0001F1F8 US") << QStringLiteral("United States");
        // Any two plain letters get a flag, even when no region has that code; the name then falls
        // back to the upper-cased code.
        QTest::newRow("unknown region") << QStringLiteral("xq") << QStringLiteral("\U0001F1FD\U0001F1F6 XQ") << QStringLiteral("XQ");
        // Where no flag can be made, the upper-cased code takes its place, so the label repeats
        // it.
        QTest::newRow("three letters") << QStringLiteral("usa") << QStringLiteral("USA USA") << QStringLiteral("USA");
        QTest::newRow("not letters") << QStringLiteral("1!") << QStringLiteral("1! 1!") << QStringLiteral("1!");
        // Upper-cases to "IT", yet only the code as given decides: no flag, and no name either.
        QTest::newRow("dotless i") << QStringLiteral("\u0131t") << QStringLiteral("IT IT") << QStringLiteral("IT");
    }
    void countries()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(toolbarCountryLabel(code), label);
        QCOMPARE(regionName(code), name);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSyncStatus)
#include "tst_SyncStatus.moc"
