/*
 * Checks the rules behind a competitors page and the adding of apps, from JSON to the texts shown.
 * RivalData::fromOverview turns an overview answer into tables, rivalPairs joins these with the
 * tracked apps, and the headline and cards are worked out from the pairs, the role slots from the
 * tables. The tests for adding an app go from a picked or linked app to the request made for it,
 * and from saved settings to the starting country. Many expected counts rest on one shared
 * fixture, so changing it shifts numbers in several tests.
 */
#include "CompetitorsFixtures.h"
#include "pages/competitors/AddAppRules.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/FoundApp.h"
#include "pages/competitors/OverviewRivals.h"
#include "platform/Settings.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::competitors;
using velmora::test::ownApp;
using velmora::test::rivalApp;

namespace {

// Two user apps: "a" with a leader, a second "leader" and an unroled rival; "b" with a "Peer"
// (capitalised, so no role). The overview has weeks for three of them.
QList<TrackedApp> trackedApps()
{
    // Tests reach into this list by position: 0 and 1 are the user's apps and 4 is r3, so
    // inserting an entry before them breaks those tests. chosenHitRules also relies on the store
    // ids 100 and 101 being tracked already.
    return { ownApp(QStringLiteral("a"), 100), ownApp(QStringLiteral("b"), 200),
             rivalApp(QStringLiteral("r1"), QStringLiteral("a"), 101, QStringLiteral("leader"), true),
             rivalApp(QStringLiteral("r2"), QStringLiteral("a"), 102, QStringLiteral("leader")),
             rivalApp(QStringLiteral("r3"), QStringLiteral("a"), 103),
             rivalApp(QStringLiteral("r4"), QStringLiteral("b"), 201, QStringLiteral("Peer")) };
}

// r1 comes twice with different numbers, r2 has no week, and r4's week shares nothing yet holds a
// pass and the latest update; each case is tested below. "ahead" counts the searches where the
// rival leads, so the user leads on shared less ahead.
const QByteArray kOverview = R"({
  "apps": [{"id": "a", "auto_rivals_checked_at": ""}, {"id": "b", "auto_rivals_checked_at": null}],
  "overviews": [
    {"app": {"id": "a"}, "rivals": [
       {"appId": "r1", "ahead": 3, "shared": 4, "passedYou": [{"keywordId": "k1", "term": "habit", "after": 4}],
        "update": {"version": "2.0", "on": "2025-03-07"}},
       {"appId": "r1", "ahead": 0, "shared": 99},
       {"appId": "r3", "ahead": 1, "shared": 4, "youPassed": [{"keywordId": "k2", "term": "goals", "before": 2, "after": 5}]}]},
    {"app": {"id": "b"}, "rivals": [
       {"appId": "r4", "ahead": 0, "shared": 0, "passedYou": [{"keywordId": "k3", "term": "streak"}],
        "update": {"version": "9.1", "on": "2025-04-01"}}]}]})";

RivalData rivalData()
{
    return RivalData::fromOverview(kOverview);
}

AppStoreHit hit(qint64 id)
{
    AppStoreHit h;
    h.id = id;
    h.name = QStringLiteral("Hit %1").arg(id);
    return h;
}

} // namespace

