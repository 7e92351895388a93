/*
 * Shows a posts page, leaves it in some state a user could reach, hands it a second payload and
 * checks that the widgets on screen are updated where they stand instead of being rebuilt. Payload
 * builders make the first and the edited second version, and the fixture passes them to the page
 * and flushes pending events, deletions included. Tests keep guarded pointers or a census from
 * before the feed and compare them with what the page holds after it. Focus, filters, sort, hover
 * and open folds are checked the same way. The last test goes through the section and its loader
 * instead, to count requests.
 */
#include "MarketingFixture.h"
#include "MarketingViewFixture.h"
#include "PostsFixture.h"
#include "design/AppViews.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/DataSourcesFooter.h"
#include "design/Headers.h"
#include "design/HeightEase.h"
#include "design/Bars.h"
#include "design/InsightCard.h"
#include "design/chart/GrowthTimeChart.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/PostCard.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsChartCard.h"
#include "pages/posts/PostsInsightRow.h"
#include "pages/posts/PostsRanksCard.h"
#include "pages/posts/PostsRepeatSection.h"
#include "pages/posts/PostsList.h"
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsSection.h"
#include "pages/PageRegistry.h"
#include "platform/Settings.h"
#include "store/RemoteLoader.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using velmora::posts::compactNumber;
using velmora::posts::Post;
using velmora::posts::PostCard;
using velmora::posts::PostsFold;
using velmora::posts::PostsList;
using velmora::posts::PostsPage;
using velmora::posts::PostsPageData;
using velmora::posts::PostsPageHooks;
using velmora::posts::PostsPart;
using velmora::posts::PostsSection;
using velmora::posts::ThreeAcross;
using namespace velmora::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The day given to the fixture has to match the payload: the two-app page is dated back from the
// first day and the rich page is sampled for the second. The fixture uses the first unless told
// otherwise.
const QDate postsUpdToday(2026, 3, 10);
const QDate postsUpdRichDay(2026, 3, 20);

// Two apps: Focus posts p0..p9 (every third on reddit, the rest on tiktok), Notes posts q0..q2, all in
// the last month, with downloads every day.
PostsPageData postsUpdPage(const std::function<void(std::vector<Post> &)> &edit = {})
{
    // Age and views rise together: p0 is 2 days old with 100 views, p9 is 20 days old with 1000.
    // Sorting by newest and by best therefore give opposite orders, which lets a test tell them
    // apart.
    std::vector<Post> focus;
    for (int i = 0; i < 10; ++i)
        focus.push_back(postsfx::post(QStringLiteral("p%1").arg(i), i % 3 == 2 ? u"reddit"_s : u"tiktok"_s,
                                      postsfx::dayText(postsUpdToday.addDays(-2 - 2 * i)), 100 * (i + 1)));
    std::vector<Post> notes;
    for (int i = 0; i < 3; ++i)
        notes.push_back(postsfx::post(QStringLiteral("q%1").arg(i), u"tiktok"_s, postsfx::dayText(postsUpdToday.addDays(-3 - 3 * i)), 50));
    // The edit sees the Focus posts only, and runs before they are copied into the part and the
    // merged payload, so both carry the same change. Indexes in an edit match the ids: posts[3] is
    // p3.
    if (edit)
        edit(focus);
    PostsPageData page;
    for (const auto &[id, name, posts] : {std::tuple{"a1", "Focus", focus}, std::tuple{"a2", "Notes", notes}}) {
        posts::Payload payload;
        payload.growth.posts = posts;
        payload.growth.days = postsfx::days(postsUpdToday.addDays(-40), 40);
        page.parts.push_back({trackedApp(id, name), payload});
    }
    // The merged payload is built from the finished parts, paired with their app ids, so the
    // page's total and its per-app parts describe the same posts.
    std::vector<posts::AppPayload> pairs;
    for (const PostsPart &part : page.parts)
        pairs.push_back({part.app.id, part.data});
    page.data = posts::Payload::merged(pairs);
    return page;
}

// Holds a shown page together with the settings and clock it reads. Member order matters: the page
// is built from hooks that point at settings and at this fixture, so both settings and today are
// declared before it and outlive it on destruction.
struct PostsUpdFixture
{
    MemorySettings settings;
    QDate today;
    PostsPage page{[this] {
        PostsPageHooks hooks;
        hooks.settings = &settings;
        // The clock reads today when it is called, not when the hook is made, and answers noon UTC
        // so that the day does not hang on the machine's time zone.
        hooks.now = [this] { return QDateTime(today, QTime(12, 0), Qt::UTC); };
        return hooks;
    }()};

