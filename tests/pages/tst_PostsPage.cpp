/*
 * Qt Test cases for the Posts page, covering its layout, its state across renders, its links and
 * its folds. Some tests take the whole path: a scripted server answers with JSON built from the
 * marketing fixture, the registry makes the section, and the remote loader brings the content in.
 * Others build a bare PostsPage, list, grid or fold and hand it data and hooks directly, which
 * lets them set the clock, base address or settings themselves. The page renders from queued
 * events, so after a change a test either settles those events or polls with a QTRY macro before
 * it looks at widgets. Checks read the visible widgets and the list of addresses the fake browser
 * recorded.
 */
#include "design/AppViews.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/Headers.h"
#include "design/Popups.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/PageRegistry.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/Growth.h"
#include "pages/posts/PostCard.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsList.h"
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsRanksCard.h"
#include "pages/posts/PostsSection.h"
#include "pages/posts/PostsTable.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "MarketingFixture.h"

#include <QJsonArray>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Dates and views both grow with the index, so a post's place in a list can be worked out from its
// id: p3 is posted on 2026-02-23 with 400 views. An undefined url leaves the key out altogether,
// while a null one is written as null.
QJsonObject postsPagePost(int i, const QString &platform, const QJsonValue &url)
{
    QJsonObject post{{u"id"_s, QStringLiteral("p%1").arg(i)}, {u"platform"_s, platform}, {u"title"_s, QStringLiteral("Clip %1").arg(i)},
                     {u"postedOn"_s, QDate(2026, 2, 20).addDays(i).toString(Qt::ISODate)}, {u"views"_s, 100 * (i + 1)}};
    if (!url.isUndefined())
        post.insert(u"url"_s, url);
    return post;
}

// The fixture's app with `count` posts, every third on reddit; post 0 carries no address and post 1 a
// script address.
QByteArray postsPageBody(int count)
{
    // Post 0 gets a default QJsonValue, which is null and not undefined, so its JSON holds "url":
    // null. From post 2 on the addresses are ordinary https ones. With a count of 0 the array is
    // empty, which is how the empty page is tested.
    QJsonArray posts;
    for (int i = 0; i < count; ++i) {
        const QJsonValue url = i == 0 ? QJsonValue() : i == 1 ? QJsonValue(u"javascript:alert(1)"_s) : QJsonValue(QStringLiteral("https://t.example/p%1").arg(i));
        posts.append(postsPagePost(i, i % 3 == 2 ? u"reddit"_s : u"tiktok"_s, url));
    }
    // Edits go onto a copy of the full fixture, so the app, its campaigns and the rest of growth
    // stay as they are there. The impact object is emptied along with the replaced posts.
    QJsonObject payload = marketingJson();
    payload = jsonEdited(payload, {u"growth"_s, u"posts"_s}, posts).toObject();
    payload = jsonEdited(payload, {u"growth"_s, u"impact"_s}, QJsonObject()).toObject();
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// Delivers the page's queued render.
void postsPageSettle()
{
    // The second call is needed because sendPostedEvents without a type does not deliver deferred
    // deletes outside an event loop. Without it, widgets released with deleteLater would still
    // turn up in findChildren and upset the card counts.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Compares the whole text, not a part of it, in labels and in links. Visibility is taken relative
// to the window, so a widget hidden inside the page does not count, yet the window itself need not
// be on screen.
bool postsPageShows(const QWidget *root, const QString &text)
{
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root->window()) && label->text() == text)
            return true;
    }
    for (const RDLink *link : root->findChildren<RDLink *>()) {
        if (link->isVisibleTo(root->window()) && link->text() == text)
            return true;
    }
    return false;
}

// The Posts page made by the registry over a store against a scripted fake of the service, with a
// recording browser.
struct PostsStoreFake : PageStoreFake
{
    QList<QUrl> opened;

    // The page gets pointers to this object's settings and clock, and a browser hook that appends
    // to opened through this. The fake must therefore outlive the page, and everything a test
    // wants in place at the first render, such as replies, settings or the time, has to be set
    // before this call.
    PostsSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context = pageContext();
        context.settings = &settings;
        context.clock = clock.get();
        context.openWebAddress = [this](const QUrl &url) { opened.append(url); };
        show(makePage(context, target(AppSection::marketing, apps), PageFeed{}));
        return section();
    }
    PostsSection &section() const { return shown<PostsSection>(); }
    // Tells that the loader has reached its content state, not that the cards are made: these come
    // with the page's render, so tests go on to wait for a card, a text or loaded().
    bool contentShown() const { return section().remote()->state() == RemoteLoader::State::Content; }
};

