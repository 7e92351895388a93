/*
 * Checks how Payload::merged folds the marketing payloads of several apps into one, and how the
 * sort functions order posts. The tests build small records by hand, pair each payload with an app
 * id through part() and compare the merged result field by field. Records that share a key, such
 * as a post id, a date, a pattern kind or a search term, are combined by a rule of their own, and
 * blocks that no app has stay absent. The order of the parts matters, because events of one date
 * and copies of one post are settled in favour of the earlier part.
 */
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingSorts.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::posts;

namespace {

using Sources = QMap<QString, std::optional<double>>;
using OptDouble = std::optional<double>;

// Events carry an app id of their own by default, so a test can see that merging replaces it with
// the id of the part they came in.
Event makeEvent(const QString &id, const QString &date, const QString &sentAppId = QStringLiteral("sent"))
{
    Event e;
    e.id = id;
    e.date = date;
    e.kind = QStringLiteral("post");
    e.appId = sentAppId;
    return e;
}

// The title repeats the id, so a copy given another title can be told apart after merging.
Post post(const QString &id, const QString &postedOn = QStringLiteral("2026-03-01"), std::optional<std::int64_t> views = {})
{
    Post p;
    p.id = id;
    p.title = id;
    p.platform = QStringLiteral("tiktok");
    p.postedOn = postedOn;
    p.views = views;
    return p;
}

// Purchases and sales are the same for each day made here, so the sums show how many days were
// folded together: two give 2 purchases and 5.0 in sales.
Day day(const QString &date, std::int64_t downloads, std::optional<Sources> sources = {})
{
    Day d;
    d.date = date;
    d.downloads = downloads;
    d.paidPurchases = 1;
    d.salesUsd = 2.5;
    d.sources = std::move(sources);
    return d;
}

// The kind is fixed, so patterns from different apps fall into one merged pattern.
Pattern pattern(std::int64_t events, OptDouble nicheClimbed)
{
    Pattern p;
    p.kind = QStringLiteral("giveaway");
    p.events = events;
    p.nicheClimbed = nicheClimbed;
    return p;
}

// The post count and the top post's id are derived from the views, so a merged row shows which
// input its fields came from: "habit" with 4000 views has 40 posts and the top post "habit4000".
TikTokSearchRow searchRow(const QString &term, double views, std::optional<QString> tracked = {})
{
    TikTokSearchRow row;
    row.term = term;
    row.searchViews = views;
    row.posts = std::int64_t(views / 100);
    row.topPost = TikTokTopPost{term + QString::number(views), term, {}};
    if (tracked)
        row.tracked = TikTokTracked{*tracked, 5};
    return row;
}

// Without a payload this is an app that has no marketing data at all.
AppPayload part(const QString &appId, Payload payload = {})
{
    return AppPayload{appId, std::move(payload)};
}

} // namespace

