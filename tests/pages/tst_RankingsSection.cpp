/*
 * Drives a rankings page the way a user would and checks it from three sides: the texts on screen,
 * the rows handed to the grid and the requests a fake server recorded. A test builds its own
 * fixture, registers the server's answers, then makes the page, because the page starts asking
 * once it exists. Answers and redraws come through the event loop, so checks that depend on them
 * poll with a timeout, while checks without polling pin down what must hold at once. The helpers
 * below turn the page and the recorded requests into plain lists that can be compared.
 */
#include "RankingsFixture.h"
#include "design/TextLabel.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/CompareLegend.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "store/RemoteLoader.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::test;

namespace {

// Starring, removing and adding a search post to this one path; the tests tell them apart by the
// request body.
const QByteArray kActions = "/api/v1/mac/actions";

// Matches the whole text of a label, not a part of it. Visibility is judged relative to root, so a
// label inside a hidden part of the page does not count, while the state of root's own window does
// not matter.
bool showsText(const QWidget *root, const QString &text)
{
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root) && label->text() == text)
            return true;
    }
    return false;
}

// Lists what the grid was given, in row order, as "app:term". A row without an app id gives an
// empty app part, as in ":habit tracker". The list is empty while there is no content or no grid
// yet, so callers can poll it before the first draw, and a changed order shows up as a changed
// list.
QStringList gridTerms(const RankingsSection &page)
{
    QStringList terms;
    const auto *content = page.findChild<RankingsContent *>();
    if (!content || !content->grid())
        return terms;
    for (const RankingsData::Row &row : content->grid()->input().rows)
        terms << row.appId.value_or(QString()) + QLatin1Char(':') + row.term;
    return terms;
}

// Gives the query of the newest GET for one app and view. With no request yet it gives an empty
// query, whose item values are empty strings, so a polling comparison keeps waiting instead of
// reading the last entry of an empty list.
QUrlQuery lastQuery(const RankingsFixture &f, const char *appId, const char *view)
{
    const QList<RecordedRequest> asked = f.fake.requests("GET", RankingsFixture::path(appId, view));
    return asked.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromUtf8(asked.last().query));
}

// Returns the posted bodies in the order the fake server lists them, which is what lets the tests
// use first() and last() for a given action.
QList<QByteArray> sentActions(const RankingsFixture &f)
{
    QList<QByteArray> actions;
    for (const RecordedRequest &request : f.fake.requests("POST", kActions))
        actions << request.body;
    return actions;
}

} // namespace

