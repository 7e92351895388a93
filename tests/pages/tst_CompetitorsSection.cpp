/*
 * Checks the competitors page, the widgets it is made of and the requests its menus and settings
 * sheet send. Tests of a whole page load a fixture first and then build the page from its store;
 * tests of a single row, card or grid feed it hand-made pairs and need no server. Painted widgets
 * are checked through the rectangles they report: a test takes the centre of a part and asks for
 * the tooltip or clicks there. Actions are checked from both ends, by the requests the fixture
 * received and by whether the store's generation or the overview request count moved.
 */
#include "CompetitorsFixtures.h"
#include "design/AppViews.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/PaintedTargets.h"
#include "design/TextLabel.h"
#include "pages/competitors/AddAppViews.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/AppSettingsSheet.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/competitors/RivalCards.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/shared/SmallViews.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace velmora;
using namespace velmora::competitors;
using namespace velmora::test;

namespace {

// Builds and shows the page on a fixture that must already be loaded, since the app is looked up
// and dereferenced at once. The fixture has to outlive the page, which works on its context. The
// feed lists all own apps even when the target holds one; appId is ignored when allApps is true.
std::unique_ptr<CompetitorsSection> makePage(CompetitorsFixture &f, bool allApps, const QString &appId = QStringLiteral("a"))
{
    PageTarget target;
    target.section = AppSection::competitors;
    target.allApps = allApps;
    target.apps = allApps ? f.store->ownApps() : QList<TrackedApp> { *f.store->app(appId) };
    PageFeed feed;
    feed.ownApps = f.store->ownApps();
    auto page = std::make_unique<CompetitorsSection>(f.context(), target, feed);
    page->resize(1100, 1400);
    page->show();
    return page;
}

// Looks in the first options button found under owner, without opening its menu. The text must
// match exactly, ellipsis included; otherwise the result is null, and callers trigger it
// unchecked. The owner must contain such a button.
QAction *menuAction(QWidget *owner, const QString &text)
{
    for (QAction *action : owner->findChild<RivalMoreButton *>()->rivalMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A separator is listed as a dash, so it counts as an entry: two actions with a separator between
// them give a size of 3.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// The action of the first card's options menu in the "Also tracked" grid, the menu opened as its button does.
QAction *gridMenuAction(AlsoTrackedGrid *grid, const QString &text)
{
    // Index 0 is the first card; the position is the bottom left corner of its painted options
    // button, turned into screen coordinates.
    QMenu *menu = grid->openMenu(0, grid->mapToGlobal(grid->parts(0).more.bottomLeft()));
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Presses the button of the next modal message box that has the given text.
void answerNextBox(const QString &button)
{
    // Call this before triggering the action. The timer is then already queued and can fire inside
    // the event loop of a modal box, while the caller is still held up by the trigger. It fires
    // once: if no box is up after 50 ms, nothing is pressed.
    QTimer::singleShot(50, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Null both when no modal widget is open and when the open one is not a message box.
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button)
                b->click();
        }
    });
}

// A head-to-head row of app "a" (its name looks like markup) against its leader: 3 of 5 searches each way.
HeadToHeadRow headToHeadRowOfA()
{
    TrackedApp app = ownApp(QStringLiteral("a"), 100);
    app.name = QStringLiteral("Fit <b>Pro</b>");
    // The 3 and the last 5 come back in the bar's tooltip as "3 of 5 searches". The pair has no
    // week of its own, hence the nullopt.
    return HeadToHeadRow { RivalPair { app, rivalApp(QStringLiteral("r1"), QStringLiteral("a"), 101, QStringLiteral("leader")), std::nullopt }, 3,
                           2, 5 };
}

} // namespace

