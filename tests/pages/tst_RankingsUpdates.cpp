#include "RankingsFixture.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/PivotPane.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsHeadline.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "store/RemoteLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <memory>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::test;
using namespace Qt::StringLiterals;

namespace rankings_updates {

struct Search
{
    const char *id;
    const char *term;
    int rank; // on the last day; a little worse on each day before
};

// Sixty days of ranks, more columns than fit: the date columns scroll.
QByteArray sixtyDays(const char *prefix, const QList<Search> &searches)
{
    const QDate last(2026, 3, 5);
    QJsonArray dates;
    for (int d = 59; d >= 0; --d)
        dates.append(last.addDays(-d).toString(Qt::ISODate));
    QJsonArray rows;
    for (const Search &search : searches) {
        QJsonObject ranks;
        for (int d = 0; d < 60; ++d)
            ranks.insert(dates.at(d).toString(), search.rank + (59 - d) / 10);
        const QString id = QString::fromLatin1(prefix) + QString::fromLatin1(search.id);
        rows.append(QJsonObject { { QStringLiteral("keywordId"), id },
                                  { QStringLiteral("term"), QString::fromLatin1(search.term) },
                                  { QStringLiteral("ranksByDate"), ranks } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("dates"), dates }, { QStringLiteral("rows"), rows } }).toJson(QJsonDocument::Compact);
}

const QList<Search> kBefore { { "1", "habit tracker", 3 }, { "2", "mood journal", 12 }, { "3", "daily planner", 30 } };
// The mood journal left, a new search came and the planner climbed.
const QList<Search> kAfter { { "1", "habit tracker", 3 }, { "3", "daily planner", 21 }, { "4", "focus timer", 40 } };

QStringList shownTerms(const RankingsSection &page)
{
    QStringList terms;
    if (const PivotGrid *grid = page.findChild<RankingsContent *>()->grid()) {
        for (const RankingsData::Row &row : grid->input().rows)
            terms << row.term;
    }
    return terms;
}

// The texts a block shows, in object order, leaving out hidden parts.
QStringList shownTexts(const QWidget *block)
{
    QStringList texts;
    for (const TextLabel *label : block->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(block))
            texts << label->text();
    }
    return texts;
}

// The big figure, the one before "in the top 10".
QString headlineFigure(const QWidget *headline)
{
    const QStringList texts = shownTexts(headline);
    const qsizetype at = texts.indexOf(QStringLiteral("in the top 10"));
    return at > 0 ? texts.at(at - 1) : QString();
}

// Three columns of one search ranked 2 on the newest, compared against a month ago.
QByteArray threeColumns(const QStringList &dates)
{
    QJsonObject ranks;
    for (qsizetype i = 0; i < dates.size(); ++i)
        ranks.insert(dates.at(i), int(4 - i));
    const QJsonObject month { { QStringLiteral("key"), QStringLiteral("month") }, { QStringLiteral("label"), QStringLiteral("A month ago") },
                              { QStringLiteral("kind"), QStringLiteral("time") }, { QStringLiteral("date"), QStringLiteral("2026-02-05") } };
    const QJsonObject payload {
        { QStringLiteral("dates"), QJsonArray::fromStringList(dates) },
        { QStringLiteral("rows"), QJsonArray { QJsonObject { { QStringLiteral("keywordId"), QStringLiteral("k1") },
                                                             { QStringLiteral("term"), QStringLiteral("habit tracker") },
                                                             { QStringLiteral("ranksByDate"), ranks } } } },
        { QStringLiteral("compare"), QJsonObject { { QStringLiteral("latest"), dates.last() }, { QStringLiteral("against"), month },
                                                   { QStringLiteral("options"), QJsonArray { month } },
                                                   { QStringLiteral("moves"), QJsonObject { { QStringLiteral("compared"), 1 }, { QStringLiteral("climbed"), 0 },
                                                                                            { QStringLiteral("slipped"), 0 }, { QStringLiteral("allClimbing"), QJsonArray() },
                                                                                            { QStringLiteral("allSlipping"), QJsonArray() } } } } },
    };
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// What the date columns of the grid on screen tell: each header's tooltip, the newest cell's tooltip
// and the column marked as the baseline.
struct ColumnsShown
{
    QStringList headerTips;
    QString newestCellTip;
    std::optional<QString> then;
    friend bool operator==(const ColumnsShown &, const ColumnsShown &) = default;
};

ColumnsShown columnsShown(const PivotGrid &grid)
{
    const auto *days = dynamic_cast<const PivotPane *>(grid.dateArea()->widget());
    ColumnsShown shown;
    if (!days)
        return shown;
    const int width = grid.columnWidth();
    const qsizetype count = grid.input().dates.size();
    for (qsizetype i = 0; i < count; ++i)
        shown.headerTips << days->tooltipAt(QPoint(int(i) * width + width / 2, PivotGrid::headerHeight - 4));
    shown.newestCellTip = days->tooltipAt(QPoint(int(count - 1) * width + width / 2, PivotGrid::headerHeight + 10));
    shown.then = grid.input().marks.then;
    return shown;
}

char *toString(const ColumnsShown &shown)
{
    const QString text = shown.headerTips.join(QStringLiteral(" | ")) + QStringLiteral(" / ") + shown.newestCellTip
        + QStringLiteral(" / then ") + shown.then.value_or(QStringLiteral("none"));
    return qstrdup(text.toUtf8().constData());
}

} // namespace rankings_updates

