/*
 * Checks the functions that turn account, app, key and sync data into the texts and yes/no answers
 * of the settings panes, with plain values and no widget. The larger checks are data-driven: Qt
 * Test runs a slot once for each row its partner ending in _data adds, and the row carries both
 * the inputs and the expected result. Missing data is passed as an empty optional throughout, so
 * the rows can tell "absent" from "present but empty". Times are computed from a fixed moment, so
 * no result depends on the real clock.
 */
#include "setup/SettingsPaneModel.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace velmora;

namespace {

using Account = std::optional<MacAccount>;
using Text = std::optional<QString>;

// An absent value (std::nullopt) and an empty string are different inputs here, so both fields
// stay optional instead of being filled with QString().
MacAccount account(Text firstName, Text email)
{
    return MacAccount { std::move(firstName), std::move(email) };
}

} // namespace

class TestSettingsPaneModel : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the order in which a name is taken: first name, the account's e-mail, the
    // stored e-mail, then "Your account". The detail line names an e-mail only where the name is
    // not already that e-mail, so it is not shown twice.
    void accountHeader_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<Text>("storedEmail");
        // Without a value the detail line has no count at all; a value of 0 gives "0 apps".
        QTest::addColumn<std::optional<qsizetype>>("apps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("detail");
        const Text stored = QStringLiteral("stored@example.com");
        QTest::newRow("first name, e-mail, two apps")
            << Account(account(QStringLiteral("ada"), QStringLiteral("ada@example.com"))) << stored
            << std::optional<qsizetype>(2) << QStringLiteral("ada") << QStringLiteral("A")
            << QStringLiteral("2 apps · ada@example.com");
        // The account has no e-mail of its own, so the detail line falls back to the stored one.
        QTest::newRow("one app takes the singular")
            << Account(account(QStringLiteral("Ada"), std::nullopt)) << stored << std::optional<qsizetype>(1)
            << QStringLiteral("Ada") << QStringLiteral("A") << QStringLiteral("1 app · stored@example.com");
        // The e-mail has become the name here, which is why the detail is the bare count.
        QTest::newRow("apps not loaded yet count 0")
            << Account(account(std::nullopt, QStringLiteral("ada@example.com"))) << Text() << std::optional<qsizetype>(0)
            << QStringLiteral("ada@example.com") << QStringLiteral("A") << QStringLiteral("0 apps");
        // The optional holds a value, though an empty one, so no fallback starts: name and letter
        // are empty, and the e-mail goes to the detail line.
        QTest::newRow("empty first name is still present")
            << Account(account(QString(), QStringLiteral("ada@example.com"))) << Text() << std::optional<qsizetype>(3)
            << QString() << QString() << QStringLiteral("3 apps · ada@example.com");
        QTest::newRow("no account, no e-mail") << Account() << Text() << std::optional<qsizetype>()
                                               << QStringLiteral("Your account") << QStringLiteral("Y") << QString();
        QTest::newRow("no account, stored e-mail has no e-mail part")
            << Account() << stored << std::optional<qsizetype>(2) << *stored << QStringLiteral("S")
            << QStringLiteral("2 apps");
        // The upper-casing must cover letters outside ASCII: é becomes É.
        QTest::newRow("first name, no e-mail anywhere")
            << Account(account(QStringLiteral("élan"), std::nullopt)) << Text() << std::optional<qsizetype>()
            << QStringLiteral("élan") << QStringLiteral("É") << QString();
        // U+1D400 takes two UTF-16 units in a QString. Taking one QChar as the letter would give
        // half a pair, so the letter has to be cut by code point.
        QTest::newRow("letter outside the basic plane stays whole")
            << Account(account(QStringLiteral("\U0001D400x"), std::nullopt)) << Text() << std::optional<qsizetype>()
            << QStringLiteral("\U0001D400x") << QStringLiteral("\U0001D400") << QString();
    }
    void accountHeader()
    {
        // The fetched type must be the column's type exactly. From here on the local variable also
        // hides the helper function account().
        QFETCH(Account, account);
        QFETCH(Text, storedEmail);
        QFETCH(std::optional<qsizetype>, apps);
        // The letter is derived from the displayed name, not from the account, so every fallback
        // of the name reaches it too.
        const QString name = AccountTexts::displayName(account, storedEmail);
        QTEST(name, "name");
        QTEST(AccountTexts::avatarLetter(name), "letter");
        QTEST(AccountTexts::detailLine(apps, account, storedEmail), "detail");
    }

    void signInExplanation()
    {
        const QString general = QStringLiteral(
            "Sign in so this computer knows which apps are yours. No password here: you approve it in your browser.");
        // Just the alert that asks for a new sign-in has its own sentence. No alert, Apple's
        // refusal and a free text all get the general one.
        QCOMPARE(AccountTexts::signInExplanation(StatusAlert::signInAgain()),
                 QStringLiteral("Velmora signed this computer out. Sign in again to keep syncing."));
        QCOMPARE(AccountTexts::signInExplanation(std::nullopt), general);
        QCOMPARE(AccountTexts::signInExplanation(StatusAlert::appleRejected()), general);
        QCOMPARE(AccountTexts::signInExplanation(StatusAlert::text(QStringLiteral("Down."))), general);
    }

    void appRows()
    {
        TrackedApp app;
        app.appStoreId = 1234567890;
        app.country = QStringLiteral("us");
        // The flag is the country code spelled in regional indicator symbols, counted from U+1F1E6
        // for A: U is 20 further, U+1F1FA, and S is 18 further, U+1F1F8.
        QCOMPARE(AppsTexts::storefrontLine(app), QStringLiteral("ID 1234567890 · \U0001F1FA\U0001F1F8 US storefront"));

        // A copy that differs in nothing but the flag, so the count of 2 among three entries can
        // come from the flag alone.
        TrackedApp rival = app;
        rival.isCompetitor = true;
        QCOMPARE(AppsTexts::competitorCount({ app, rival, rival }), 2);
        QCOMPARE(AppsTexts::competitorCount({ app }), 0);

        QCOMPARE(AppsTexts::checkRanksTitle(true), QStringLiteral("Checking…"));
        QCOMPARE(AppsTexts::checkRanksTitle(false), QStringLiteral("Check ranks now"));
    }

    // A sync may start when the first argument is false and the other two are true. Each refused
    // case flips one argument of the accepted one, so each condition is tested by itself.
    void syncStartsOnlyWhenSignedInWithAKey()
    {
        QVERIFY(SyncTexts::canStartSync(false, true, true));
        QVERIFY(!SyncTexts::canStartSync(true, true, true));
        QVERIFY(!SyncTexts::canStartSync(false, false, true));
        QVERIFY(!SyncTexts::canStartSync(false, true, false));
    }

    void keyStatus()
    {
        // Without a key its absence wins over an alert about it. The parentheses around the
        // expected value keep the commas inside its braces from splitting the macro's arguments.
        QCOMPARE(KeyTexts::keyStatus(false, StatusAlert::appleRejected()),
                 (StatusDotSpec { QStringLiteral("Not connected"), RDColor::muted }));
        QCOMPARE(KeyTexts::keyStatus(true, StatusAlert::appleRejected()),
                 (StatusDotSpec { QStringLiteral("Apple rejected the key"), RDColor::bad }));
        // This alert concerns the sign-in, not the key, so the key still counts as connected.
        QCOMPARE(KeyTexts::keyStatus(true, StatusAlert::signInAgain()),
                 (StatusDotSpec { QStringLiteral("Connected"), RDColor::good }));
        QCOMPARE(KeyTexts::keyTitle(QStringLiteral("3456")), QStringLiteral("API key …3456"));
        QCOMPARE(KeyTexts::keyTitle(std::nullopt), QStringLiteral("API key …"));
    }

    // The switch shows when the access is known, analytics needs an Admin key and at least one app
    // was seen; each other row breaks one of these conditions.
    void analyticsSwitchShows_data()
    {
        QTest::addColumn<std::optional<KeyAccess>>("access");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("shows");
        const QStringList names { QStringLiteral("First") };
        const KeyAccess needsAdmin { true, true, AnalyticsAccess::NeedsAdmin };
        QTest::newRow("needs admin, apps seen") << std::optional(needsAdmin) << names << true;
        QTest::newRow("needs admin, no apps") << std::optional(needsAdmin) << QStringList() << false;
        QTest::newRow("on") << std::optional(KeyAccess { true, true, AnalyticsAccess::On }) << names << false;
        QTest::newRow("off") << std::optional(KeyAccess { true, true, AnalyticsAccess::Off }) << names << false;
        QTest::newRow("not checked yet") << std::optional<KeyAccess>() << names << false;
    }
    void analyticsSwitchShows()
    {
        QFETCH(std::optional<KeyAccess>, access);
        QFETCH(QStringList, names);
        QTEST(KeyTexts::showsAnalyticsSwitch(access, names), "shows");
    }

    // The rows fix the precedence: a running sync shows its progress text, or "Syncing" without
    // one, before the last sync's age is considered.
    void syncStatus_data()
    {
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<Text>("status");
        QTest::addColumn<qint64>("secondsAgo"); // -1: never synced
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << false << Text() << qint64(-1) << QStringLiteral("Not synced yet");
        QTest::newRow("first sync, progress") << true << Text(QStringLiteral("Reading Sales…")) << qint64(-1)
                                              << QStringLiteral("Reading Sales…");
        QTest::newRow("first sync, no progress") << true << Text() << qint64(-1) << QStringLiteral("Syncing");
        QTest::newRow("syncing wins over the last sync") << true << Text() << qint64(30) << QStringLiteral("Syncing");
        QTest::newRow("30 seconds") << false << Text() << qint64(30) << QStringLiteral("Synced 30 seconds ago");
        // Minutes are rounded down: 90 seconds are 1 minute, not 2.
        QTest::newRow("90 seconds") << false << Text() << qint64(90) << QStringLiteral("Synced 1 minute ago");
        QTest::newRow("a day") << false << Text() << qint64(86400 + 60) << QStringLiteral("Synced yesterday");
    }
    void syncStatus()
    {
        QFETCH(bool, syncing);
        QFETCH(Text, status);
        QFETCH(qint64, secondsAgo);
        const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
        // A negative age stands for no last sync. With now at 12:00, the row of 86400 + 60 seconds
        // gives 11:59 on the day before.
        const auto last = secondsAgo < 0 ? std::optional<QDateTime>() : std::optional(now.addSecs(-secondsAgo));
        QTEST(SyncTexts::statusText(syncing, status, last, now), "text");
    }

    // Version and build are replaced by "?" independently of each other.
    void versionText()
    {
        QCOMPARE(SyncTexts::appVersionText(QStringLiteral("1.4"), QStringLiteral("52")), QStringLiteral("1.4 (52)"));
        QCOMPARE(SyncTexts::appVersionText(QStringLiteral("1.4"), std::nullopt), QStringLiteral("1.4 (?)"));
        QCOMPARE(SyncTexts::appVersionText(std::nullopt, std::nullopt), QStringLiteral("? (?)"));
    }
};

// The moc output included after this line is needed because the Q_OBJECT class is declared in a
// .cpp file; it has to come after the class it describes.
VELMORA_TEST_GUILESS_MAIN(TestSettingsPaneModel)
#include "tst_SettingsPaneModel.moc"
