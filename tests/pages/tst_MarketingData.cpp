/*
 * Decodes the marketing payload from JSON and sorts faults into those that cost one optional block
 * and those that fail the whole decode. One test reads the untouched fixture and pins sample
 * values from it. The table-driven test changes a single member of the same fixture by its path,
 * decodes the result and compares the optional values still present with those of the untouched
 * fixture. It depends on the fixture filling every watched value, since a fault can only be seen
 * to blank something that was there before.
 */
#include "pages/posts/MarketingRecords.h"
#include "MarketingFixture.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::posts;

namespace {

// Wraps the text in a list before parsing and takes the element out again, so a bare value such as
// 2.5 can be written as easily as an object. Text that does not parse yields an empty list, whose
// at(0) is Undefined, the same value the `gone` rows pass.
QJsonValue jsonText(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// The optional and lenient values the fault table watches, by name, when present.
QStringList presentBlocks(const Payload &p)
{
    // Names are added in a fixed order, so two results can be compared as lists.
    QStringList present;
    const auto note = [&present](bool has, const char *name) {
        if (has)
            present << QString::fromLatin1(name);
    };
    // The `blanked` column uses these same names. A row that spells one differently removes
    // nothing from the expected list and fails.
    note(p.tiktokSearches.has_value(), "tiktokSearches");
    note(p.campaigns.lifts.has_value(), "lifts");
    note(p.campaigns.keywordCount.has_value(), "keywordCount");
    note(p.growth.promoDays.has_value(), "promoDays");
    // Only the first event and the first post are watched. The empty checks must come before [0],
    // which is undefined on an empty vector.
    note(!p.campaigns.events.empty() && p.campaigns.events[0].lift.has_value(), "event.lift");
    if (!p.growth.posts.empty()) {
        const Post &post = p.growth.posts[0];
        note(post.latestStats.has_value(), "post.latestStats");
        note(post.statsReadings.has_value(), "post.statsReadings");
        note(post.appIds.has_value(), "post.appIds");
        note(post.postedAt.has_value(), "post.postedAt");
    }
    return present;
}

} // namespace

class tst_MarketingData final : public QObject
{
    Q_OBJECT

private slots:
    void decodesFullPayload()
    {
        const auto payload = decodeJson<Payload>(QJsonValue(test::marketingJson()));
        QVERIFY2(payload, qPrintable(payload ? QString() : payload.error().text()));
        const Event &event = payload->campaigns.events.at(0);
        QCOMPARE(event.release->version, QStringLiteral("2.1"));
        QCOMPARE(event.niche.keywords.at(0).during->rank, 12);
        // Two levels of absence: the `after` reading is there, but it holds no rank.
        QVERIFY(event.niche.keywords.at(0).after.has_value() && !event.niche.keywords.at(0).after->rank);
        QCOMPARE(event.lift->at(0).during->value, 25.5);
        QCOMPARE(payload->campaigns.patterns.at(0).nicheClimbed, 1.0);
        QVERIFY(!payload->campaigns.patterns.at(0).crowdedKept);
        // A null source member stays, as null, next to the others.
        const Day &day = payload->growth.days.at(0);
        QCOMPARE(day.sources->size(), 3);
        // value() also returns an empty optional for a key that is missing, so contains() is
        // needed to tell a null source from a dropped one.
        QVERIFY(day.sources->contains(QStringLiteral("browse")) && !day.sources->value(QStringLiteral("browse")));
        QCOMPARE(payload->growth.impact.value(QStringLiteral("p1")).tracked->pageViews, 120.0);
        QCOMPARE(payload->tiktokSearches->rows.at(0).tracked->rank, 8);
        // The full count of watched values, without which the fault rows would prove nothing.
        QCOMPARE(presentBlocks(*payload).size(), 9);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("failsAt"); // empty: the payload decodes
        QTest::addColumn<QString>("blanked"); // the one watched value that is absent afterwards, if any

        // Undefined is Qt's value for a member that is not there, while null is a member that is
        // there and holds null. The rows keep the two apart because a field may treat them
        // differently.
        const QJsonValue gone(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        const QString decodes;
        // Lenient blocks: any fault inside blanks the one block, never the payload.
        QTest::newRow("no tiktok searches") << QStringLiteral("tiktokSearches") << gone << decodes << QStringLiteral("tiktokSearches");
        QTest::newRow("null tiktok searches") << QStringLiteral("tiktokSearches") << null << decodes << QStringLiteral("tiktokSearches");
        // The fault sits in one field of one row, yet the whole block goes, not just that row.
        QTest::newRow("tiktok row without term") << QStringLiteral("tiktokSearches/rows/0/term") << gone << decodes << QStringLiteral("tiktokSearches");
        QTest::newRow("tiktok top post without title")
            << QStringLiteral("tiktokSearches/rows/0/topPost/title") << gone << decodes << QStringLiteral("tiktokSearches");
        QTest::newRow("latest stats as text") << QStringLiteral("growth/posts/0/latestStats") << jsonText("\"900 views\"") << decodes
                                              << QStringLiteral("post.latestStats");
        QTest::newRow("a stat as text") << QStringLiteral("growth/posts/0/latestStats/likes") << jsonText("\"80\"") << decodes
                                        << QStringLiteral("post.latestStats");
        // One wrong element blanks the whole list; the valid "a1" is not kept by itself.
        QTest::newRow("app ids holding a number") << QStringLiteral("growth/posts/0/appIds") << jsonText("[\"a1\", 2]") << decodes
                                                  << QStringLiteral("post.appIds");
        QTest::newRow("stats readings as a fraction") << QStringLiteral("growth/posts/0/statsReadings") << jsonText("2.5") << decodes
                                                      << QStringLiteral("post.statsReadings");
        QTest::newRow("one bad promo day") << QStringLiteral("growth/promoDays/0/views") << jsonText("\"900\"") << decodes << QStringLiteral("promoDays");
        QTest::newRow("keyword count as text") << QStringLiteral("campaigns/keywordCount") << jsonText("\"12\"") << decodes
                                               << QStringLiteral("keywordCount");
        QTest::newRow("kind lift value without events") << QStringLiteral("campaigns/lifts/0/patterns/0/events") << gone << decodes
                                                        << QStringLiteral("lifts");
        QTest::newRow("event lift without days") << QStringLiteral("campaigns/events/0/lift/0/before/days") << gone << decodes
                                                 << QStringLiteral("event.lift");
        // Null and a wrong type part ways for this field: null leaves it empty, while the number
        // in the next row fails the payload.
        QTest::newRow("posted at null") << QStringLiteral("growth/posts/0/postedAt") << null << decodes << QStringLiteral("post.postedAt");
        // Nothing is blanked here. No watched name is empty, so removing the empty `blanked` text
        // leaves the expected list whole.
        QTest::newRow("unknown keys") << QStringLiteral("growth/days/0/extra") << jsonText("{\"x\": 1}") << decodes << QString();
        QTest::newRow("empty lists and maps") << QStringLiteral("campaigns/crowding") << jsonText("{}") << decodes << QString();
        // Anything else fails the payload, at the faulty member.
        QTest::newRow("posted at as a number") << QStringLiteral("growth/posts/0/postedAt") << jsonText("1700000000")
                                               << QStringLiteral("postedAt") << QString();
        QTest::newRow("no growth") << QStringLiteral("growth") << gone << QStringLiteral("growth") << QString();
        QTest::newRow("event without status") << QStringLiteral("campaigns/events/0/status") << gone << QStringLiteral("status") << QString();
        QTest::newRow("event without windows") << QStringLiteral("campaigns/events/0/windows/after") << gone << QStringLiteral("after") << QString();
        // A rank may be absent, as decodesFullPayload shows, but one of the wrong type is still a
        // fault.
        QTest::newRow("keyword move rank as text") << QStringLiteral("campaigns/events/0/niche/keywords/0/before/rank")
                                                   << jsonText("\"40\"") << QStringLiteral("rank") << QString();
        QTest::newRow("summary count missing") << QStringLiteral("campaigns/events/0/crowded/during/steady") << gone << QStringLiteral("steady")
                                               << QString();
        QTest::newRow("day downloads as a fraction") << QStringLiteral("growth/days/0/downloads") << jsonText("40.5") << QStringLiteral("downloads")
                                                     << QString();
        // The same holds for sources: a null one is kept, a text one fails the payload.
        QTest::newRow("source as text") << QStringLiteral("growth/days/0/sources/search") << jsonText("\"25\"") << QStringLiteral("search")
                                        << QString();
        // An empty object is a valid map, as the "empty lists and maps" row shows; an empty list
        // in its place is not.
        QTest::newRow("crowding as a list") << QStringLiteral("campaigns/crowding") << jsonText("[]") << QStringLiteral("crowding") << QString();
        QTest::newRow("tracked totals without page views") << QStringLiteral("growth/impact/p1/tracked/pageViews") << gone
                                                           << QStringLiteral("pageViews") << QString();
        QTest::newRow("release without version") << QStringLiteral("growth/releases/0/version") << gone << QStringLiteral("version") << QString();
        QTest::newRow("pattern events null") << QStringLiteral("campaigns/patterns/0/events") << null << QStringLiteral("events") << QString();
    }

    // Each row ends in one of two ways. With `failsAt` set, the decode must fail at that member
    // and the test returns early; otherwise it must succeed with exactly the `blanked` value gone.
    void faults()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, failsAt);
        QFETCH(QString, blanked);