    explicit PostsUpdFixture(PostsPageData first = postsUpdPage(), const QDate &on = postsUpdToday) : today(on)
    {
        // The page is sized and shown before its first payload, so the tests look at laid-out,
        // visible widgets and the first feed takes the same route as later ones.
        page.resize(1100, 2400);
        page.show();
        feed(std::move(first));
    }
    void feed(PostsPageData data)
    {
        // Settling belongs to the feed: without it a test could look while layout requests or
        // deletions are still queued and count a retired widget as alive.
        page.setPage(std::move(data));
        settle();
    }
    // Focus needs an active window.
    bool activate()
    {
        page.activateWindow();
        return QTest::qWaitForWindowActive(&page);
    }
    static void settle()
    {
        // The plain call does not carry out deletions queued by deleteLater() from here, so they
        // are asked for by type in a second call. Without it guarded pointers would stay set and
        // the census would miss widgets that are on their way out.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looked up anew on each call, so a list that was replaced shows up as a different pointer.
    PostsList *list() const { return page.findChild<PostsList *>(); }
    RDFilterChip *chip(const QString &title) const
    {
        // The whole text has to match, count included: "TikTok 7" finds nothing once the chip
        // reads "TikTok 6". Callers that follow a chip across a feed keep the pointer instead.
        for (RDFilterChip *chip : list()->findChildren<RDFilterChip *>()) {
            if (chip->text() == title)
                return chip;
        }
        return nullptr;
    }
    QStringList cardIds() const
    {
        // The ids follow the order of cards(), so comparing with a list checks both which posts
        // are shown and how they are sorted.
        QStringList ids;
        for (PostCard *card : list()->cards())
            ids.append(card->data().post.id);
        return ids;
    }
    // The fold carries its settings key as object name, which tells it from other folds on the
    // page.
    PostsFold *eventsFold() const { return page.findChild<PostsFold *>(SettingKey::postsFoldEvents); }
};

// The gallery's month of one app, with measured events and their searches, edited by `edit`.
PostsPageData postsUpdRichPage(const std::function<void(posts::Payload &)> &edit = {})
{
    // Only the merged payload is filled; parts stays empty. Edits here get the whole payload, so
    // they can reach campaigns and searches as well as posts.
    PostsPageData page;
    page.data = mktGallerySample(postsUpdRichDay);
    if (edit)
        edit(page.data);
    return page;
}

// The texts of the labels under a widget, in order.
QStringList postsUpdTexts(const QWidget *root)
{
    // Callers treat the first text as the name of a row, such as its search term, and the
    // remaining ones as its figures.
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>())
        texts.append(label->text());
    return texts;
}

// The post cards among a census' names.
qsizetype postsUpdCards(const QStringList &names)
{
    // The match is on the end of the name, so an entry that merely has PostCard further up, such
    // as a widget inside a card, is not counted as a card.
    return std::count_if(names.begin(), names.end(), [](const QString &name) { return name.endsWith(u"PostCard"_s); });
}

} // namespace