class tst_MarketingMerge final : public QObject
{
    Q_OBJECT

private slots:
    void eventsCarryTheirAppAndSortNewestFirstStably()
    {
        Payload a, b;
        // Three events share 2026-03-05, two here and one in the other app. A stable sort has to
        // keep them as a-same1, a-same2, b-same, which is part order and then list order.
        a.campaigns.events = {makeEvent(QStringLiteral("a-old"), QStringLiteral("2026-03-01")),
                              makeEvent(QStringLiteral("a-same1"), QStringLiteral("2026-03-05")),
                              makeEvent(QStringLiteral("a-same2"), QStringLiteral("2026-03-05"))};
        // One event claims the id "a" and the other has an empty one; both must come out as "B",
        // the id of their part.
        b.campaigns.events = {makeEvent(QStringLiteral("b-same"), QStringLiteral("2026-03-05"), QStringLiteral("a")),
                              makeEvent(QStringLiteral("b-new"), QStringLiteral("2026-03-09"), {})};
        const Payload merged = Payload::merged({part(QStringLiteral("A"), a), part(QStringLiteral("B"), b)});
        QStringList order, apps;
        for (const Event &e : merged.campaigns.events) {
            order << e.id;
            apps << e.appId.value_or(QString());
        }
        QCOMPARE(order, (QStringList{QStringLiteral("b-new"), QStringLiteral("a-same1"), QStringLiteral("a-same2"), QStringLiteral("b-same"), QStringLiteral("a-old")}));
        QCOMPARE(apps, (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}));
    }

    void sharedPostsAndTheirImpact_data()
    {
        // The first four columns say what each app knows about the shared post, the last two what
        // must come out of the merge.
        QTest::addColumn<OptDouble>("firstEstimate");
        QTest::addColumn<OptDouble>("secondEstimate");
        QTest::addColumn<bool>("firstTracked");
        QTest::addColumn<bool>("secondTracked");
        QTest::addColumn<OptDouble>("estimate");
        QTest::addColumn<OptDouble>("trackedDownloads");

        QTest::newRow("estimate and none") << OptDouble(10) << OptDouble() << true << false << OptDouble(10) << OptDouble(5);
        QTest::newRow("none and tracked") << OptDouble() << OptDouble() << false << true << OptDouble() << OptDouble(5);
        // Present values add up: 10 + 2.5 estimated, and 5 + 5 tracked downloads.
        QTest::newRow("both") << OptDouble(10) << OptDouble(2.5) << true << true << OptDouble(12.5) << OptDouble(10);
        // Absent on both sides stays absent and does not turn into a zero.
        QTest::newRow("neither") << OptDouble() << OptDouble() << false << false << OptDouble() << OptDouble();
    }

    void sharedPostsAndTheirImpact()
    {
        QFETCH(OptDouble, firstEstimate);
        QFETCH(OptDouble, secondEstimate);
        QFETCH(bool, firstTracked);
        QFETCH(bool, secondTracked);
        QFETCH(OptDouble, estimate);
        QFETCH(OptDouble, trackedDownloads);

        Payload a, b;
        a.growth.posts = {post(QStringLiteral("shared")), post(QStringLiteral("a-only"))};
        // The second app's copy differs in title and comes second in its list, so both the
        // surviving copy and its position show which app won.
        Post theirCopy = post(QStringLiteral("shared"));
        theirCopy.title = QStringLiteral("second copy");
        b.growth.posts = {post(QStringLiteral("b-only")), theirCopy};
        // Both apps use the same totals, so the merged numbers are either these or exactly double.
        const std::optional<CampaignTotals> tracked = CampaignTotals{5, 20};
        a.growth.impact.insert(QStringLiteral("shared"), PostImpact{firstEstimate, firstTracked ? tracked : std::nullopt});
        b.growth.impact.insert(QStringLiteral("shared"), PostImpact{secondEstimate, secondTracked ? tracked : std::nullopt});

        const Payload merged = Payload::merged({part(QStringLiteral("A"), a), part(QStringLiteral("B"), b)});
        QStringList ids;
        for (const Post &p : merged.growth.posts)
            ids << p.id;
        // The posts all have the same date, so what shows here is the order of first appearance,
        // with the shared post listed once.
        QCOMPARE(ids, (QStringList{QStringLiteral("shared"), QStringLiteral("a-only"), QStringLiteral("b-only")}));
        QCOMPARE(merged.growth.posts.front().title, QStringLiteral("shared"));
        const PostImpact impact = merged.growth.impact.value(QStringLiteral("shared"));
        QCOMPARE(impact.estimated, estimate);
        QCOMPARE(impact.tracked ? OptDouble(impact.tracked->downloads) : OptDouble(), trackedDownloads);
        // Page views follow the downloads: 10 downloads mean both apps were tracked, so 20 + 20;
        // otherwise a single app's 20 stands.
        if (impact.tracked)
            QCOMPARE(impact.tracked->pageViews, trackedDownloads == OptDouble(10) ? 40.0 : 20.0);
    }

    void daysOfOneDateAddUp()
    {
        Payload a, b;
        a.growth.days = {day(QStringLiteral("2026-03-02"), 4, Sources{{QStringLiteral("search"), 3.0}, {QStringLiteral("web"), std::nullopt}}),
                         day(QStringLiteral("2026-03-01"), 1)};
        b.growth.days = {day(QStringLiteral("2026-03-02"), 6, Sources{{QStringLiteral("search"), 2.0}}),
                         day(QStringLiteral("2026-02-28"), 2)};
        Payload c;
        // This meets the first app's single download on the same date. A plain sum would overflow
        // a signed integer, which is undefined behaviour in C++.
        c.growth.days = {day(QStringLiteral("2026-03-01"), std::numeric_limits<std::int64_t>::max())};
        const Payload merged =
            Payload::merged({part(QStringLiteral("A"), a), part(QStringLiteral("B"), b), part(QStringLiteral("C"), c)});

        QStringList dates;
        for (const Day &d : merged.growth.days)
            dates << d.date;
        // Five entries on three dates become three days, oldest first, although the apps list
        // theirs newest first.
        QCOMPARE(dates, (QStringList{QStringLiteral("2026-02-28"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")}));
        const Day &shared = merged.growth.days.at(2);
        QCOMPARE(shared.downloads, 10);
        QCOMPARE(shared.paidPurchases, 2);
        QCOMPARE(shared.salesUsd, 5.0);
        // The search values add up, 3 + 2. The web source is null in one app and missing in the
        // other, and must stay in the map as null, not vanish or become zero.
        QCOMPARE(shared.sources, (std::optional<Sources>(Sources{{QStringLiteral("search"), 5.0}, {QStringLiteral("web"), std::nullopt}})));
        // Days without a split stay without one; a sum at the end of 64 bits stops there.
        const Day &unsplit = merged.growth.days.at(1);
        QVERIFY(!unsplit.sources);
        QCOMPARE(unsplit.downloads, std::numeric_limits<std::int64_t>::max());
    }

    // The merged share is a mean weighted by each app's events, taken over the apps that have a
    // value, while the event count itself sums all apps.
    void patternMeansWeighOnlyPresentValues_data()
    {
        QTest::addColumn<std::vector<Pattern>>("perApp");
        QTest::addColumn<std::int64_t>("events");
        QTest::addColumn<OptDouble>("nicheClimbed");

        // (2 × 0.5 + 6 × 0.9) / 8 = 6.4 / 8 = 0.8.
        QTest::newRow("two apps") << std::vector<Pattern>{pattern(2, 0.5), pattern(6, 0.9)} << std::int64_t(8)
                                  << OptDouble(0.8);
        // The six events without a value count towards the total of 8 but not towards the mean,
        // which stays 2 × 0.5 / 2 = 0.5.
        QTest::newRow("second value missing") << std::vector<Pattern>{pattern(2, 0.5), pattern(6, {})}
                                              << std::int64_t(8) << OptDouble(0.5);
        // The divisor is 3 + 4 = 7, not 8. The gap sits in the middle to show that a missing value
        // neither ends nor resets the running mean.
        QTest::newRow("missing value between two")
            << std::vector<Pattern>{pattern(3, 0.5), pattern(1, {}), pattern(4, 1.0)} << std::int64_t(8)
            << OptDouble(5.5 / 7.0);
        // A value backed by zero events has no weight, so 0.1 does not pull the result down.
        QTest::newRow("no events do not weigh") << std::vector<Pattern>{pattern(0, 0.1), pattern(4, 0.6)}
                                                << std::int64_t(4) << OptDouble(0.6);
        // With no weight at all the mean must be absent; dividing would give 0 / 0.
        QTest::newRow("nothing to weigh") << std::vector<Pattern>{pattern(2, {}), pattern(3, {})} << std::int64_t(5)
                                          << OptDouble();
    }

    void patternMeansWeighOnlyPresentValues()
    {
        QFETCH(std::vector<Pattern>, perApp);
        QFETCH(std::int64_t, events);
        QFETCH(OptDouble, nicheClimbed);

        std::vector<AppPayload> parts;
        for (const Pattern &p : perApp) {
            Payload payload;
            payload.campaigns.patterns = {p};
            // The id is the part's position, "0", "1" and so on, which keeps the apps distinct.
            parts.push_back(part(QString::number(parts.size()), payload));
        }
        const Payload merged = Payload::merged(parts);
        QCOMPARE(merged.campaigns.patterns.size(), std::size_t(1));
        QCOMPARE(merged.campaigns.patterns[0].events, events);
        // Presence is compared first, because the next check dereferences the merged value
        // whenever one is expected.
        QCOMPARE(merged.campaigns.patterns[0].nicheClimbed.has_value(), nicheClimbed.has_value());
        // Weighted means are rounded in floating point, so the comparison allows a tiny
        // difference.
        if (nicheClimbed)
            QVERIFY(qAbs(*merged.campaigns.patterns[0].nicheClimbed - *nicheClimbed) < 1e-12);
    }

    void kindLiftValuesWeighByTheirEvents()
    {
        // The same event count goes to the kind and to its value, so both levels must add up to
        // the same total.
        const auto lift = [](std::int64_t events, OptDouble before, OptDouble during) {
            return KindLift{QStringLiteral("post"), events, {KindLiftValue{QStringLiteral("downloads"), before, during, events}}};
        };
        Payload a, b, c, none;
        a.campaigns.lifts = std::vector<KindLift>{lift(3, 0.5, 2.0)};
        b.campaigns.lifts = std::vector<KindLift>{lift(1, {}, 6.0)};
        c.campaigns.lifts = std::vector<KindLift>{lift(4, 1.0, {})};
        // The app without lifts stands between the others, so the merge has to pass over it
        // without losing what it has gathered.
        const Payload merged = Payload::merged(
            {part(QStringLiteral("A"), a), part(QStringLiteral("N"), none), part(QStringLiteral("B"), b), part(QStringLiteral("C"), c)});
        QVERIFY(merged.campaigns.lifts);
        const KindLift &kind = merged.campaigns.lifts->at(0);
        QCOMPARE(kind.events, 8);
        const KindLiftValue &value = kind.patterns.at(0);
        QCOMPARE(value.events, 8);
        // Only the first and third apps have a `before`: (3 × 0.5 + 4 × 1.0) / 7.
        QVERIFY(qAbs(*value.before - 5.5 / 7.0) < 1e-12);
        // The third app has no `during`, so its four events drop out of the divisor: (3 × 2.0 + 1
        // × 6.0) / 4 = 3. Each column thus keeps its own weight.
        QVERIFY(qAbs(*value.during - 12.0 / 4.0) < 1e-12);
        // Merging apps without lifts leaves the block absent, not present and empty.
        QVERIFY(!Payload::merged({part(QStringLiteral("N"), none)}).campaigns.lifts);
    }

    void optionalBlocksAndCounts()
    {
        Payload a, b;
        a.campaigns.keywordCount = 12;
        a.campaigns.crowding.insert(QStringLiteral("k"), Crowding{true, {QStringLiteral("first")}});
        // Both apps use the key "k". If this entry replaced the first app's, the list of rivals
        // checked below would be empty.
        b.campaigns.crowding.insert(QStringLiteral("k"), Crowding{false, {}});
        // The later day comes first, so the check on the front entry proves that the merge sorts.
        b.growth.promoDays = std::vector<PromoDay>{PromoDay{QStringLiteral("2026-03-02"), 5, {}, {}},
                                                   PromoDay{QStringLiteral("2026-03-01"), 1, 1, QMap<QString, double>{{QStringLiteral("x"), 1}}}};
        a.growth.releases = {GrowthRelease{QStringLiteral("2026-03-04"), QStringLiteral("2.0"), {}}};
        b.growth.releases = {GrowthRelease{QStringLiteral("2026-03-04"), QStringLiteral("2.0"), {}},
                             GrowthRelease{QStringLiteral("2026-01-04"), QStringLiteral("1.0"), {}}};
        const Payload merged = Payload::merged({part(QStringLiteral("A"), a), part(QStringLiteral("B"), b)});
        QCOMPARE(merged.campaigns.keywordCount, 12);
        QCOMPARE(merged.campaigns.crowding.value(QStringLiteral("k")).exactRivals, QStringList{QStringLiteral("first")});
        QCOMPARE(merged.growth.promoDays->front().date, QStringLiteral("2026-03-01"));
        // Releases are joined but not folded: the two apps' 2.0 of the same date both stay, next
        // to 1.0.
        QCOMPARE(merged.growth.releases.size(), std::size_t(3));
        QCOMPARE(merged.growth.releases.front().version, QStringLiteral("1.0"));
        QVERIFY(!merged.tiktokSearches);

        // Where no app has a block, the merge must not make up a zero count or an empty list.
        const Payload bare = Payload::merged({part(QStringLiteral("A")), part(QStringLiteral("B"))});
        QVERIFY(!bare.campaigns.keywordCount && !bare.growth.promoDays && !bare.campaigns.lifts);
    }

    void tiktokSearchesKeepTheBiggerRow()
    {
        Payload a, b, c;
        // The smaller "habit" row is the first one and is tracked under a different term than the
        // other app's, so it shows which fields follow the views and which do not.
        a.tiktokSearches = TikTokSearches{{searchRow(QStringLiteral("habit"), 1000, QStringLiteral("habit app")),
                                           searchRow(QStringLiteral("streak"), 3000)},
                                          5, {}, QStringLiteral("2026-03-09T10:00:00Z")};
        b.tiktokSearches = TikTokSearches{{searchRow(QStringLiteral("habit"), 4000, QStringLiteral("other"))},
                                          3, 2, QStringLiteral("2026-03-10T01:00:00Z")};
        const Payload merged =
            Payload::merged({part(QStringLiteral("A"), a), part(QStringLiteral("C"), c), part(QStringLiteral("B"), b)});
        const TikTokSearches &s = *merged.tiktokSearches;
        QCOMPARE(s.rows.size(), std::size_t(2));
        const TikTokSearchRow &habit = s.rows.at(0);
        QCOMPARE(habit.term, QStringLiteral("habit"));
        // Views, posts and top post come together from the row with more views, 4000 against 1000;
        // they are not added up.
        QCOMPARE(habit.searchViews, 4000.0);
        QCOMPARE(habit.posts, 40);
        QCOMPARE(habit.topPost->id, QStringLiteral("habit4000"));
        // The tracked term is the exception: it stays that of the first app, although the rest of
        // the row comes from the other.
        QCOMPARE(habit.tracked->term, QStringLiteral("habit app"));
        QCOMPARE(s.rows.at(1).term, QStringLiteral("streak"));
        // Posts read are not summed either: 5 and 3 give 5. The count of posts with terms is 2,
        // from the one app that has it.
        QCOMPARE(s.postsRead, 5);
        QCOMPARE(s.postsWithTerms, 2);
        // The later of the two reading times is kept.
        QCOMPARE(s.readAt, QStringLiteral("2026-03-10T01:00:00Z"));
    }

    void postOrders()
    {
        // Scores: tracked 3, estimated 3 (more views), none (-1), estimated 0, tracked 3 without views.
        std::vector<Post> posts{post(QStringLiteral("t3"), QStringLiteral("2026-03-02"), 10),
                                post(QStringLiteral("e3"), QStringLiteral("2026-03-01"), 50),
                                post(QStringLiteral("none"), QStringLiteral("2026-03-05"), 999),
                                post(QStringLiteral("e0"), QStringLiteral("2026-03-01"), {}),
                                post(QStringLiteral("t3-noviews"), QStringLiteral("2026-03-02"), {})};
        // "t3" has an estimate of 100 and 3 tracked downloads. The tracked figure must win, or
        // this post would lead the list with 100.
        QMap<QString, PostImpact> impact{{QStringLiteral("t3"), PostImpact{100, CampaignTotals{3, 9}}},
                                         {QStringLiteral("e3"), PostImpact{3, {}}},
                                         {QStringLiteral("e0"), PostImpact{0, {}}},
                                         {QStringLiteral("t3-noviews"), PostImpact{{}, CampaignTotals{3, 0}}}};
        const auto ids = [](const std::vector<Post> &list) {
            QStringList out;
            for (const Post &p : list)
                out << p.id;
            return out;
        };
        // Three posts tie at a score of 3 and are then ordered by views: 50, 10, and last the one
        // without any. The 999 views of "none" do not help it, since the score is compared first.
        QCOMPARE(ids(mostDownloadsOrder(posts, impact)), (QStringList{QStringLiteral("e3"), QStringLiteral("t3"), QStringLiteral("t3-noviews"), QStringLiteral("e0"), QStringLiteral("none")}));
        // Posts of one date come out in input order: t3 before t3-noviews, e3 before e0.
        QCOMPARE(ids(newestPostsOrder(posts)), (QStringList{QStringLiteral("none"), QStringLiteral("t3"), QStringLiteral("t3-noviews"), QStringLiteral("e3"), QStringLiteral("e0")}));
        // Oldest first, but not simply the previous list reversed: posts of one date still come
        // out in input order.
        QCOMPARE(ids(upcomingPostsOrder(posts)), (QStringList{QStringLiteral("e3"), QStringLiteral("e0"), QStringLiteral("t3"), QStringLiteral("t3-noviews"), QStringLiteral("none")}));
        // A post with no impact entry scores below an estimated zero, so a known nothing ranks
        // above an unknown.
        QCOMPARE(postDownloadScore(posts[2], impact), -1.0);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_MarketingMerge)
#include "tst_MarketingMerge.moc"
