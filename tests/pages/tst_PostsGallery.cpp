/*
 * Renders the posts page with made-up data and saves one picture for each of four data kinds in
 * light and dark. The rows of page_data() drive page(), which builds a payload per app with
 * galleryPostsPayload(), joins apps and payloads through PostsSection::pageOf() and hands the
 * result to a PostsPage. The page is then shown in a scroll area and saved once its window is
 * exposed. Dates, clock and figures are fixed or computed from the loop index, so the input does
 * not change between runs. The one assertion is that the window appears; the picture is not
 * compared with anything here.
 */
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsSection.h"
#include "platform/Settings.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QScrollArea>
#include <QTest>

#include <cmath>

using namespace velmora;
using namespace velmora::posts;
using namespace Qt::Literals::StringLiterals;

namespace {

// A positive delta is a gain, because a better rank is a smaller number: before 40 and delta 6
// give 34 and "up", while before 22 and delta -1 give 23 and "down". A delta of 0 also counts as
// "up".
KeywordMove galleryMove(const QString &term, std::int64_t before, std::int64_t delta)
{
    KeywordMove m;
    m.keywordId = QStringLiteral("kw-") + term;
    m.term = term;
    m.before = posts::RankStat{before};
    // Ranks start at 1, so the result is held there; duringDelta still keeps the delta as passed.
    m.during = posts::RankStat{std::max<std::int64_t>(1, before - delta)};
    m.duringMove = delta >= 0 ? QStringLiteral("up") : QStringLiteral("down");
    m.afterMove = QStringLiteral("steady");
    m.duringDelta = delta;
    return m;
}

// A busy month of one app: posts on four networks at several hours, measured post days and searches.
Payload galleryPostsPayload(const QString &appId, double scale, int postCount)
{
    Payload payload;
    const QDate last(2026, 3, 31);
    for (int i = 0; i < 60; ++i) {
        // Day 59 is the last day itself, so the sixty days run from 2026-01-31 to 2026-03-31 in
        // ascending order.
        const QDate d = last.addDays(i - 59);
        Day day;
        day.date = d.toString(Qt::ISODate);
        // A slow wave between 28 and 52 with a bump of 25 every seventh day. At scale 1, day 3
        // gives 40 + 8.2 + 25, rounded to 73.
        day.downloads = std::int64_t(std::round(scale * (40 + 12 * std::sin(i / 4.0) + (i % 7 == 3 ? 25 : 0))));
        payload.growth.days.push_back(day);
        PromoDay promo;
        promo.date = day.date;
        promo.views = std::round(scale * (3000 + 900 * std::cos(i / 3.0)));
        promo.searchViews = std::round(promo.views * 0.12);
        promo.byPlatform = QMap<QString, double>{{u"tiktok"_s, promo.views * 0.6}, {u"instagram"_s, promo.views * 0.25}, {u"reddit"_s, promo.views * 0.15}};
        // promoDays is optional and must hold a vector before the push_back below dereferences it.
        // The first pass puts in an empty one and later passes keep what is there.
        payload.growth.promoDays = payload.growth.promoDays.value_or(std::vector<PromoDay>{});
        payload.growth.promoDays->push_back(promo);
    }
    const QStringList platforms{u"tiktok"_s, u"instagram"_s, u"tiktok"_s, u"reddit"_s, u"youtube"_s, u"tiktok"_s};
    const QStringList titles{u"Morning routine with the app"_s, u"How I plan a week, pt. 2"_s, u"Tips nobody told me about journaling"_s,
                             u"Why I switched my whole study setup to a calmer notes app this spring"_s, u"A quiet desk setup"_s,
                             u"The five minute habit"_s};
    const QStringList hours{u"T08:15:00Z"_s, u"T12:40:00Z"_s, u"T18:05:00Z"_s, u"T21:30:00Z"_s};
    for (int i = 0; i < postCount; ++i) {
        // Spreads the posts backwards over about four weeks, newest first. With 26 posts, post 25
        // lands 725 / 26 = 27 days back, on 2026-03-04.
        const QDate on = last.addDays(-(i * 29) / std::max(1, postCount));
        Post post;
        post.id = appId + QStringLiteral("-p%1").arg(i);
        post.platform = platforms.at(i % platforms.size());
        post.title = titles.at(i % titles.size());
        post.postedOn = on.toString(Qt::ISODate);
        // Adding i / 4 shifts the cycle of hours by one after every four posts, so post 4 takes
        // the second hour instead of repeating the first.
        post.postedAt = post.postedOn + hours.at((i + i / 4) % hours.size());
        post.url = QStringLiteral("https://example.com/") + post.id;
        const double base = post.platform == QLatin1String("tiktok") ? 4200 : post.platform == QLatin1String("youtube") ? 2600 : 1200;
        // Every seventh post is multiplied by 7 to stand out. At scale 1, post 0 on tiktok gets
        // about 4200 * 0.6 * 7 = 17640 views, and post 1 on instagram about 840.
        post.views = std::int64_t(base * scale * (0.6 + 0.1 * (i % 7)) * (i % 7 == 0 ? 7 : 1));
        post.latestStats = posts::PostStats{};
        post.latestStats->saves = std::round(double(*post.views) * 0.02);
        post.latestStats->searchPct = 20 + i % 15;
        if (i % 5 == 1)
            post.offerCode = QStringLiteral("SPRING");
        if (i % 4 == 0)
            post.campaignToken = QStringLiteral("cmp");
        payload.growth.posts.push_back(post);
        payload.growth.impact.insert(post.id, PostImpact{std::round(double(*post.views) * 0.003), std::nullopt});
        // Even-numbered posts get an event once three days have passed, matching the three days of
        // the "during" figure below. With 26 posts, posts 0 and 2 are too recent and post 4 is the
        // first to have one.
        if (i % 2 == 0 && on.daysTo(last) >= 3) {
            Event event;
            event.appId = appId;
            event.id = QStringLiteral("ev-") + post.id;
            event.date = post.postedOn;
            event.kind = QStringLiteral("post");
            event.status = QStringLiteral("ready");
            event.views = post.views;
            event.posts = {posts::CampaignPost{post.id, post.platform, post.title, {}, {}, {}}};
            event.windows.after.end = on.addDays(9).toString(Qt::ISODate);
            const double before = 30 + i % 5;
            Lift lift;
            lift.key = QStringLiteral("downloads");
            lift.before = posts::LiftValue{before, 7};
            // Of the 26 posts at scale 1, only post 14 has both an event and more than 9999 views,
            // so its downloads rise from 34 to about 61 while the others rise by a tenth.
            lift.during = posts::LiftValue{before * (*post.views > 9999 ? 1.8 : 1.1), 3};
            // Three days during plus seven after need ten days. Younger events stay without an
            // "after" value, so the page also gets unfinished measurements: post 8 is 8 days old
            // and has none, post 10 is 11 days old and has one.
            if (on.daysTo(last) >= 10)
                lift.after = posts::LiftValue{before * 1.2, 7};
            event.lift = std::vector<Lift>{lift};
            event.niche.keywords = {galleryMove(u"habit journal"_s, 40 + i, 6 + i % 5), galleryMove(u"quiet notes"_s, 22, i % 3 - 1)};
            event.niche.during = posts::Summary{2, 1, i % 3 == 0 ? 1 : 0, 0, 0, 1, std::nullopt};
            event.crowded.keywords = {galleryMove(u"planner"_s, 60, 3 + i % 4)};
            event.crowded.during = posts::Summary{1, 1, 0, 0, 0, 0, std::nullopt};
            payload.campaigns.events.push_back(event);
        }
    }
    payload.campaigns.patterns = {posts::Pattern{u"post"_s, 6, 0.41, 0.1, 0.3, std::nullopt},
                                  posts::Pattern{u"giveaway"_s, 2, 0.62, 0.18, 0.4, 0.1}};
    payload.campaigns.lifts = std::vector<KindLift>{
        KindLift{u"post"_s, 6, {posts::KindLiftValue{u"downloads"_s, 42.0, 57.5, 6}}},
        KindLift{u"giveaway"_s, 2, {posts::KindLiftValue{u"downloads"_s, 40.0, 71.0, 2}}}};
    payload.campaigns.keywordCount = 40;
    payload.growth.releases = {GrowthRelease{u"2026-03-12"_s, u"2.4"_s, std::nullopt}};
    TikTokSearches searches;
    // The rows vary the optional parts: a top post with a tracked term, neither of them, and a
    // tracked term without its number.
    searches.rows = {TikTokSearchRow{u"habit tracker"_s, 9000, 4, velmora::TikTokTopPost{u"x"_s, u"Morning routine with the app"_s, {}},
                                     velmora::TikTokTracked{u"habit tracker"_s, 14}},
                     TikTokSearchRow{u"journal tips"_s, 4500, 2, std::nullopt, std::nullopt},
                     TikTokSearchRow{u"study notes"_s, 3000, 1, std::nullopt, velmora::TikTokTracked{u"study notes"_s, std::nullopt}}};
    searches.postsRead = postCount;
    searches.readAt = QStringLiteral("2026-03-30T06:00:00Z");
    payload.tiktokSearches = searches;
    return payload;
}

} // namespace

