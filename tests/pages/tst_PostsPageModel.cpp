/*
 * Checks the texts, tiles, chart series, cards and links of the posts page against exact expected
 * values. Most tests fill a small payload, pass it through PostsModel::make with a fixed date, and
 * hand the model to the function under test; the tests of a post's apps and of the dashboard links
 * need no model. No data passes from one test to another, and init sets the one global they depend
 * on, the default locale. A slot ending in _data fills the table whose rows Qt Test feeds to the
 * slot of the same name.
 */
#include "design/FunnelStep.h"
#include "pages/posts/PostsChartSeries.h"
#include "pages/posts/PostsFolds.h"
#include "pages/posts/PostsInsightCards.h"
#include "pages/posts/PostsPageModel.h"
#include "PostsFixture.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test::postsfx;
using namespace Qt::Literals::StringLiterals;

namespace {

TrackedApp pageModelApp(const QString &id, const QString &name)
{
    TrackedApp app;
    app.id = id;
    app.name = name;
    return app;
}

// Callers date their posts from 5 to 22 March 2024, which keeps them inside the 30 days the model
// takes. The fixed 1 April argument makes the results the same on whatever day the tests run.
PostsModel pageModelMonth(const std::vector<Post> &posts, const QMap<QString, PostImpact> &impact = {})
{
    Payload payload;
    payload.growth.days = {day(u"2024-03-31"_s, 7)};
    payload.growth.posts = posts;
    payload.growth.impact = impact;
    return PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
}

// Returns a reference into the caller's vector, so the tiles must outlive it. The id has to be one
// that postsTiles gives, such as lift, posts, ranks or views.
const GrowthTile &pageModelTile(const std::vector<GrowthTile> &tiles, const QString &id)
{
    return *std::find_if(tiles.begin(), tiles.end(), [&id](const GrowthTile &tile) { return tile.id == id; });
}

} // namespace