class TestCompetitorsSection final : public QObject
{
    Q_OBJECT

private slots:
    // The overview mentions a rival "gone" that is not among the apps. Its figures, 1 ahead of 2
    // shared, must not bring up a head-to-head card: the page has to fall back to the empty state.
    void emptyPage()
    {
        CompetitorsFixture f(R"({"apps":[{"id":"a","name":"Fit","app_store_id":1,"country":"us","is_competitor":false,"auto_rivals_checked_at":""}],
                                "overviews":[{"app":{"id":"a"},"rivals":[{"appId":"gone","ahead":1,"shared":2}]}]})");
        QVERIFY(f.load());
        auto page = makePage(f, false);
        QVERIFY(page->findChild<EmptyState *>());
        QVERIFY(!page->findChild<HeadToHeadCard *>());
        // Filled by a lambda that is called on the spot, so the list can stay const.
        const QStringList texts = [&] {
            QStringList all;
            for (QLabel *label : page->findChildren<QLabel *>())
                all.append(label->text());
            return all;
        }();
        QVERIFY(texts.contains(QStringLiteral("Not enough apps rank on your searches yet. Track more keywords on 127.0.0.1 to map your field.")));
        QPushButton *add = page->findChild<QPushButton *>();
        QCOMPARE(add->text(), QStringLiteral("Add competitor"));
        // With one app there is no question of whose competitor is added, so the button carries no
        // menu. The test with three apps shows the other case.
        QVERIFY(!add->menu());
    }

    // A rival's name and a found app's name wrap to two lines at most.
    void longAppNamesKeepToTwoLines_data()
    {
        // The column is both the switch between the two widgets and the object name under which
        // the label is found, so the values must match the names set in those widgets.
        QTest::addColumn<QString>("where");
        QTest::newRow("rival card") << QStringLiteral("rivalName");
        QTest::newRow("found app") << QStringLiteral("previewName");
    }
    void longAppNamesKeepToTwoLines()
    {
        QFETCH(QString, where);
        CompetitorsFixture f;
        QVERIFY(f.load());
        const QString longName = QStringLiteral("Quiet Mornings Sleep Sounds and Breathing Journal for Calm Focus and Rest Every Day");
        std::unique_ptr<QWidget> host;
        if (where == QLatin1String("rivalName")) {
            TrackedApp rival { QStringLiteral("r"), longName };
            rival.appStoreId = 7;
            host = std::make_unique<RivalCard>(RivalRole::leader, rival, std::nullopt, OpenCompetitor(), f.context());
        } else {
            AppStoreHit hit;
            hit.name = longName;
            hit.id = 7;
            // linkPreviewView returns a plain pointer; the unique_ptr takes it over and deletes it
            // at the end of the test.
            host.reset(linkPreviewView(hit, false, nullptr));
        }
        host->resize(300, 400);
        host->show();
        // The label's width is read below, so the window has to be exposed and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        auto *name = host->findChild<TextLabel *>(where);
        QVERIFY(name);
        // The line height is measured with the font the label uses at its present width, not with
        // its nominal font, so the limits below fit what is drawn.
        const int line = QFontMetrics(name->fittedFont(name->width())).lineSpacing();
        const int needs = name->heightForWidth(name->width());
        // Accepts two lines with 2 pixels of slack and rejects one or three. With a line spacing
        // of 20 the height must be 38 to 59: one line gives 20, three give 60.
        QVERIFY2(needs >= 2 * line - 2 && needs < 3 * line, qPrintable(QStringLiteral("%1 for lines of %2").arg(needs).arg(line)));
    }

    // The fixture's app "a" has one rival with a role and one without. The first fills one of
    // three role places and leaves two empty cards; the second goes to the "Also tracked" grid.
    // Parts that tell apps apart, the filter chips and the app icon in a row, must be missing.
    void oneApp()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        auto page = makePage(f, false);
        QVERIFY(!page->findChild<AppFilterChips *>());
        QVERIFY(!page->findChild<RowAppIcon *>());
        QCOMPARE(page->findChildren<RivalCard *>().size(), 1);
        QCOMPARE(page->findChildren<EmptyRoleCard *>().size(), 2);
        QCOMPARE(page->findChild<AlsoTrackedGrid *>()->count(), 1);
        QCOMPARE(page->findChildren<HeadToHeadRowView *>().size(), 2);

        // The leader was picked by the service: four entries; the unroled one has three.
        auto *leader = page->findChild<RivalCard *>()->findChild<RivalMoreButton *>();
        QCOMPARE(menuTexts(leader->rivalMenu()), (QStringList { QStringLiteral("Open in the App Store"), QStringLiteral("—"), QStringLiteral("Not a rival"),
                                                   QStringLiteral("Remove competitor…") }));
        // The name looks like markup but must reach assistive tools character for character.
        QCOMPARE(leader->accessibleName(), QStringLiteral("Leader <b>One</b> options"));
        // The menu is read, not used, so its position does not matter. It is closed again before
        // the next menu action is triggered.
        QMenu *gridMenu = page->findChild<AlsoTrackedGrid *>()->openMenu(0, QPoint());
        QCOMPARE(menuTexts(gridMenu).size(), 3);
        gridMenu->close();

        menuAction(page->findChild<RivalCard *>(), QStringLiteral("Open in the App Store"))->trigger();
        // The fixture records the address instead of opening it. It is put together from the
        // storefront "us" and the leader's App Store id 101.
        QCOMPARE(f.opened, (QList<QUrl> { QUrl(QStringLiteral("https://apps.apple.com/us/app/id101")) }));
    }

    // Follows the page from all apps to one. The role cards, the grid and the add button must
    // follow the filter, while the headline keeps its number of widgets.
    void threeAppsFilterAllButTheHeadline()
    {
        QByteArray overview = kCompetitorsOverview;
        // Puts a third own app in front of the list by replacing text. The pattern must match the
        // fixture's JSON down to the space after the colon; without a match nothing changes, and
        // the count of 3 apps below fails.
        overview.replace(R"("apps": [)", R"("apps": [{"id": "c", "name": "Third", "app_store_id": 300, "country": "us", "is_competitor": false},)");
        CompetitorsFixture f(overview);
        QVERIFY(f.load());
        auto page = makePage(f, true);
        QCOMPARE(page->apps().size(), 3);
        auto *chips = page->findChild<AppFilterChips *>();
        QVERIFY(chips);
        // Looks the headline up again on each call, because the page may have rebuilt it after a
        // filter change.
        const auto headline = [&] { return page->findChild<OverviewHeadline *>()->findChildren<QWidget *>().size(); };
        const int headlineParts = headline();
        // The add button is taken to be the last push button in the tree; a new button placed
        // after it would break this test.
        QPushButton *add = page->findChildren<QPushButton *>().last();
        add->click();
        // Looks at direct children of the window, so menus that belong to cards deeper down are
        // left out. The last one is the newest, the one this click opened.
        const QList<QMenu *> menus = add->window()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!menus.isEmpty());
        // One entry for each own app that can get the competitor.
        QCOMPARE(menus.last()->actions().size(), 3);
        menus.last()->close();
        // Three apps with three roles each give 9 places, each filled by a rival or an empty card.
        QCOMPARE(page->findChildren<RivalCard *>().size() + page->findChildren<EmptyRoleCard *>().size(), 9);

        page->setFilter(QStringLiteral("b"));
        // Two calls are needed. The general one does not deliver deferred deletes that await the
        // event loop, so the old cards would still be children and be counted with the new ones.
        // The second call asks for just those events.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page->findChildren<RivalCard *>().size() + page->findChildren<EmptyRoleCard *>().size(), 3);
        QCOMPARE(page->findChild<AlsoTrackedGrid *>()->count(), 1); // b's capitalised "Peer"
        QVERIFY(!page->findChildren<QPushButton *>().last()->menu());
        QCOMPARE(headline(), headlineParts);
    }

    // An answer that lists one pair over and over shows it once, in its first place, and every other
    // pair in its order: a hundred thousand repeats still make one row each, so they cost no widgets.
    void aRepeatedPairIsShownOnce_data()
    {
        QTest::addColumn<int>("times");
        QTest::newRow("2,000 times") << 2000;
        QTest::newRow("100,000 times") << 100000;
    }
    void aRepeatedPairIsShownOnce()
    {
        QFETCH(int, times);
        const HeadToHeadRow leader = headToHeadRowOfA();
        HeadToHeadRow second = leader;
        second.pair.rival = rivalApp(QStringLiteral("r2"), QStringLiteral("a"), 102);
        HeadToHeadRow third = leader;
        third.pair.rival = rivalApp(QStringLiteral("r3"), QStringLiteral("a"), 103);
        HeadToHead rows;
        // Room for the repeats plus one row before them and one after.
        rows.rows.reserve(times + 2);
        rows.rows.append(second);
        // The loop starts with the leader at i = 0 and puts the second pair at i = 1, 4, 7 and so
        // on. With r2 already added in front, the first places are r2, r1 and then r3, which is
        // added last. That is the order expected below, not the order of roles or ids.
        for (int i = 0; i < times; ++i)
            rows.rows.append(i % 3 == 1 ? second : leader);
        rows.rows.append(third);
        rows.scale = 5;

        HeadToHeadCard card(rows, false, nullptr);
        const auto *holder = card.findChild<QWidget *>(QStringLiteral("rows"));
        QVERIFY(holder);
        // Direct children are listed in the order they were added to the holder, so comparing the
        // two lists checks the number of rows and their order at once.
        const QList<HeadToHeadRowView *> shown = holder->findChildren<HeadToHeadRowView *>(Qt::FindDirectChildrenOnly);
        const QList<HeadToHeadRowView *> expected { card.row(QStringLiteral("a"), QStringLiteral("r2")),
                                                    card.row(QStringLiteral("a"), QStringLiteral("r1")),
                                                    card.row(QStringLiteral("a"), QStringLiteral("r3")) };
        // A pair without a row is reported here, rather than as a mismatch between two lists of
        // pointers.
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(shown, expected);
    }

    // Two pairs whose app and competitor ids read the same end to end, cut at different places, are
    // two competitors and get a row each.
    void pairsWhoseIdsJoinAlikeShowBoth()
    {
        // The separator is put inside the ids. App "a|b" with rival "c" and app "a" with rival
        // "b|c" both read "a|b|c" once joined by the same character, so a key made by joining
        // would drop the second pair.
        const QChar unit(0x1f);
        HeadToHeadRow first = headToHeadRowOfA();
        first.pair.app.id = QStringLiteral("a") + unit + QStringLiteral("b");
        first.pair.rival = rivalApp(QStringLiteral("c"), first.pair.app.id, 102);
        HeadToHeadRow second = headToHeadRowOfA();
        second.pair.rival = rivalApp(QStringLiteral("b") + unit + QStringLiteral("c"), QStringLiteral("a"), 103);
        HeadToHead rows;
        rows.rows = { first, second };
        rows.scale = 5;

        HeadToHeadCard card(rows, true, nullptr);
        const auto *holder = card.findChild<QWidget *>(QStringLiteral("rows"));
        QVERIFY(holder);
        // Each pair is looked up by its two ids apart. If the pairs were merged, one of these
        // would be null or both would be the same row.
        const QList<HeadToHeadRowView *> expected { card.row(first.pair.app.id, QStringLiteral("c")),
                                                    card.row(QStringLiteral("a"), second.pair.rival.id) };
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(holder->findChildren<HeadToHeadRowView *>(Qt::FindDirectChildrenOnly), expected);
    }

    // A row fed a rival of another role in place shows that role's tag as a row made with it does:
    // the tag, the name beside it and the row's height at every width.
    void headToHeadRowTakesANewRoleInPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("gains a role") << QString() << QStringLiteral("leader");
        QTest::newRow("loses its role") << QStringLiteral("leader") << QString();
        QTest::newRow("another role") << QStringLiteral("leader") << QStringLiteral("target");
    }
    // One view is made with the old role and then fed the new one, the other is made with the new
    // role from the start. Whatever the first keeps from its old input, such as a tag's width,
    // shows up as a difference.
    void headToHeadRowTakesANewRoleInPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const auto withRole = [](const QString &role) {
            HeadToHeadRow row = headToHeadRowOfA();
            // A row without a role holds no value at all, not an empty text.
            row.pair.rival.rivalRole = role.isEmpty() ? std::nullopt : std::optional<QString>(role);
            return row;
        };
        HeadToHeadRowView fed(withRole(before), 5, true);
        fed.setInput(withRole(after), 5, true);
        HeadToHeadRowView made(withRole(after), 5, true);
        QCOMPARE(fed.sizeHint(), made.sizeHint());
        // The widths run from narrow to wide, as the row may arrange its parts differently. Each
        // view is resized to its own height for that width before its parts are compared.
        for (const int width : { 300, 460, 1000 }) {
            QCOMPARE(fed.heightForWidth(width), made.heightForWidth(width));
            fed.resize(width, fed.heightForWidth(width));
            made.resize(width, made.heightForWidth(width));
            QCOMPARE(fed.parts().tag, made.parts().tag);
            QCOMPARE(fed.parts().name, made.parts().name);
            // Guards against both views being wrong in the same way: the tag has a rectangle
            // exactly when the new role is set.
            QCOMPARE(fed.parts().tag.isNull(), after.isEmpty());
        }
    }

    void headToHeadRowTips_data()
    {
        QTest::addColumn<bool>("severalApps");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("tip");
        const QString help = QStringLiteral("You're ahead or tied on 3 of 5 searches you both rank for");
        // Qt shows a tooltip that looks like markup as rich text. The expected text goes through
        // plainToolTip, so the name's tags must appear as characters and not as bold type.
        const QString appName = plainToolTip(QStringLiteral("Fit <b>Pro</b>"));
        // Six parts at two widths give 12 rows; the two one-app rows below make 14.
        for (const int width : { 460, 1000 }) {
            QTest::addRow("app icon %d", width) << true << width << QStringLiteral("appIcon") << appName;
            QTest::addRow("bar %d", width) << true << width << QStringLiteral("bar") << help;
            QTest::addRow("competitor icon %d", width) << true << width << QStringLiteral("rivalIcon") << QString();
            QTest::addRow("name %d", width) << true << width << QStringLiteral("name") << QString();
            QTest::addRow("tag %d", width) << true << width << QStringLiteral("tag") << QString();
            QTest::addRow("figure %d", width) << true << width << QStringLiteral("figure") << QString();
        }
        QTest::newRow("one app: bar") << false << 1000 << QStringLiteral("bar") << help;
        QTest::newRow("one app: the icon is the competitor's") << false << 1000 << QStringLiteral("rivalIcon") << QString();
    }
    void headToHeadRowTips()
    {
        QFETCH(bool, severalApps);
        QFETCH(int, width);
        QFETCH(QString, part);
        QFETCH(QString, tip);
        HeadToHeadRowView row(headToHeadRowOfA(), 5, severalApps);
        row.resize(width, row.sizeHint().height());
        const HeadToHeadRowView::Parts parts = row.parts();
        // The app's own icon is there to tell several apps apart, so with one app its rectangle is
        // null.
        QCOMPARE(parts.appIcon.isNull(), !severalApps);

        // The parts lie inside the row, in order, none over another.
        QList<QRect> order { parts.rivalIcon, parts.name, parts.tag, parts.bar, parts.figure };
        if (severalApps)
            order.prepend(parts.appIcon);
        // QRect::right() is the last column inside the rectangle: a part at x 0 with width 20 ends
        // at 19, and the next may start at 20. The strict comparison therefore forbids a shared
        // column but allows parts that touch.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QVERIFY2(QRect(QPoint(0, 0), row.size()).contains(order.at(i)), qPrintable(QString::number(i)));
            if (i > 0)
                QVERIFY2(order.at(i - 1).right() < order.at(i).left(), qPrintable(QString::number(i)));
        }
        // The figure ends flush with the row: at a width of 460 its last column is 459.
        QCOMPARE(parts.figure.right(), width - 1);

        const QHash<QString, QRect> where { { QStringLiteral("appIcon"), parts.appIcon }, { QStringLiteral("rivalIcon"), parts.rivalIcon },
                                            { QStringLiteral("name"), parts.name },       { QStringLiteral("tag"), parts.tag },
                                            { QStringLiteral("bar"), parts.bar },         { QStringLiteral("figure"), parts.figure } };
        const QPoint at = where.value(part).center();
        QCOMPARE(row.toolTipAt(at), tip);

        // The tooltip event shows the same text, or hides the tooltip where there is none.
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // The event carries the point twice, in the row's coordinates and in those of the screen,
        // and both must name the same spot.
        QHelpEvent event(QEvent::ToolTip, at, row.mapToGlobal(at));
        QApplication::sendEvent(&row, &event);
        // Tooltips can appear and vanish with a delay, so both outcomes are polled for instead of
        // being read once.
        if (tip.isEmpty()) {
            QTRY_VERIFY(!QToolTip::isVisible());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
        }
        // The tooltip belongs to the whole application; left open, it could be seen by the next
        // data row.
        QToolTip::hideText();
    }

    void alsoTrackedGridParts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("tip");
        QTest::newRow("bar") << QStringLiteral("bar") << QStringLiteral("They're ahead of you on 1 of 4 searches you both rank for");
        // A rank that is not known is shown as a dash. Here the first number of the mover is
        // missing and the second is 4, which reads "#4 vs your –".
        QTest::newRow("passed-you chip") << QStringLiteral("chip0") << plainToolTip(QStringLiteral("They passed you: #4 vs your –"));
        QTest::newRow("you-passed chip") << QStringLiteral("chip1") << plainToolTip(QStringLiteral("You passed them: your #2 vs #9"));
        QTest::newRow("name") << QStringLiteral("name") << QString();
        QTest::newRow("icon") << QStringLiteral("icon") << QString();
    }
    void alsoTrackedGridParts()
    {
        QFETCH(QString, part);
        QFETCH(QString, tip);
        TrackedApp owner = ownApp(QStringLiteral("a"), 100);
        owner.name = QStringLiteral("Fit <b>Pro</b>");
        OverviewRivals::Rival week;
        week.appId = QStringLiteral("r3");
        week.ahead = 1;
        week.shared = 4;
        week.passedYou = QList<OverviewRivals::Mover> { { QStringLiteral("k1"), QStringLiteral("<i>run</i>"), std::nullopt, 4 } };
        week.youPassed = QList<OverviewRivals::Mover> { { QStringLiteral("k2"), QStringLiteral("walk"), 2, 9 } };
        const TrackedApp rival = rivalApp(QStringLiteral("r3"), QStringLiteral("a"), 103, std::nullopt);
        QStringList opened;
        // Both cards show the same rival; the second has no week, which leaves it without a bar
        // and chips. Pressing a link adds the rival's id to opened instead of going to another
        // page.
        AlsoTrackedGrid grid({ RivalPair { owner, rival, week }, RivalPair { owner, rival, std::nullopt } }, true,
                             [&](const TrackedApp &app) { opened.append(app.id); }, PageContext {});
        grid.resize(1000, grid.heightForWidth(1000));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        // Two cards side by side; each part inside its card, the second card without a week.
        const AlsoTrackedGrid::Parts &first = grid.parts(0);
        // One chip from the searches where they passed you and one from those where you passed
        // them.
        QCOMPARE(first.chips.size(), std::size_t(2));
        for (const QRect &r : { first.ownerIcon, first.icon, first.name, first.open, first.more, first.bar, first.line, first.chips[0], first.chips[1] })
            QVERIFY(first.card.contains(r));
        QVERIFY(first.icon.right() < first.name.left() && first.name.right() < first.open.left() && first.open.right() < first.more.left());
        // At a width of 1000 two cards fit side by side, so they share a top edge.
        QCOMPARE(grid.parts(1).card.top(), first.card.top());
        QVERIFY(grid.parts(1).bar.isNull() && grid.parts(1).chips.empty());

        const QHash<QString, QRect> where { { QStringLiteral("bar"), first.bar },   { QStringLiteral("chip0"), first.chips[0] },
                                            { QStringLiteral("chip1"), first.chips[1] }, { QStringLiteral("name"), first.name },
                                            { QStringLiteral("icon"), first.icon } };
        const QPoint at = where.value(part).center();
        QCOMPARE(grid.cardAt(at), 0);
        QCOMPARE(grid.toolTipAt(at), tip);

        // The owner's icon names the app; the link opens the competitor; the options list its actions. They
        // are painted: found by position, and named to assistive tools as the widgets they replace were.
        const PaintedTarget *ownerIcon = grid.targets()->at(first.ownerIcon.center());
        // The icon is a target so that it can have a name and a tooltip, but pressing it does
        // nothing.
        QVERIFY(ownerIcon && !ownerIcon->pressable);
        QCOMPARE(ownerIcon->toolTip, plainToolTip(owner.name));
        QCOMPARE(ownerIcon->name, owner.name);
        const PaintedTarget *open = grid.targets()->at(first.open.center());
        QVERIFY(open && open->pressable);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, first.open.center());
        // The exact list matters: one click must open the rival once.
        QCOMPARE(opened, QStringList { QStringLiteral("r3") });
        const PaintedTarget *more = grid.targets()->at(first.more.center());
        QVERIFY(more);
        // The name goes to assistive tools as it stands, with no tooltip treatment.
        QCOMPARE(more->name, rival.name + QStringLiteral(" options"));
        QTest::mouseClick(&grid, Qt::LeftButton, {}, first.more.center());
        // The menu is looked for after the click, as a child of the grid, since the painted button
        // is no widget that could own it.
        auto *menu = grid.findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // This rival has no role, so "Not a rival" is missing.
        QCOMPARE(menuTexts(menu), (QStringList { QStringLiteral("Open in the App Store"), QStringLiteral("—"), QStringLiteral("Remove competitor…") }));
        menu->close();
    }

    // The week summary of a role card and a card of the "Also tracked" grid are one drawing: what it
    // shows follows the week, and the grid lays the same parts out at the same places in its card.
    void weekSummary_data()
    {
        QTest::addColumn<OverviewRivals::Rival>("week");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QString>("firstChipTip");
        // The tips read the first number as your rank and the second as theirs: mover("one", 5, 3)
        // gives "#3 vs your #5".
        const auto mover = [](const char *term, std::optional<qint64> before, std::optional<qint64> after) {
            return OverviewRivals::Mover { QStringLiteral("k"), QLatin1String(term), before, after };
        };
        // Neither ahead nor shared is set, so a quiet line takes the place of the bar. The release
        // gets a line of its own in front of it.
        OverviewRivals::Rival quiet;
        quiet.appId = QStringLiteral("r1");
        quiet.update = overview::VersionDay { QStringLiteral("2.1"), QStringLiteral("2026-03-07") };
        quiet.passedYou = QList { mover("run", std::nullopt, 4) };
        quiet.youPassed = QList { mover("walk", 2, 9) };
        QTest::newRow("no shared searches, a release and passes")
            << quiet << QStringList { QStringLiteral("Shipped v2.1 on Mar 7"), QStringLiteral("No shared searches this week"), QStringLiteral("run"),
                                      QStringLiteral("walk") }
            << false << plainToolTip(QStringLiteral("They passed you: #4 vs your –"));
        OverviewRivals::Rival ahead;
        ahead.appId = QStringLiteral("r1");
        ahead.ahead = 3;
        ahead.shared = 4;
        // Three searches were lost but two chips are expected, in the order given: "three" is left
        // out although their rank there, 1, is the best.
        ahead.passedYou = QList { mover("one", 5, 3), mover("two", 6, 2), mover("three", 7, 1) };
        ahead.youPassed = QList<OverviewRivals::Mover> {};
        QTest::newRow("three passed you: two chips")
            << ahead << QStringList { QStringLiteral("Ahead of you on 3 of 4 shared searches"), QStringLiteral("one"), QStringLiteral("two") } << true
            << plainToolTip(QStringLiteral("They passed you: #3 vs your #5"));
        // A shared count without an ahead count still gets a bar and reads as 0 of 2.
        OverviewRivals::Rival plain;
        plain.shared = 2;
        QTest::newRow("shared searches, nobody passed") << plain << QStringList { QStringLiteral("Ahead of you on 0 of 2 shared searches") } << true
                                                        << QString();
    }
    // Builds the same week twice, as a card in the grid and as a WeekSummary of the same width,
    // then compares the parts one by one. The grid comes first because its card decides that
    // width.
    void weekSummary()
    {
        QFETCH(OverviewRivals::Rival, week);
        QFETCH(QStringList, lines);
        QFETCH(bool, bar);
        QFETCH(QString, firstChipTip);
        const TrackedApp owner = ownApp(QStringLiteral("a"), 100);
        AlsoTrackedGrid grid({ RivalPair { owner, rivalApp(QStringLiteral("r1"), QStringLiteral("a"), 101, std::nullopt), week } }, false, {},
                             PageContext {});
        grid.resize(300, grid.heightForWidth(300));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const AlsoTrackedGrid::Parts &inGrid = grid.parts(0);
        WeekSummary summary(week);
        summary.resize(inGrid.week.width(), summary.height());
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        // A minimum width could have held the resize back, and the rectangles would then differ
        // for that reason alone.
        QCOMPARE(summary.width(), inGrid.week.width());
        const WeekParts &parts = summary.drawing().parts();

        QCOMPARE(summary.drawing().lines(), lines);
        QCOMPARE(summary.accessibleName(), lines.join(QStringLiteral(", ")));
        QCOMPARE(summary.height(), inGrid.week.height());
        QCOMPARE(!parts.bar.isNull(), bar);
        // Bar and quiet line exclude each other: exactly one of them has a rectangle.
        QCOMPARE(parts.quiet.isNull(), bar);
        // The lines left after the summary line, and after the release line if there is one, are
        // chips. The three data rows give 4 - 2 = 2, 3 - 1 = 2 and 1 - 1 = 0.
        QCOMPARE(parts.chips.size(), std::size_t(lines.size() - (week.update ? 2 : 1)));
        // Moves a rectangle from the grid's coordinates into those of the week area. A null one is
        // passed through as it is: once moved it would still be null, but no longer equal to the
        // default QRect on the other side.
        const auto inWeek = [&](const QRect &r) { return r.isNull() ? r : r.translated(-inGrid.week.topLeft()); };
        QCOMPARE(inWeek(inGrid.badge), parts.badge);
        QCOMPARE(inWeek(inGrid.quiet), parts.quiet);
        QCOMPARE(inWeek(inGrid.bar), parts.bar);
        QCOMPARE(inWeek(inGrid.line), parts.line);
        QCOMPARE(inGrid.chips.size(), parts.chips.size());
        for (std::size_t i = 0; i < parts.chips.size(); ++i)
            QCOMPARE(inWeek(inGrid.chips[i]), parts.chips[i]);
        if (!parts.chips.empty()) {
            QCOMPARE(summary.drawing().toolTipAt(parts.chips.front().center()), firstChipTip);
            QCOMPARE(grid.toolTipAt(inGrid.chips.front().center()), firstChipTip);
        }
        // The ahead and shared counts go into the help text, so the expected value comes from the
        // same function instead of being spelled out for each row.
        if (bar)
            QCOMPARE(summary.drawing().toolTipAt(parts.bar.center()), aheadBarHelp(week));
    }

    // Runs three menu actions on one page: one that the service refuses, one cancelled in the
    // question box and one that succeeds. The store's generation stands for a refresh and may move
    // after the last one alone.
    void menuActionsRefreshOnlyOnSuccess()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        f.answerActions({ { QStringLiteral("dismissRival"), FakeReply::json(R"({"error":"No"})", 500) },
                          { QStringLiteral("removeCompetitor"), FakeReply::json(R"({"data":null})") } });
        auto page = makePage(f, false);
        const qint64 generation = f.store->generation();
        menuAction(page->findChild<RivalCard *>(), QStringLiteral("Not a rival"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return f.actionsSent().size() == 1; }, 5000));
        // The request has been seen, but its reply is still on the way; the pause gives a wrong
        // refresh time to happen before the generation is read.
        QTest::qWait(200);
        QCOMPARE(f.store->generation(), generation); // a failure refreshes nothing and shows nothing
        QCOMPARE(f.actionsSent(QStringLiteral("dismissRival")).first().value(QStringLiteral("appId")).toString(), QStringLiteral("r1"));

        answerNextBox(QStringLiteral("Cancel"));
        gridMenuAction(page->findChild<AlsoTrackedGrid *>(), QStringLiteral("Remove competitor…"))->trigger();
        // Longer than the 50 ms after which the box is answered, so Cancel has been pressed by the
        // time the requests are counted.
        QTest::qWait(100);
        QCOMPARE(f.actionsSent().size(), 1); // cancelled: nothing sent

        answerNextBox(QStringLiteral("Remove"));
        gridMenuAction(page->findChild<AlsoTrackedGrid *>(), QStringLiteral("Remove competitor…"))->trigger();
        // The generation is expected to change, not to grow by a certain step.
        QVERIFY(QTest::qWaitFor([&] { return f.store->generation() != generation; }, 5000));
        const QJsonObject removed = f.actionsSent(QStringLiteral("removeCompetitor")).first();
        QCOMPARE(removed.value(QStringLiteral("appId")).toString(), QStringLiteral("r3"));
        // The rival is named by appId alone. A missing args object passes as well, since
        // toObject() then gives an empty one.
        QCOMPARE(removed.value(QStringLiteral("args")).toObject(), QJsonObject());
    }

    void settingsSheetRemoval_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("competitor") << QStringLiteral("r1") << QStringLiteral("removeCompetitor") << true;
        QTest::newRow("own app") << QStringLiteral("a") << QStringLiteral("removeApp") << true;
        QTest::newRow("refused") << QStringLiteral("a") << QStringLiteral("removeApp") << false;
    }
    // Presses "Remove" twice, first with the question declined and then accepted. A success must
    // refresh before the sheet closes; a refusal must leave it open and ready for another try.
    void settingsSheetRemoval()
    {
        QFETCH(QString, appId);
        QFETCH(QString, action);
        QFETCH(bool, succeeds);
        CompetitorsFixture f;
        QVERIFY(f.load());
        f.answerActions({ { action, succeeds ? FakeReply::json(R"({"data":null})") : FakeReply::json(R"({"error":""})", 500) } });
        AppSettingsSheet sheet(f.context(), *f.store->app(appId), [] { }, nullptr);
        bool confirmed = false;
        QString asked;
        // Stands in for the question box and runs yes() right inside the click. Both variables are
        // captured by reference, so changing confirmed below changes the answer to the next click.
        sheet.confirm = [&](QWidget &, const Confirmation &question, std::function<void()> yes) {
            asked = question.text;
            if (confirmed)
                yes();
        };
        sheet.show();
        sheet.removeButton()->click();
        // Gives a request sent too early time to reach the fixture before the list is checked.
        QTest::qWait(50);
        QVERIFY(f.actionsSent().isEmpty()); // nothing before "Remove"
        QCOMPARE(asked, QStringLiteral("Remove ") + f.store->app(appId)->name + QLatin1Char('?'));

        confirmed = true;
        // The spy is set up before the click, so a sheet that closes quickly is not missed.
        QSignalSpy closed(&sheet, &QDialog::accepted);
        const int overviewsBefore = f.service.count("GET", "/api/v1/mac/overview");
        sheet.removeButton()->click();
        // Checked straight after the click, before the reply can be handled: a disabled button
        // keeps a second click from sending the removal again.
        QVERIFY(!sheet.removeButton()->isEnabled());
        if (succeeds) {
            QVERIFY(closed.wait(5000));
            QVERIFY(f.service.count("GET", "/api/v1/mac/overview") > overviewsBefore); // refreshed before closing
        } else {
            QVERIFY(QTest::qWaitFor([&] { return sheet.errorLabel()->isVisible(); }, 5000));
            QCOMPARE(sheet.errorLabel()->text(), QStringLiteral("Velmora couldn't load this."));
            // After a refusal the button must work again and the sheet must stay, otherwise the
            // user could not retry.
            QVERIFY(sheet.removeButton()->isEnabled() && sheet.isVisible());
        }
        const QList<QJsonObject> sent = f.actionsSent();
        // Two clicks, one request: the declined question sent nothing.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("action")).toString(), action);
        QCOMPARE(sent.first().value(QStringLiteral("appId")).toString(), appId);
    }

    void settingsSheetRows()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        // A copy, so the long id can be set without touching the store's app.
        TrackedApp app = *f.store->app(QStringLiteral("a"));
        app.appStoreId = 1234567890;
        QCOMPARE(AppSettingsSheet::idLine(app), QStringLiteral("ID 1234567890 · US storefront"));
        int checks = 0;
        AppSettingsSheet own(f.context(), app, [&] { ++checks; }, nullptr);
        QSignalSpy closed(&own, &QDialog::finished);
        QPushButton *check = nullptr;
        // The button is found by its text; check stays null if no button has it, which the next
        // line reports.
        for (QPushButton *button : own.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Check now"))
                check = button;
        QVERIFY(check);
        check->click();
        QCOMPARE(checks, 1);
        // Starting the check also ends the dialog, and the spy makes sure it finishes once.
        QCOMPARE(closed.size(), 1);

        // A competitor names its own app and never offers the check.
        AppSettingsSheet rival(f.context(), *f.store->app(QStringLiteral("r1")), [] { }, nullptr);
        QStringList buttons;
        for (QPushButton *button : rival.findChildren<QPushButton *>())
            buttons.append(button->text());
        QVERIFY(!buttons.contains(QStringLiteral("Check now")));
        // Shows that the list was really filled, so the missing "Check now" above is not just an
        // empty list.
        QVERIFY(buttons.contains(QStringLiteral("Remove…")));
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a .cpp has no
// header for moc to handle.
VELMORA_TEST_MAIN(TestCompetitorsSection)
#include "tst_CompetitorsSection.moc"