class tst_PostsGallery : public QObject
{
    Q_OBJECT

private slots:
    void page_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        for (const char *kind : {"one-app", "several", "no-posts", "all-posts"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << true;
        }
    }

    void page()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        // The hooks hold a plain pointer to this object. It is declared before the scroll area,
        // which owns the page, so the page is destroyed first and never outlives its settings.
        MemorySettings settings;
        settings.setValue(SettingKey::postsFoldEvents, true);
        settings.setValue(SettingKey::postsFoldDownloads, true);
        PostsPageHooks hooks;
        hooks.settings = &settings;
        // A fixed clock, one day after the last fixture day, keeps the run date out of the page.
        hooks.now = [] { return QDateTime(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC); };
        auto *page = new PostsPage(hooks);
        QList<TrackedApp> apps{test::trackedApp("a1", "Focus"), test::trackedApp("a2", "Studio: Notes"), test::trackedApp("a3", "Tides")};
        QHash<QString, Payload> models;
        if (kind == QLatin1String("several")) {
            models.insert(u"a1"_s, galleryPostsPayload(u"a1"_s, 1.0, 26));
            models.insert(u"a2"_s, galleryPostsPayload(u"a2"_s, 0.5, 12));
            models.insert(u"a3"_s, galleryPostsPayload(u"a3"_s, 0.3, 6));
        } else {
            // "one-app" and "all-posts" share the same 26 posts and differ only in the
            // setShowAllPosts(true) call below.
            apps = apps.mid(0, 1);
            models.insert(u"a1"_s, galleryPostsPayload(u"a1"_s, 1.0, kind == QLatin1String("no-posts") ? 0 : 26));
        }
        page->setPage(*PostsSection::pageOf(apps, models));
        if (kind == QLatin1String("several"))
            page->setShowAllPosts(false);
        // Every post shown, where "All N posts" ends.
        if (kind == QLatin1String("all-posts"))
            page->setShowAllPosts(true);
        QCoreApplication::sendPostedEvents();
        QScrollArea area;
        area.setWidgetResizable(true);
        // The area takes ownership of the page, so nothing here deletes it.
        area.setWidget(page);
        area.resize(1240, 4200);
        area.show();
        // On a timeout QVERIFY returns from the function, and no picture is saved for this row.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        test::saveToGallery(*page, QStringLiteral("posts-") + kind + suffix);
    }
};

VELMORA_TEST_MAIN(tst_PostsGallery)
#include "tst_PostsGallery.moc"