class TestCompetitorsData final : public QObject
{
    Q_OBJECT

private slots:
    void foundAppDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("note");
        QTest::newRow("required only") << QByteArray(R"([{"appStoreId": 1, "name": "A"}])") << true << QString();
        QTest::newRow("whole average") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": 7, "avgRank": 12}])") << true
                                       << QStringLiteral("Ranks on 7 of your searches, #12 on average");
        QTest::newRow("half rounds up") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": 7, "avgRank": 12.5}])") << true
                                        << QStringLiteral("Ranks on 7 of your searches, #13 on average");
        QTest::newRow("no average") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": 7}])") << true
                                    << QStringLiteral("Ranks on 7 of your searches");
        // The number is valid JSON and must not fail the decoding, but it is far too large for an
        // integer rank, so the note leaves the average out.
        QTest::newRow("average too big to round") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": 2, "avgRank": 1e300}])")
                                                  << true << QStringLiteral("Ranks on 2 of your searches");
        QTest::newRow("null shared, no note") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": null, "avgRank": 3}])")
                                              << true << QString();
        QTest::newRow("extra key ignored") << QByteArray(R"([{"appStoreId": 1, "name": "A", "subtitle": "x"}])") << true << QString();
        // The id is needed under exactly this key and as a number. Optional fields fail on a wrong
        // type as well, while a null shared count or an unknown key does not.
        QTest::newRow("snake-case id") << QByteArray(R"([{"app_store_id": 1, "name": "A"}])") << false << QString();
        QTest::newRow("id as text") << QByteArray(R"([{"appStoreId": "1", "name": "A"}])") << false << QString();
        QTest::newRow("fractional shared") << QByteArray(R"([{"appStoreId": 1, "name": "A", "sharedKeywords": 1.5}])") << false << QString();
        QTest::newRow("average as text") << QByteArray(R"([{"appStoreId": 1, "name": "A", "avgRank": "3"}])") << false << QString();
        QTest::newRow("one bad fails all") << QByteArray(R"([{"appStoreId": 1, "name": "A"}, {"appStoreId": 2}])") << false << QString();
    }
    void foundAppDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(QString, note);
        const auto found = decodeJson<QList<FoundApp>>(json);
        QCOMPARE(bool(found), decodes);
        if (!found)
            return;
        QCOMPARE(suggestionNote(found->first()).value_or(QString()), note);
        const AppStoreHit row = hitFromFoundApp(found->first());
        QCOMPARE(row.id, qint64(1));
        QVERIFY(!row.category && row.screenshots.isEmpty());
    }

    // Both lists may be missing or null, but the entries inside them need their ids, counts, terms
    // and days. One broken entry makes the whole answer unusable.
    void overviewRivalsDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("usable");
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("null lists") << QByteArray(R"({"apps": null, "overviews": null})") << true;
        QTest::newRow("overview without app") << QByteArray(R"({"overviews": [{"rivals": []}]})") << false;
        QTest::newRow("app without id") << QByteArray(R"({"overviews": [{"app": {}}]})") << false;
        QTest::newRow("rival without shared") << QByteArray(R"({"overviews": [{"app": {"id": "a"}, "rivals": [{"appId": "r", "ahead": 1}]}]})") << false;
        QTest::newRow("mover without term") << QByteArray(R"({"overviews": [{"app": {"id": "a"}, "rivals": [{"appId": "r", "ahead": 1, "shared": 2, "passedYou": [{"keywordId": "k"}]}]}]})") << false;
        QTest::newRow("update without day") << QByteArray(R"({"overviews": [{"app": {"id": "a"}, "rivals": [{"appId": "r", "ahead": 1, "shared": 2, "update": {"version": "1"}}]}]})") << false;
        QTest::newRow("checked as number") << QByteArray(R"({"apps": [{"id": "a", "auto_rivals_checked_at": 5}]})") << false;
        QTest::newRow("not json") << QByteArray("{") << false;
    }
    void overviewRivalsDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, usable);
        QCOMPARE(bool(decodeJson<OverviewRivals>(json)), usable);
        if (!usable) {
            // A failed decoding shows up here as empty tables, so a caller sees no weeks and no
            // checked marks instead of half an answer.
            const RivalData data = RivalData::fromOverview(json);
            QVERIFY(data.weeks.isEmpty() && data.autoChecked.isEmpty());
        }
    }

    void rivalTables()
    {
        const RivalData data = rivalData();
        QCOMPARE(data.autoChecked.value(QStringLiteral("a")), true); // an empty text still counts
        // value() gives false for a missing app too, so this line alone doesn't prove that b is in
        // the table. roleSlotsAndEmptyMessages tells the cases apart: null means not checked,
        // while a missing app counts as checked.
        QCOMPARE(data.autoChecked.value(QStringLiteral("b")), false);
        QCOMPARE(data.weeks.value(QStringLiteral("a")).value(QStringLiteral("r1")).shared, qint64(4)); // first of a repeated id
        QVERIFY(RivalData::fromOverview(std::nullopt).weeks.isEmpty());
    }

    void headlineCoversEveryAppAndCountsPassesOfEmptyWeeks()
    {
        const QList<TrackedApp> tracked = trackedApps();
        const QList<TrackedApp> apps = ownAppsOf(tracked);
        const QList<RivalPair> pairs = rivalPairs(apps, tracked, rivalData());
        // r2 is paired although it has no week, which makes four pairs from three rivals with
        // weeks.
        QCOMPARE(pairs.size(), 4);
        // Shared adds up to 4 + 4 + 0 = 8 and the rivals lead on 3 + 1 + 0 = 4, which leaves the
        // user ahead on 8 - 4 = 4. The 2 rivals are r1 and r3, since r2 has no week and r4 shares
        // nothing.
        const CompetitorsHeadline headline = competitorsHeadline(rivalWeekTotals(rivalWeeks(pairs)), apps.size());
        // r4's week shares nothing but its pass still counts.
        QCOMPARE(headline.metric, QStringLiteral("Ahead on 4 of 8"));
        QCOMPARE(headline.sentence, QStringLiteral("shared searches with 2 rivals across 2 apps"));
        QCOMPARE(headline.delta.text, QStringLiteral("▼ You passed 1, 2 passed you this week"));
        QCOMPARE(headline.delta.good, std::optional<bool>(false));

        // The totals start with rivals, shared searches and those the user leads, followed by the
        // passes. A single app drops the "across" part, and equal passes leave out both arrow and
        // tone.
        QCOMPARE(competitorsHeadline({ 1, 5, 3, 2, 2 }, 1),
                 (CompetitorsHeadline { QStringLiteral("Ahead on 3 of 5"), QStringLiteral("shared searches with 1 rival"),
                                        { QStringLiteral("You passed 2, 2 passed you this week"), std::nullopt } }));
        QCOMPARE(competitorsHeadline({}, 1).delta.text, QStringLiteral("No passes this week"));
    }

    void filteredSections()
    {
        const QList<TrackedApp> tracked = trackedApps();
        const RivalData data = rivalData();
        const QList<RivalPair> all = rivalPairs(ownAppsOf(tracked), tracked, data);
        const QList<RivalPair> onlyB = rivalPairs(filteredApps(ownAppsOf(tracked), QStringLiteral("b")), tracked, data);

        const HeadToHead card = headToHead(all);
        QCOMPARE(card.rows.size(), 2); // r4 shares nothing
        QCOMPARE(card.scale, qint64(4));
        // Rows show the user's side. r1 leads on 3 of 4, so the figure is 4 - 3 = 1 and the row
        // isn't good; r3 leads on 1, which leaves the user 3.
        QCOMPARE(card.rows.at(0).figure(), QStringLiteral("1 of 4"));
        QVERIFY(!card.rows.at(0).good());
        QVERIFY(card.rows.at(1).good()); // 3 of 4
        QVERIFY(headToHead(onlyB).rows.isEmpty());

        // An update counts even from a rival with no shared searches, and r4's is later than r1's.
        // For the same rival closestFight below finds nothing, as there is no shared search to
        // lead on.
        QCOMPARE(latestUpdate(all)->rival.id, QStringLiteral("r4"));
        QCOMPARE(latestUpdate(onlyB)->rival.id, QStringLiteral("r4"));
        QVERIFY(!closestFight(onlyB));

        const PassesCard passes = passesCard(all);
        QCOMPARE(passes.kind, InsightKind::bad);
        // The card counts the passes against the user, here on habit and streak, and quotes the
        // first. In a mover, "before" prints as the user's place and "after" as the rival's; habit
        // has no "before", hence the dash.
        QCOMPARE(passes.label, QStringLiteral("Passed you 2x"));
        QCOMPARE(passes.headline, QStringLiteral("Rival r1 on habit"));
        QCOMPARE(passes.detail, QStringLiteral("Them #4, you –"));
        // Pairs app a with r3 alone, whose one pass went the user's way. The fields keep their
        // sides in this direction too: 2 is the user's place and 5 the rival's.
        const PassesCard youPassed = passesCard(rivalPairs({ ownApp(QStringLiteral("a"), 100) }, { tracked.at(4) }, data));
        QCOMPARE(youPassed.label, QStringLiteral("You passed"));
        QCOMPARE(youPassed.detail, QStringLiteral("You #2, them #5"));
        QCOMPARE(passesCard({}).headline, QStringLiteral("No one passed"));

        // Capitalised roles are no roles; the second "leader" is neither in a slot nor among the others.
        QCOMPARE(otherRivals(all).size(), 2);
        QCOMPARE(otherRivals(all).at(0).rival.id, QStringLiteral("r3"));
        QCOMPARE(otherRivals(all).at(1).rival.id, QStringLiteral("r4"));
    }

    void closestFightTies()
    {
        const TrackedApp app = ownApp(QStringLiteral("a"), 1);
        const auto pair = [&](const QString &id, qint64 ahead, qint64 shared) {
            OverviewRivals::Rival week;
            week.appId = id;
            week.ahead = ahead;
            week.shared = shared;
            return RivalPair { app, rivalApp(id, QStringLiteral("a"), 2), week };
        };
        // Equal distance: the larger shared wins; a full tie keeps the earlier pair.
        QCOMPARE(closestFight({ pair(QStringLiteral("x"), 1, 4), pair(QStringLiteral("y"), 4, 8), pair(QStringLiteral("z"), 4, 8) })->pair.rival.id,
                 QStringLiteral("y"));
        // The same rival id under two apps is told apart by the app.
        const TrackedApp other = ownApp(QStringLiteral("b"), 3);
        RivalPair second = pair(QStringLiteral("x"), 2, 4);
        second.app = other;
        // An even 2 of 4 is closer than 0 of 4, so the second pair wins. Both rivals have the id
        // x, so only the app's id can show which pair came back.
        QCOMPARE(closestFight({ pair(QStringLiteral("x"), 0, 4), second })->pair.app.id, QStringLiteral("b"));
        // The text isn't clamped: a rival ahead on 7 of 4 leaves the user 4 - 7 = -3. The bar
        // widths in the next test are.
        QCOMPARE(closestFight({ pair(QStringLiteral("x"), 7, 4) })->detail(), QStringLiteral("You -3, them 7 of 4 shared"));
    }

    // Widths are out of 100 at a scale of 4. With 1 of 2 shared, each side gets 1 / 4 of 100, or
    // 25, and half the bar stays empty. A lead outside 0 to shared is clamped first: -3 counts as
    // 0 and 9 as 4, so the parts together can't pass the bar's end.
    void segmentsStayInsideTheBar_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<qint64>("shared");
        QTest::addColumn<qreal>("you");
        QTest::addColumn<qreal>("them");
        QTest::newRow("even") << qint64(2) << qint64(4) << 50.0 << 50.0;
        QTest::newRow("them on all") << qint64(4) << qint64(4) << 0.0 << 100.0;
        QTest::newRow("half scale") << qint64(1) << qint64(2) << 25.0 << 25.0;
        QTest::newRow("negative lead") << qint64(-3) << qint64(4) << 100.0 << 0.0;
        QTest::newRow("lead above shared") << qint64(9) << qint64(4) << 0.0 << 100.0;
    }
    void segmentsStayInsideTheBar()
    {
        QFETCH(qint64, ahead);
        QFETCH(qint64, shared);
        QFETCH(qreal, you);
        QFETCH(qreal, them);
        OverviewRivals::Rival week;
        week.ahead = ahead;
        week.shared = shared;
        const HeadToHead card = headToHead({ RivalPair { ownApp(QStringLiteral("a"), 1), rivalApp(QStringLiteral("r"), QStringLiteral("a"), 2), week } });
        const SegmentWidths widths = segmentWidths(card.rows.first(), 4, 100);
        QCOMPARE(widths.you, you);
        QCOMPARE(widths.them, them);
    }

    void roleSlotsAndEmptyMessages()
    {
        const QList<TrackedApp> tracked = trackedApps();
        const RivalData data = rivalData();
        const auto a = roleSlots(tracked.at(0), tracked, data);
        QCOMPARE(a.at(0).competitor->id, QStringLiteral("r1"));
        QCOMPARE(a.at(0).week->shared, qint64(4));
        QVERIFY(!a.at(1).competitor && a.at(1).checked);
        const auto b = roleSlots(tracked.at(1), tracked, data);
        // r4 belongs to b, but its capitalised role fills no slot.
        QVERIFY(!b.at(0).competitor && !b.at(0).checked); // null "auto_rivals_checked_at"
        const auto missing = roleSlots(ownApp(QStringLiteral("c"), 3), tracked, data);
        QVERIFY(missing.at(2).checked); // an app missing from "apps"

        const QString host = QStringLiteral("velmora.example");
        // One app not yet checked is enough for the text about picking, and b is that app here.
        // When the apps are checked or missing from the answer, or there are none, the text says
        // that too few apps rank.
        QVERIFY(emptyPageMessage({ ownApp(QStringLiteral("c"), 3), tracked.at(1) }, data, host).startsWith(QStringLiteral("Velmora picks")));
        QCOMPARE(emptyPageMessage({ ownApp(QStringLiteral("c"), 3), tracked.at(0) }, data, host),
                 QStringLiteral("Not enough apps rank on your searches yet. Track more keywords on velmora.example to map your field."));
        QVERIFY(emptyPageMessage({}, {}, host).startsWith(QStringLiteral("Not enough")));
    }

    void passTexts()
    {
        OverviewRivals::Mover mover;
        mover.after = 4;
        QCOMPARE(passHelp(mover, false), QStringLiteral("They passed you: #4 vs your –"));
    }

    // In the number columns 0 means unset. A query that is a link or a bare id is answered from
    // the preview, other text from what was picked among hits and suggestions.
    void chosenHitRules_data()
    {
        QTest::addColumn<bool>("competitor");
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("previewFor");
        QTest::addColumn<qint64>("picked");
        QTest::addColumn<qint64>("chosen"); // 0: none
        QTest::newRow("picked hit") << false << QStringLiteral("fit") << qint64(0) << qint64(5) << qint64(5);
        QTest::newRow("picked suggestion") << true << QString() << qint64(0) << qint64(7) << qint64(7);
        QTest::newRow("own app tracked") << false << QStringLiteral("fit") << qint64(0) << qint64(100) << qint64(0);
        // The store id of the app that gets the competitor, 100 here, is barred as well, so an app
        // can't be added as its own rival.
        QTest::newRow("parent counts as added") << true << QStringLiteral("fit") << qint64(0) << qint64(100) << qint64(0);
        QTest::newRow("competitor tracked") << true << QStringLiteral("fit") << qint64(0) << qint64(101) << qint64(0);
        // The preview's hit has the id 9, which is neither the link's id nor the picked one.
        // Getting 9 therefore proves that the preview itself is returned and the pick ignored.
        QTest::newRow("preview of the link") << false << QStringLiteral(" https://apps.apple.com/us/app/id123456 ") << qint64(123456) << qint64(5) << qint64(9);
        // The typed id has one digit more than the one the preview was loaded for. The old preview
        // must not be used, and the pick of 5 isn't a fallback either.
        QTest::newRow("stale preview") << false << QStringLiteral("1234567") << qint64(123456) << qint64(5) << qint64(0);
        QTest::newRow("nothing picked") << false << QStringLiteral("fit") << qint64(0) << qint64(0) << qint64(0);
    }
    void chosenHitRules()
    {
        QFETCH(bool, competitor);
        QFETCH(QString, query);
        QFETCH(qint64, previewFor);
        QFETCH(qint64, picked);
        QFETCH(qint64, chosen);
        const QList<TrackedApp> tracked = trackedApps();
        const AddAppKind kind = competitor ? AddAppKind::competitorOf(tracked.at(0)) : AddAppKind::ownApp();
        AddChoice choice;
        choice.query = query;
        if (previewFor)
            choice.preview = LinkPreview { previewFor, hit(9) };
        choice.hits = { hit(5), hit(100), hit(101) };
        choice.suggested = { hit(7) };
        if (picked)
            choice.picked = picked;
        const std::optional<AppStoreHit> result = chosenHit(choice, addedIds(kind, tracked));
        QCOMPARE(result ? result->id : 0, chosen);
    }

    void addPayloads()
    {
        const QList<TrackedApp> tracked = trackedApps();
        const QString link = QStringLiteral("  https://apps.apple.com/gb/app/fit/id123456\n");
        const ActionRequest fromLink = addRequest(AddAppKind::ownApp(), link, hit(123456), QStringLiteral("GB"));
        QCOMPARE(fromLink.action, QStringLiteral("addApp"));
        QVERIFY(!fromLink.appId);
        // For a link the trimmed link is sent, not the hit's id; for a plain search the id goes
        // out as text. The country is expected in lower case.
        QCOMPARE(fromLink.args.value(QStringLiteral("input")), JSONValue(link.trimmed()));
        QCOMPARE(fromLink.args.value(QStringLiteral("country")), JSONValue(QStringLiteral("gb")));
        QCOMPARE(addRequest(AddAppKind::ownApp(), QStringLiteral("fit"), hit(42), QStringLiteral("us")).args.value(QStringLiteral("input")),
                 JSONValue(QStringLiteral("42")));
        const ActionRequest competitor = addRequest(AddAppKind::competitorOf(tracked.at(0)), QStringLiteral("fit"), hit(42), QStringLiteral("us"));
        QCOMPARE(competitor.action, QStringLiteral("addCompetitor"));
        QCOMPARE(competitor.appId, std::optional<QString>(QStringLiteral("a")));
        // The parent app travels in appId, and the arguments hold just the store id, as a number
        // and without a country.
        QCOMPARE(competitor.args, (JSONValue::Object { { QStringLiteral("appStoreId"), JSONValue(qint64(42)) } }));
    }

    void recentCountries()
    {
        MemorySettings settings;
        // The qualifier is needed: inside the class the plain name finds this test slot, which
        // hides the function.
        QCOMPARE(initialCountry(competitors::recentCountries(&settings)), QStringLiteral("us"));
        settings.setValue(SettingKey::addAppRecentCountries, QStringList { QStringLiteral("gb"), QStringLiteral("de") });
        QCOMPARE(initialCountry(competitors::recentCountries(&settings)), QStringLiteral("gb"));
        settings.setValue(SettingKey::addAppRecentCountries, QStringList { QStringLiteral("xx"), QStringLiteral("de") });
        // The codes after the first aren't tried: an unknown first one leads straight to us,
        // though de follows it.
        QCOMPARE(initialCountry(competitors::recentCountries(&settings)), QStringLiteral("us")); // unknown first code
        settings.setValue(SettingKey::addAppRecentCountries, 5);
        QVERIFY(competitors::recentCountries(&settings).isEmpty());

        settings.setValue(SettingKey::addAppRecentCountries, QStringList { QStringLiteral("gb"), QStringLiteral("de"), QStringLiteral("fr") });
        // A remembered country moves to the front and its older entry goes, so fr isn't listed
        // twice. The list holds at most three, which is why jp then pushes out de.
        rememberCountry(&settings, QStringLiteral("fr"));
        QCOMPARE(competitors::recentCountries(&settings), (QStringList { QStringLiteral("fr"), QStringLiteral("gb"), QStringLiteral("de") }));
        rememberCountry(&settings, QStringLiteral("jp"));
        QCOMPARE(competitors::recentCountries(&settings), (QStringList { QStringLiteral("jp"), QStringLiteral("fr"), QStringLiteral("gb") }));
    }

    void rowTexts()
    {
        AppStoreHit h = hit(1);
        QCOMPARE(rowDetail(h, std::nullopt), QString());
        h.developer = QStringLiteral("Studio");
        h.ratingCount = 0;
        // Zero ratings read as "New" and not as a count. A note passed with the row replaces
        // developer and rating altogether.
        QCOMPARE(rowDetail(h, std::nullopt), QStringLiteral("Studio · New"));
        QCOMPARE(rowDetail(h, QStringLiteral("note")), QStringLiteral("note"));
        h.category = QStringLiteral("Health");
        QCOMPARE(previewChips(h), QStringList { QStringLiteral("Health") });
        h.devices = { QStringLiteral("iPhone"), QStringLiteral("iPad") };
        h.price = QStringLiteral("Free");
        QCOMPARE(previewChips(h), (QStringList { QStringLiteral("Health"), QStringLiteral("iPhone · iPad"), QStringLiteral("Free") }));
        QCOMPARE(blankTrimmed(QStringLiteral(" \tfit \t")), QStringLiteral("fit"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestCompetitorsData)
#include "tst_CompetitorsData.moc"
