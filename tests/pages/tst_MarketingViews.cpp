/*
 * Drives the marketing page's data merging and widgets as a user and a refreshing feed would, and
 * checks what ends up on screen. The helpers build payloads, find event rows and synthesise
 * hovering; the tests then construct a widget from fixture data, click or hover, edit their own
 * copy of the data and feed it back through setData or setInput. Many checks are about identity: a
 * widget is remembered before the feed and compared afterwards, so focus, unfolded panels and
 * picks are shown to survive. Where a replaced widget might still be waiting for deletion,
 * deferred deletes are flushed before the comparison.
 */
#include "design/Buttons.h"
#include "design/DayText.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/EventDetail.h"
#include "pages/posts/EventList.h"
#include "pages/posts/GroupPanel.h"
#include "pages/posts/Growth.h"
#include "pages/posts/GrowthChart.h"
#include "pages/posts/GrowthTooltip.h"
#include "pages/posts/PostsSection.h"
#include "pages/posts/PostsTable.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "MarketingFixture.h"
#include "MarketingViewFixture.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test;

namespace mktviews {

TrackedApp mktApp(const char *id)
{
    TrackedApp app;
    app.id = QString::fromLatin1(id);
    app.name = app.id;
    return app;
}

// toObject gives an empty object for a value that is not a JSON object, so a wrong payload turns
// into "{}" here and only shows up later, in loading or in the comparisons.
QByteArray mktBody(const QJsonValue &payload)
{
    return QJsonDocument(payload.toObject()).toJson(QJsonDocument::Compact);
}

// The second app's answer: its events sent under another app id, a post the first app shares.
QJsonValue secondMarketing()
{
    // Each jsonEdited call works on the result of the one before, so the three edits add up. The
    // foreign app id lets the merge test see whether owners are rewritten.
    QJsonValue json = jsonEdited(marketingJson(), {QStringLiteral("campaigns"), QStringLiteral("events"), QStringLiteral("0"), QStringLiteral("appId")},
                                 QStringLiteral("someone-else"));
    // A separate event id keeps this app's event from being taken for the first app's.
    json = jsonEdited(json, {QStringLiteral("campaigns"), QStringLiteral("events"), QStringLiteral("0"), QStringLiteral("id")}, QStringLiteral("e9"));
    // The figure 10 differs from the 24.5 that twoAppsAreMerged expects for p1, which shows whose
    // impact survives the merge.
    return jsonEdited(json, {QStringLiteral("growth"), QStringLiteral("impact"), QStringLiteral("p1")},
                      QJsonObject{{QStringLiteral("estimated"), 10.0}});
}

// Takes x in the chart's coordinates and shifts it into the plot's, which holds as long as the
// plot is a direct child of the chart. The event is sent straight to the plot, so neither the real
// cursor nor hit testing matters, and sendEvent returns after it was handled, so callers can read
// the chart's state at once.
void hoverGrowth(GrowthChart &chart, double x)
{
    QWidget *plot = chart.barPlot();
    const QPointF at(x - plot->x(), 100);
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
}

// Looks among the rows the list holds now, so an event hidden by the kind filter is not found. The
// result is null then, and callers that use it directly must ask for a listed event.
EventRow *rowOf(CampaignImpact &card, const QString &id)
{
    for (EventRow *row : card.eventList()->rows()) {
        if (row->eventId() == id)
            return row;
    }
    return nullptr;
}

} // namespace mktviews

using namespace mktviews;

