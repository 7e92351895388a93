/*
 * Checks from what point on the posts page reports a pattern and from what point it calls that
 * pattern clear. Each test builds posts or post days just above and just below a limit, turns them
 * into a model and calls one pattern function. An empty optional means there is too little to say
 * anything, while a result with clear unset means the figures exist but do not carry a conclusion.
 * The later tests cover posting hours across time zone changes and the order of the kind and
 * search lists.
 */
#include "pages/posts/PostsPatterns.h"
#include "PostsFixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test::postsfx;
using namespace Qt::Literals::StringLiterals;

namespace {

// `count` posts on the platform, all with the same views, from 2024-03-01 on.
void patternsAdd(std::vector<Post> &posts, const QString &platform, int count, std::int64_t views)
{
    // The id takes in the current size of the vector, so repeated calls for one platform never
    // repeat an id. The dates start again at 1 March with each call and wrap after 28 days, which
    // keeps them in that month.
    for (int i = 0; i < count; ++i) {
        const QString id = platform + QString::number(posts.size());
        posts.push_back(post(id, platform, dayText(QDate(2024, 3, 1).addDays(i % 28)), views));
    }
}

// Ten measured post days: five at 5,000 views with the big lift, five at 100 with the quiet one.
PostsModel patternsPostDays(double bigDuring, double quietDuring, int count = 10, std::int64_t topViews = 5000)
{
    Payload payload;
    payload.growth.days = {day(u"2024-03-31"_s, 3)};
    for (int i = 0; i < count; ++i) {
        Event e = event(QStringLiteral("e%1").arg(i), dayText(QDate(2024, 3, 5).addDays(i)));
        // The half is rounded down, so a count of 9 gives four big days and five quiet ones.
        // topViews changes the first day alone.
        const bool big = i < count / 2;
        e.views = big ? (i == 0 ? topViews : 5000) : 100;
        // Downloads go from 20 before to the given figure during the post day, so 30 is a lift of
        // 30 / 20 = 1.5.
        e.lift = std::vector<Lift>{velmora::test::postsfx::downloadsLift(20, big ? bigDuring : quietDuring)};
        e.niche.during.measured = 2;
        e.niche.during.up = big ? 2 : 0;
        payload.campaigns.events.push_back(e);
    }
    return PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
}

} // namespace

class tst_PostsPatterns : public QObject
{
    Q_OBJECT

private slots:
    // Reddit leads on median but has too few posts to compare; TikTok and Instagram are compared.
    void platformAtItsThreshold_data()
    {
        QTest::addColumn<int>("tiktokViews");
        QTest::addColumn<int>("instagramPosts");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("clear");
        // The ratio compares the medians of TikTok and Instagram, 900 / 500 = 1.8. It is clear
        // from 1.5 on, as the 750 and 700 rows show, and only if the compared platforms have
        // enough posts: with four on Instagram the ratio is still given but is not clear.
        QTest::newRow("1.8 with 5 posts") << 900 << 5 << 1.8 << true;
        QTest::newRow("1.8 with 4 posts") << 900 << 4 << 1.8 << false;
        QTest::newRow("1.5 with 5 posts") << 750 << 5 << 1.5 << true;
        QTest::newRow("1.4 with 5 posts") << 700 << 5 << 1.4 << false;
    }

    void platformAtItsThreshold()
    {
        QFETCH(int, tiktokViews);
        QFETCH(int, instagramPosts);
        QFETCH(double, ratio);
        QFETCH(bool, clear);
        std::vector<Post> posts;
        patternsAdd(posts, u"reddit"_s, 2, 5000);
        patternsAdd(posts, u"tiktok"_s, 6, tiktokViews);
        patternsAdd(posts, u"instagram"_s, instagramPosts, 500);
        const std::optional<PlatformPattern> pattern = platformPattern(modelOf(posts));
        QVERIFY(pattern);
        // Reddit's median of 5,000 puts it first in the rows, although its two posts keep it out
        // of the ratio.
        QCOMPARE(pattern->rows.front().platform, QStringLiteral("reddit"));
        QCOMPARE(pattern->rows.size(), std::size_t(3));
        QCOMPARE(pattern->ratio, ratio);
        QCOMPARE(pattern->clear, clear);

        // TikTok alone has enough posts here, and a comparison needs two platforms, so there is no
        // pattern at all.
        std::vector<Post> one;
        patternsAdd(one, u"tiktok"_s, 6, 900);
        patternsAdd(one, u"reddit"_s, 2, 100);
        QVERIFY(!platformPattern(modelOf(one)));
    }

