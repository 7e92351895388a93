/*
 * Checks how a usage payload is decoded and how the data of several apps is merged into one. The
 * decoding tests take the shared payload, change single members through the with helpers, and look
 * either at the decoded values or at the path of the error. The merging tests build small
 * UsageData values, hand them to UsageData::merged as pairs of app id and data, and compare the
 * outcome. A theme of both halves is that an absent figure stays distinct from zero, which is why
 * so many expectations are written as optionals.
 */
#include "pages/usage/UsageData.h"
#include "UsageFixture.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::usage;
using test::usageJson;
using test::usagePayload;
using test::with;
using test::withFirst;

namespace {

const QJsonValue gone;

// Serves the tests whose payload must decode. The failing cases call decodeJson themselves,
// because they need the error and not a loaded value.
UsageData decoded(const QJsonObject &payload)
{
    return test::loadFixture<UsageData>(QJsonValue(payload));
}

// UsageData::merged takes whole data sets, so a lone headline is wrapped in one. Everything else
// stays at its default, which keeps the lists and the opt-in share out of the headline tests.
UsageData withHeadline(const UsageHeadline &headline)
{
    UsageData data;
    data.headline = headline;
    return data;
}

// Leaving out prev means the earlier value is unknown, which the merge treats differently from a
// prev of 0.
UsageHeadline::Period period(const char *startsOn, double value, std::optional<double> prev = std::nullopt)
{
    return UsageHeadline::Period{QString::fromLatin1(startsOn), value, prev};
}

// The group doubles as the label, and only the first rate is filled, so a test can reach the
// weighting through d1 alone.
UsageRetention retentionRow(const char *group, double newDevices, std::optional<double> d1)
{
    return UsageRetention{QString::fromLatin1(group), QString::fromLatin1(group), newDevices, UsageRates{d1, std::nullopt, std::nullopt}};
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot of the same name. Renaming one of a pair therefore means renaming both.
class tst_UsageData : public QObject
{
    Q_OBJECT

private slots:
    void decodesTheWholePayload()
    {
        const UsageData data = decoded(usagePayload());
        QCOMPARE(data.days.size(), std::size_t(10));
        QCOMPARE(data.days.front().activeDevices, std::optional<double>(284.0));
        // The third rate must come out absent; a decoder that filled it with 0 would fail here.
        QCOMPARE(data.retention.at(2).rates, (UsageRates{0.3, 0.18, std::nullopt}));
        QCOMPARE(data.headline.week, std::optional<UsageHeadline::Period>(period("2026-03-09", 900, 850)));
        QCOMPARE(data.effects.front().release, std::optional<QString>(QStringLiteral("2.4")));
        QCOMPARE(data.optInShare, std::optional<double>(0.25));
    }

    // Optional members may be missing or null; a rates object keyed by anything but the day numbers
    // leaves every rate absent.
    void readsOptionalMembersAsAbsent()
    {
        // An empty headline object is valid and has to equal a default headline, while the number
        // 3 in the failing cases is refused.
        QJsonObject payload = with(usagePayload(), QStringLiteral("headline"), QJsonObject());
        payload = with(payload, QStringLiteral("optInShare"), gone);
        payload = with(payload, QStringLiteral("retentionFrom"), QJsonValue::Null);
        // The key "d1" is the name of the C++ member, not of the JSON one, so its 0.4 must be
        // ignored. The key "7" is the right one, but null leaves that rate absent too.
        payload = withFirst(payload, QStringLiteral("retention"), QStringLiteral("rates"), usageJson(R"({"d1":0.4,"7":null})"));
        payload = withFirst(payload, QStringLiteral("effects"), QStringLiteral("posts"), QJsonArray());
        const UsageData data = decoded(payload);
        QCOMPARE(data.headline, UsageHeadline());
        QVERIFY(!data.optInShare && !data.retentionFrom);
        QCOMPARE(data.retention.front().rates, UsageRates());
        QVERIFY(data.effects.front().posts.empty());
    }

    // Each row spoils one member and names the path the error must carry: "$" for the root, then
    // member names, with [0] for the first element of an array.
    void failsOnABrokenRequiredMember_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("path");
        const QJsonObject p = usagePayload();
        QTest::newRow("no posts") << with(p, QStringLiteral("posts"), gone) << QStringLiteral("$.posts");
        QTest::newRow("null days") << with(p, QStringLiteral("days"), QJsonValue::Null) << QStringLiteral("$.days");
        QTest::newRow("headline not an object") << with(p, QStringLiteral("headline"), 3) << QStringLiteral("$.headline");
        QTest::newRow("day without date") << withFirst(p, QStringLiteral("days"), QStringLiteral("date"), gone)
                                          << QStringLiteral("$.days[0].date");
        // Sessions may be absent from a day, but when present they must be a number. Text is not
        // converted, even if it reads as one.
        QTest::newRow("count as text") << withFirst(p, QStringLiteral("days"), QStringLiteral("sessions"), QStringLiteral("7"))
                                       << QStringLiteral("$.days[0].sessions");
        QTest::newRow("effect without d7Pending")
            << withFirst(p, QStringLiteral("effects"), QStringLiteral("d7Pending"), gone) << QStringLiteral("$.effects[0].d7Pending");
        QTest::newRow("effect without complete")
            << withFirst(p, QStringLiteral("effects"), QStringLiteral("complete"), gone) << QStringLiteral("$.effects[0].complete");
        QTest::newRow("retention without rates")
            << withFirst(p, QStringLiteral("retention"), QStringLiteral("rates"), gone) << QStringLiteral("$.retention[0].rates");
        // The rate's key becomes the last step of the path, so the message points at the single
        // bad rate and not at the whole object.
        QTest::newRow("rate as text") << withFirst(p, QStringLiteral("retention"), QStringLiteral("rates"), usageJson(R"({"7":"0.3"})"))
                                      << QStringLiteral("$.retention[0].rates.7");
        // The week itself is optional. Once it is there, its value is required.
        QTest::newRow("week without value")
            << with(p, QStringLiteral("headline"), usageJson(R"({"week":{"startsOn":"2026-03-09"}})"))
            << QStringLiteral("$.headline.week.value");
        QTest::newRow("period without start") << withFirst(p, QStringLiteral("months"), QStringLiteral("startsOn"), gone)
                                              << QStringLiteral("$.months[0].startsOn");
    }

    void failsOnABrokenRequiredMember()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, path);
        const auto data = decodeJson<UsageData>(QJsonValue(payload));
        // QVERIFY leaves the function when it fails, so error() is read only after decoding is
        // known to have failed.
        QVERIFY(!data);
        QCOMPARE(data.error().path, path);
    }

    // The rows fix one rule: the latest start wins, values with that start are added up, and prev
    // survives only if every app contributes one for that start.
    void mergesHeadlinePeriods_data()
    {
        using Periods = std::vector<std::optional<UsageHeadline::Period>>;
        using Result = std::optional<UsageHeadline::Period>;
        QTest::addColumn<Periods>("periods");
        QTest::addColumn<Result>("merged");
        QTest::newRow("none") << Periods{std::nullopt, std::nullopt} << Result();
        QTest::newRow("the newer start wins, prev unknown")
            << Periods{period("2026-03-09", 100, 90), period("2026-03-02", 50, 40)} << Result(period("2026-03-09", 100));
        // An app without a period also makes prev unknown, since its share of the earlier total
        // cannot be told.
        QTest::newRow("one app without a period") << Periods{period("2026-03-09", 100, 90), std::nullopt}
                                                  << Result(period("2026-03-09", 100));
        // 100 + 50 gives 150, but keeping the lone 90 as prev would compare two apps with one, so
        // prev is dropped. In the next row both are known and 90 + 40 gives 130.
        QTest::newRow("same start, a prev missing")
            << Periods{period("2026-03-09", 100, 90), period("2026-03-09", 50)} << Result(period("2026-03-09", 150));
        QTest::newRow("same start, both prevs")
            << Periods{period("2026-03-09", 100, 90), period("2026-03-09", 50, 40)} << Result(period("2026-03-09", 150, 130));
    }

    void mergesHeadlinePeriods()
    {
        using Periods = std::vector<std::optional<UsageHeadline::Period>>;
        QFETCH(Periods, periods);
        QFETCH(std::optional<UsageHeadline::Period>, merged);
        QCOMPARE(UsageHeadline::Period::merged(periods), merged);
    }

    // Ratios of the merge divide like by like; weighted figures weigh by the daily devices.
    void mergesTheHeadline_data()
    {
        QTest::addColumn<UsageHeadline>("a");
        QTest::addColumn<UsageHeadline>("b");
        QTest::addColumn<UsageHeadline>("merged");
        UsageHeadline a, b, m;
        a.daily = 100;
        a.month = period("2026-03-01", 1000);
        b.daily = 100;
        b.month = period("2026-02-01", 400);
        m.daily = 200;
        m.month = period("2026-03-01", 1000);
        // 100 / 1000, where b's month is older and drops out together with b's daily devices.
        // Dividing the merged daily of 200 by 1000 would give 0.2.
        m.stickiness = 0.1; // only the app of the merged month counts on both sides
        QTest::newRow("stickiness of the merged month's apps") << a << b << m;

        // All three are reset before each new case, or figures from the row above would leak into
        // this one.
        a = b = m = UsageHeadline();
        a.daily = 300;
        a.dailyPrev = 280;
        b.dailyPrev = 50;
        // Only a has a daily figure while both have a previous one. The sum 280 + 50 = 330 would
        // set two apps against one, so dailyPrev is expected to be absent.
        m.daily = 300;
        QTest::newRow("daily without the other's, no previous week") << a << b << m;

        a = b = m = UsageHeadline();
        a.daily = 100;
        a.sessionsPerDevice = 2;
        a.avgSessionSeconds = 60;
        b.daily = 300;
        b.sessionsPerDevice = 4;
        b.avgSessionSeconds = 120;
        m.daily = 400;
        // (2 × 100 + 4 × 300) / 400. The products 200 and 1200 are the daily sessions that serve
        // as weights for the session length below.
        m.sessionsPerDevice = 3.5;
        m.avgSessionSeconds = (60.0 * 200 + 120.0 * 1200) / 1400; // weighed by daily sessions
        QTest::newRow("weighted by daily devices") << a << b << m;

        // The variable a still holds the figures of the row above. b keeps its ratios of 4 and 120
        // but has lost its weight, so the result is exactly a's own 2 and 60.
        b.daily.reset();
        m = UsageHeadline();
        m.daily = 100;
        m.sessionsPerDevice = 2;
        m.avgSessionSeconds = 60;
        QTest::newRow("an app without daily weighs nothing") << a << b << m;
    }

    void mergesTheHeadline()
    {
        QFETCH(UsageHeadline, a);
        QFETCH(UsageHeadline, b);
        QFETCH(UsageHeadline, merged);
        const UsageData out = UsageData::merged({{QStringLiteral("a"), withHeadline(a)}, {QStringLiteral("b"), withHeadline(b)}});
        QCOMPARE(out.headline, merged);
    }

    // The retention rate of a group weighs each app by its new devices; an app without the rate
    // weighs nothing.
    void mergesRetentionByWeight()
    {
        UsageData a, b, c;
        // This app has devices but no rate. Its 100 count towards the 300 new devices, yet not
        // towards the divisor of the rate.
        a.retention = {retentionRow("all", 100, std::nullopt)};
        b.retention = {retentionRow("all", 50, 0.5)};
        c.retention = {retentionRow("all", 150, 0.2), retentionRow("search", 10, 0.3)};
        const UsageData out = UsageData::merged({{QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("c"), c}});
        QCOMPARE(out.retention.size(), std::size_t(2));
        QCOMPARE(out.retention.front().newDevices, 300.0);
        QVERIFY(out.retention.front().rates.d1);
        // (50 × 0.5 + 150 × 0.2) / 200 = 0.275; dividing by all 300 devices would give about
        // 0.183. Taking the value out of the optional also gives the tolerant comparison QCOMPARE
        // has for doubles.
        QCOMPARE(*out.retention.front().rates.d1, 0.275);
        QCOMPARE(out.retention.back().group, QStringLiteral("search"));
    }

    void mergesListsInOrder()
    {
        UsageData a = decoded(usagePayload());
        UsageData b;
        // One day is new and one is shared with the payload, and they are listed newest first, so
        // the test sees both the adding up and the sorting. Ten days plus one new one make eleven.
        b.days = {UsageDay{QStringLiteral("2026-03-11"), 5, {}, {}, {}, {}, {}}, UsageDay{QStringLiteral("2026-03-01"), 10, {}, {}, {}, {}, {}}};
        // Both effects are copies of a's, so the app id "b" expected below can only come from the
        // id passed to the merge. Unlike releases and posts, equal effects of two apps are both
        // kept.
        b.effects = {a.effects.front(), a.effects.front()};
        b.effects.back().date = QStringLiteral("2026-03-09");
        b.releases = {UsageRelease{QStringLiteral("2026-03-05"), QStringLiteral("2.4")}, UsageRelease{QStringLiteral("2026-02-01"), QStringLiteral("1.0")}};
        b.posts = {UsagePost{QStringLiteral("2026-03-07"), QStringLiteral("Launch thread"), QStringLiteral("x")},
                   UsagePost{QStringLiteral("2026-03-01"), QStringLiteral("Other"), QStringLiteral("x")}};
        b.retentionFrom = QStringLiteral("2026-02-01");
        const UsageData out = UsageData::merged({{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});

        QCOMPARE(out.days.size(), std::size_t(11));
        QCOMPARE(out.days.front().date, QStringLiteral("2026-03-01"));
        QCOMPARE(out.days.front().activeDevices, std::optional<double>(294.0)); // 284 + 10
        QCOMPARE(out.days.front().crashes, std::optional<double>(1.0)); // the other app has none: not zero, not absent
        QCOMPARE(out.days.back().date, QStringLiteral("2026-03-11"));
        // Only b has this day and it carries no sessions, so the merged figure stays absent
        // instead of turning into 0.
        QCOMPARE(out.days.back().sessions, std::optional<double>());

        QCOMPARE(out.effects.size(), std::size_t(3));
        QCOMPARE(out.effects.at(0).date, QStringLiteral("2026-03-09"));
        QCOMPARE(out.effects.at(1).appId, std::optional<QString>(QStringLiteral("a"))); // same day: app order kept
        QCOMPARE(out.effects.at(2).appId, std::optional<QString>(QStringLiteral("b")));

        QCOMPARE(out.releases.size(), std::size_t(2)); // the same release of both apps once, oldest first
        QCOMPARE(out.releases.front().version, QStringLiteral("1.0"));
        QCOMPARE(out.posts.size(), std::size_t(3)); // same day and title once, whatever the platform
        QCOMPARE(out.posts.back().title, QStringLiteral("Other"));
        // The earlier date is kept, so b's 2026-02-01 gives way.
        QCOMPARE(out.retentionFrom, std::optional<QString>(QStringLiteral("2026-01-05")));
        QCOMPARE(out.headline.latest, std::optional<QString>(QStringLiteral("2026-03-10")));
        QCOMPARE(out.optInShare, std::optional<double>(0.25)); // b has no daily: weighs nothing
    }

    // Posts are one post by day and title, releases one release by day and version, whatever the texts
    // hold: a "|" in a title or a version does not make two of them read as one.
    void mergeKeepsApartWhatOnlyJoinsAlike()
    {
        UsageData a;
        a.posts = {UsagePost{QStringLiteral("2026-03-07"), QStringLiteral("a|b"), QStringLiteral("x")}};
        a.releases = {UsageRelease{QStringLiteral("2026-03-05"), QStringLiteral("2|4")}};
        UsageData b;
        // Joined with "|", this post and a's would both read "2026-03-07|a|b", so date and title
        // have to be compared as separate parts. The second post does equal a's apart from the
        // platform and must fold into it, leaving two. The releases repeat this with
        // "2026-03-05|2|4".
        b.posts = {UsagePost{QStringLiteral("2026-03-07|a"), QStringLiteral("b"), QStringLiteral("x")},
                   UsagePost{QStringLiteral("2026-03-07"), QStringLiteral("a|b"), QStringLiteral("reddit")}};
        b.releases = {UsageRelease{QStringLiteral("2026-03-05|2"), QStringLiteral("4")}, UsageRelease{QStringLiteral("2026-03-05"), QStringLiteral("2|4")}};
        const UsageData out = UsageData::merged({{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
        QCOMPARE(out.posts.size(), std::size_t(2));
        QCOMPARE(out.posts.back().date, QStringLiteral("2026-03-07|a"));
        QCOMPARE(out.releases.size(), std::size_t(2));
    }

    void mergeOfNothingIsEmpty()
    {
        // With no app there is no weight to divide by, and the result must equal default data.
        QCOMPARE(UsageData::merged({}), UsageData());
    }
};

Q_DECLARE_METATYPE(std::vector<std::optional<velmora::usage::UsageHeadline::Period>>)
Q_DECLARE_METATYPE(std::optional<velmora::usage::UsageHeadline::Period>)
Q_DECLARE_METATYPE(velmora::usage::UsageHeadline)

VELMORA_TEST_GUILESS_MAIN(tst_UsageData)
#include "tst_UsageData.moc"
