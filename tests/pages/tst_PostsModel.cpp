/*
 * Checks how PostsModel::make() turns a payload, a period length, a whole-history flag and today's
 * date into day windows, post lists and promo totals. It also covers what is asked of the finished
 * model, such as sort order, the event of a post and views by platform, and the free helpers for
 * days and medians. The tests build small payloads with the fixture functions and pass today in as
 * an argument, so no result hangs on the real clock. Most windows are counted back from the
 * anchor, the model's last day, which the payload's days decide before today does.
 */
#include "pages/posts/PostsModel.h"
#include "PostsFixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test::postsfx;
using namespace Qt::Literals::StringLiterals;

class tst_PostsModel : public QObject
{
    Q_OBJECT

private slots:
    void anchorDay_data()
    {
        QTest::addColumn<QStringList>("dayDates");
        QTest::addColumn<QList<qint64>>("dayDownloads");
        QTest::addColumn<QStringList>("postDays");
        QTest::addColumn<QString>("last");
        // Zero days at the end are skipped: the 3rd and 4th have no downloads, so the anchor falls
        // back to the 2nd.
        QTest::newRow("last day with downloads") << QStringList{u"2024-03-01"_s, u"2024-03-02"_s, u"2024-03-03"_s, u"2024-03-04"_s}
                                                 << QList<qint64>{3, 12, 0, 0} << QStringList{} << u"2024-03-02"_s;
        // When every day is zero there is nothing to fall back to, and the last listed day is the
        // anchor.
        QTest::newRow("no downloads at all") << QStringList{u"2024-03-01"_s, u"2024-03-02"_s} << QList<qint64>{0, 0} << QStringList{}
                                             << u"2024-03-02"_s;
        // The post of 5 April lies after today, 31 March, and is passed over; the list is not in
        // date order, so the latest remaining day must be searched for.
        QTest::newRow("no days: latest post not after today")
            << QStringList{} << QList<qint64>{} << QStringList{u"2024-03-20"_s, u"2024-04-05"_s, u"2024-03-29"_s} << u"2024-03-29"_s;
        QTest::newRow("no days, no posts: today") << QStringList{} << QList<qint64>{} << QStringList{} << u"2024-03-31"_s;
    }

    // Walks the fallbacks for the anchor in order: growth days, then posts, then today.
    void anchorDay()
    {
        QFETCH(QStringList, dayDates);
        QFETCH(QList<qint64>, dayDownloads);
        QFETCH(QStringList, postDays);
        QFETCH(QString, last);
        Payload payload;
        // Both columns are read by the same index, so a row must give as many downloads as dates.
        for (qsizetype i = 0; i < dayDates.size(); ++i)
            payload.growth.days.push_back(day(dayDates.at(i), dayDownloads.at(i)));
        for (const QString &d : postDays)
            payload.growth.posts.push_back(post(d, QStringLiteral("tiktok"), d));
        const PostsModel model = PostsModel::make(payload, 7, false, QDate(2024, 3, 31));
        QCOMPARE(model.last, last);
        // ISO dates sort as text in date order, so a string comparison is enough to show that no
        // post lies past the anchor.
        for (const Post &p : model.posts)
            QVERIFY(p.postedOn <= last);
    }