    void hitsAtTheirThreshold()
    {
        std::vector<Post> nine;
        patternsAdd(nine, u"tiktok"_s, 8, 100);
        patternsAdd(nine, u"tiktok"_s, 1, 500);
        QVERIFY(!hitsPattern(modelOf(nine)));

        // The copy keeps the nine posts, and one more at the median views reaches the ten that
        // hits need.
        std::vector<Post> ten = nine;
        patternsAdd(ten, u"tiktok"_s, 1, 100);
        const std::optional<HitsPattern> one = hitsPattern(modelOf(ten));
        QVERIFY(one);
        QCOMPARE(one->hits.size(), std::size_t(1)); // 500 is exactly 5x the median 100
        QVERIFY(!one->clear);

        // The two hits bring 1,200 of 2,000 views, a share of 0.6, which is enough for a clear
        // pattern.
        std::vector<Post> two;
        patternsAdd(two, u"tiktok"_s, 8, 100);
        patternsAdd(two, u"tiktok"_s, 2, 600);
        const std::optional<HitsPattern> twoHits = hitsPattern(modelOf(two));
        QCOMPARE(twoHits->share, 0.6);
        QVERIFY(twoHits->clear);
        QCOMPARE(twoHits->byPlatform, (std::vector<PlatformCount>{{u"tiktok"_s, 2}}));

        // One hit brings 810 of 900 views. Even a share of 0.9 is not clear when it rests on a
        // single post.
        std::vector<Post> lone;
        patternsAdd(lone, u"tiktok"_s, 9, 10);
        patternsAdd(lone, u"tiktok"_s, 1, 810);
        const std::optional<HitsPattern> loneHit = hitsPattern(modelOf(lone));
        QCOMPARE(loneHit->share, 0.9);
        QVERIFY(!loneHit->clear);

        // Ten posts are enough for a result, and the last one has 1,000 times the usual views, but
        // hits are judged within a platform and Reddit has too few posts for that.
        std::vector<Post> small;
        patternsAdd(small, u"tiktok"_s, 6, 100);
        patternsAdd(small, u"reddit"_s, 3, 100);
        patternsAdd(small, u"reddit"_s, 1, 100000);
        QVERIFY(hitsPattern(modelOf(small))->hits.empty()); // a platform of 4 posts has no hits
    }

    void weekdayNeedsFiveBusyDays_data()
    {
        QTest::addColumn<QList<int>>("perWeekday"); // Monday first
        QTest::addColumn<bool>("present");
        // Both conditions are tested apart: 21 posts are enough but four weekdays are not, and
        // five weekdays are enough but 20 posts are not.
        QTest::newRow("21 posts on four weekdays") << QList<int>{6, 5, 5, 5, 0, 0, 0} << false;
        QTest::newRow("21 posts on five weekdays") << QList<int>{5, 4, 4, 4, 4, 0, 0} << true;
        QTest::newRow("20 posts") << QList<int>{4, 4, 4, 4, 4, 0, 0} << false;
    }

    void weekdayNeedsFiveBusyDays()
    {
        QFETCH(QList<int>, perWeekday);
        QFETCH(bool, present);
        std::vector<Post> posts;
        // Adding 7 * i days moves each further post to a later week on the same weekday. The views
        // rise by one per weekday, so Friday, index 4, has the highest median at 104.
        for (int weekday = 0; weekday < 7; ++weekday) {
            for (int i = 0; i < perWeekday.at(weekday); ++i)
                posts.push_back(post(QStringLiteral("w%1-%2").arg(weekday).arg(i), u"tiktok"_s,
                                     dayText(QDate(2024, 1, 1).addDays(weekday + 7 * i)), 100 + weekday)); // 2024-01-01 is a Monday
        }
        const std::optional<DayPattern> pattern = dayPattern(modelOf(posts));
        QCOMPARE(pattern.has_value(), present);
        if (pattern) {
            QCOMPARE(pattern->best, 4); // Friday has the highest median
            QCOMPARE(pattern->days[0].n, 5);
        }
    }

    void weekdayTiesGoToTheEarlierDay()
    {
        std::vector<Post> posts;
        // Monday and Tuesday share the top median of 300, and the other three days have 100. The
        // 25 posts on five weekdays meet both minimums, so the tie alone decides.
        for (int weekday = 0; weekday < 5; ++weekday) {
            for (int i = 0; i < 5; ++i)
                posts.push_back(post(QStringLiteral("t%1-%2").arg(weekday).arg(i), u"x"_s, dayText(QDate(2024, 1, 1).addDays(weekday + 7 * i)),
                                     weekday <= 1 ? 300 : 100));
        }
        QCOMPARE(dayPattern(modelOf(posts))->best, 0);
    }