// Each test builds its own page and settings, so nothing a test picks or opens reaches the next
// one. Slots ending in _data supply the rows for the slot of the same name.
class tst_PostsUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and pins the locale, because expected texts such as "Mar 10" are
    // written in US English.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user picks a metric, a sort, a platform and an app, opens a fold and picks a filter in it, and
    // leaves the focus on a sort chip. Then data arrives.
    void feedsKeepWhatTheUserLeft_data()
    {
        // The number picks the branch of the switch in the test; the row name says what that
        // branch feeds.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("cardsGone"); // post cards retired; -1: the one whose post left
        QTest::addColumn<QStringList>("shown"); // the cards after the feed, in order
        // Of the ten Focus posts p2, p5 and p8 are on reddit, which leaves seven on TikTok. The
        // list shows six, so the oldest, p9, is cut off.
        const QStringList focusTikTokNewest{u"p0"_s, u"p1"_s, u"p3"_s, u"p4"_s, u"p6"_s, u"p7"_s};
        QTest::newRow("same payload again") << 0 << 0 << focusTikTokNewest;
        QTest::newRow("equal stage numbers in a new copy") << 1 << 0 << focusTikTokNewest;
        QTest::newRow("one shown post has a new title") << 2 << 0 << focusTikTokNewest;
        // With p1 gone six TikTok posts remain, so p9 moves up into the last place. One card
        // leaves and another comes, which is why the count of retired cards is skipped here.
        QTest::newRow("one shown post left") << 3 << -1 << QStringList{u"p0"_s, u"p3"_s, u"p4"_s, u"p6"_s, u"p7"_s, u"p9"_s};
        // The new post is one day old and would lead the newest-first order, but it is on reddit
        // and the platform filter holds it back.
        QTest::newRow("a post of a hidden platform came") << 4 << 0 << focusTikTokNewest;
    }

    void feedsKeepWhatTheUserLeft()
    {
        QFETCH(int, change);
        QFETCH(int, cardsGone);
        QFETCH(QStringList, shown);
        PostsUpdFixture f;
        auto *tiles = f.page.findChild<GrowthTileRow *>();
        QVERIFY(tiles);
        QTest::mouseClick(tiles->views().at(1), Qt::LeftButton);
        f.settle();
        // The id is taken from the tile that was clicked, so the test does not depend on which
        // metric sits second.
        const QString metric = tiles->views().at(1)->tile().id;
        QCOMPARE(f.page.metric(), metric);
        f.chip(u"Newest"_s)->click();
        f.settle();
        auto *apps = f.list()->findChild<AppFilterChips *>();
        QVERIFY(apps);
        apps->findChildren<RDFilterChip *>().at(1)->click();
        f.settle();
        // The count proves that the app filter took hold first: Focus has seven TikTok posts, and
        // the three of Notes would make it ten.
        const QPointer<RDFilterChip> tiktok = f.chip(u"TikTok 7"_s);
        QVERIFY(tiktok);
        tiktok->click();
        f.settle();
        // The fold has to be open before the impact block is looked up, since a fold has no
        // content while it is shut.
        f.eventsFold()->header()->click();
        f.settle();
        auto *impact = f.page.findChild<posts::CampaignImpact *>();
        QVERIFY(impact);
        impact->setFilter(u"post"_s);
        RDFilterChip *newest = f.chip(u"Newest"_s);
        newest->setFocus();
        QCOMPARE(f.cardIds(), (QStringList{u"p0"_s, u"p1"_s, u"p3"_s, u"p4"_s, u"p6"_s, u"p7"_s}));
        // The census below must start from a page at rest, so the opening animation is waited out
        // first.
        QTRY_VERIFY(!isEasingHeight(f.eventsFold()));

        // Guarded pointers go null when a card is destroyed, so a new card that happens to get the
        // same address cannot pass for the old one.
        QHash<QString, QPointer<PostCard>> cardsBefore;
        for (PostCard *card : f.list()->cards()) {
            cardsBefore.insert(card->data().post.id, card);
        }
        const QPointer<GrowthTileRow> tileRow = tiles;
        const QPointer<OverviewHeadline> headline = f.page.findChild<OverviewHeadline *>();
        QVERIFY(headline);
        // Taken after the last user step, so what it reports as gone or born comes from the feed
        // alone.
        WidgetCensus census(&f.page);
        switch (change) {
        case 0:
            f.feed(postsUpdPage());
            break;
        case 1:
            // Two separate objects with equal contents are passed one after the other. A page that
            // compared pointers instead of values would take the second for news and rebuild.
            f.page.setStageNumbers(std::make_shared<const StageNumbers>());
            f.settle();
            f.page.setStageNumbers(std::make_shared<const StageNumbers>());
            f.settle();
            break;
        case 2:
            f.feed(postsUpdPage([](std::vector<Post> &posts) { posts[3].title = u"Renamed"_s; }));
            break;
        case 3:
            f.feed(postsUpdPage([](std::vector<Post> &posts) { posts.erase(posts.begin() + 1); }));
            break;
        case 4:
            f.feed(postsUpdPage([](std::vector<Post> &posts) {
                posts.push_back(postsfx::post(u"r1"_s, u"reddit"_s, postsfx::dayText(postsUpdToday.addDays(-1)), 5));
            }));
            break;
        }
        // These two changes bring nothing new, so not one widget anywhere on the page may be made
        // or destroyed, not just no card.
        if (change <= 1) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }
        // The list stays at six cards in these rows, so as many have to be born as were retired.
        if (cardsGone >= 0) {
            QCOMPARE(postsUpdCards(census.gone()), qsizetype(cardsGone));
            QCOMPARE(postsUpdCards(census.born()), qsizetype(cardsGone));
        }
        // The card of the post that left is destroyed. It is not handed over to p9, which would
        // let focus or other card state slip to a different post.
        if (change == 3)
            QVERIFY(!cardsBefore.value(u"p1"_s));
        // The headline and the tiles take every payload in place.
        for (const QString &path : census.gone() + census.born()) {
            QVERIFY2(!path.contains(u"OverviewHeadline"_s) && !path.contains(u"GrowthTileRow"_s), qPrintable(path));
        }
        QCOMPARE(f.page.findChild<GrowthTileRow *>(), tileRow.data());
        QCOMPARE(f.page.findChild<OverviewHeadline *>(), headline.data());
        QCOMPARE(f.cardIds(), shown);
        // What the user left is as they left it, on the same widgets.
        QCOMPARE(f.page.findChild<PostsList *>(), f.list());
        QCOMPARE(f.chip(u"Newest"_s), newest);
        QVERIFY(newest->hasFocus());
        QVERIFY(newest->isOn());
        QVERIFY(!f.chip(u"Best"_s)->isOn());
        QVERIFY(f.list()->findChild<AppFilterChips *>() == apps);
        QCOMPARE(apps->picked(), std::optional<QString>(u"a1"_s));
        QCOMPARE(f.page.findChild<GrowthTileRow *>()->selected(), std::optional<QString>(metric));
        QCOMPARE(f.page.findChild<posts::CampaignImpact *>(), impact);
        QCOMPARE(impact->filter(), u"post"_s);
        QVERIFY(f.eventsFold()->isOpen());
        // A platform's chip stays while its count moves.
        const QList<RDFilterChip *> chips = f.list()->findChildren<RDFilterChip *>();
        // Matched by its beginning, because the count behind the platform's name may have changed
        // with the feed.
        const auto shownTikTok = std::find_if(chips.begin(), chips.end(), [](const RDFilterChip *chip) { return chip->text().startsWith(u"TikTok"_s); });
        QVERIFY(shownTikTok != chips.end());
        QCOMPARE(*shownTikTok, tiktok.data());
        QVERIFY(tiktok->isOn());
        // Only the removal of p1 lowers the count, from 7 to 6. The reddit post of the last row
        // does not touch it.
        QCOMPARE(tiktok->text(), change == 3 ? u"TikTok 6"_s : u"TikTok 7"_s);
        // A card stays for its post whatever it shows.
        for (PostCard *card : f.list()->cards()) {
            const QString id = card->data().post.id;
            // A card that has just come in, p9 after p1 left, has no earlier pointer to be
            // compared with.
            if (cardsBefore.contains(id))
                QCOMPARE(card, cardsBefore.value(id).data());
        }
        // Read through the pointer saved before the feed, so the new title is known to have
        // reached the old widget.
        if (change == 2)
            QCOMPARE(cardsBefore.value(u"p3"_s)->data().post.title, u"Renamed"_s);
    }

    // A shown post's figures move while the keyboard is on its card: the same card shows them.
    void aPostCardTakesNewFiguresInPlace_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("views");
        // Each row moves one thing: the first changes the title and keeps the 1000 views, the
        // second keeps the title and raises the views.
        QTest::newRow("a new title") << u"A calmer desk, take two"_s << qint64(1000);
        QTest::newRow("more views") << u"Post p9"_s << qint64(48000);
    }

    void aPostCardTakesNewFiguresInPlace()
    {
        QFETCH(QString, title);
        QFETCH(qint64, views);
        PostsUpdFixture f;
        const auto cardOf = [&f](const QString &id) -> PostCard * {
            for (PostCard *card : f.list()->cards()) {
                if (card->data().post.id == id)
                    return card;
            }
            return nullptr;
        };
        // p9 has the most views of all posts, so it is among the six cards shown without touching
        // the sort, both before and after the feed.
        const QPointer<PostCard> card = cardOf(u"p9"_s);
        QVERIFY(card);
        QCOMPARE(card->data().post.title, u"Post p9"_s);
        QVERIFY(f.activate());
        card->button()->setFocus();
        QVERIFY(card->button()->hasFocus());
        const QString viewsBefore = compactNumber(1000) + u" views"_s;
        // The views figure is searched by accessible name among all widgets in the card, so the
        // check also covers what a screen reader is told.
        const auto shows = [&card](const QString &name) {
            const QList<QWidget *> parts = card->findChildren<QWidget *>();
            return std::any_of(parts.begin(), parts.end(), [&name](const QWidget *part) { return part->accessibleName() == name; });
        };
        QVERIFY(shows(viewsBefore));

        f.feed(postsUpdPage([&](std::vector<Post> &posts) {
            posts[9].title = title;
            posts[9].views = views;
        }));
        QCOMPARE(cardOf(u"p9"_s), card.data());
        QVERIFY(postsUpdTexts(card).contains(title));
        QCOMPARE(shows(compactNumber(double(views)) + u" views"_s), true);
        // The old figure may only remain where the views did not change: true is expected in the
        // title row, false once they reach 48000.
        QCOMPARE(shows(viewsBefore), views == 1000);
        QVERIFY(card->button()->hasFocus());
    }

    // Two posts of one app that share an id are two cards, each with its own post, as "All N posts"
    // counts them.
    void postsSharingAnIdAreTwoCards()
    {
        // Only the id is changed; the post keeps the title "Post p8" and its 900 views. The two
        // posts sharing p9 are thus the two most viewed and both fall within the six cards shown.
        const PostsPageData both = postsUpdPage([](std::vector<Post> &posts) { posts[8].id = u"p9"_s; });
        // The page gets the Focus payload on its own, without parts, so posts of Notes cannot take
        // any of the six places.
        PostsPageData one;
        one.data = both.parts.front().data;
        one.app = both.parts.front().app;
        PostsUpdFixture f(one);
        QCOMPARE(f.cardIds().size(), 6);
        QCOMPARE(f.cardIds().count(u"p9"_s), 2);
        QStringList titles;
        for (PostCard *card : f.list()->cards()) {
            if (card->data().post.id == u"p9"_s)
                titles.append(card->data().post.title);
        }
        // Sorted because the test is about both posts being there, not about which comes first.
        titles.sort();
        QCOMPARE(titles, (QStringList{u"Post p8"_s, u"Post p9"_s}));
    }

    // New figures go to the chart the user hovers: it keeps its place under the pointer and draws them.
    void theChartTakesNewFiguresInPlace()
    {
        PostsUpdFixture f;
        auto *card = f.page.findChild<posts::PostsChartCard *>();
        QVERIFY(card);
        const QPointer<GrowthTimeChart> chart = card->chart();
        const QPointer<GrowthTimeChart> strip = card->strip();
        // Adds up the points of all series, with a missing value counted as 0, so a change in one
        // post can be followed as a change of the sum.
        const auto total = [](const GrowthTimeChart *shown) {
            double sum = 0;
            for (const GrowthSeries &series : shown->input().series) {
                for (const GrowthPoint &point : series.points)
                    sum += point.value.value_or(0);
            }
            return sum;
        };
        const double before = total(chart);
        // Midnight UTC on March 6, the day p1 was posted. The hover is set directly, without
        // moving a mouse, and has to survive the feed as the same moment.
        const QDateTime hovered(postsUpdToday.addDays(-4), QTime(0, 0), Qt::UTC);
        chart->setHover(hovered);

        f.feed(postsUpdPage([](std::vector<Post> &posts) { posts[0].views = 9000; }));
        QCOMPARE(f.page.findChild<posts::PostsChartCard *>(), card);
        QCOMPARE(card->chart(), chart.data());
        QCOMPARE(card->strip(), strip.data());
        // p0 had 100 views and now has 9000, so the sum has to rise by exactly 8900. A chart that
        // kept its old input, or counted the post twice, fails here.
        QCOMPARE(total(chart), before - 100 + 9000);
        QCOMPARE(chart->hover(), std::optional<QDateTime>(hovered));
    }

    // The summary cards stay while their figures move: the best post's card shows the new leader, a
    // bar that stays shows its new figure, and the keyboard stays on a card's button.
    void theSummaryCardsTakeNewFiguresInPlace()
    {
        PostsUpdFixture f;
        auto *row = f.page.findChild<posts::PostsInsightRow *>();
        QVERIFY(row);
        const auto cardOf = [row](const QString &label) -> InsightCard * {
            for (InsightCard *card : row->cards()) {
                if (card->input().label == label)
                    return card;
            }
            return nullptr;
        };
        const QPointer<InsightCard> best = cardOf(u"Best post"_s);
        QVERIFY(best);
        QCOMPARE(best->input().headline, std::optional<QString>(u"Post p9"_s));
        // Bars are found by a text they show, so the same call before and after the feed answers
        // whether a post's bar is still the same widget.
        const auto barOf = [&best](const QString &leading) -> MiniBarRow * {
            for (MiniBarRow *bar : best->findChildren<MiniBarRow *>()) {
                if (postsUpdTexts(bar).contains(leading))
                    return bar;
            }
            return nullptr;
        };
        const QPointer<MiniBarRow> kept = barOf(u"Post p8"_s);
        QVERIFY(kept);
        QVERIFY(postsUpdTexts(kept).contains(compactNumber(900)));
        const QPointer<DoThisButton> next = cardOf(u"Do this next"_s)->findChild<DoThisButton *>();
        QVERIFY(next);
        QVERIFY(f.activate());
        next->button()->setFocus();

        // p7 jumps from 800 to 5000 and overtakes p9 with its 1000. p8 goes from 900 to 950 and
        // stays behind p9, so its bar is still due and only its figure moves.
        f.feed(postsUpdPage([](std::vector<Post> &posts) {
            posts[8].views = 950;
            posts[7].views = 5000;
            posts[7].title = u"The new leader"_s;
        }));
        QCOMPARE(cardOf(u"Best post"_s), best.data());
        QCOMPARE(best->input().headline, std::optional<QString>(u"The new leader"_s));
        QVERIFY(postsUpdTexts(best).contains(u"The new leader"_s));
        QCOMPARE(barOf(u"Post p8"_s), kept.data());
        QVERIFY(postsUpdTexts(kept).contains(compactNumber(950)));
        // The guarded pointer is checked before it is used: had the feed replaced the button, it
        // would be null by now.
        QVERIFY(next);
        QVERIFY(next->button()->hasFocus());
    }

    // Searches climb further while the keyboard is on one of them: the ranks card and that search's row
    // stay and show the new climb.
    void theRanksCardTakesNewFiguresInPlace()
    {
        PostsUpdFixture f(postsUpdRichPage(), postsUpdRichDay);
        auto *card = f.page.findChild<posts::PostsRanksCard *>();
        QVERIFY(card && card->isVisible());
        QVERIFY(!card->climbRows().isEmpty());
        // The first row stands for the search the keyboard is on; its texts are saved to show
        // later that the name held while the figures moved.
        const QPointer<QWidget> top = card->climbRows().constFirst();
        const QPointer<QPushButton> open = top->findChild<QPushButton *>();
        QVERIFY(f.activate());
        open->setFocus();
        const QStringList before = postsUpdTexts(top);

        // Each known delta grows by the same 1, so the searches are expected to keep their order.
        // Moves without a delta are passed over, as there is no value to raise.
        f.feed(postsUpdRichPage([](posts::Payload &data) {
            for (posts::Event &event : data.campaigns.events) {
                for (posts::KeywordMove &move : event.niche.keywords) {
                    if (move.duringDelta)
                        *move.duringDelta += 1;
                }
            }
        }));
        QCOMPARE(f.page.findChild<posts::PostsRanksCard *>(), card);
        QVERIFY(top);
        QCOMPARE(card->climbRows().constFirst(), top.data());
        QCOMPARE(top->findChild<QPushButton *>(), open.data());
        QVERIFY(open->hasFocus());
        const QStringList after = postsUpdTexts(top);
        QCOMPARE(after.constFirst(), before.constFirst()); // the same search
        QVERIFY2(after != before, qPrintable(after.join(u" | "_s)));
    }

    // Searches whose keyword ids repeat (the service sent one id for several terms) each keep a row of
    // their own, on the first render and when fed over rows keyed by distinct ids.
    void theRanksCardKeepsSearchesSharingAKeywordIdApart()
    {
        // Takes the first text of each row, the search term, in the order shown. Rows are compared
        // by term because the ids are what this test makes useless as a key.
        const auto terms = [](const posts::PostsRanksCard *card) {
            QStringList out;
            for (const QWidget *row : card->climbRows())
                out.append(postsUpdTexts(row).value(0));
            return out;
        };
        // Gives all keywords in the three groups of each event one id, so a card that kept one row
        // per id would collapse them into a single row.
        const auto sharedIds = [](posts::Payload &data) {
            for (posts::Event &event : data.campaigns.events) {
                for (posts::KeywordGroup *group : {&event.niche, &event.crowded, &event.unclassified}) {
                    for (posts::KeywordMove &move : group->keywords)
                        move.keywordId = u"k-shared"_s;
                }
            }
        };
        // The terms shown for distinct ids serve as the yardstick for both cases with shared ids.
        QStringList expected;
        {
            PostsUpdFixture f(postsUpdRichPage(), postsUpdRichDay);
            auto *card = f.page.findChild<posts::PostsRanksCard *>();
            QVERIFY(card);
            expected = terms(card);
            // With fewer than two rows there would be nothing to mix up, and with repeated terms a
            // lost row could hide behind its double, so both are ruled out first.
            QVERIFY2(expected.size() >= 2, qPrintable(expected.join(u" | "_s)));
            QCOMPARE(QSet<QString>(expected.cbegin(), expected.cend()).size(), expected.size());

            f.feed(postsUpdRichPage(sharedIds));
            QCOMPARE(f.page.findChild<posts::PostsRanksCard *>(), card);
            QCOMPARE(terms(card), expected);
        }
        // A fresh page gets the shared ids as its first payload, so there are no earlier rows to
        // match against and the first render is tested by itself.
        PostsUpdFixture f(postsUpdRichPage(sharedIds), postsUpdRichDay);
        auto *card = f.page.findChild<posts::PostsRanksCard *>();
        QVERIFY(card);
        QCOMPARE(terms(card), expected);
    }

    // Posts get more views: every "What to repeat" card stays, and a platform's bar that stays shows its
    // new median.
    void theRepeatCardsTakeNewFiguresInPlace()
    {
        PostsUpdFixture f(postsUpdRichPage(), postsUpdRichDay);
        // A quarter holds enough posts on each platform for the patterns to show.
        f.page.setPeriod(OverviewPeriod::quarter);
        f.settle();
        auto *section = f.page.findChild<posts::PostsRepeatSection *>();
        QVERIFY(section && section->isVisible());
        const QList<QWidget *> cards = section->cards();
        QVERIFY(!cards.isEmpty());
        // The plain pointers in the list may dangle after a feed that rebuilds the cards; the
        // guarded copies go null instead.
        QList<QPointer<QWidget>> kept(cards.cbegin(), cards.cend());
        const QList<MiniBarRow *> bars = cards.constFirst()->findChildren<MiniBarRow *>();
        QVERIFY(!bars.isEmpty());
        const QPointer<MiniBarRow> bar = bars.constFirst();
        const QString value = bar->input().value;
        const QString leading = postsUpdTexts(bar).constFirst();

        // Tripling all known views triples each platform's median too: medians of 200 and 100
        // would become 600 and 300. The figures move while the order of the platforms does not.
        f.feed(postsUpdRichPage([](posts::Payload &data) {
            for (Post &post : data.growth.posts) {
                if (post.views)
                    *post.views *= 3;
            }
        }));
        QCOMPARE(f.page.findChild<posts::PostsRepeatSection *>(), section);
        QCOMPARE(section->cards().size(), cards.size());
        for (qsizetype i = 0; i < cards.size(); ++i)
            QCOMPARE(section->cards().at(i), kept.at(i).data());
        QVERIFY(bar);
        QCOMPARE(postsUpdTexts(bar).constFirst(), leading);
        QVERIFY(bar->input().value != value);
        // Checks the label as well as the input, since a bar could take the new value without
        // repainting its text.
        QVERIFY(postsUpdTexts(bar).contains(bar->input().value));
    }

    // A newer post moves the footer's posts line: the same footer and card show the new day.
    void theFooterTakesNewSourcesInPlace()
    {
        PostsUpdFixture f;
        const QPointer<DataSourcesFooter> footer = f.page.findChild<DataSourcesFooter *>();
        QVERIFY(footer && footer->isVisible());
        // The posts line is recognised by its "last" wording, and is looked up again after the
        // feed to see whether the label is still the same one.
        const auto postsLine = [&footer]() -> TextLabel * {
            for (TextLabel *label : footer->findChildren<TextLabel *>()) {
                if (label->text().contains(u" \u00B7 last "_s))
                    return label;
            }
            return nullptr;
        };
        const QPointer<TextLabel> line = postsLine();
        QVERIFY(line);
        const QString before = line->text();
        // The newest post, p0, moves from March 8 to March 10. No post of Notes is newer than
        // March 7, so it alone sets the day in the line.
        f.feed(postsUpdPage([](std::vector<Post> &focus) { focus.front().postedOn = postsfx::dayText(postsUpdToday); }));
        QCOMPARE(f.page.findChild<DataSourcesFooter *>(), footer.data());
        QVERIFY(footer->isVisible());
        // The source's card stays and its line says the new day.
        QCOMPARE(postsLine(), line.data());
        QVERIFY2(line->text() != before, qPrintable(line->text()));
        QVERIFY2(line->text().endsWith(u"Mar 10"_s), qPrintable(line->text()));
    }

    // A filter naming an app that left reads as every app.
    void anAppThatLeftLetsEveryPostThrough()
    {
        PostsUpdFixture f;
        f.page.setAppFilter(u"a2"_s);
        f.settle();
        QStringList notes = f.cardIds();
        notes.sort();
        QCOMPARE(notes, (QStringList{u"q0"_s, u"q1"_s, u"q2"_s}));
        // Notes is dropped from the parts while the merged payload still holds its posts, so the
        // filter is given up because the app is no longer among the parts.
        PostsPageData onlyFocus = postsUpdPage();
        onlyFocus.parts.pop_back();
        f.feed(onlyFocus);
        QVERIFY(!f.page.appFilter());
        QCOMPARE(f.cardIds().size(), 6);
    }

    // "All N posts" and a fold open and close with an eased height, and end at their full height.
    void showAllAndFoldsEaseOpenAndShut()
    {
        PostsUpdFixture f;
        RDLink *link = f.list()->showAllLink();
        // Ten Focus posts and three of Notes, with no filter set.
        QCOMPARE(link->text(), u"All 13 posts \u203A"_s);
        ThreeAcross *grid = f.list()->grid();
        const int collapsed = grid->height();
        link->click();
        f.settle();
        QCOMPARE(link->text(), u"Show the top 6"_s);
        QCOMPARE(f.list()->cards().size(), 13);
        QVERIFY(isEasingHeight(grid));
        // The thirteen cards are already there, yet the grid still has its old height: the easing
        // starts from where the grid stood, so the page does not jump.
        QCOMPARE(grid->height(), collapsed);
        QTRY_VERIFY(!isEasingHeight(grid));
        QTRY_VERIFY(grid->height() > collapsed);

        PostsFold *fold = f.eventsFold();
        // Measured before the first opening, as the height the fold has to come back to at the
        // end.
        const int shut = fold->height();
        fold->header()->click();
        f.settle();
        QVERIFY(fold->content());
        QVERIFY(isEasingHeight(fold));
        QTRY_VERIFY(!isEasingHeight(fold));
        QTRY_VERIFY(fold->height() > shut);
        fold->header()->click();
        f.settle();
        // The content stays while the fold closes over it.
        QVERIFY(fold->content());
        // Once the closing animation has ended the content is dropped, so a shut fold holds none.
        QTRY_VERIFY(!fold->content());
        QTRY_COMPARE(fold->height(), shut);
    }

    // Looks at the header as a screen reader does: a button with a fixed name, whose value tells
    // whether the fold is open. It is pressed through the accessibility action instead of a mouse
    // click, and the value is read again afterwards.
    void aFoldReadsOutShownOrHidden()
    {
        PostsUpdFixture f;
        PostsFold *fold = f.eventsFold();
        QAccessibleInterface *header = QAccessible::queryAccessibleInterface(fold->header());
        QVERIFY(header);
        QCOMPARE(header->role(), QAccessible::Button);
        QCOMPARE(header->text(QAccessible::Name), u"Every event"_s);
        QCOMPARE(header->text(QAccessible::Value), u"Hidden"_s);
        QVERIFY(header->actionInterface());
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        f.settle();
        QVERIFY(fold->isOpen());
        QCOMPARE(header->text(QAccessible::Value), u"Shown"_s);
    }

    // Posts carry every period in one payload: a new period keeps the page and its list on screen and
    // never shows the spinner.
    void aNewPeriodKeepsTheContentOnScreen()
    {
        // This test needs the section with its loader and a fake server, as the bare page of the
        // other tests sends no requests. The reply is registered before the page is shown, so the
        // first load finds it.
        PageStoreFake f;
        f.clock->setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC));
        f.fake.on("GET", "/api/v1/mac/apps/a1/marketing", FakeReply::json(QJsonDocument(marketingJson()).toJson(QJsonDocument::Compact)));
        PageContext context = f.pageContext();
        context.settings = &f.settings;
        context.clock = f.clock.get();
        f.show(makePage(context, f.target(AppSection::marketing, {trackedApp("a1", "Focus")}), PageFeed{}));
        auto &section = f.shown<PostsSection>();
        QTRY_VERIFY(section.remote()->state() == RemoteLoader::State::Content);
        QTRY_VERIFY(section.content()->loaded());
        PostsUpdFixture::settle();
        PostsPage *page = section.content();
        PostsList *list = page->findChild<PostsList *>();
        // The first load is complete here, so any request counted beyond this number was caused by
        // the change of period.
        const int requests = f.fake.requests().size();

        section.setPeriod(OverviewPeriod::quarter);
        // Checked before events are processed, so that a brief switch to a loading state would be
        // caught and not only the final state.
        QCOMPARE(section.remote()->state(), RemoteLoader::State::Content);
        PostsUpdFixture::settle();
        QCOMPARE(section.content(), page);
        QCOMPARE(page->findChild<PostsList *>(), list);
        QVERIFY(list->isVisible());
        QCOMPARE(page->period(), OverviewPeriod::quarter);
        QCOMPARE(f.fake.requests().size(), requests);
    }
};

// The Q_OBJECT class is declared in this source file and not in a header, so the generated moc
// code is included after it.
VELMORA_TEST_MAIN(tst_PostsUpdates)
#include "tst_PostsUpdates.moc"