        // The path is split at slashes, and a number picks a list element: growth/posts/0/postedAt
        // is the date of the first post.
        const QJsonValue edited = test::jsonEdited(test::marketingJson(), path.split(QLatin1Char('/')), value);
        const auto payload = decodeJson<Payload>(edited);
        if (!failsAt.isEmpty()) {
            QVERIFY(!payload);
            // Error paths start at the root, written "$.". The row gives just the member name,
            // which may stand anywhere after that, so it need not spell out list positions.
            QVERIFY2(payload.error().path.startsWith(QStringLiteral("$.")) && payload.error().path.contains(failsAt),
                     qPrintable(payload.error().text()));
            return;
        }
        QVERIFY2(payload, qPrintable(payload ? QString() : payload.error().text()));
        // Starting from the intact fixture also catches side effects: with "lifts" blanked, the
        // other eight names must remain, so a fault that took a neighbour with it would show.
        QStringList expected = presentBlocks(test::loadFixture<Payload>(QJsonValue(test::marketingJson())));
        expected.removeAll(blanked);
        QCOMPARE(presentBlocks(*payload), expected);
        // The event and the post themselves must survive. Were the whole event dropped,
        // presentBlocks would merely lack "event.lift", which is just what the event lift row
        // expects.
        QCOMPARE(payload->campaigns.events.size(), std::size_t(1));
        QCOMPARE(payload->growth.posts.size(), std::size_t(1));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_MarketingData)
#include "tst_MarketingData.moc"