    // A post at 23:30 UTC is a night post in UTC and an evening post at UTC-5.
    void timeOfDayInTheUsersZone_data()
    {
        QTest::addColumn<int>("timed");
        QTest::addColumn<int>("offsetHours");
        QTest::addColumn<int>("best");
        // A best of -1 means that no pattern is expected, since 11 timed posts are one too few.
        // The other values are indexes of the slots of the day.
        QTest::newRow("11 timed posts") << 11 << 0 << -1;
        QTest::newRow("12 timed posts in UTC") << 12 << 0 << 4;
        QTest::newRow("12 timed posts at UTC-5") << 12 << -5 << 3;
    }

    void timeOfDayInTheUsersZone()
    {
        QFETCH(int, timed);
        QFETCH(int, offsetHours);
        QFETCH(int, best);
        // Three written forms of a UTC time: plain, with a fraction of a second, and with a
        // numeric offset. The first goes to every third post along with the 1,000 views, so 23:30
        // wins with four of the twelve posts.
        const QStringList times{u"23:30:00Z"_s, u"08:00:00.250Z"_s, u"12:00:00+00:00"_s};
        std::vector<Post> posts;
        for (int i = 0; i < timed; ++i) {
            Post p = post(QStringLiteral("t%1").arg(i), u"tiktok"_s, u"2024-03-04"_s, i % 3 == 0 ? 1000 : 100);
            p.postedAt = QStringLiteral("2024-03-04T") + times.at(i % 3);
            posts.push_back(p);
        }
        for (int i = 0; i < 5; ++i) // posts without a time never count
            posts.push_back(post(QStringLiteral("u%1").arg(i), u"tiktok"_s, u"2024-03-04"_s, 1000));
        const std::optional<TimePattern> pattern = timePattern(modelOf(posts), QTimeZone(offsetHours * 3600));
        QCOMPARE(pattern.has_value(), best >= 0);
        if (pattern) {
            QCOMPARE(pattern->best, best);
            QCOMPARE(pattern->timed, 12);
            // The total also counts the five posts without a time, 12 + 5 = 17.
            QCOMPARE(pattern->total, 17);
            QVERIFY(!pattern->clear); // the best slot has only 4 posts
        }
    }

    void postedHoursFollowTheZonesChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::newRow("UTC") << QByteArray("UTC") << u"2024-03-01T00:00:00Z"_s;
        QTest::newRow("fixed offset") << QByteArray("UTC+05:30") << u"2024-03-01T00:00:00Z"_s;
        // In these rows the two days from the start contain a change of offset, on 31 March for
        // Berlin and 3 November for New York. Lord Howe moves by half an hour, so code that works
        // in whole hours would go wrong there.
        QTest::newRow("summer time starts and ends") << QByteArray("Europe/Berlin") << u"2024-03-30T00:00:00Z"_s;
        QTest::newRow("the change comes back in autumn") << QByteArray("America/New_York") << u"2024-11-02T12:00:00Z"_s;
        QTest::newRow("half-hour change") << QByteArray("Australia/Lord_Howe") << u"2024-04-06T10:00:00Z"_s;
        // Moments before 1970 are negative counts of seconds, where rounding towards zero would
        // give the wrong hour. London's clocks change within these two days too.
        QTest::newRow("before 1970") << QByteArray("Europe/London") << u"1968-02-17T12:00:00Z"_s;
    }

    // Each hour is the one the post's moment shows in the zone, posts a quarter of an hour apart over
    // two days on which the zone may change its offset, in every written form of a moment.
    void postedHoursFollowTheZonesChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        const QDateTime start = QDateTime::fromString(from, Qt::ISODate);
        std::vector<Post> posts;
        // Four posts an hour for 48 hours, 900 seconds apart. The form depends on i % 4, so each
        // hour gets one post in each of the three readable forms and one that cannot be read.
        for (int i = 0; i < 4 * 48; ++i) {
            const QDateTime moment = start.addSecs(qint64(i) * 900);
            Post p = post(QStringLiteral("h%1").arg(i), u"tiktok"_s, moment.date().toString(Qt::ISODate), 10);
            switch (i % 4) {
            case 0:
                p.postedAt = moment.toString(Qt::ISODate);
                break;
            case 1:
                p.postedAt = moment.addMSecs(250).toString(Qt::ISODateWithMs);
                break;
            case 2:
                // The written time is seven hours earlier, but the offset keeps the moment the
                // same, so the hour in the zone must not change.
                p.postedAt = moment.toOffsetFromUtc(-7 * 3600).toString(Qt::ISODate);
                break;
            default:
                // The two unreadable texts take turns: one has the shape of a time with an hour of
                // 25, the other is no time at all. Neither may yield an hour.
                p.postedAt = i % 8 == 3 ? QString(u"2024-03-04T25:00:00Z"_s) : QString(u"not a time"_s);
            }
            posts.push_back(p);
        }
        posts.push_back(post(u"untimed"_s, u"tiktok"_s, u"2024-03-04"_s, 10));
        const std::vector<std::optional<int>> hours = postedHours(posts, tz);
        QCOMPARE(hours.size(), posts.size());
        // hours runs parallel to posts, with an empty entry where a post has no readable time;
        // leaving such posts out would shift the rest. The expected hour comes from Qt's own
        // conversion of each single moment.
        for (std::size_t i = 0; i < posts.size(); ++i) {
            const std::optional<QDateTime> moment = posts[i].postedAt ? parsePostedAt(*posts[i].postedAt) : std::nullopt;
            const std::optional<int> expected = moment ? std::optional<int>(moment->toTimeZone(tz).time().hour()) : std::nullopt;
            if (hours[i] != expected)
                QFAIL(qPrintable(posts[i].postedAt.value_or(u"none"_s) + u" read as "_s + QString::number(hours[i].value_or(-1))));
        }
    }

    void bigAgainstQuietDays_data()
    {
        QTest::addColumn<double>("quietDuring");
        QTest::addColumn<bool>("clear");
        // The quiet days go from 20 to 26 or 25 downloads, lifts of 1.3 and 1.25. Against 1.5 on
        // the big days only the second leaves enough of a gap.
        QTest::newRow("1.5 against 1.3") << 26.0 << false;
        QTest::newRow("1.5 against 1.25") << 25.0 << true;
    }

    void bigAgainstQuietDays()
    {
        QFETCH(double, quietDuring);
        QFETCH(bool, clear);
        const std::optional<BigQuiet> result = bigQuiet(patternsPostDays(30, quietDuring));
        QVERIFY(result);
        QCOMPARE(result->measured, 10);
        QCOMPARE(result->threshold, 5000.0); // the third highest views
        QCOMPARE(result->big.days, 5);
        // Five big days with two searches up on each make 10.
        QCOMPARE(result->big.up, 10);
        QCOMPARE(result->big.lift(), 1.5);
        QCOMPARE(result->clear, clear);
    }

    void bigDayThresholdAndSize()
    {
        // Nine measured days are one too few for any result.
        QVERIFY(!bigQuiet(patternsPostDays(30, 25, 9)));
        // One day at 12,000 views moves the limit from the third highest, 5,000, to 10,000. Just
        // that day reaches it, so the big group shrinks from five days to one.
        const std::optional<BigQuiet> tenThousand = bigQuiet(patternsPostDays(30, 25, 10, 12000));
        QCOMPARE(tenThousand->threshold, 10000.0);
        QCOMPARE(tenThousand->big.days, 1);
        QVERIFY(!tenThousand->clear); // a big group under 5 days is never clear
    }

    void kindLiftsAndSearches()
    {
        PostsModel model;
        const auto kind = [](const QString &name, std::optional<double> before) {
            KindLift lift;
            lift.kind = name;
            lift.patterns = {posts::KindLiftValue{u"downloads"_s, before, 12.0, 3}};
            return lift;
        };
        // With 12 downloads during, the lifts are 1.2, 1.5 and 3.0. The launch has the largest
        // lift but the smallest base and comes last, so the order is not by lift alone. The
        // giveaway has no figure from before and is left out.
        model.lifts = {kind(u"release"_s, 10), kind(u"post"_s, 8), kind(u"launch"_s, 4), kind(u"giveaway"_s, std::nullopt)};
        const std::vector<KindLiftRow> rows = kindLifts(model);
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].kind, QStringLiteral("post"));
        QCOMPARE(rows[1].kind, QStringLiteral("release"));
        QCOMPARE(rows[2].kind, QStringLiteral("launch"));

        TikTokSearches searches;
        // For i from 0 to 5 the formula gives 0 to 5 in rising order, so the function has to sort
        // to return 5, 4, 3 and 2.
        for (int i = 0; i < 6; ++i)
            searches.rows.push_back(TikTokSearchRow{QStringLiteral("s%1").arg(i), double((i * 7) % 6), {}, {}, {}});
        model.tiktok = searches;
        const std::vector<TikTokSearchRow> top = topTikTokSearches(model);
        QCOMPARE(top.size(), std::size_t(4));
        QCOMPARE(top.front().searchViews, 5.0);
        QCOMPARE(top.back().searchViews, 2.0);
    }
};

VELMORA_TEST_MAIN(tst_PostsPatterns)
#include "tst_PostsPatterns.moc"