class tst_PostsPageModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The expected texts use US
    // grouping, such as 4,800, and would differ under another default locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void headlineSentence_data()
    {
        // promo gives the model a total of 5,000 views to split between new and older posts. parts
        // is the number of apps, and 0 leaves the words about apps out of the sentence.
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("promo");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no total") << 2 << false << 0 << u"post views on 2 new posts"_s;
        QTest::newRow("one new post") << 1 << false << 0 << u"post views on 1 new post"_s;
        QTest::newRow("total, no new posts") << 0 << true << 3 << u"post views for 3 apps, all on older posts"_s;
        QTest::newRow("total with older views") << 2 << true << 0 << u"post views: 200 on 2 new posts, 4,800 on older posts"_s;
    }

    void headlineSentence()
    {
        QFETCH(int, posts);
        QFETCH(bool, promo);
        QFETCH(int, parts);
        QFETCH(QString, sentence);
        Payload payload;
        payload.growth.days = {day(u"2024-03-31"_s, 7)};
        for (int i = 0; i < posts; ++i)
            payload.growth.posts.push_back(post(QString::number(i), u"tiktok"_s, u"2024-03-20"_s, 100));
        // With two new posts of 100 views, the older posts get what remains of the total: 5,000 -
        // 200 = 4,800. With no new post there is nothing to split, and the sentence gives no
        // figures.
        if (promo) {
            PromoDay d;
            d.date = u"2024-03-20"_s;
            d.views = 5000;
            payload.growth.promoDays = std::vector<PromoDay>{d};
        }
        const PostsModel model = PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
        // The posts:: prefix is needed because the slot of the same name hides the function. The
        // local int posts does not get in the way, since the lookup of a name before :: ignores
        // variables.
        QCOMPARE(posts::headlineSentence(model, nullptr, std::size_t(parts)), sentence);
    }

    void tiles_data()
    {
        QTest::addColumn<double>("estimate");
        QTest::addColumn<QString>("lift");
        QTest::newRow("0.4") << 0.4 << u"–"_s;
        QTest::newRow("1234.5") << 1234.5 << u"~1,235"_s;
    }

    void tiles()
    {
        QFETCH(double, estimate);
        QFETCH(QString, lift);
        Payload payload;
        payload.growth.days = {day(u"2024-03-30"_s, 3), day(u"2024-03-31"_s, 4)};
        // One post falls in the current 30 days and two in the 30 before them, so the posts tile
        // shows 1 with a change of 1 - 2 = -1.
        payload.growth.posts = {post(u"a"_s, u"tiktok"_s, u"2024-03-30"_s, 10), post(u"old"_s, u"tiktok"_s, u"2024-02-20"_s, 10),
                                post(u"older"_s, u"tiktok"_s, u"2024-02-19"_s, 10)};
        payload.growth.impact.insert(u"a"_s, PostImpact{estimate, std::nullopt});
        // The full name is needed here: inside a QObject class a bare event finds the member
        // QObject::event and not the fixture's function.
        Event e = velmora::test::postsfx::event(u"e"_s, u"2024-03-30"_s);
        // The ranks tile counts searches, not places: +3 and -1 read as 1 up, 1 down.
        e.niche.keywords = {kwMove(u"habit"_s, 3), kwMove(u"notes"_s, -1)};
        payload.campaigns.events = {e};
        const PostsModel model = PostsModel::make(payload, 30, false, QDate(2024, 4, 1));
        const std::vector<GrowthTile> tiles = postsTiles(model, postsPeriod(OverviewPeriod::month), nullptr);
        QCOMPARE(tiles.size(), std::size_t(4));
        QCOMPARE(pageModelTile(tiles, u"lift"_s).value, lift);
        QCOMPARE(pageModelTile(tiles, u"lift"_s).note, std::optional<QString>(u"of 7 downloads"_s));
        QCOMPARE(pageModelTile(tiles, u"posts"_s).value, QStringLiteral("1"));
        QCOMPARE(pageModelTile(tiles, u"posts"_s).delta->text, QStringLiteral("▼ 1"));
        QCOMPARE(pageModelTile(tiles, u"posts"_s).spark.size(), std::size_t(30));
        QCOMPARE(pageModelTile(tiles, u"ranks"_s).value, QStringLiteral("1 up, 1 down"));
        QCOMPARE(pageModelTile(tiles, u"ranks"_s).note, std::optional<QString>(u"searches, after 1 post day"_s));
        QVERIFY(!pageModelTile(tiles, u"ranks"_s).selectable);

        // Over a year the same model has no earlier period to compare with, so delta is empty
        // rather than zero.
        const std::vector<GrowthTile> yearly = postsTiles(model, postsPeriod(OverviewPeriod::year), nullptr);
        QCOMPARE(pageModelTile(yearly, u"posts"_s).delta, std::nullopt);
        QCOMPARE(pageModelTile(yearly, u"views"_s).delta, std::nullopt);
    }

    // Three apps where the second and third list the same post: it counts for the second only, and the
    // third keeps its own shade when it is dropped for having nothing.
    void seriesOfAppsSharingAPost()
    {
        Post shared = post(u"shared"_s, u"tiktok"_s, u"2024-03-20"_s, 300);
        Post own = post(u"own"_s, u"reddit"_s, u"2024-03-21"_s, 100);
        Post third = post(u"third"_s, u"x"_s, u"2024-03-22"_s, 50);
        PostsParts parts;
        Payload a, b, c;
        a.growth.posts = {own};
        b.growth.posts = {shared};
        // Tides lists the shared post after Notes has already taken it, which leaves it its own 50
        // views. The order of parts decides which app comes first.
        c.growth.posts = {shared, third};
        parts.push_back({pageModelApp(u"a"_s, u"Focus"_s), a});
        parts.push_back({pageModelApp(u"b"_s, u"Studio: Notes"_s), b});
        parts.push_back({pageModelApp(u"c"_s, u"Tides"_s), c});

        const PostsModel withThird = pageModelMonth({own, shared, third});
        QList<GrowthSeries> series = chartSeries(withThird, QStringLiteral("views"), parts);
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[1].label, QStringLiteral("Notes"));
        // The shade goes by the app's place in parts: alpha 0.55 for the second, 0.3 for the
        // third.
        QCOMPARE(series[2].color, funnelStepColor(FunnelStep::posts).withAlpha(0.3));
        // The sums over the days show where the shared views went: 300 to the second app, and 50
        // rather than 350 to the third.
        double secondTotal = 0, thirdTotal = 0;
        for (const GrowthPoint &p : series[1].points)
            secondTotal += p.value.value_or(0);
        for (const GrowthPoint &p : series[2].points)
            thirdTotal += p.value.value_or(0);
        QCOMPARE(secondTotal, 300.0);
        QCOMPARE(thirdTotal, 50.0);

        // parts is unchanged and still lists the third post for Tides, but the model no longer
        // holds it, and a series counts only posts that the model has.
        const PostsModel withoutThird = pageModelMonth({own, shared});
        series = chartSeries(withoutThird, QStringLiteral("posts"), parts);
        QCOMPARE(series.size(), 2); // the third app has nothing left of its own
        QCOMPARE(series[1].color, funnelStepColor(FunnelStep::posts).withAlpha(0.55));
    }

    // A post belongs to the apps it names, else to every app whose payload lists it, each app once.
    void appsOfAPost()
    {
        Post shared = post(u"shared"_s, u"tiktok"_s, u"2024-03-20"_s, 300);
        Post named = post(u"named"_s, u"x"_s, u"2024-03-21"_s, 10);
        // No app in parts has the id gone, so it drops out of the result and c remains.
        named.appIds = QStringList { u"c"_s, u"gone"_s };
        PostsParts parts;
        Payload a, b, c;
        a.growth.posts = {shared, shared};
        c.growth.posts = {shared};
        parts.push_back({pageModelApp(u"a"_s, u"Focus"_s), a});
        parts.push_back({pageModelApp(u"b"_s, u"Notes"_s), b});
        parts.push_back({pageModelApp(u"c"_s, u"Tides"_s), c});
        const auto ids = [](const QList<TrackedApp> &apps) {
            QStringList list;
            for (const TrackedApp &app : apps)
                list << app.id;
            return list;
        };
        QCOMPARE(ids(postApps(shared, parts)), (QStringList { u"a"_s, u"c"_s }));
        QCOMPARE(ids(postApps(named, parts)), QStringList { u"c"_s });
        QCOMPARE(ids(postApps(post(u"nowhere"_s, u"x"_s, u"2024-03-22"_s, 1), parts)), QStringList());
    }

    void bucketsByDayUpTo120Days_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<int>("points");
        // Counted from 1 January 2024, in a leap year, day 120 is 29 April and day 121 is 30
        // April. The longer range touches four calendar months and so gives four points.
        QTest::newRow("120 days, daily") << 120 << false << 120;
        QTest::newRow("121 days, monthly") << 121 << true << 4;
    }

    void bucketsByDayUpTo120Days()
    {
        QFETCH(int, days);
        QFETCH(bool, monthly);
        QFETCH(int, points);
        Payload payload;
        const QDate first(2024, 1, 1);
        // The helper needs its full name because the fetched int days hides it. It gives each day
        // one download, so the points must add up to the number of days, however they are grouped.
        payload.growth.days = velmora::test::postsfx::days(first, days, 1);
        const PostsModel model = PostsModel::make(payload, 0, true, QDate(2024, 6, 1));
        QCOMPARE(chartByMonth(model), monthly);
        const QList<GrowthPoint> list = downloadsSeries(model).points;
        QCOMPARE(list.size(), points);
        double total = 0;
        for (const GrowthPoint &p : list)
            total += p.value.value_or(0);
        QCOMPARE(total, double(days));
    }

    // The why card and the next step take the first case that applies, in order.
    void whyAndNextStep_data()
    {
        QTest::addColumn<int>("case_");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("next");
        QTest::newRow("clear platform") << 0 << u"TikTok gets 3.0x the views a post"_s << u"Post the next one on TikTok first"_s;
        QTest::newRow("clear hits") << 1 << u"2 hits brought 60% of views"_s << u"Remake Post h0"_s;
        QTest::newRow("four posts") << 2 << u"No pattern yet"_s << u"Remake Post p0"_s;
        QTest::newRow("three posts") << 3 << u"No pattern yet"_s << u"Log a post"_s;
        QTest::newRow("no posts") << 4 << u""_s << u"Log a post"_s;
    }

    void whyAndNextStep()
    {
        QFETCH(int, case_);
        QFETCH(QString, why);
        QFETCH(QString, next);
        std::vector<Post> list;
        const auto add = [&list](const QString &prefix, const QString &platform, int count, std::int64_t views) {
            for (int i = 0; i < count; ++i)
                list.push_back(post(prefix + QString::number(i), platform, dayText(QDate(2024, 3, 5).addDays(i)), views));
        };
        // Medians of 900 and 300 give the 3.0x. Views are equal within each platform, so no post
        // stands out as a hit.
        if (case_ == 0) {
            add(u"t"_s, u"tiktok"_s, 5, 900);
            add(u"r"_s, u"reddit"_s, 5, 300);
        } else if (case_ == 1) {
            // A single platform leaves nothing to compare, so the hits come next: 2 x 600 = 1,200
            // of 2,000 views is the 60%.
            add(u"h"_s, u"tiktok"_s, 2, 600);
            add(u"n"_s, u"tiktok"_s, 8, 100);
        } else if (case_ == 2) {
            // Equal views on one platform show no pattern. Four posts are still enough to suggest
            // a remake; the three of the next case are not.
            add(u"p"_s, u"tiktok"_s, 4, 100);
        } else if (case_ == 3) {
            add(u"p"_s, u"tiktok"_s, 3, 100);
        }
        const PostsModel model = pageModelMonth(list);
        const std::vector<PostsInsight> cards = list.empty() ? noPostsCards(model, {}) : summaryCards(model, {});
        if (!why.isEmpty()) {
            const auto card = std::find_if(cards.begin(), cards.end(), [](const PostsInsight &c) { return c.label == QLatin1String("Why"); });
            QCOMPARE(card->headline, std::optional<QString>(why));
        }
        const PostsInsight &last = cards.back();
        QCOMPARE(last.label, QStringLiteral("Do this next"));
        QCOMPARE(last.headline, std::optional<QString>(next));
        // The button has a post to work from in each case except Log a post.
        QCOMPARE(last.buttonPost.has_value(), next != QLatin1String("Log a post"));
        if (case_ == 3)
            QCOMPARE(last.detail, std::optional<QString>(u"3 in these days so far."_s));
        if (case_ == 4)
            QCOMPARE(last.detail, std::optional<QString>(u"None in these days yet."_s));
    }

    void bestPostCardByEstimate()
    {
        std::vector<Post> list;
        QMap<QString, PostImpact> impact;
        for (int i = 0; i < 5; ++i) {
            list.push_back(post(QString::number(i), u"tiktok"_s, u"2024-03-10"_s, 10));
            impact.insert(QString::number(i), PostImpact{double(i + 1) * 10, std::nullopt});
        }
        // insert replaces the 10 set in the loop. The sum is then 0.5 + 20 + 30 + 40 + 50 = 140.5,
        // shown as ~141; without the half it would read ~140.
        impact.insert(u"0"_s, PostImpact{0.5, std::nullopt}); // exactly 0.5 counts as a lift
        const std::vector<PostsInsight> cards = summaryCards(pageModelMonth(list, impact), {});
        QCOMPARE(cards.front().label, QStringLiteral("Best post"));
        QCOMPARE(cards.front().detail, std::optional<QString>(u"~50 of the ~141 extra downloads. TikTok, Mar 10."_s));
        // Five posts have a lift, yet the card draws four bars. The first share is measured
        // against the best post, 50 of 50, and not against the total.
        QCOMPARE(cards.front().bars.size(), std::size_t(4));
        QCOMPARE(cards.front().bars.front().share, 1.0);
    }

    void dashboardAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << u"https://velmora.example"_s << u"42"_s << u"https://velmora.example/dashboard/apps/42?tab=marketing"_s;
        QTest::newRow("base with a path") << u"https://velmora.example/v/"_s << u"42"_s << u"https://velmora.example/v/dashboard/apps/42?tab=marketing"_s;
        // Slash, question mark and hash are encoded, so an id cannot add a path segment, a query
        // or a fragment to the address.
        QTest::newRow("id is one segment") << u"https://velmora.example"_s << u"a/../b?c#d"_s
                                           << u"https://velmora.example/dashboard/apps/a%2F..%2Fb%3Fc%23d?tab=marketing"_s;
        QTest::newRow("no app") << u"https://velmora.example"_s << u""_s << u"https://velmora.example/dashboard"_s;
    }

    void dashboardAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, appId);
        QFETCH(QString, address);
        const QUrl url = dashboardURL(QUrl(base), appId.isEmpty() ? std::nullopt : std::optional<QString>(appId));
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    }
};

// The class is declared in a .cpp, so its moc output has to be included below; without it the
// meta-object code would be missing at link time.
VELMORA_TEST_MAIN(tst_PostsPageModel)
#include "tst_PostsPageModel.moc"