// Qt Test runs the private slots as separate tests in declaration order. A slot whose name ends in
// _data supplies the rows for the slot of the same name without that ending, which then runs once
// per row.
class tst_RankingsSection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The expected texts are written out in English, so
    // the default locale of the machine must not leak into them.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // One tracked app without a filter: its rows carry no app id, and the page offers both the
    // field to add a search and the choice of competitors.
    void oneAppTable()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(&page, QStringLiteral("of 3 searches, 1 of them in the top 3")), 10000);
        const QUrlQuery query = lastQuery(f, "a1", "rankings");
        // The defaults of a page nobody has touched: a 30 day window against a month, with the day
        // sent along as a parameter. No group is sent here, whereas a quarter asks for weekly
        // groups.
        QCOMPARE(query.queryItemValue(QStringLiteral("window")), QStringLiteral("30d"));
        QCOMPARE(query.queryItemValue(QStringLiteral("against")), QStringLiteral("month"));
        QCOMPARE(query.queryItemValue(QStringLiteral("today")), QStringLiteral("2026-03-05"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("group")));
        // The unranked search is folded away until the toggle shows it.
        QCOMPARE(gridTerms(page), QStringList({ QStringLiteral(":habit tracker"), QStringLiteral(":daily planner") }));
        // The button is found by object name, since its text carries the count. Only the end of
        // the text is compared, which leaves room for something ahead of the words.
        auto *toggle = page.findChild<QPushButton *>(QStringLiteral("unrankedToggle"));
        QVERIFY(toggle && toggle->text().endsWith(QStringLiteral("Show 1 search you don't rank for")));
        toggle->click();
        // Two ranked searches plus the one that was folded away make three.
        QTRY_COMPARE_WITH_TIMEOUT(gridTerms(page).size(), 3, 10000);
        // A new payload keeps the toggle and the sort.
        page.setSort(SortKey::term);
        f.store->refresh();
        // The second request shows that the refresh reached the server. Without this wait the
        // checks below could look at nothing but the first payload.
        QTRY_COMPARE_WITH_TIMEOUT(f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size(), 2, 10000);
        // By term "daily planner" comes before "habit tracker", which led the list under the first
        // order. Three rows afterwards mean the unranked one is still unfolded.
        QTRY_COMPARE_WITH_TIMEOUT(gridTerms(page).value(0), QStringLiteral(":daily planner"), 10000);
        QCOMPARE(gridTerms(page).size(), 3);
        QVERIFY(page.findChild<AddSearchField *>());
        QCOMPARE(page.competitorChoices().size(), 1);
    }

    // Two apps start unfiltered, then one is picked, then a competitor is set. The request counts
    // tell which steps are answered from loaded data and which ask the server again.
    void allAppsFilterAndCompetitor()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        // The summary adds up both apps: 3 searches each make 6, and 1 each in the top 3 make 2.
        QTRY_VERIFY_WITH_TIMEOUT(showsText(&page, QStringLiteral("of 6 searches across 2 apps, 2 of them in the top 3")), 10000);
        // Each app brings two ranked searches, so 4 rows show while the unranked ones stay folded.
        QCOMPARE(gridTerms(page).size(), 4);
        // With no single app picked there is none to add a search to and none to compare, so the
        // field and the competitor choices are both absent.
        QVERIFY(!page.findChild<AddSearchField *>());
        QVERIFY(page.competitorChoices().isEmpty());

        page.pickApp(QStringLiteral("a2"));
        QTRY_COMPARE_WITH_TIMEOUT(gridTerms(page), QStringList({ QStringLiteral("a2:habit tracker"), QStringLiteral("a2:daily planner") }), 10000);
        // The filter narrows the rows but not the summary, which still counts both apps, and the
        // first app is not asked again for it.
        QVERIFY(showsText(&page, QStringLiteral("of 6 searches across 2 apps, 2 of them in the top 3")));
        QCOMPARE(f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(page.competitorChoices().size(), 1, 10000);
        QVERIFY(page.findChild<AddSearchField *>());

        // A competitor loads the filtered app alone; another filter drops it.
        page.setCompareId(QStringLiteral("rival"));
        // A competitor needs a new answer: the picked app goes from one request to two, the newest
        // naming the competitor, while the other app stays at one.
        QTRY_COMPARE_WITH_TIMEOUT(f.fake.requests("GET", RankingsFixture::path("a2", "rankings")).size(), 2, 10000);
        QCOMPARE(lastQuery(f, "a2", "rankings").queryItemValue(QStringLiteral("competitor")), QStringLiteral("rival"));
        QCOMPARE(f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size(), 1);
        page.pickApp(QStringLiteral("a1"));
        // Checked without waiting: the competitor goes within the pick itself, not when a later
        // answer arrives.
        QVERIFY(!page.compareId());
        // The same filter again changes nothing.
        page.pickApp(QStringLiteral("a1"));
        // Picking the active app must not work as a toggle that clears the filter.
        QCOMPARE(page.appFilter(), std::optional<QString>(QStringLiteral("a1")));
    }

    // Against a competitor only the filtered app was asked for: the next chip's first render, before
    // its own answer lands, shows none of that app's searches or competitors.
    void anotherChipNeverShowsTheLastAppsRows_data()
    {
        QTest::addColumn<QString>("next"); // empty: All
        QTest::newRow("another app") << QStringLiteral("a1");
        QTest::newRow("all apps") << QString();
    }

    // Catches the one frame between a pick and its answer. The page is first brought to rest on
    // the second app against a competitor, then another chip is picked and the very next render is
    // inspected.
    void anotherChipNeverShowsTheLastAppsRows()
    {
        QFETCH(QString, next);
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        page.pickApp(QStringLiteral("a2"));
        page.setCompareId(QStringLiteral("rival"));
        QTRY_COMPARE_WITH_TIMEOUT(f.fake.requests("GET", RankingsFixture::path("a2", "rankings")).size(), 2, 10000);
        // No render may be outstanding here, otherwise the next one delivered could belong to the
        // competitor's answer rather than to the pick.
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && !page.renderRequested(), 10000);
        QCOMPARE(gridTerms(page).value(0), QStringLiteral("a2:habit tracker"));
        QCOMPARE(page.competitorChoices().size(), 1);

        // The empty string of the data row stands for no filter, which the page takes as an empty
        // optional.
        page.pickApp(next.isEmpty() ? std::nullopt : std::optional<QString>(next));
        // The render the pick asked for, and nothing the store answers after it.
        QCoreApplication::sendPostedEvents(&page, QEvent::MetaCall);
        const auto *content = page.findChild<RankingsContent *>();
        // Hidden content counts as showing nothing, so the page may either hide the old grid or
        // empty it. What it may not do is show rows that start with "a2:".
        const QStringList shown = content && content->isVisible() ? gridTerms(page) : QStringList();
        QVERIFY2(std::none_of(shown.cbegin(), shown.cend(), [](const QString &term) { return term.startsWith(QLatin1String("a2:")); }),
                 qPrintable(shown.join(u',')));
        QVERIFY(page.competitorChoices().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!gridTerms(page).isEmpty() && content->isVisible(), 10000);
        // The wait above is enough for the unfiltered case. A picked app must in addition show its
        // own first row.
        if (!next.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(gridTerms(page).value(0), QStringLiteral("a1:habit tracker"), 10000);
    }

    // "Checked today" is the day the page shows, not the day the summary came: an equal refresh after
    // midnight says "yesterday".
    void checkedTodayTurnsAtMidnight()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        // The clock is set before the page is made, so the first render already falls on the
        // fifth, at noon.
        f.clock->setNow(QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::systemTimeZone()));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(showsText(&page, QStringLiteral("Checked today")), 10000);
        // Moves the clock on by 12 hours and 5 minutes, just past midnight. The server's answer
        // stays the same, so a changed text can only come from the changed day.
        f.clock->setNow(QDateTime(QDate(2025, 3, 6), QTime(0, 5), QTimeZone::systemTimeZone()));
        // Counting first lets the test wait for a request made after the refresh instead of being
        // satisfied by an earlier one.
        const qsizetype asked = f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size();
        f.store->refresh();
        page.setGeneration(f.store->generation());
        QTRY_VERIFY_WITH_TIMEOUT(f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size() > asked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(&page, QStringLiteral("Checked yesterday")), 10000);
    }

    // A chosen baseline is remembered even while a period cannot offer it. The test reads the
    // loader's key, which shows what is asked for without waiting for an answer.
    void choiceOfBaselineAcrossPeriods()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        page.chooseAgainst(QStringLiteral("best"));
        // Delivers the queued work straight away so that the loader's key follows the choice
        // before it is read.
        QCoreApplication::sendPostedEvents();
        // The key is a list of parts joined by "|", with name=value pairs from the third part on.
        // Dropping the first two and swapping the separator gives a query that can be parsed:
        // "x|y|group=week|against=best" becomes "group=week&against=best".
        const auto asked = [&] { return QUrlQuery(page.loader()->currentKey().section(QLatin1Char('|'), 2).replace(QLatin1Char('|'), QLatin1Char('&'))); };
        QCOMPARE(asked().queryItemValue(QStringLiteral("against")), QStringLiteral("best"));
        page.setPeriod(OverviewPeriod::quarter);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(asked().queryItemValue(QStringLiteral("group")), QStringLiteral("week"));
        // The quarter is not offered, nor "first": the last time span stands in.
        QCOMPARE(asked().queryItemValue(QStringLiteral("against")), QStringLiteral("month"));
        page.setPeriod(OverviewPeriod::month);
        QCoreApplication::sendPostedEvents();
        // Back on the month the earlier choice returns, so the baseline that stood in for the
        // quarter has not overwritten it.
        QCOMPARE(asked().queryItemValue(QStringLiteral("against")), QStringLiteral("best"));
    }

    // With no baseline chosen for the period, the page asks for the one the first answer's options
    // offer; an answer for that baseline offering others does not send it back, or the two answers
    // would ask for each other for ever.
    void aDefaultBaselineFromAnAnswerStays()
    {
        RankingsFixture f;
        f.fake.on("GET", RankingsFixture::path("a1", "rankings"), [](const RecordedRequest &request) {
            QJsonObject payload = QJsonDocument::fromJson(rankingsPayload("k")).object();
            QJsonObject compare = payload.value(QStringLiteral("compare")).toObject();
            QJsonArray options = compare.value(QStringLiteral("options")).toArray();
            // An answer for "month" lacks its second option, while an answer for another baseline
            // keeps the full list. The first answer therefore moves the page on to "week", and the
            // second offers a different set of options, the situation that could send it back.
            if (QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("against")) == QLatin1String("month"))
                options.removeAt(1);
            compare.insert(QStringLiteral("options"), options);
            payload.insert(QStringLiteral("compare"), compare);
            return FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact));
        });
        // The rankings path is answered by hand in this test, so the compare path needs its own
        // answer too.
        f.fake.on("GET", RankingsFixture::path("a1", "compare"), FakeReply::json(comparePayload("k")));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && !page.loader()->isLoading(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lastQuery(f, "a1", "rankings").queryItemValue(QStringLiteral("against")), QStringLiteral("week"), 10000);
        // The page stays on it: no request, and the key it shows does not move (cached copies would
        // otherwise take turns on screen without asking anything).
        QTest::qWait(300);
        // Taken after the page has had 300 ms to settle, so the final comparison counts only
        // requests made while it should be at rest.
        const qsizetype asked = f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size();
        QStringList keys;
        // Ten samples 30 ms apart cover another 300 ms. Comparing them with ten copies of the
        // first makes a single differing key fail the test.
        for (int turn = 0; turn < 10; ++turn) {
            QTest::qWait(30);
            keys << page.loader()->currentKey();
        }
        QCOMPARE(keys, QStringList(10, keys.constFirst()));
        QVERIFY2(keys.constFirst().contains(QStringLiteral("against=week")), qPrintable(keys.constFirst()));
        QCOMPARE(f.fake.requests("GET", RankingsFixture::path("a1", "rankings")).size(), asked);
    }

    void countryMenu()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        // The page has no country menu to give until the countries are known, so the optional is
        // polled before it is dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT(page.toolbarCountry().has_value(), 10000);
        QCOMPARE(page.toolbarCountry()->codes, QStringList({ QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("fr") }));
        QCOMPARE(page.toolbarCountry()->current, QStringLiteral("us"));
        page.toolbarCountry()->pick(QStringLiteral("de"));
        QTRY_COMPARE_WITH_TIMEOUT(lastQuery(f, "a1", "rankings").queryItemValue(QStringLiteral("country")), QStringLiteral("de"), 10000);
        // The menu is fetched anew after the pick, because its current entry must reflect the new
        // choice.
        QCOMPARE(page.toolbarCountry()->current, QStringLiteral("de"));
        page.toolbarCountry()->pick(QStringLiteral("us"));
        // Picking the country the page began with clears the choice instead of storing "us", so
        // the page is back to having none of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!page.country(), 10000);
    }

    void chartMode()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        RankingsSection &page = f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        page.setMode(RankingsMode::chart);
        // The mode is saved by the switch itself, before an answer has arrived or a chart exists.
        QCOMPARE(f.settings.value(QStringLiteral("rankingsMode")).toString(), QStringLiteral("chart"));
        QTRY_VERIFY_WITH_TIMEOUT(page.findChild<ranks::RankMovesChart *>(), 10000);
        // Both apps' comparisons must be in before the title and the totals are read, since those
        // checks do not wait.
        QTRY_COMPARE_WITH_TIMEOUT(page.compareMeta().perApp.size(), 2, 10000);
        QCOMPARE(page.compareMeta().title, QStringLiteral("Over the last week"));
        QCOMPARE(page.compareMeta().full->climbing, 2);
        // The request names a month while the title speaks of a week, so the heading is checked
        // apart from the baseline that was asked for.
        QCOMPARE(lastQuery(f, "a2", "compare").queryItemValue(QStringLiteral("against")), QStringLiteral("month"));
        // Something moved: the legend explains the chart's marks, against a time.
        QTRY_VERIFY_WITH_TIMEOUT(page.compareLegend()->isVisibleTo(&page), 10000);
        QCOMPARE(page.compareLegend()->texts(), QStringList({ QStringLiteral("Then"), QStringLiteral("Now"), QStringLiteral("Top 10") }));
        page.setMode(RankingsMode::table);
        // The legend is only hidden in the table, not destroyed, so it can still be asked for its
        // visibility.
        QTRY_VERIFY_WITH_TIMEOUT(!page.compareLegend()->isVisibleTo(&page), 10000);
    }

    // A page that is left leaves nothing of its own behind, whether or not it ever showed its chart.
    void aPageLeftLeavesNoWidgetBehind_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::newRow("table only") << false;
        QTest::newRow("after the chart") << true;
    }
    // Compares the application's top-level widgets from before the page was made with those after
    // it is gone. A widget created without a parent, or detached from it, would show up as an
    // extra one.
    void aPageLeftLeavesNoWidgetBehind()
    {
        QFETCH(bool, chart);
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        // Must be taken before the page is made, or the page's own widgets would count as having
        // been there.
        const QWidgetList before = QApplication::topLevelWidgets();
        RankingsSection &page = f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        if (chart) {
            page.setMode(RankingsMode::chart);
            QTRY_VERIFY_WITH_TIMEOUT(page.findChild<ranks::RankMovesChart *>(), 10000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        }
        f.page.reset();
        // Objects released with deleteLater() live until their deferred delete event is delivered.
        // Sending those events now keeps widgets that are merely waiting to be deleted from being
        // reported.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *left : QApplication::topLevelWidgets())
            QVERIFY2(before.contains(left), left->metaObject()->className());
    }

    // Covers the remove dialog both cancelled and confirmed, then the star, by counting the posted
    // actions after each step.
    void removeAndStar()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        f.fake.on("POST", kActions, FakeReply::json(R"({"data":null})"));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        // The answer is on screen before the page draws it into the grid, on a later turn.
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && !gridTerms(page).isEmpty(), 10000);
        // A copy of the row, so it stays usable when the grid gets new input between the steps.
        const RankingsData::Row row = page.findChild<RankingsContent *>()->grid()->input().rows.first();
        page.askRemove(row);
        auto *dialog = page.findChild<QMessageBox *>(QStringLiteral("removeSearchDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Stop tracking \u201Chabit tracker\u201D?"));
        // Escape has to act as a cancel: the dialog goes away and nothing is posted.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page.findChild<QMessageBox *>(QStringLiteral("removeSearchDialog")), 10000);
        // Gives a request sent by mistake time to reach the fake server; checking at once would
        // pass even then.
        QTest::qWait(50);
        QVERIFY(sentActions(f).isEmpty());

        page.askRemove(row);
        dialog = page.findChild<QMessageBox *>(QStringLiteral("removeSearchDialog"));
        for (QAbstractButton *button : dialog->buttons()) {
            if (button->text() == QLatin1String("Remove search"))
                button->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 1, 10000);
        // The request must carry both the kind of action and the id of the search, here the first
        // row's "k1".
        QVERIFY(sentActions(f).first().contains(QByteArrayLiteral(R"("action":"removeKeyword")")));
        QVERIFY(sentActions(f).first().contains(QByteArrayLiteral(R"("keywordId":"k1")")));

        // The row is starred: the star action turns it off.
        page.toggleStar(row);
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 2, 10000);
        QVERIFY(sentActions(f).last().contains(QByteArrayLiteral(R"("on":false)")));
    }

    // With the keyboard alone a search is opened, unstarred, starred and removed: the grid takes the
    // focus, the arrows reach a search, Return opens it and Shift+F10 offers its menu.
    void keyboardAloneActsOnASearch()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        f.fake.on("POST", kActions, FakeReply::json(R"({"data":null})"));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        // Key focus needs an active window, so the page is activated and waited for before the
        // grid is given the focus.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && !gridTerms(page).isEmpty(), 10000);
        // The same grid is used to the end of the test: after each menu the focus must be back on
        // this very widget, so a redraw may not replace it.
        PivotGrid *grid = page.findChild<RankingsContent *>()->grid();
        QCOMPARE(grid->focusPolicy(), Qt::StrongFocus);
        grid->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        const auto key = [](Qt::Key code, Qt::KeyboardModifiers modifiers = {}) {
            // An open menu takes the keys, as the window would hand them to it.
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), code, modifiers);
        };
        // The offscreen platform gives the activation back to no window when a menu closes.
        const auto backToThePage = [&] {
            QTRY_VERIFY(!QApplication::activePopupWidget());
            page.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page));
            QTRY_COMPARE(QApplication::focusWidget(), grid);
        };
        // Gives the text of an entry in the open menu, or an empty string when no menu is open or
        // the index is past its end. That makes it fit for polling while the menu is still
        // opening.
        const auto menuEntry = [](int index) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && index < menu->actions().size() ? menu->actions().at(index)->text() : QString();
        };

        key(Qt::Key_Down);
        key(Qt::Key_Return);
        // The first Down lands on the first row. The record names the app as "a1" even though a
        // row of a one-app page carries no app id.
        QCOMPARE(f.opened, QStringList { QStringLiteral("a1|k1|habit tracker") });

        key(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(menuEntry(1), QStringLiteral("Unstar"));
        QCOMPARE(menuEntry(3), QStringLiteral("Remove search\u2026"));
        // Nothing is selected in a freshly opened menu, so the first Down reaches entry 0 and the
        // second entry 1, the star entry checked above.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 1, 10000);
        QVERIFY(sentActions(f).last().contains(QByteArrayLiteral(R"("on":false)")));

        QTRY_VERIFY(!QApplication::activePopupWidget());
        backToThePage();
        key(Qt::Key_Down);
        // Down went from the first row to the second, which shows that the selection survived the
        // menu and the star. This row is not starred, so its menu offers the opposite action.
        const RankingsData::Row second = grid->input().rows.at(1);
        QVERIFY(!second.isStarred());
        key(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(menuEntry(1), QStringLiteral("Star"));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 2, 10000);
        QVERIFY(sentActions(f).last().contains(QByteArrayLiteral(R"("on":true)")));
        QVERIFY(sentActions(f).last().contains(QString(QStringLiteral("\"keywordId\":\"") + second.keywordId + u'"').toUtf8()));

        backToThePage();
        // The Menu key must open the same menu as Shift+F10.
        key(Qt::Key_Menu);
        QTRY_COMPARE(menuEntry(3), QStringLiteral("Remove search\u2026"));
        // From no selection, Up wraps round to the last entry, which is the removal.
        key(Qt::Key_Up);
        key(Qt::Key_Return);
        QMessageBox *dialog = nullptr;
        // The assignment is inside the polled condition, so the pointer is looked up again on each
        // try and is set once the dialog exists.
        QTRY_VERIFY((dialog = page.findChild<QMessageBox *>(QStringLiteral("removeSearchDialog"))));
        QCOMPARE(dialog->text(), QStringLiteral("Stop tracking \u201C") + second.term + QStringLiteral("\u201D?"));
        for (QAbstractButton *button : dialog->buttons()) {
            if (button->text() == QLatin1String("Remove search"))
                QTest::keyClick(button, Qt::Key_Space);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 3, 10000);
        QVERIFY(sentActions(f).last().contains(QByteArrayLiteral(R"("action":"removeKeyword")")));
    }

    // A blank entry is ignored without a request, and a refused one keeps the typed text and shows
    // the server's message until the user types again.
    void addSearch()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        // The server refuses with a conflict status, and the words of its error are expected in
        // the field.
        f.fake.on("POST", kActions, FakeReply::json(R"({"error":"That search is already tracked."})", 409));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && page.meta().summary.has_value() && page.findChild<AddSearchField *>(), 10000);
        AddSearchField *field = page.findChild<AddSearchField *>();
        // A space, a tab and a no-break space all count as blank, so submitting must not even mark
        // the field as busy.
        field->edit()->setText(QStringLiteral(" \t\u00A0 "));
        field->submit();
        QVERIFY(!field->busy());
        QTest::qWait(50);
        QVERIFY(sentActions(f).isEmpty());

        field->edit()->setText(QStringLiteral("  habit  app "));
        field->submit();
        QVERIFY(field->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!field->busy(), 10000);
        QCOMPARE(sentActions(f).size(), 1);
        // Only the ends are trimmed for the request. The two spaces inside the term are sent as
        // typed, and the field itself keeps the text untouched.
        QVERIFY(sentActions(f).first().contains(QByteArrayLiteral(R"("term":"habit  app")")));
        QCOMPARE(field->edit()->text(), QStringLiteral("  habit  app "));
        QVERIFY(field->error() && field->error()->contains(QStringLiteral("already tracked")));
        QVERIFY(field->toolTip().contains(QStringLiteral("already tracked")));
        // A single keystroke is enough to take the error away.
        QTest::keyClick(field->edit(), Qt::Key_X);
        QVERIFY(!field->error());
    }

    // A search that is set as pending in the store is opened by the page if it belongs to one of
    // its apps. Both apps get the same payload, so keyword id "k3" exists twice and the app id has
    // to decide.
    void pendingSearchOpensDeepDive()
    {
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "k");
        f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        // The same keyword id of another app is not this one.
        f.store->setPendingSearch(PendingSearch { QStringLiteral("a3"), QStringLiteral("k3") });
        QVERIFY(f.opened.isEmpty());
        // A pending search that matches nothing here stays in the store instead of being dropped.
        QVERIFY(f.store->pendingSearch());
        f.store->setPendingSearch(PendingSearch { QStringLiteral("a2"), QStringLiteral("k3") });
        // Checked without waiting, since the page reacts while the pending search is being set.
        // Opening it also clears it from the store, so it cannot open twice.
        QCOMPARE(f.opened, QStringList { QStringLiteral("a2|k3|daily planner") });
        QVERIFY(!f.store->pendingSearch());
    }

    // The card holds the table without spare height: what the loader shows starts at its top, the
    // unranked toggle follows the grid at the column's spacing and ends the loader.
    void tableFitsItsCard_data()
    {
        QTest::addColumn<int>("apps");
        QTest::addColumn<bool>("rival");
        QTest::newRow("one app") << 1 << false;
        QTest::newRow("all apps") << 2 << false;
        QTest::newRow("head to head") << 1 << true;
    }
    // Measures the table column from top to bottom in three layouts: one app, two apps, and one
    // app with the head-to-head strip above the grid.
    void tableFitsItsCard()
    {
        QFETCH(int, apps);
        QFETCH(bool, rival);
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        QList<TrackedApp> list { trackedApp("a1", "Focus") };
        if (apps == 2)
            list << trackedApp("a2", "Notes");
        RankingsSection &page = f.make(list);
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        if (rival) {
            QTRY_VERIFY_WITH_TIMEOUT(!page.competitorChoices().isEmpty(), 10000);
            page.setCompareId(QStringLiteral("rival"));
            QTRY_VERIFY_WITH_TIMEOUT(page.findChild<QWidget *>(QStringLiteral("headToHead")), 10000);
        }
        // Replaced content goes on the next turn of the event loop: only one table is left.
        QTRY_COMPARE_WITH_TIMEOUT(page.findChildren<RankingsContent *>().size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page.findChild<RankingsContent *>()->grid(), 10000);
        // The widgets have different parents, so their positions are mapped to the page before
        // being compared. A bottom is top plus height, the first pixel below the widget: a grid
        // from 100 with height 40 ends at 140, and the toggle then starts at 152.
        const auto top = [&page](const QWidget *w) { return w->mapTo(&page, QPoint(0, 0)).y(); };
        const auto bottom = [&](const QWidget *w) { return top(w) + w->height(); };
        const PivotGrid *grid = page.findChild<RankingsContent *>()->grid();
        const auto *toggle = page.findChild<QPushButton *>(QStringLiteral("unrankedToggle"));
        const QWidget *strip = page.findChild<QWidget *>(QStringLiteral("headToHead"));
        QVERIFY(toggle);
        // Three days fit the width: no scroll bar under the rows.
        QTRY_COMPARE_WITH_TIMEOUT(grid->height(), grid->gridHeight() + 2, 10000);
        // The strip comes first when there is a competitor; otherwise the grid itself touches the
        // top of the loader.
        QTRY_COMPARE_WITH_TIMEOUT(top(strip ? strip : grid), top(page.loader()), 10000);
        // On a busy machine the layout may take a few turns of the event loop to settle.
        if (strip) {
            QTRY_COMPARE_WITH_TIMEOUT(strip->height(), strip->sizeHint().height(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(top(grid), bottom(strip) + 12, 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(top(toggle), bottom(grid) + 12, 10000);
        // A button stretched beyond its size hint would mean that spare height was handed to it,
        // even with both its edges in place.
        QTRY_COMPARE_WITH_TIMEOUT(toggle->height(), toggle->sizeHint().height(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bottom(toggle), bottom(page.loader()), 10000);
    }

    // A competitor's searches are the competitor's: its page has no field to add one.
    void competitorPageHasNoAddSearch()
    {
        RankingsFixture f;
        f.serve("rival", "k");
        TrackedApp rival = trackedApp("rival", "Rival & Co");
        rival.isCompetitor = true;
        RankingsSection &page = f.make({ rival });
        // The grid drawn shows the page has drawn its answer, header and all.
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && !gridTerms(page).isEmpty() && !page.renderRequested(), 10000);
        QVERIFY(!page.findChild<AddSearchField *>());
        f.serve("a1", "k");
        // The counterpart: a page for an app that is not a competitor does get the field, so its
        // absence above is due to the flag.
        RankingsSection &own = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown() && own.findChild<AddSearchField *>(), 10000);
    }

    // An add's answer lands in the field that sent it while that field is on the page, whatever the
    // page went through meanwhile (a period, a mode and back); a field whose app left the header is
    // gone, and the answer writes into nothing.
    void anAddAnswersIntoItsFieldWhileItStays_data()
    {
        QTest::addColumn<bool>("fieldLeaves");
        QTest::newRow("period and mode switched meanwhile") << false;
        QTest::newRow("the filter moved to another app") << true;
    }
    // The server holds back its answer to the add while the page is changed around the waiting
    // field. The answer is then released, and the test looks at where it ends up.
    void anAddAnswersIntoItsFieldWhileItStays()
    {
        QFETCH(bool, fieldLeaves);
        RankingsFixture f;
        f.serve("a1", "k");
        f.serve("a2", "m");
        FakeReply hanging;
        // The request is received and recorded, but stays unanswered until releaseHangs().
        hanging.hang = true;
        f.fake.on("POST", kActions, hanging);
        QList<TrackedApp> apps { trackedApp("a1", "Focus") };
        if (fieldLeaves)
            apps << trackedApp("a2", "Notes");
        RankingsSection &page = f.make(apps);
        QTRY_VERIFY_WITH_TIMEOUT(f.contentShown(), 10000);
        if (fieldLeaves)
            page.pickApp(QStringLiteral("a2"));
        QTRY_VERIFY_WITH_TIMEOUT(page.findChild<AddSearchField *>(), 10000);
        // A guarded pointer turns null when the field is destroyed, so it can tell a field that
        // left from one that stayed.
        QPointer<AddSearchField> field = page.findChild<AddSearchField *>();
        field->edit()->setText(QStringLiteral("habit app"));
        field->submit();
        QVERIFY(field->busy());
        // The request has to be on its way before the page changes, or the answer would not be
        // late at all.
        QTRY_COMPARE_WITH_TIMEOUT(sentActions(f).size(), 1, 10000);

        if (fieldLeaves) {
            page.pickApp(QStringLiteral("a1"));
            QTRY_VERIFY_WITH_TIMEOUT(!field, 10000);
        } else {
            page.setPeriod(OverviewPeriod::quarter);
            page.setMode(RankingsMode::chart);
            // Lets the chart mode take effect before switching back; two switches in a row could
            // otherwise end in a single render of the table.
            QCoreApplication::sendPostedEvents();
            page.setMode(RankingsMode::table);
            QCoreApplication::sendPostedEvents();
            // A field that had been replaced would be deleted here, so the comparison below shows
            // that the same field lived through the changes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(page.findChild<AddSearchField *>(), field.data());
        }
        f.fake.releaseHangs();
        if (fieldLeaves) {
            // Leaves time for the late answer to arrive. The field of the app now picked must stay
            // idle, without an error and empty, since the add was not its own.
            QTest::qWait(200);
            AddSearchField *other = page.findChild<AddSearchField *>();
            QVERIFY(other);
            QVERIFY(!other->busy());
            QVERIFY(!other->error());
            QVERIFY(other->edit()->text().isEmpty());
        } else {
            // The refusal is shown where the search was typed, and the text stays for another try.
            QTRY_VERIFY_WITH_TIMEOUT(!field->busy(), 10000);
            QVERIFY(field->error().has_value());
            QCOMPARE(field->edit()->text(), QStringLiteral("habit app"));
            QVERIFY(field->isVisibleTo(&page));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// at the end, where the class is already complete.
VELMORA_TEST_MAIN(tst_RankingsSection)
#include "tst_RankingsSection.moc"