// Qt Test runs each private slot as a test of its own, apart from reserved names such as init. The
// class has no fields, so every test builds its own data and widgets and none depends on another
// having run.
class tst_MarketingViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so number and date texts do not depend on the machine's locale. It
    // has to come before the widgets are made, since they may format their texts while being
    // built.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The page input of one app is its payload as it came; several apps' are merged once, in app order.
    void oneAppGetsItsPayloadUnchanged()
    {
        const Payload payload = loadFixture<Payload>(mktBody(marketingJson()));
        const std::optional<posts::PostsPageData> page =
            posts::PostsSection::pageOf({mktApp("a1")}, {{QStringLiteral("a1"), payload}});
        QVERIFY(page);
        QCOMPARE(page->data, payload);
        // The parts list is for merged pages: with one app it stays empty and the app itself is
        // set instead.
        QVERIFY(page->parts.empty());
        QCOMPARE(page->app->id, QStringLiteral("a1"));
        // An app whose payload has not been supplied gives no page at all, not an empty one.
        QVERIFY(!posts::PostsSection::pageOf({mktApp("a1")}, {}));
    }

    void twoAppsAreMerged()
    {
        const Payload first = loadFixture<Payload>(mktBody(marketingJson()));
        const Payload second = loadFixture<Payload>(mktBody(secondMarketing()));
        const std::optional<posts::PostsPageData> page = posts::PostsSection::pageOf(
            {mktApp("a1"), mktApp("a2")}, {{QStringLiteral("a1"), first}, {QStringLiteral("a2"), second}});
        QVERIFY(page);
        // The reverse of the one-app case: no single app is named, and the parts carry the apps in
        // the order they were asked for.
        QVERIFY(!page->app);
        QCOMPARE(page->parts.size(), std::size_t(2));
        QCOMPARE(page->parts[1].app.id, QStringLiteral("a2"));
        // Merging the same two payloads directly must give the same result, so pageOf may neither
        // add to the merge nor apply it twice.
        QCOMPARE(page->data, Payload::merged({{QStringLiteral("a1"), first}, {QStringLiteral("a2"), second}}));
        QStringList owners;
        for (const Event &event : page->data.campaigns.events)
            owners << event.appId.value_or(QString());
        // The second payload named "someone-else" as the owner; expecting a2 shows that the owner
        // comes from the app the payload was loaded for, not from what the payload says.
        QCOMPARE(owners, (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
        // Both payloads carry the shared post, yet it is listed once. Its impact stays 24.5 and is
        // not replaced by the second app's 10.
        QCOMPARE(page->data.growth.posts.size(), std::size_t(1));
        QCOMPARE(page->data.growth.impact.value(QStringLiteral("p1")).estimated, std::optional<double>(24.5));
    }

    // A click picks an event; another kind forgets it, and going back to "All" does not bring it back.
    void kindFilterClearsTheClick()
    {
        Campaigns campaigns;
        // The automatic pick is expected to be B among all four and D among the posts A and D, so
        // in neither case is it simply the first event in the feed.
        campaigns.events = {mktEvent(QStringLiteral("A"), QStringLiteral("post"), QStringLiteral("ready"), {QStringLiteral("release")}),
                            mktEvent(QStringLiteral("B"), QStringLiteral("release"), QStringLiteral("ready"), {QStringLiteral("post")}),
                            mktEvent(QStringLiteral("C"), QStringLiteral("giveaway"), QStringLiteral("pending")),
                            mktEvent(QStringLiteral("D"), QStringLiteral("post"), QStringLiteral("ready"))};
        CampaignImpact card(campaigns);
        card.resize(900, 600);
        card.show();
        // pickedEventId answers even before a click, with the automatic pick. selectedId holds
        // just the user's click, which is why it can be empty below while a detail is open.
        QCOMPARE(card.pickedEventId(), std::optional<QString>(QStringLiteral("B")));
        QVERIFY(rowOf(card, QStringLiteral("B"))->isSelected());
        // One segment for "All" and one for each kind present: post, release and giveaway. The two
        // posts share a segment.
        QCOMPARE(card.kindFilter()->count(), 4);

        QTest::mouseClick(rowOf(card, QStringLiteral("C")), Qt::LeftButton);
        QCOMPARE(card.selectedId(), std::optional<QString>(QStringLiteral("C")));
        QCOMPARE(card.detail()->eventId(), QStringLiteral("C"));
        QVERIFY(rowOf(card, QStringLiteral("C"))->isSelected() && !rowOf(card, QStringLiteral("B"))->isSelected());

        // C is a giveaway and drops out under this filter, so the click is forgotten and the
        // detail falls back to the automatic pick among A and D.
        QTest::mouseClick(card.kindFilter()->segment(2), Qt::LeftButton); // Posts
        QCOMPARE(card.filter(), QStringLiteral("post"));
        QCOMPARE(card.selectedId(), std::nullopt);
        QCOMPARE(card.eventList()->rows().size(), 2);
        QCOMPARE(card.detail()->eventId(), QStringLiteral("D"));

        // C is listed again now. If the click had merely been hidden by the filter, the detail
        // would show C here instead of B.
        QTest::mouseClick(card.kindFilter()->segment(0), Qt::LeftButton);
        QCOMPARE(card.selectedId(), std::nullopt);
        QCOMPARE(card.detail()->eventId(), QStringLiteral("B"));

        // A new feed keeps the kind and the click.
        QTest::mouseClick(rowOf(card, QStringLiteral("D")), Qt::LeftButton);
        // D is the last event, so removing it and adding a new D changes its status but not its id
        // or place. The click has to be matched by id to survive this.
        campaigns.events.pop_back();
        campaigns.events.push_back(mktEvent(QStringLiteral("D"), QStringLiteral("post"), QStringLiteral("partial")));
        card.setData(campaigns);
        // B would be open here if the feed had dropped the click, since B is the automatic pick.
        QCOMPARE(card.detail()->eventId(), QStringLiteral("D"));
        // With no events there is nothing to detail: detail() becomes null and a text label is on
        // show instead.
        card.setData(Campaigns{});
        QVERIFY(!card.detail() && card.findChild<TextLabel *>()->isVisible());
    }

    // New figures for the open event reach the detail on screen: the same widget, its unfolded panel
    // still unfolded with the new ranks and the new search; the list's rows and the kind picker stay
    // (a new kind adds a segment). Another pick makes a fresh detail whose panels start folded.
    void aRefreshFeedsTheOpenDetailInPlace()
    {
        Campaigns campaigns;
        Event open = mktEvent(QStringLiteral("A"), QStringLiteral("post"), QStringLiteral("ready"));
        // Ten terms are more than the eight a folded panel shows, so the panel gets its "more"
        // button. Term i moves up by i + 1, which puts term 9 on top with 10.
        for (int i = 0; i < 10; ++i)
            open.niche.keywords.push_back(mktMove(QStringLiteral("term %1").arg(i), QStringLiteral("up"), i + 1));
        open.niche.during = mktSummary(10, 10, 0);
        open.views = 1000;
        campaigns.events = {open, mktEvent(QStringLiteral("B"), QStringLiteral("release"), QStringLiteral("ready"))};
        CampaignImpact card(campaigns);
        card.resize(900, 700);
        card.show();
        QCOMPARE(card.pickedEventId(), std::optional<QString>(QStringLiteral("A")));
        // QPointer turns null when its widget is deleted. A rebuilt detail therefore cannot pass
        // for the old one, even if it were given the same address.
        const QPointer<EventDetail> detail = card.detail();
        QVERIFY(detail);
        const QPointer<GroupPanel> niche = detail->panels().value(0);
        QVERIFY(niche && niche->moreButton());
        QTest::mouseClick(niche->moreButton(), Qt::LeftButton);
        QCOMPARE(niche->shownTerms().size(), 10);
        const QPointer<QWidget> topRow = niche->rows().value(0);
        const QPointer<EventRow> rowA = rowOf(card, QStringLiteral("A"));
        const QPointer<EventRow> rowB = rowOf(card, QStringLiteral("B"));
        const QPointer<SegmentedControl> kinds = card.kindFilter();
        // "All", post and release; the giveaway added further down makes it four.
        QCOMPARE(kinds->count(), 3);

        // The edits go to the copy inside campaigns.events; the local variable open was copied
        // into the list and no longer affects it.
        campaigns.events[0].views = 2500;
        // A move of 25 keeps term 9 first, so the top row must take new figures without being
        // replaced. The added term 10, with a move of 3, lands lower down.
        campaigns.events[0].niche.keywords[9] = mktMove(QStringLiteral("term 9"), QStringLiteral("up"), 25);
        campaigns.events[0].niche.keywords.push_back(mktMove(QStringLiteral("term 10"), QStringLiteral("up"), 3));
        campaigns.events.push_back(mktEvent(QStringLiteral("C"), QStringLiteral("giveaway"), QStringLiteral("pending")));
        card.setData(campaigns);
        // deleteLater leaves a widget alive until its event is handled. Flushing those events
        // first makes the QPointers to replaced widgets null, so the checks below cannot pass on a
        // widget that is about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(card.detail(), detail.data());
        QCOMPARE(detail->panels().value(0), niche.data());
        QVERIFY(niche->isExpanded());
        // Eleven terms would earn a folded panel its button again; its absence shows that the
        // panel was not folded by the feed.
        QVERIFY(!niche->moreButton());
        QCOMPARE(niche->shownTerms().size(), 11);
        QCOMPARE(niche->shownTerms().constFirst(), QStringLiteral("term 9"));
        QCOMPARE(niche->rows().value(0), topRow.data());
        QStringList texts;
        for (const TextLabel *label : detail->findChildren<TextLabel *>())
            texts << label->text();
        // The expected text comes from the same helper for the new 2500 views. On failure, all
        // label texts are printed to show what was there.
        QVERIFY2(texts.contains(*eventViewsText(campaigns.events[0])), qPrintable(texts.join(QStringLiteral(" | "))));
        QVERIFY(texts.contains(rankCellText(RankStat{15}).text));
        // Just the keyword list grew to 11; the during summary still holds its tens, so the count
        // has to follow the list.
        QVERIFY(texts.contains(QStringLiteral(" (11)")));

        QVERIFY(rowA && rowB);
        QCOMPARE(rowOf(card, QStringLiteral("A")), rowA.data());
        QCOMPARE(rowOf(card, QStringLiteral("B")), rowB.data());
        QCOMPARE(card.eventList()->rows().size(), 3);
        QCOMPARE(card.kindFilter(), kinds.data());
        QCOMPARE(kinds->count(), 4);
        // The count beside "All" is of events, not kinds: A, B and the new C.
        QCOMPARE(kinds->segment(0)->text(), QStringLiteral("All 3"));
        QCOMPARE(kinds->currentIndex(), 0);

        QTest::mouseClick(rowB, Qt::LeftButton);
        QCOMPARE(card.detail()->eventId(), QStringLiteral("B"));
        QTest::mouseClick(rowA, Qt::LeftButton);
        QCOMPARE(card.detail()->eventId(), QStringLiteral("A"));
        // No flush is needed here. The old detail is either still alive at another address or
        // already deleted, which makes detail.data() null, and both differ from the open one.
        QVERIFY(card.detail() != detail.data());
        QVERIFY(!card.detail()->panels().value(0)->isExpanded());
    }

    // The detail's post links open through the card's opener, also one given after the detail was made,
    // and a post whose address changed opens its new address from the same, still focused link.
    void postLinksOpenThroughTheCardsOpener()
    {
        Campaigns campaigns;
        Event event = mktEvent(QStringLiteral("A"), QStringLiteral("post"), QStringLiteral("ready"));
        CampaignPost post;
        post.id = QStringLiteral("p1");
        post.platform = QStringLiteral("tiktok");
        post.title = QStringLiteral("Day one");
        post.url = QStringLiteral("https://example.com/p1");
        event.posts = {post};
        campaigns.events = {event};
        CampaignImpact card(campaigns);
        card.resize(900, 600);
        card.show();
        card.activateWindow();
        // A widget has keyboard focus only in the active window, so the hasFocus check below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&card));
        QList<QUrl> opened;
        // Set after the card has built its detail, so the links already there must use it too.
        // Recording the addresses also keeps the test from opening a browser.
        card.setLinkOpener([&opened](const QUrl &url) { opened << url; });
        const QPointer<PostLinkButton> focused = card.detail()->findChild<PostLinkButton *>();
        QVERIFY(focused);
        focused->setFocus(Qt::TabFocusReason);

        // The post's row is fed its new address: the link the user tabbed to keeps the focus.
        campaigns.events[0].posts[0].url = QStringLiteral("https://example.com/p1-moved");
        card.setData(campaigns);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *link = card.detail()->findChild<PostLinkButton *>();
        QVERIFY(link);
        QCOMPARE(link, focused.data());
        QVERIFY(link->hasFocus());
        QTest::mouseClick(link, Qt::LeftButton);
        // Comparing the whole list shows that the click opened one address and that the old one
        // was not opened as well.
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/p1-moved"))});
    }

    void panelOfNineWithoutWeekOn()
    {
        // Only the during summary is filled in; the group has no week-on figures, which is the
        // case under test.
        KeywordGroup group;
        for (int i = 0; i < 9; ++i)
            group.keywords.push_back(mktMove(QStringLiteral("term %1").arg(i), QStringLiteral("up"), i + 1));
        group.during = mktSummary(9, 9, 0);
        GroupPanel panel(QStringLiteral("Niche searches"), QStringLiteral("hint"), group, 0, {});
        panel.resize(600, 400);
        panel.show();
        // Eight of the nine terms show while folded, largest move first: term 8 moved up 9. The
        // one left over gives "+ 1 more".
        QCOMPARE(panel.shownTerms().size(), 8);
        QCOMPARE(panel.shownTerms().first(), QStringLiteral("term 8"));
        QVERIFY(panel.moreButton());
        QCOMPARE(panel.moreButton()->text(), QStringLiteral("+ 1 more"));
        QStringList texts;
        for (const TextLabel *label : panel.findChildren<TextLabel *>())
            texts << label->text();
        // One ellipsis for each of the eight visible rows stands in for the missing week-on rank.
        // The column heading stays, while the summary entry with the colon is left out.
        QCOMPARE(texts.count(QStringLiteral("\u2026")), 8);
        QVERIFY(texts.contains(QStringLiteral("Week on")));
        QVERIFY(!texts.contains(QStringLiteral("Week on:")));
        QTest::mouseClick(panel.moreButton(), Qt::LeftButton);
        QCOMPARE(panel.shownTerms().size(), 9);
        // Polls while events are processed, so the button may disappear some time after the click
        // has been handled.
        QTRY_VERIFY(!panel.moreButton());
    }

    // Pointing at a day picks it; its tooltip stays inside the plot at either end of the axis.
    void hoveredDayShowsItsTooltipInsideThePlot()
    {
        std::vector<Day> days;
        for (int i = 0; i < 30; ++i)
            days.push_back(mktDay(QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 10 + i));
        // Dated on the last of the 30 days, so the tooltip left open when the loop below ends is
        // the one that lists this post.
        std::vector<Post> posts{mktPost(QStringLiteral("p"), QStringLiteral("tiktok"), QStringLiteral("2026-03-30"), 500)};
        GrowthChart chart({ days, posts, {} }, QDate(2030, 1, 1));
        chart.resize(900, 400);
        chart.show();
        // Geometry is read right after this, so the window must be on screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QRectF plot = chart.barPlotRect();
        for (const QDate &day : {QDate(2026, 3, 1), QDate(2026, 3, 15), QDate(2026, 3, 30)}) {
            // Two pixels past the day's own position must still count as that day.
            hoverGrowth(chart, chart.dayX(day) + 2);
            QCOMPARE(chart.selected(), std::optional<QDate>(day));
            QVERIFY(chart.tooltip());
            const QRect at = chart.tooltip()->geometry();
            // QRect::right() is left + width - 1, while QRectF::right() is left + width. A tooltip
            // flush with the plot's edge therefore reads one less than the plot, and the + 1
            // leaves a little room beyond that.
            QVERIFY2(at.left() >= plot.left() && at.right() <= plot.right() + 1, qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
            QCOMPARE(chart.tooltip()->text().title, dayText(day.toString(Qt::ISODate), DayYear::shown));
        }
        QCOMPARE(chart.tooltip()->text().posts, QStringList{QStringLiteral("TikTok: Post p (500 views)")});
        // This x lies outside the bars, yet the event still reaches the plot because hoverGrowth
        // sends it there directly. It must clear both the pick and the tooltip.
        hoverGrowth(chart, plot.left() - 10);
        QCOMPARE(chart.selected(), std::nullopt);
        QVERIFY(!chart.tooltip());
    }

    // New days keep the picked day and its tooltip: a feed that leaves the day's texts as they were
    // keeps the tooltip where it is, one that changes them shows the new texts, and a feed without the
    // day lets it go.
    void newDaysKeepThePickedDay()
    {
        std::vector<Day> days;
        for (int i = 0; i < 30; ++i)
            days.push_back(mktDay(QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 10 + i));
        std::vector<Post> posts{mktPost(QStringLiteral("p"), QStringLiteral("tiktok"), QStringLiteral("2026-03-15"), 500)};
        GrowthChart chart({ days, posts, {} }, QDate(2030, 1, 1));
        chart.resize(900, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QDate picked(2026, 3, 15);
        hoverGrowth(chart, chart.dayX(picked) + 2);
        const QPointer<GrowthTooltip> tooltip = chart.tooltip();
        QVERIFY(tooltip);

        // Another day's downloads move: the picked day reads as it did.
        days[3].downloads += 7;
        // Index 3 is 4 March, while the picked 15 March is index 14. The chart is fed anew, but
        // none of the picked day's texts change, so the very same tooltip must remain.
        chart.setInput({ days, posts, {} });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(chart.selected(), std::optional<QDate>(picked));
        QVERIFY(tooltip);
        QCOMPARE(chart.tooltip(), tooltip.data());
        QVERIFY(tooltip->isVisible());

        // The picked day's post gains views.
        posts.front().views = 900;
        chart.setInput({ days, posts, {} });
        QCOMPARE(chart.selected(), std::optional<QDate>(picked));
        // Unlike after the feed before, the tooltip may be a new widget here; it only has to be
        // visible and show the 900 views.
        QVERIFY(chart.tooltip() && chart.tooltip()->isVisible());
        QCOMPARE(chart.tooltip()->text().posts, QStringList{QStringLiteral("TikTok: Post p (900 views)")});

        // The days move past the picked one.
        std::vector<Day> later(days.begin() + 20, days.end());
        // Dropping 20 days leaves 21 to 30 March, so the picked 15 March no longer exists in the
        // feed.
        chart.setInput({ later, posts, {} });
        QCOMPARE(chart.selected(), std::nullopt);
        QVERIFY(!chart.tooltip());
    }

    // New posts feed the lines of the posts that stay: the focused link keeps the focus, the toggle is the
    // same link after its own click.
    void postsTableKeepsItsLines()
    {
        std::vector<Post> posts;
        for (int i = 0; i < 6; ++i) {
            posts.push_back(mktPost(QString::number(i), QStringLiteral("reddit"), QStringLiteral("2026-03-0%1").arg(i + 1), 100 * i));
            posts.back().url = QStringLiteral("https://example.com/%1").arg(i);
        }
        PostsTable table(posts, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {});
        // An opener that does nothing keeps link clicks from leaving the test.
        table.setLinkOpener([](const QUrl &) {});
        table.resize(1100, 800);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QPointer<QAbstractButton> toggle(table.toggle());
        // Unfolds the table from five lines to all six, so each post has a link below and the
        // later feed meets an unfolded table.
        QTest::mouseClick(table.toggle(), Qt::LeftButton);
        QCOMPARE(table.toggle(), toggle.data());
        QCOMPARE(table.toggle()->text(), QStringLiteral("Show the top 5"));

        QList<PostLinkButton *> links = table.findChildren<PostLinkButton *>();
        QCOMPARE(links.size(), 6);
        PostLinkButton *focused = links.first();
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        posts.push_back(mktPost(QStringLiteral("6"), QStringLiteral("reddit"), QStringLiteral("2026-03-09"), 50));
        table.setInput(posts, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {});
        // All seven lines show, so the table stayed unfolded; folded again it would show five.
        QCOMPARE(table.rows().shown.size(), std::size_t(7));
        // focused is a plain pointer, so it is first looked up among the living links, which
        // compares addresses only. Calling hasFocus on it before that could touch a deleted
        // widget.
        QVERIFY(table.findChildren<PostLinkButton *>().contains(focused));
        QVERIFY(focused->hasFocus());
        QCOMPARE(table.toggle(), toggle.data());
        QCOMPARE(table.toggle()->text(), QStringLiteral("Show the top 5"));
    }

    void postsTableTogglesAndNarrows()
    {
        std::vector<Post> posts;
        for (int i = 0; i < 6; ++i)
            posts.push_back(mktPost(QString::number(i), QStringLiteral("reddit"), QStringLiteral("2026-03-0%1").arg(i + 1), 100 * i));
        // A post with a script address must be listed without a usable link; the web address on
        // the next post is the one that should get one.
        posts[0].url = QStringLiteral("javascript:alert(1)");
        posts[1].url = QStringLiteral("https://example.com/1");
        PostsTable table(posts, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {});
        QList<QUrl> opened;
        table.setLinkOpener([&](const QUrl &url) { opened << url; });
        table.resize(1100, 800);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.rows().shown.size(), std::size_t(5));
        QCOMPARE(table.toggle()->text(), QStringLiteral("Show all 6"));
        QTest::mouseClick(table.toggle(), Qt::LeftButton);
        QVERIFY(table.showAll());
        QCOMPARE(table.rows().shown.size(), std::size_t(6));
        QCOMPARE(table.toggle()->text(), QStringLiteral("Show the top 5"));
        QList<PostLinkButton *> links = table.findChildren<PostLinkButton *>();
        // findChildren also returns hidden links. isVisibleTo leaves those out by asking whether a
        // link would show along with the table.
        links.removeIf([&](const PostLinkButton *link) { return !link->isVisibleTo(&table); });
        QCOMPARE(links.size(), 1);
        QTest::mouseClick(links.first(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/1"))});
        QTest::mouseClick(table.sortPicker()->segment(1), Qt::LeftButton);
        QCOMPARE(table.sort(), PostsTableSort::newest);
        // Post 5 has the latest date, 6 March, as the dates rise with the index.
        QCOMPARE(table.rows().shown.front().id, QStringLiteral("5"));
        QVERIFY(table.channelColumnShown());
        table.resize(700, 800);
        // The column depends on the table's width and is dropped somewhere between 1100 and 700
        // pixels. The wait allows for the resize being handled later.
        QTRY_VERIFY(!table.channelColumnShown());
        table.setInput(posts, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-31"), {});
        // A new date range is new input, not a reset: both the unfolding and the chosen order
        // outlive it.
        QVERIFY(table.showAll() && table.sort() == PostsTableSort::newest);
    }

    void channelChipsStayWholeInTheirColumn()
    {
        // A long platform label beside a kind chip is wider than the Channel column; the kind chip goes
        // under the platform chip rather than being cut.
        std::vector<Post> posts{mktPost(QStringLiteral("p"), QStringLiteral("instagram"), QStringLiteral("2026-03-04"), 500)};
        posts[0].kind = QStringLiteral("giveaway");
        PostsTable table(posts, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {});
        table.resize(1100, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(table.channelColumnShown());
        // The cell is found by its object name, so renaming it in the table breaks this lookup.
        auto *cell = table.findChild<QWidget *>(QStringLiteral("channelChips"));
        QVERIFY(cell);
        const QList<MktChip *> chips = cell->findChildren<MktChip *>();
        QCOMPARE(chips.size(), 2);
        // The row grows only once the layout has wrapped the chips, so this waits for the cell to
        // be tall enough before positions are compared.
        QTRY_VERIFY(cell->height() >= chips.at(1)->geometry().bottom());
        QVERIFY(chips.at(1)->y() > chips.at(0)->y());
        for (const MktChip *chip : chips) {
            QVERIFY(cell->rect().contains(chip->geometry()));
            // A chip squeezed to fit would still lie inside the cell; matching its size hint shows
            // that its text has the full width it asks for.
            QCOMPARE(chip->width(), chip->sizeHint().width());
        }
    }

    void growthShowsOnlyWhatTheRangeHas()
    {
        GrowthData data;
        Growth growth(data, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
        growth.resize(1000, 900);
        growth.show();
        // With no data the tiles exist but stay hidden, while the chart is not created at all,
        // hence the null check rather than a visibility check.
        QVERIFY(!growth.tiles()->isVisible() && !growth.chart());
        data.posts = {mktPost(QStringLiteral("p"), QStringLiteral("tiktok"), QStringLiteral("2026-03-04"))};
        growth.setInput(data, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
        QVERIFY(growth.tiles()->isVisible() && !growth.chart());
        // A post alone is enough to show the tiles. Without any days this tile has no figure and
        // shows a dash instead of a zero.
        QCOMPARE(growth.tiles()->tileViews().at(1)->tile().value, QStringLiteral("\u2013"));
        data.days = {mktDay(QStringLiteral("2026-02-27"), 5), mktDay(QStringLiteral("2026-03-31"), 7)};
        growth.setInput(data, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
        QVERIFY(growth.chart() && growth.chart()->isVisible());
        // 27 February lies before the range and 31 March is its last day, which counts. The tile
        // therefore shows 7, not 12, and the chart has a single bar.
        QCOMPARE(growth.tiles()->tileViews().at(0)->tile().value, QStringLiteral("7"));
        QCOMPARE(growth.chart()->bars().size(), std::size_t(1));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it, as done
// below; without that the Q_OBJECT members have no definitions and the test does not link.
VELMORA_TEST_MAIN(tst_MarketingViews)
#include "tst_MarketingViews.moc"
