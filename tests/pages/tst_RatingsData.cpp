/*
 * Checks how a ratings payload decodes from JSON and how several payloads merge into one. Each
 * test starts from the shared fixture JSON, changes a few members or fields and compares the
 * decoded or merged values. Payloads that must decode go through loadFixture, while the failure
 * table calls decodeJson itself so that it can read the error. Merge tests pass through the local
 * merge(), whose generated app names reappear in the expected rows.
 */
#include "pages/ratings/RatingsData.h"
#include "RatingsFixture.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::ratings;
using test::ratingsJson;
using test::ratingsPayload;
using test::with;
using test::withFirst;

namespace {

const QJsonValue gone;

ratings::Payload decodedRatings(const QJsonObject &payload)
{
    return test::loadFixture<ratings::Payload>(QJsonValue(payload));
}

// Names the payloads app1, app2 and so on in the order given, and that order also decides ties
// between rows of one day. The merged result is dereferenced without a check, so callers must pass
// payloads that do merge.
ratings::Payload merge(const std::vector<ratings::Payload> &payloads)
{
    std::vector<std::pair<QString, ratings::Payload>> pairs;
    for (std::size_t i = 0; i < payloads.size(); ++i)
        pairs.emplace_back(QStringLiteral("app%1").arg(i + 1), payloads[i]);
    return *ratings::Payload::merged(pairs);
}

// Each point carries the same date, so weeks built here for different payloads fall on one week
// and are folded together.
RatingsWeekPoint week(std::optional<std::int64_t> count, std::int64_t added, std::optional<double> average,
                      std::optional<QString> release = std::nullopt)
{
    return RatingsWeekPoint{QStringLiteral("2026-03-02"), count, added, average, release};
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name.
class tst_RatingsData : public QObject
{
    Q_OBJECT

private slots:
    void decodesOptionalMembersAsAbsent()
    {
        ratings::Payload p = decodedRatings(ratingsPayload());
        QCOMPARE(p.reviews.front().rating, std::int64_t(5));
        QCOMPARE(p.arrivals.front().countries->size(), std::size_t(1));
        QCOMPARE(p.words.front().stars, 2.0);
        QVERIFY(p.range);

        QJsonObject json = with(ratingsPayload(), QStringLiteral("range"), QJsonValue::Null);
        json = withFirst(json, QStringLiteral("arrivals"), QStringLiteral("countries"), gone);
        json = withFirst(json, QStringLiteral("arrivals"), QStringLiteral("posts"), QJsonArray());
        json = withFirst(json, QStringLiteral("weeks"), QStringLiteral("count"), QJsonValue::Null);
        // A member the decoder does not know must not make the payload fail.
        json.insert(QStringLiteral("future"), 1);
        p = decodedRatings(json);
        QVERIFY(!p.range && !p.arrivals.front().countries && !p.weeks.front().count);
        QVERIFY(!decodedRatings(with(ratingsPayload(), QStringLiteral("range"), gone)).range);
    }

    // Each row breaks one member and names the JSON path the error must report, array index
    // included.
    void failsOnABrokenRequiredMember_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("path");
        const QJsonObject p = ratingsPayload();
        QTest::newRow("no added90") << with(p, QStringLiteral("added90"), gone) << "$.added90";
        QTest::newRow("fractional rating") << withFirst(p, QStringLiteral("reviews"), QStringLiteral("rating"), 4.5)
                                           << "$.reviews[0].rating";
        QTest::newRow("arrival without posts") << withFirst(p, QStringLiteral("arrivals"), QStringLiteral("posts"), gone)
                                               << "$.arrivals[0].posts";
        QTest::newRow("week without added") << withFirst(p, QStringLiteral("weeks"), QStringLiteral("added"), gone)
                                            << "$.weeks[0].added";
        // Optional means the member may be missing; a value of another type is still an error and
        // is not read as absent.
        QTest::newRow("optional of the wrong type") << with(p, QStringLiteral("average"), QStringLiteral("4"))
                                                    << "$.average";
        QTest::newRow("range without points")
            << with(p, QStringLiteral("range"), with(p.value(QStringLiteral("range")).toObject(), QStringLiteral("points"), gone))
            << "$.range.points";
    }

    void failsOnABrokenRequiredMember()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, path);
        const auto data = decodeJson<ratings::Payload>(QJsonValue(payload));
        QVERIFY(!data);
        QCOMPARE(data.error().path, path);
    }

    // Averages are weighted by their rating counts: (100 × 4.0 + 300 × 5.0) / 400 = 4.75.
    void mergesCountsAndAverages()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        ratings::Payload b = a;
        a.count = 100;
        a.average = 4.0;
        b.count = 300;
        b.average = 5.0;
        ratings::Payload m = merge({a, b});
        QCOMPARE(m.count, std::optional<std::int64_t>(400));
        QCOMPARE(m.average, std::optional<double>(4.75));

        b.count.reset(); // an app just added: the merged count is unknown, the average the other's
        m = merge({a, b});
        QVERIFY(!m.count);
        QCOMPARE(m.average, std::optional<double>(4.0));

        b.count = 0; // an average behind no ratings does not pull
        QCOMPARE(merge({a, b}).average, std::optional<double>(4.0));
    }

    void mergesCountries()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        ratings::Payload b = a;
        // Germany's 5 ratings without an average add to the count, 5 + 20 = 25, but do not weigh,
        // so its average stays 3.0. The United States gets (10 × 4.0 + 10 × 5.0) / 20 = 4.5. The
        // larger count comes first, which puts Germany ahead.
        a.countries = {{QStringLiteral("us"), 10, 4.0}, {QStringLiteral("de"), 5, std::nullopt}};
        b.countries = {{QStringLiteral("de"), 20, 3.0}, {QStringLiteral("us"), 10, 5.0}};
        const std::vector<RatingsCountryRating> merged = merge({a, b}).countries;
        QCOMPARE(merged, (std::vector<RatingsCountryRating>{{QStringLiteral("de"), 25, 3.0}, {QStringLiteral("us"), 20, 4.5}}));
    }

    void mergesWeeksByTheKitsFold()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        ratings::Payload b = a, c = a;
        a.weeks = {week(std::nullopt, 1, 4.0)};
        b.weeks = {week(10, 2, 5.0, QStringLiteral("1.1"))};
        c.weeks = {week(10, 3, 3.0)};
        // One unknown count makes the merged count unknown. The average comes from the other two
        // weeks, (10 × 5.0 + 10 × 3.0) / 20 = 4.0, while added sums all three: 1 + 2 + 3.
        const RatingsWeekPoint merged = merge({a, b, c}).weeks.front();
        QCOMPARE(merged.count, std::optional<std::int64_t>());
        QCOMPARE(merged.average, std::optional<double>(4.0)); // only weeks with a count weigh
        QCOMPARE(merged.added, std::int64_t(6));
        QCOMPARE(merged.release, std::optional<QString>(QStringLiteral("1.1")));
    }

    void joinsRowsWithTheirApp()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        ratings::Payload b = a;
        // The merge must replace this id with the name the payload was merged under.
        b.arrivals.front().appId = QStringLiteral("sent by the service");
        b.reviews.front().reviewedAt = QStringLiteral("2026-03-09T08:00:00Z");
        b.reviewStars = {0, 0, 0, 0, 4, 1};
        b.words = {{QStringLiteral("sync"), 1, 4.0, true}, {QStringLiteral("tides"), 5, 3.0, false}};
        b.hasConnect = false;
        const ratings::Payload m = merge({a, b});
        QCOMPARE(m.arrivals.size(), std::size_t(2));
        QCOMPARE(m.arrivals.at(0).appId, std::optional<QString>(QStringLiteral("app1"))); // same day: app order
        QCOMPARE(m.arrivals.at(1).appId, std::optional<QString>(QStringLiteral("app2")));
        QCOMPARE(m.reviews.front().appId, std::optional<QString>(QStringLiteral("app2"))); // newest first
        QCOMPARE(m.reviewStars, (std::vector<std::int64_t>{1, 0, 2, 3, 13, 1}));
        // The word in both payloads is joined, its stars weighted by reviews: (3 × 2.0 + 1 × 4.0)
        // / 4 = 2.5. Words with more reviews come first.
        QCOMPARE(m.words, (std::vector<RatingsReviewWord>{{QStringLiteral("tides"), 5, 3.0, false}, {QStringLiteral("sync"), 4, 2.5, true}}));
        QCOMPARE(m.rivals.size(), std::size_t(2));
        QVERIFY(!m.hasConnect);
    }

    void mergesTheRange()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        ratings::Payload b = a;
        a.range->added = 12;
        a.range->downloads = 1000;
        b.range->added = 8;
        b.range->downloads = 600;
        b.range->addedBefore.reset();
        ratings::Payload m = merge({a, b});
        // The rate is worked out again from the sums, 20 / 1600 × 1000 = 12.5, and not averaged
        // from the two rates.
        QCOMPARE(m.range->per1kDownloads, std::optional<double>(12.5));
        QCOMPARE(m.range->added, std::int64_t(20));
        QVERIFY(!m.range->addedBefore);
        QCOMPARE(m.range->averageBefore, std::optional<double>(4.1));

        // With no downloads there is nothing to divide by, so the rate is absent.
        a.range->downloads = 0;
        b.range->downloads = 0;
        QVERIFY(!merge({a, b}).range->per1kDownloads);
        // A single payload without a range leaves the merged one without it, wherever it stands in
        // the list.
        b.range.reset();
        QVERIFY(!merge({a, b, a}).range);
    }

    // Both sums would overflow a signed 64-bit integer, which is undefined behaviour in C++, so
    // they must stop at the maximum.
    void sumsSaturate()
    {
        ratings::Payload a = decodedRatings(ratingsPayload());
        a.count = std::numeric_limits<std::int64_t>::max() - 1;
        a.added30 = std::numeric_limits<std::int64_t>::max();
        const ratings::Payload m = merge({a, a});
        QCOMPARE(m.count, std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::max()));
        QCOMPARE(m.added30, std::numeric_limits<std::int64_t>::max());
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included after it, or its meta-object is
// missing at link time.
VELMORA_TEST_GUILESS_MAIN(tst_RatingsData)
#include "tst_RatingsData.moc"