// The id goes into the path as it is, without percent encoding, which suits the plain ids used
// with the fake server, such as a1.
QByteArray postsPagePath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/marketing";
}

// Matches the title of the inner button exactly and returns null when there is none, so callers
// check the result before they use it.
DoThisButton *postsPageButton(QWidget *root, const QString &title)
{
    for (DoThisButton *button : root->findChildren<DoThisButton *>()) {
        if (button->button()->text() == title)
            return button;
    }
    return nullptr;
}

// Finds a card by its post's id, whatever the sort order or grid position. Null means that no card
// for the post has been made, as for one beyond the top six of a collapsed list.
PostCard *postsPageCard(QWidget *root, const QString &id)
{
    for (PostCard *card : root->findChildren<PostCard *>()) {
        if (card->data().post.id == id)
            return card;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot whose name ends in _data fills the
// table of rows for the slot it is named after. Tests share no members, so each one builds its own
// page and fake.
class tst_PostsPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Fixing the locale keeps texts that depend on it the
    // same on every machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The cards run three across while each column has the width a card needs, then two, then one; the
    // rows stack at the cells' height and nothing is narrower than that width unless one column is left.
    void cardGridDropsColumnsWhenTheyGetNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // A row of n columns needs n times this width plus n - 1 gaps of 12, so three need 24
        // pixels of gaps and two need 12. The rows test the exact fit and one pixel less, where a
        // column has to go.
        const int narrowest = velmora::posts::CardGridLayout::kNarrowestColumn;
        QTest::newRow("wide") << 1400 << 3;
        QTest::newRow("three just fit") << 3 * narrowest + 2 * 12 << 3;
        QTest::newRow("a pixel short of three") << 3 * narrowest + 2 * 12 - 1 << 2;
        QTest::newRow("two just fit") << 2 * narrowest + 12 << 2;
        QTest::newRow("a pixel short of two") << 2 * narrowest + 12 - 1 << 1;
        QTest::newRow("narrower than one card") << 200 << 1;
    }

    void cardGridDropsColumnsWhenTheyGetNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QWidget holder;
        std::vector<QWidget *> cells;
        for (int i = 0; i < 5; ++i) {
            auto *cell = new QWidget;
            // Different minimum heights, 40, 50, 60, 70 and 80, let the checks below tell which
            // cell set the height of a row.
            cell->setMinimumHeight(40 + 10 * i);
            cells.push_back(cell);
        }
        auto *grid = new velmora::posts::ThreeAcross(cells, 12, &holder);
        grid->setGeometry(0, 0, width, grid->heightForWidth(width));
        holder.show();
        QCoreApplication::processEvents();

        // Cells in one column share their x, so the number of distinct x values is the number of
        // columns really laid out.
        QSet<int> lefts;
        for (QWidget *cell : cells)
            lefts.insert(cell->x());
        QCOMPARE(lefts.size(), columns);
        // Rounds up: five cells make 2 rows of three, 3 rows of two or 5 rows of one.
        QCOMPARE(grid->rowCount(), (5 + columns - 1) / columns);
        // A single column is exempt, as it takes whatever width there is, even 200 pixels.
        if (columns > 1)
            QVERIFY(cells.front()->width() >= velmora::posts::CardGridLayout::kNarrowestColumn);
        // Reading order, row by row; every cell of a row is as tall as its tallest cell.
        QCOMPARE(cells.at(std::size_t(columns))->y(), 40 + 10 * (columns - 1) + 12);
        // The first cell asks for 40 but is stretched to the tallest of its row: 60 with three
        // columns, 50 with two, and 40 when alone.
        QCOMPARE(cells.front()->height(), 40 + 10 * (columns - 1));
        int height = 0;
        // Adds up the tallest cell of each row, with a gap before each row but the first; the min
        // keeps a part-filled last row within the five cells. Three columns give 60 + 12 + 80 =
        // 152, two give 50 + 12 + 70 + 12 + 80 = 224.
        for (int start = 0; start < 5; start += columns)
            height += 40 + 10 * std::min(4, start + columns - 1) + (start > 0 ? 12 : 0);
        QCOMPARE(grid->heightForWidth(width), height);
    }

    // The list's chips sit on one line at the right of its title while they fit there; in a narrow page
    // they go under the title and wrap, and the list is never wider than the page.
    void listChipsWrapUnderTheTitleWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 900 << true;
        QTest::newRow("a narrow window's page") << 415 << true;
        QTest::newRow("narrower than the chips' line") << 220 << false;
    }
    void listChipsWrapUnderTheTitleWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        // The list's input holds pointers to these three, so they are declared before the list and
        // destroyed after it.
        const PostsModel model;
        const PostsFindings findings;
        const PostsPageData page;
        PostsList list({});
        list.setInput(PostsListInput { 1, {}, &model, &findings, &page });
        // Checked before the resize, since a widget whose minimum is wider than the page would
        // push the page wider.
        QVERIFY2(list.minimumSizeHint().width() <= width, qPrintable(QString::number(list.minimumSizeHint().width())));
        list.resize(width, list.heightForWidth(width));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
        const auto *title = list.findChild<RDSectionTitle *>();
        QVERIFY(title);
        // The title and the chips may sit in different parents, so their positions are mapped into
        // the list's coordinates before they are compared.
        const QRect titleAt(title->mapTo(&list, QPoint()), title->size());
        int right = 0;
        for (const RDFilterChip *chip : list.findChildren<RDFilterChip *>()) {
            const QRect at(chip->mapTo(&list, QPoint()), chip->size());
            QVERIFY2(at.right() < width && chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
            // A chip counts as beside the title when its top lies above the title's bottom edge; a
            // chip that wrapped underneath starts at or below it.
            QCOMPARE(at.top() < titleAt.bottom(), beside);
            right = std::max(right, at.right());
        }
        // Beside the title the chips keep to the right edge.
        if (beside)
            QCOMPARE(right, width - 1);
        // The title's own texts must keep their full width too, so that making room for the chips
        // does not cut them short.
        for (const TextLabel *label : title->findChildren<TextLabel *>())
            QVERIFY(label->width() >= label->sizeHint().width());
    }

    void withoutPostsOffersToLogOne_data()
    {
        QTest::addColumn<int>("apps");
        QTest::newRow("one app") << 1;
        QTest::newRow("two apps") << 2;
    }

    void withoutPostsOffersToLogOne()
    {
        QFETCH(int, apps);
        PostsStoreFake f;
        f.fake.on("GET", postsPagePath("a1"), FakeReply::json(postsPageBody(0)));
        f.fake.on("GET", postsPagePath("a2"), FakeReply::json(postsPageBody(0)));
        const QList<TrackedApp> all{trackedApp("a1", "Focus"), trackedApp("a2", "Notes")};
        // Both replies are scripted in either case, and mid() decides whether the section gets one
        // app or two.
        PostsSection &section = f.make(all.mid(0, apps));
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(postsPageShows(&section, QStringLiteral("No posts in these days.")));
        QVERIFY(postsPageShows(&section, QStringLiteral("None in these days yet.")));
        // A single app gives a page without parts, while two apps give one part for each.
        QCOMPARE(section.content()->page().parts.size(), std::size_t(apps == 1 ? 0 : 2));
        DoThisButton *log = postsPageButton(&section, QStringLiteral("Log a post"));
        QVERIFY(log);
        emit log->clicked();
        QTRY_COMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.first().host(), f.fake.url().host());
        // With two apps the button still leads to the first one, a1.
        QCOMPARE(f.opened.first().path(), QStringLiteral("/dashboard/apps/a1"));
        QCOMPARE(f.opened.first().query(), QStringLiteral("tab=marketing"));
    }

    // The metric, the sort and both filters outlive a new period and a fresh copy of the payload; only the
    // period collapses the list.
    void stateSurvivesNewPeriodAndFreshCopy()
    {
        PostsStoreFake f;
        f.fake.on("GET", postsPagePath("a1"), FakeReply::json(postsPageBody(24)));
        f.fake.on("GET", postsPagePath("a2"), FakeReply::json(postsPageBody(3)));
        PostsSection &section = f.make({trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        PostsPage *page = section.content();
        QTRY_VERIFY(page->loaded());
        // Collapsed, the list shows six cards however many posts the period holds.
        QTRY_COMPARE(section.findChildren<PostCard *>().size(), 6);
        page->setShowAllPosts(true);
        postsPageSettle();
        QCOMPARE(section.findChildren<PostCard *>().size(), 11); // the month holds eleven posts, shared ones once
        page->setMetric(QStringLiteral("posts"));
        page->setSort(PostsSort::newest);
        page->setPlatformFilter(QStringLiteral("tiktok"));
        page->setAppFilter(QStringLiteral("a1"));
        postsPageSettle();
        auto *list = section.findChild<PostsList *>();

        // What the user sees, on the same widgets: the picked tile, sort, platform and app.
        const auto chipOn = [list](const QString &prefix) {
            // Matches the start of the text, so a chip may carry more after its name. A chip that
            // is missing or hidden counts as off.
            for (const RDFilterChip *chip : list->findChildren<RDFilterChip *>()) {
                if (chip->text().startsWith(prefix) && chip->isVisible())
                    return chip->isOn();
            }
            return false;
        };
        const auto userChoicesShown = [&] {
            // Comes first because a failed QCOMPARE leaves the lambda at once, before the lines
            // below use the list pointer. The same address also shows that the list was kept and
            // not rebuilt.
            QCOMPARE(section.findChild<PostsList *>(), list);
            QCOMPARE(section.findChild<GrowthTileRow *>()->selected(), std::optional<QString>(u"posts"_s));
            QVERIFY(chipOn(u"Newest"_s));
            QVERIFY(!chipOn(u"Best"_s));
            QVERIFY(chipOn(u"TikTok"_s));
            QVERIFY(!chipOn(u"All "_s));
            QCOMPARE(list->findChild<AppFilterChips *>()->picked(), std::optional<QString>(u"a1"_s));
        };
        section.setPeriod(OverviewPeriod::quarter);
        postsPageSettle();
        userChoicesShown();
        // The link offering all posts is back, so the new period did collapse the list. The count
        // follows the filters: of the eleven posts p0 to p10, the reddit ones p2, p5 and p8 drop
        // out, which leaves 8.
        QVERIFY(postsPageShows(&section, QStringLiteral("All 8 posts \u203A")));

        page->setShowAllPosts(true);
        // Hands the page its own data again, as a refresh with an unchanged payload would. The
        // list was expanded just before, and must stay so.
        page->setPage(page->page());
        postsPageSettle();
        userChoicesShown();
        QVERIFY(postsPageShows(&section, QStringLiteral("Show the top 6")));
    }

    void aLongListFillsInWithoutLosingAPost()
    {
        // 130 posts in the month: the first cards show at once, the rest follow, each post once and in
        // the list's order.
        QJsonArray posts;
        // Overrides the date so that all 130 posts fall on twenty days, 2026-02-10 to 2026-03-01,
        // inside the month. The views still differ from post to post, so sorting by views leaves
        // no ties.
        for (int i = 0; i < 130; ++i) {
            QJsonObject post = postsPagePost(i, u"tiktok"_s, QStringLiteral("https://t.example/p%1").arg(i));
            post.insert(u"postedOn"_s, QDate(2026, 2, 10).addDays(i % 20).toString(Qt::ISODate));
            posts.append(post);
        }
        QJsonObject payload = jsonEdited(marketingJson(), {u"growth"_s, u"posts"_s}, posts).toObject();
        PostsStoreFake f;
        f.fake.on("GET", postsPagePath("a1"), FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
        PostsSection &section = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(section.content()->loaded());
        PostsPage *page = section.content();
        page->setSort(PostsSort::views);
        page->setShowAllPosts(true);
        postsPageSettle();
        // Counted straight after settling, before the event loop runs: more than the collapsed six
        // must be there already, but not yet all. The QTRY below then runs the loop until the rest
        // have come.
        const int atOnce = section.findChildren<PostCard *>().size();
        QVERIFY2(atOnce > 6 && atOnce < 130, qPrintable(QString::number(atOnce)));
        QTRY_COMPARE(section.findChildren<PostCard *>().size(), 130);
        auto *grid = section.findChild<ThreeAcross *>(u"postsGrid"_s);
        QVERIFY(grid);
        // Takes the column count from the grid's real width, so the row check holds at whatever
        // size the section got. With three columns, 130 cards need 44 rows.
        const int columns = grid->grid()->columnsAt(grid->width());
        QCOMPARE(grid->rowCount(), (130 + columns - 1) / columns);
        // Most views first: the cards run from post 129 down, in reading order.
        QStringList order;
        // Walks the layout's items instead of findChildren, because the layout's order is the one
        // the grid shows. Cell n holds post 129 - n, so cell 48 holds p81.
        for (int cell = 0; cell < grid->layout()->count(); ++cell)
            order.append(static_cast<PostCard *>(grid->layout()->itemAt(cell)->widget())->data().post.id);
        QCOMPARE(order.size(), 130);
        QCOMPARE(order.first(), u"p129"_s);
        QCOMPARE(order.at(48), u"p81"_s);
        QCOMPARE(order.last(), u"p0"_s);
        // Collapsing mid-fill or after it leaves the top six.
        page->setShowAllPosts(false);
        postsPageSettle();
        QCOMPARE(section.findChildren<PostCard *>().size(), 6);
    }

    // Sorting and filtering redo only the list, from the page's model: the model still follows a fresh
    // payload and a new day (which moves the window when no day has downloads).
    void theListFollowsAFreshPayloadAndANewDay()
    {
        QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        PostsPageHooks hooks;
        // Captures now by reference, so moving the variable on later moves the page's clock as
        // well.
        hooks.now = [&now] { return now; };
        PostsPage page(hooks);
        const auto dated = [](const QString &id, const QString &day) {
            Post one;
            one.id = id;
            one.platform = u"tiktok"_s;
            one.title = id;
            one.postedOn = day;
            one.views = 100;
            return one;
        };
        PostsPageData data;
        data.data.growth.posts = {dated(u"march1"_s, u"2026-03-01"_s), dated(u"march12"_s, u"2026-03-12"_s)};
        page.setPage(data);
        postsPageSettle();
        // Sorts the ids, so these checks are about which posts are shown and not about their
        // order.
        const auto shown = [&page] {
            QStringList ids;
            for (const PostCard *card : page.findChildren<PostCard *>())
                ids.append(card->data().post.id);
            ids.sort();
            return ids;
        };
        // On March 10 the post dated March 12 still lies ahead of the window and is left out.
        QCOMPARE(shown(), QStringList{u"march1"_s});
        page.setSort(PostsSort::newest);
        postsPageSettle();
        QCOMPARE(shown(), QStringList{u"march1"_s});

        // No new payload is given here. The sort change alone causes the render, and that render
        // has to notice the new day and move the window's end to March 12.
        now = now.addDays(2);
        page.setSort(PostsSort::views);
        postsPageSettle();
        QCOMPARE(shown(), (QStringList{u"march1"_s, u"march12"_s}));
        QCOMPARE(page.model().last, u"2026-03-12"_s);

        // The new post arrives with a payload and the filter is changed in a later render, so a
        // list redone from an outdated model would lack march11.
        data.data.growth.posts.push_back(dated(u"march11"_s, u"2026-03-11"_s));
        page.setPage(data);
        postsPageSettle();
        page.setPlatformFilter(u"tiktok"_s);
        postsPageSettle();
        QCOMPARE(shown(), (QStringList{u"march1"_s, u"march11"_s, u"march12"_s}));
        QCOMPARE(page.sort(), PostsSort::views);
    }

    void postCardsOpenOnlyWebAddresses()
    {
        PostsStoreFake f;
        f.fake.on("GET", postsPagePath("a1"), FakeReply::json(postsPageBody(4)));
        PostsSection &section = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(f.contentShown());
        // Four posts fit within the collapsed six, so p0 to p3 all have cards without expanding
        // the list.
        QTRY_VERIFY(postsPageCard(&section, u"p3"_s));
        // p0 has a null address and p1 a javascript one. Neither may open anything on a click, and
        // their context menus must stay empty as well.
        for (const char *id : {"p0", "p1"}) {
            PostCard *card = postsPageCard(&section, QString::fromLatin1(id));
            card->button()->click();
            PopupMenu menu(*card);
            card->fillContextMenu(menu);
            QVERIFY(menu.menu().actions().isEmpty());
        }
        QCOMPARE(f.opened.size(), 0);
        PostCard *linked = postsPageCard(&section, u"p3"_s);
        linked->button()->click();
        QCOMPARE(f.opened, (QList<QUrl>{QUrl(u"https://t.example/p3"_s)}));
        PopupMenu menu(*linked);
        linked->fillContextMenu(menu);
        QCOMPARE(menu.menu().actions().size(), 2);
    }

    void logAPostEncodesTheAppId()
    {
        QList<QUrl> opened;
        PostsPageHooks hooks;
        hooks.openWebAddress = [&opened](const QUrl &url) { opened.append(url); };
        hooks.baseURL = [] { return QUrl(u"https://velmora.example/base"_s); };
        hooks.now = [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC); };
        PostsPage page(hooks);
        PostsPageData data;
        // The slash, the space and the question mark would each change or break the address if
        // left raw. Encoded as %2F, %20 and %3F they keep the id a single path segment, and the
        // base's own /base path stays in front.
        data.app = trackedApp("team/app 1?", "Focus");
        page.setPage(data);
        postsPageSettle();
        page.resize(1200, 900);
        page.show();
        DoThisButton *log = postsPageButton(&page, QStringLiteral("Log a post"));
        QVERIFY(log);
        emit log->clicked();
        QTRY_COMPARE(opened.size(), 1);
        // Compared fully encoded, since the default string form would decode some of the escapes
        // under test.
        QCOMPARE(opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://velmora.example/base/dashboard/apps/team%2Fapp%201%3F?tab=marketing"));
    }

    // A render that makes a block after the blocks below it were made (the ranks card, once an event's
    // searches moved, below the list and above the folds) puts its Tab stops between theirs: Tab goes
    // down the column as it shows.
    void tabFollowsTheColumnAsBlocksCome()
    {
        PostsPageHooks hooks;
        hooks.now = [] { return QDateTime(QDate(2026, 3, 12), QTime(12, 0), Qt::UTC); };
        PostsPage page(hooks);
        page.resize(1000, 900);
        page.show();
        // A release is no event of the page's: the fixture's event is a post.
        const QJsonObject moved = jsonEdited(marketingJson(), {u"campaigns"_s, u"events"_s, u"0"_s, u"kind"_s}, u"post"_s).toObject();
        // The same event with an empty keyword list, which gives the page no ranks card. Feeding
        // this first and the one with keywords second makes the card appear among blocks that
        // already exist.
        const QJsonObject still = jsonEdited(moved, {u"campaigns"_s, u"events"_s, u"0"_s, u"niche"_s, u"keywords"_s}, QJsonArray()).toObject();
        const auto feed = [&page](const QJsonObject &json) {
            PostsPageData data;
            data.data = decodeJson<Payload>(QJsonValue(json)).value();
            page.setPage(std::move(data));
            postsPageSettle();
        };
        feed(still);
        QVERIFY(!page.findChild<PostsRanksCard *>());

        feed(moved);
        const PostsRanksCard *made = page.findChild<PostsRanksCard *>();
        QVERIFY(made);
        // The column's block of each stop, in the order Tab visits them.
        const QLayout *column = page.layout();
        QList<int> blocks;
        int madeStops = 0;
        // The focus chain is a ring, so the walk ends when it comes back to the page. Widgets that
        // Tab would skip, being hidden, disabled or without a Tab focus policy, are passed over.
        for (QWidget *at = page.nextInFocusChain(); at != &page; at = at->nextInFocusChain()) {
            if (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&page) || !at->isEnabled())
                continue;
            QWidget *block = at;
            // Climbs to the page's direct child, the level at which the column's layout knows an
            // index.
            while (block->parentWidget() != &page)
                block = block->parentWidget();
            blocks.append(column->indexOf(block));
            if (made->isAncestorOf(at))
                ++madeStops;
        }
        // Without a stop inside the new card, the order check below would say nothing about it.
        QVERIFY(madeStops > 0);
        // One block may hold several stops, so indexes may repeat but never fall: 2, 2, 3, 5
        // passes and 2, 5, 3 does not.
        QVERIFY2(std::is_sorted(blocks.begin(), blocks.end()), qPrintable(QDebug::toString(blocks)));
    }

    void foldsKeepTheirFlagInSettings()
    {
        MemorySettings settings;
        PostsPageHooks hooks;
        hooks.settings = &settings;
        PostsPage page(hooks);
        page.setPage(PostsPageData{});
        postsPageSettle();
        QList<PostsFold *> folds = page.findChildren<PostsFold *>();
        QCOMPARE(folds.size(), 2);
        // Closed folds have not built their content, so the widget inside must be absent here and
        // appear after the click. The second fold's flag and content must stay untouched by the
        // first one's.
        QVERIFY(!folds.first()->isOpen());
        QVERIFY(!page.findChild<posts::CampaignImpact *>());
        folds.first()->header()->click();
        QTRY_VERIFY(settings.boolean(SettingKey::postsFoldEvents));
        QTRY_VERIFY(page.findChild<posts::CampaignImpact *>());
        QVERIFY(!settings.boolean(SettingKey::postsFoldDownloads));
        QVERIFY(!page.findChild<posts::Growth *>());
    }

    // A fold's chevron turns with the fold, from pointing right to pointing down and back; a fold opened
    // without animation turns it at once.
    void aFoldsChevronTurnsWithIt()
    {
        PostsFold fold(QStringLiteral("Events"), QStringLiteral("3 logged"), std::nullopt, false,
                       [](QWidget *parent) { return new QWidget(parent); });
        fold.resize(420, 200);
        fold.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fold));
        auto *chevron = fold.header()->findChild<RDCardChevron *>();
        QVERIFY(chevron);
        QCOMPARE(chevron->shownRotation(), 0.0);
        fold.setOpen(true, true);
        // rotation() is the angle the chevron is heading for and is 90 at once, while
        // shownRotation() is the angle drawn and lags behind during the animation.
        QCOMPARE(chevron->rotation(), 90.0);
        QVERIFY(chevron->shownRotation() < 90);
        QTRY_VERIFY(chevron->shownRotation() > 0 && chevron->shownRotation() < 90);
        QTRY_COMPARE(chevron->shownRotation(), 90.0);
        fold.setOpen(false, true);
        QTRY_VERIFY(chevron->shownRotation() > 0 && chevron->shownRotation() < 90);
        QTRY_COMPARE(chevron->shownRotation(), 0.0);
        fold.setOpen(true);
        QCOMPARE(chevron->shownRotation(), 90.0);
    }

    void foldsHoldTheWindowsEventsAndDownloads()
    {
        PostsStoreFake f;
        // Set before the section is made, so that both folds start open and their content is there
        // to be found.
        f.settings.setValue(SettingKey::postsFoldEvents, true);
        f.settings.setValue(SettingKey::postsFoldDownloads, true);
        // The fixture's release on Mar 2 lies inside the month, a stray one a year before does not.
        QJsonObject payload = QJsonDocument::fromJson(postsPageBody(24)).object();
        QJsonArray events = payload.value(u"campaigns"_s).toObject().value(u"events"_s).toArray();
        // The stray event is a copy of the fixture's first one with another id and date, so its
        // date is what keeps it out.
        QJsonObject stray = events.first().toObject();
        stray.insert(u"id"_s, u"old"_s);
        stray.insert(u"date"_s, u"2025-03-02"_s);
        events.append(stray);
        payload = jsonEdited(payload, {u"campaigns"_s, u"events"_s}, events).toObject();
        f.clock->setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC));
        f.fake.on("GET", postsPagePath("a1"), FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
        PostsSection &section = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(section.content()->loaded());

        auto *impact = section.findChild<posts::CampaignImpact *>();
        QVERIFY(impact);
        QCOMPARE(impact->data().events.size(), std::size_t(1));
        QCOMPARE(impact->data().events.front().id, u"e1"_s);
        QCOMPARE(impact->filter(), u"all"_s);
        QVERIFY(!impact->selectedId());

        auto *growth = section.findChild<posts::Growth *>();
        QVERIFY(growth);
        // The table lists the posts of the window and opens their links in the page's browser.
        posts::PostsTable *table = growth->postsTable();
        // Makes sure there are rows before a link button is looked for among them.
        QVERIFY(!table->rows().shown.empty());
        auto *link = table->findChild<posts::PostLinkButton *>();
        QVERIFY(link);
        link->click();
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.first().scheme(), u"https"_s);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
VELMORA_TEST_MAIN(tst_PostsPage)
#include "tst_PostsPage.moc"