using namespace rankings_updates;

class tst_RankingsUpdates final : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user types a search to add and keeps the focus in the field, sorts by term, scrolls the day
    // columns and (with several apps) picks an app. The same answer again makes and drops nothing; a
    // changed one changes the rows but not the field, the focus, the sort, the scroll or the pick; a
    // period switch keeps the table on screen under the progress line until the new period arrives.
    void aRefreshKeepsWhatTheUserLeft_data()
    {
        QTest::addColumn<int>("apps");
        QTest::newRow("one app") << 1;
        QTest::newRow("all apps, one picked") << 2;
    }
    void aRefreshKeepsWhatTheUserLeft()
    {
        QFETCH(int, apps);
        RankingsFixture f;
        auto version = std::make_shared<std::atomic<int>>(0);
        for (const char *id : { "a1", "a2" }) {
            const QByteArray prefix = QByteArray(id) + "k";
            const QByteArray a = sixtyDays(prefix.constData(), kBefore);
            const QByteArray b = sixtyDays(prefix.constData(), kAfter);
            f.fake.on("GET", RankingsFixture::path(id, "rankings"),
                      [version, a, b](const RecordedRequest &) { return FakeReply::json(version->load() == 0 ? a : b); });
        }
        QList<TrackedApp> list { trackedApp("a1", "Focus") };
        if (apps == 2)
            list << trackedApp("a2", "Notes");
        RankingsSection &page = f.make(list);
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<RankingsContent *>()->grid());
        const auto asked = [&f] { return f.fake.count("GET", RankingsFixture::path("a1", "rankings")); };

        AppFilterChips *chips = page.findChild<AppFilterChips *>();
        if (apps == 2) {
            QVERIFY(chips);
            const QList<RDFilterChip *> options = chips->findChildren<RDFilterChip *>();
            QCOMPARE(options.size(), 3);
            options.at(2)->click();
            QTRY_COMPARE(shownTerms(page).size(), 3);
            QTRY_VERIFY(page.findChild<AddSearchField *>());
        }
        QPointer<AddSearchField> field = page.findChild<AddSearchField *>();
        QVERIFY(field);
        field->edit()->setFocus();
        QTest::keyClicks(field->edit(), QStringLiteral("birdsong"));
        QPointer<PivotGrid> grid = page.findChild<RankingsContent *>()->grid();
        QScrollBar *bar = grid->dateArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        bar->setValue(37);
        // The "Search" header sorts A to Z.
        QWidget *terms = grid->childAt(QPoint(20, 20));
        QVERIFY(terms);
        QTest::mouseClick(terms, Qt::LeftButton, {}, terms->mapFrom(grid, QPoint(20, 20)));
        QTRY_COMPARE(shownTerms(page), QStringList({ QStringLiteral("daily planner"), QStringLiteral("habit tracker"), QStringLiteral("mood journal") }));
        // The click gave the focus to the grid, as to a button: the user goes back to the field.
        field->edit()->setFocus();
        QCOMPARE(page.findChild<RankingsContent *>()->grid(), grid.data());
        QCOMPARE(bar->value(), 37);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The same answer again: nothing made, nothing gone.
        WidgetCensus same(&page);
        const int before = asked();
        f.store->refresh();
        page.setGeneration(page.generation() + 1);
        QTRY_VERIFY_WITH_TIMEOUT(asked() > before, 10000);
        // A refresh of the key on screen reads as Content throughout: wait until its answer is dealt with.
        QTRY_VERIFY_WITH_TIMEOUT(!page.loader()->isLoading() && !page.renderRequested(), 10000);
        QCOMPARE(page.loader()->state(), RemoteLoader::State::Content);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(same.gone(), QStringList());
        QCOMPARE(same.born(), QStringList());

        // A changed answer: the rows follow it in the user's order; every block stays.
        WidgetCensus changed(&page);
        version->store(1);
        f.store->refresh();
        QTRY_COMPARE(shownTerms(page), QStringList({ QStringLiteral("daily planner"), QStringLiteral("focus timer"), QStringLiteral("habit tracker") }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(changed.gone(), QStringList());
        QCOMPARE(changed.born(), QStringList());
        QCOMPARE(page.findChild<RankingsContent *>()->grid(), grid.data());
        QCOMPARE(page.findChild<AddSearchField *>(), field.data());
        QCOMPARE(field->edit()->text(), QStringLiteral("birdsong"));
        QCOMPARE(QApplication::focusWidget(), field->edit());
        QCOMPARE(bar->value(), 37);
        if (chips) {
            QCOMPARE(page.findChild<AppFilterChips *>(), chips);
            QCOMPARE(chips->picked(), std::optional<QString>(QStringLiteral("a2")));
        }

        // Another period: the table stays on screen, no spinner, while the quarter loads.
        WidgetCensus period(&page);
        page.setPeriod(OverviewPeriod::quarter);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.loader()->state(), RemoteLoader::State::Refreshing);
        QVERIFY(grid->isVisible());
        QTRY_COMPARE(page.loader()->state(), RemoteLoader::State::Content);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(period.gone(), QStringList());
        QCOMPARE(page.findChild<RankingsContent *>()->grid(), grid.data());
        QCOMPARE(field->edit()->text(), QStringLiteral("birdsong"));
        QCOMPARE(QApplication::focusWidget(), field->edit());
        QCOMPARE(shownTerms(page).first(), QStringLiteral("daily planner"));
    }

    // A period switch keeps the payload on screen drawn as it was asked for (day columns, day tooltips,
    // no baseline column) while the new period loads, and after that load fails; the new period's
    // answer brings its own grouping.
    void aShownPayloadKeepsItsGroupingUntilTheNextLands()
    {
        RankingsFixture f;
        enum Phase { days, held, failing, months };
        auto phase = std::make_shared<std::atomic<int>>(days);
        const QByteArray dayColumns = threeColumns({ u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s });
        const QByteArray monthColumns = threeColumns({ u"2026-01-01"_s, u"2026-02-01"_s, u"2026-03-01"_s });
        f.fake.on("GET", RankingsFixture::path("a1", "rankings"), [phase, dayColumns, monthColumns](const RecordedRequest &) {
            FakeReply reply = FakeReply::json(phase->load() == months ? monthColumns : dayColumns);
            reply.hang = phase->load() == held;
            if (phase->load() == failing)
                reply = FakeReply::json(R"({"error":"Down for maintenance."})", 503);
            return reply;
        });
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<RankingsContent *>()->grid());
        QPointer<PivotGrid> grid = page.findChild<RankingsContent *>()->grid();
        const ColumnsShown byDay { { u"Mar 3, 2026"_s, u"Mar 4, 2026"_s, u"Today: Mar 5, 2026"_s }, u"#2 on Mar 5, 2026"_s, std::nullopt };
        QCOMPARE(columnsShown(*grid), byDay);

        phase->store(held);
        const int asked = f.fake.count("GET", RankingsFixture::path("a1", "rankings"));
        page.setPeriod(OverviewPeriod::year);
        QTRY_VERIFY(f.fake.count("GET", RankingsFixture::path("a1", "rankings")) > asked);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.loader()->state(), RemoteLoader::State::Refreshing);
        QCOMPARE(page.findChild<RankingsContent *>()->grid(), grid.data());
        QCOMPARE(columnsShown(*grid), byDay);

        phase->store(failing);
        f.fake.releaseHangs();
        QTRY_VERIFY(page.loader()->errorText().has_value());
        QTRY_VERIFY(!page.loader()->isLoading());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.loader()->state(), RemoteLoader::State::Refreshing);
        QCOMPARE(columnsShown(*grid), byDay);

        phase->store(months);
        page.loader()->reload();
        QTRY_COMPARE(page.loader()->state(), RemoteLoader::State::Content);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.findChild<RankingsContent *>()->grid(), grid.data());
        const ColumnsShown byMonth { { u"Median rank this month"_s, u"Median rank this month"_s, u"This month: Median rank this month"_s },
                                     u"#2 on Median rank this month"_s, u"2026-02-01"_s };
        QCOMPARE(columnsShown(*grid), byMonth);
    }

    // New figures are shown by the headline and the bands card on screen, per-app rows included: a
    // search of each app climbs into the top 10 and another leaves its top 3.
    void newFiguresKeepTheHeadlineAndBands()
    {
        RankingsFixture f;
        auto version = std::make_shared<std::atomic<int>>(0);
        const QList<Search> before { { "1", "habit tracker", 2 }, { "2", "mood journal", 12 }, { "3", "daily planner", 30 } };
        const QList<Search> after { { "1", "habit tracker", 5 }, { "2", "mood journal", 8 }, { "3", "daily planner", 30 } };
        for (const char *id : { "a1", "a2" }) {
            const QByteArray prefix = QByteArray(id) + "k";
            const QByteArray a = sixtyDays(prefix.constData(), before);
            const QByteArray b = sixtyDays(prefix.constData(), after);
            f.fake.on("GET", RankingsFixture::path(id, "rankings"),
                      [version, a, b](const RecordedRequest &) { return FakeReply::json(version->load() == 0 ? a : b); });
        }
        RankingsSection &page = f.make({ trackedApp("a1", "Focus"), trackedApp("a2", "Notes") });
        QTRY_VERIFY(page.findChild<RankingsBandsCard *>());
        QPointer<RankingsHeadline> headline = page.findChild<RankingsHeadline *>();
        QPointer<RankingsBandsCard> bands = page.findChild<RankingsBandsCard *>();
        QVERIFY(headline);
        const QList<RanksBar *> bars = bands->findChildren<RanksBar *>();
        QCOMPARE(bars.size(), 3); // the card's and one per app
        QCOMPARE(bars.at(0)->input().top10, std::int64_t(2));
        QCOMPARE(bars.at(0)->input().top3, std::int64_t(2));
        QCOMPARE(headlineFigure(headline), QStringLiteral("2"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&page);
        version->store(1);
        f.store->refresh();
        QTRY_COMPARE(bars.at(0)->input().top10, std::int64_t(4));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(page.findChild<RankingsHeadline *>(), headline.data());
        QCOMPARE(page.findChild<RankingsBandsCard *>(), bands.data());
        QCOMPARE(headlineFigure(headline), QStringLiteral("4"));
        QCOMPARE(bars.at(0)->input().top3, std::int64_t(0));
        for (const RanksBar *row : { bars.at(1), bars.at(2) })
            QCOMPARE(row->input().top10, std::int64_t(2));
        const QStringList legend = shownTexts(bands);
        QCOMPARE(legend.mid(0, 3), QStringList({ QStringLiteral("Top 3"), QStringLiteral("0"), percentText(0.0) }));
    }

    // In chart mode a new comparison is drawn into the chart on screen, and a period switch keeps it.
    void theChartIsFedInPlace()
    {
        RankingsFixture f;
        auto version = std::make_shared<std::atomic<int>>(0);
        const QByteArray a = comparePayload("k");
        QJsonObject changed = QJsonDocument::fromJson(a).object();
        QJsonObject moves = changed.value(QStringLiteral("moves")).toObject();
        QJsonArray climbing = moves.value(QStringLiteral("allClimbing")).toArray();
        QJsonObject planner = climbing.at(0).toObject();
        planner.insert(QStringLiteral("after"), 15);
        climbing.replace(0, planner);
        moves.insert(QStringLiteral("allClimbing"), climbing);
        changed.insert(QStringLiteral("moves"), moves);
        const QByteArray b = QJsonDocument(changed).toJson(QJsonDocument::Compact);
        f.fake.on("GET", RankingsFixture::path("a1", "compare"),
                  [version, a, b](const RecordedRequest &) { return FakeReply::json(version->load() == 0 ? a : b); });
        f.fake.on("GET", RankingsFixture::path("a1", "rankings"), FakeReply::json(rankingsPayload("k")));
        RankingsSection &page = f.make({ trackedApp("a1", "Focus") });
        page.setMode(RankingsMode::chart);
        QTRY_VERIFY(page.findChild<ranks::RankMovesChart *>());
        QPointer<ranks::RankMovesChart> chart = page.findChild<ranks::RankMovesChart *>();
        QCOMPARE(chart->lists().climbing.first().after, std::optional<qint64>(22));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&page);
        version->store(1);
        f.store->refresh();
        QTRY_COMPARE(chart->lists().climbing.first().after, std::optional<qint64>(15));
        page.setPeriod(OverviewPeriod::week);
        QCoreApplication::sendPostedEvents();
        QVERIFY(chart->isVisible());
        QTRY_COMPARE(page.loader()->state(), RemoteLoader::State::Content);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        // Only the loader's progress line, made the first time it refreshes under another key, is new.
        QCOMPARE(census.born().filter(QStringLiteral("ProgressLine"), Qt::CaseSensitive).size(), 1);
        QCOMPARE(census.born().size(), 1);
    }
};

VELMORA_TEST_MAIN(tst_RankingsUpdates)
#include "tst_RankingsUpdates.moc"