    void periodWindows_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("beforeFirst");
        // Windows include both ends. Seven days ending on 2024-03-31 start 6 days earlier, on the
        // 25th, and the period before starts another 7 days back, on the 18th.
        QTest::newRow("week") << qint64(7) << u"2024-03-25"_s << u"2024-03-18"_s;
        QTest::newRow("month") << qint64(30) << u"2024-03-02"_s << u"2024-02-01"_s;
        QTest::newRow("quarter") << qint64(90) << u"2024-01-02"_s << u"2023-10-04"_s;
        QTest::newRow("year") << qint64(365) << u"2023-04-02"_s << u"2022-04-02"_s;
    }

    void periodWindows()
    {
        QFETCH(qint64, days);
        QFETCH(QString, first);
        QFETCH(QString, beforeFirst);
        Payload payload;
        payload.growth.days = {day(QStringLiteral("2024-03-31"), 4)};
        // The first two posts sit exactly on the first day of their windows, so a start that is
        // one day late would lose one of them. The third is older than both windows and must be in
        // neither.
        payload.growth.posts = {post(u"in"_s, u"tiktok"_s, first), post(u"before"_s, u"reddit"_s, beforeFirst), post(u"older"_s, u"x"_s, u"2000-01-01"_s)};
        // Present but empty, which differs from absent: promoBefore below must then exist and be
        // empty, while the view totals have no value instead of 0.
        payload.growth.promoDays = std::vector<PromoDay>{};
        // Today is two days after the single growth day, yet the windows must end on the growth
        // day.
        const PostsModel model = PostsModel::make(payload, days, false, QDate(2024, 4, 2));
        QCOMPARE(model.first, first);
        QCOMPARE(model.beforeFirst, std::optional<QString>(beforeFirst));
        // The list covers the whole period although the payload has a single day.
        QCOMPARE(model.days.size(), days);
        QCOMPARE(model.posts.size(), std::size_t(1));
        QCOMPARE(model.postsBefore->size(), std::size_t(1));
        QCOMPARE(model.postsBefore->front().id, QStringLiteral("before"));
        QVERIFY(model.promoBefore && model.promoBefore->empty());
        QCOMPARE(model.promoViewsBefore(), std::nullopt);
        QCOMPARE(model.promoViews(), std::nullopt);
    }

    // The whole history starts at the least readable day that the day list can still reach, so a stray
    // date never blanks or shifts the window.
    void wholeHistoryFirstDay_data()
    {
        QTest::addColumn<QStringList>("postDays");
        QTest::addColumn<QString>("first");
        QTest::newRow("earliest post") << QStringList{u"2024-02-10"_s, u"2024-01-15"_s} << u"2024-01-15"_s;
        // Growth days count as well as posts: the payload starts on 1 March, before this post.
        QTest::newRow("first growth day is earlier") << QStringList{u"2024-03-10"_s} << u"2024-03-01"_s;
        QTest::newRow("empty posted day ignored") << QStringList{u""_s, u"2024-02-10"_s} << u"2024-02-10"_s;
        QTest::newRow("ancient posted day ignored") << QStringList{u"0001-01-01"_s, u"2024-02-10"_s} << u"2024-02-10"_s;
        QTest::newRow("garbage posted day ignored") << QStringList{u"someday"_s, u"2024-02-10"_s} << u"2024-02-10"_s;
        // The day list holds at most 4,000 days with both ends counted, so 3,999 days before
        // 2024-03-31 is the furthest start that still reaches the anchor. One day more and the
        // post is ignored, as the next row shows.
        QTest::newRow("3,999 days back still counts") << QStringList{u"2013-04-19"_s} << u"2013-04-19"_s;
        QTest::newRow("4,000 days back does not") << QStringList{u"2013-04-18"_s, u"2024-02-10"_s} << u"2024-02-10"_s;
    }

    void wholeHistoryFirstDay()
    {
        QFETCH(QStringList, postDays);
        QFETCH(QString, first);
        Payload payload;
        payload.growth.days = {day(QStringLiteral("2024-03-01"), 2), day(QStringLiteral("2024-03-31"), 4)};
        for (const QString &d : postDays)
            payload.growth.posts.push_back(post(QStringLiteral("p") + d, QStringLiteral("tiktok"), d));
        // The flag overrides the 30 days passed beside it; otherwise the window could not start in
        // 2013.
        const PostsModel model = PostsModel::make(payload, 30, true, QDate(2024, 4, 2));
        QCOMPARE(model.first, first);
        QCOMPARE(model.last, QStringLiteral("2024-03-31"));
        // Must come before the next check, since last() may not be called on an empty list.
        QVERIFY(!model.days.isEmpty());
        QCOMPARE(model.days.last(), model.last); // the chart ends on the anchor
        // Nothing precedes the whole history, so the values for the period before are absent, not
        // empty.
        QCOMPARE(model.beforeFirst, std::nullopt);
        QCOMPARE(model.postsBefore, std::nullopt);
        QCOMPARE(model.promoBefore, std::nullopt);
    }

    void dayTools()
    {
        // A timestamp is cut to its day before shifting; 2024 is a leap year, so the result is 29
        // February. Text that is not a day comes back unchanged.
        QCOMPARE(shiftDay(QStringLiteral("2024-03-01T09:30:00Z"), -1), QStringLiteral("2024-02-29"));
        QCOMPARE(shiftDay(QStringLiteral("not a day"), 3), QStringLiteral("not a day"));
        QVERIFY(dayRange(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-01")).isEmpty());
        QCOMPARE(dayRange(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-03")),
                 (QStringList{u"2024-01-01"_s, u"2024-01-02"_s, u"2024-01-03"_s}));
        // The range asked for has 5,001 days and is cut to 4,000.
        QCOMPARE(dayRange(QStringLiteral("2000-01-01"), shiftDay(QStringLiteral("2000-01-01"), 5000)).size(), 4000);
        // The result is signed and negative when the second day is earlier. A month without its
        // leading zero is not read as a day, and the difference is then 0.
        QCOMPARE(daysBetween(QStringLiteral("2024-03-31"), QStringLiteral("2024-03-29")), -2);
        QCOMPARE(daysBetween(QStringLiteral("2024-3-31"), QStringLiteral("2024-03-29")), 0);
        QCOMPARE(median({}), std::nullopt);
        QCOMPARE(median({5, 1, 3}), std::optional<double>(3));
        // The input need not be sorted, and an even count averages the middle two: 2 and 3 give
        // 2.5.
        QCOMPARE(median({4, 1, 3, 2}), std::optional<double>(2.5));
    }

    void bestOrder()
    {
        // With the anchor on 2024-03-31 this post is 2 days old and the next one 10, which is what
        // separates them in the "best" order despite equal views.
        Post fresh = post(u"fresh"_s, u"tiktok"_s, u"2024-03-29"_s, 10);
        Post settled = post(u"settled"_s, u"tiktok"_s, u"2024-03-21"_s, 10);
        Post byViews = post(u"views"_s, u"tiktok"_s, u"2024-03-20"_s, 500);
        Post saved = post(u"saved"_s, u"reddit"_s, u"2024-03-20"_s, 1);
        // latestStats is optional and has to be filled before its saves can be set.
        saved.latestStats = posts::PostStats{};
        saved.latestStats->saves = 3;
        Payload payload;
        payload.growth.days = {day(u"2024-03-31"_s, 1)};
        payload.growth.posts = {fresh, settled, byViews, saved};
        payload.growth.impact.insert(u"fresh"_s, PostImpact{900.0, std::nullopt});
        payload.growth.impact.insert(u"settled"_s, PostImpact{5.0, std::nullopt});
        const PostsModel model = PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
        QStringList order;
        for (const Post &p : model.sortedPosts(PostsSort::best))
            order << p.id;
        // settled with an estimate, then saves before views, and the fresh post last whatever its estimate
        QCOMPARE(order, (QStringList{u"settled"_s, u"saved"_s, u"views"_s, u"fresh"_s}));

        // Without estimates the saves decide first: 3 saves with 1 view beat 500 views without
        // saves.
        Payload noImpact = payload;
        noImpact.growth.impact.clear();
        const PostsModel plain = PostsModel::make(noImpact, 30, false, QDate(2024, 4, 1));
        QCOMPARE(plain.sortedPosts(PostsSort::best).front().id, QStringLiteral("saved"));

        // A list passed in is sorted in place of the model's own posts. The day counts first and
        // views break ties, so b with 1200 views leads a with 300, and c comes last despite its
        // 5000.
        const std::vector<Post> sameDay{post(u"a"_s, u"x"_s, u"2024-03-10"_s, 300), post(u"b"_s, u"x"_s, u"2024-03-10"_s, 1200), post(u"c"_s, u"x"_s, u"2024-03-01"_s, 5000)};
        const std::vector<Post> newest = plain.sortedPosts(PostsSort::newest, sameDay);
        QCOMPARE(newest.front().id, QStringLiteral("b"));
        QCOMPARE(newest.back().id, QStringLiteral("c"));
    }

    void eventsAndPlatforms()
    {
        Payload payload;
        payload.growth.days = {day(u"2024-03-31"_s, 1)};
        payload.growth.posts = {post(u"p1"_s, u"reddit"_s, u"2024-03-10"_s, 20), post(u"p2"_s, u"tiktok"_s, u"2024-03-12"_s), post(u"p3"_s, u"x"_s, u"2024-03-14"_s)};
        // The full name is needed because a plain event() inside a QObject subclass finds
        // QObject::event() instead of the fixture function.
        Event listed = velmora::test::postsfx::event(u"e1"_s, u"2024-03-05"_s);
        // This event is dated five days before p1 but lists its id, so p1 can be matched through
        // the list and not through the day.
        listed.posts.push_back(posts::CampaignPost{u"p1"_s, u"reddit"_s, u"t"_s, {}, {}, {}});
        Event sameDay = velmora::test::postsfx::event(u"e2"_s, u"2024-03-12"_s);
        Event giveaway = velmora::test::postsfx::event(u"e3"_s, u"2024-03-14"_s, u"giveaway"_s);
        Event release = velmora::test::postsfx::event(u"e4"_s, u"2024-03-14"_s, u"release"_s);
        payload.campaigns.events = {listed, sameDay, giveaway, release};
        PromoDay promo;
        promo.date = u"2024-03-12"_s;
        promo.views = 40;
        promo.byPlatform = QMap<QString, double>{{u"tiktok"_s, 40}};
        payload.growth.promoDays = std::vector<PromoDay>{promo};
        const PostsModel model = PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
        QCOMPARE(model.events.size(), std::size_t(3)); // the release is left out
        QCOMPARE(model.eventForPost(model.posts[0])->id, QStringLiteral("e1"));
        QCOMPARE(model.eventForPost(model.posts[1])->id, QStringLiteral("e2"));
        QCOMPARE(model.eventForPost(model.posts[2]), nullptr); // only a giveaway that day
        // Views come from the promo days, not from the posts: reddit shows 0 although p1 has 20
        // views. Platforms with posts but no promo views are still listed.
        const std::vector<PlatformViews> platforms = model.viewsByPlatform();
        QCOMPARE(platforms.size(), std::size_t(3));
        QCOMPARE(platforms[0].platform, QStringLiteral("tiktok"));
        QCOMPARE(platforms[0].views, 40.0);
        QCOMPARE(platforms[1].platform, QStringLiteral("reddit"));
        QCOMPARE(platforms[1].views, 0.0);
        QCOMPARE(model.promoViews(), std::optional<double>(40));
    }

    // The first entry with the key decides. It has no "during" value, so the result is empty even
    // though a complete entry follows; that same entry on its own gives a value. Two functions
    // share the name here: the fixture one builds a Lift, the one in posts reads it from an event.
    void downloadsLiftTakesTheFirstEntry()
    {
        Event e = velmora::test::postsfx::event(u"e"_s, u"2024-03-01"_s);
        Lift broken;
        broken.key = QStringLiteral("downloads");
        broken.before = posts::LiftValue{3, 7};
        e.lift = std::vector<Lift>{broken, velmora::test::postsfx::downloadsLift(1, 2)};
        QCOMPARE(posts::downloadsLift(e), std::nullopt);
        e.lift = std::vector<Lift>{velmora::test::postsfx::downloadsLift(1, 2)};
        QVERIFY(posts::downloadsLift(e).has_value());
    }
};

VELMORA_TEST_MAIN(tst_PostsModel)
#include "tst_PostsModel.moc"
