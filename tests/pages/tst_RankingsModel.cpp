/*
 * Checks the functions that turn rankings answers into what the page shows: trend labels,
 * summaries, day labels, baselines, merged tables of several apps, row order, marked columns and
 * cell texts. Small builders at the top make rows, options, pairs and moves, so each test states
 * only the values it is about. Most tests are driven by a data table whose rows sit on the edge of
 * a rule, such as rank 50 or a move of three places. The tests share no data; the default locale
 * is the one global they touch, and init resets it before each run.
 */
#include "pages/rankings/HeadlineTexts.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankCells.h"
#include "pages/rankings/RankDays.h"
#include "pages/rankings/RankingsChoice.h"
#include "pages/rankings/RankingsMerge.h"
#include "pages/rankings/RankingsTable.h"
#include "pages/rankings/RankingsTrend.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::ranks;
using search::SearchScore;

namespace {

using Pair = RankCompareData::Pair;
using Row = RankingsData::Row;
using Option = RankCompareData::Option;
using Rank = std::optional<qint64>;

// An unranked result. It is stored as a value of its own, so it differs from a day or a baseline
// that has no entry.
const Rank none;

// The id doubles as the term, so terms() can check which rows came out and in what order.
Row row(const QString &id, QList<QPair<QString, Rank>> ranks = {})
{
    Row r;
    r.keywordId = id;
    r.term = id;
    // A day given with none is inserted as a null and stays in the map, while a day left out has
    // no key at all. missedAndUntrackedDays and rowSummary depend on that difference.
    for (const auto &[date, rank] : ranks)
        r.ranksByDate.insert(date, rank);
    return r;
}

// The parameters run in another order than the fields: here kind comes before the dates, in Option
// it comes after them. The last field, the release day, stays empty, so baselineTexts builds its
// release option by hand.
Option option(const QString &key, const QString &label, const QString &kind, std::optional<QString> date = {},
              std::optional<QString> from = {})
{
    return Option { key, label, date, from, kind, std::nullopt };
}

// A pair whose baseline is unknown (`known` false), unranked (`before` none) or a rank.
Pair pair(bool known, Rank before, Rank after)
{
    // Leaving before unassigned is what makes the baseline unknown. Assigning none stores a known
    // baseline without a rank. With a rank of 45 after it, a known empty baseline reads as New,
    // while an unknown one reads as Too early.
    Pair p;
    if (known)
        p.before = before;
    p.after = after;
    return p;
}

// One day and one row, tied to its pair by the shared key "k". The row itself has no ranks, so
// what trendRows reports can come only from the pair.
RankingsData withPair(const Pair &p)
{
    RankingsData data;
    data.dates = { QStringLiteral("2025-03-05") };
    data.rows = { row(QStringLiteral("k")) };
    RankCompareData compare;
    compare.ranks = QMap<QString, Pair> { { QStringLiteral("k"), p } };
    data.compare = compare;
    return data;
}

// The id fills both leading fields, so a move can be recognised by its keywordId after sorting.
RankCompareData::Move move(const QString &id, Rank before, Rank after)
{
    return RankCompareData::Move { id, id, before, after, std::nullopt };
}

// The text in when is built from latest, so two summaries with different days also differ in when.
// summarySums uses this to see whose text survives a sum.
RankSummary summary(qint64 top10, std::optional<qint64> top10Change, std::optional<QString> latest)
{
    RankSummary s;
    s.tracked = 5;
    s.top10 = top10;
    s.top10Change = top10Change;
    s.latest = latest;
    s.when = QStringLiteral("on ") + latest.value_or(QString());
    return s;
}

// Reduces rows to their terms, so a whole order can be compared in one check.
QStringList terms(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out.append(r.term);
    return out;
}

} // namespace

#include "support/OptionalInt64MetaType.h" // Rank
// QTest finds the type of a data column through the meta-type system, so the types used as columns
// below are declared here.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(OverviewPeriod)
Q_DECLARE_METATYPE(SortKey)
Q_DECLARE_METATYPE(RankGroup)
Q_DECLARE_METATYPE(PillStyle)

class tst_RankingsModel : public QObject
{
    Q_OBJECT

private slots:
    // The default locale belongs to the whole process. dayLabels switches it to French, and this
    // reset, run before each data row, keeps that from reaching the next test.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The delta is before minus after, so a positive number is a climb: 12 to 9 gives 3. A move
    // counts from 3 places on and only when at least one side is in the top 50. With a known
    // baseline, anything smaller or wholly past 50 reads as Steady, though its delta is still
    // reported when both ranks exist.
    void trendLabels_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<Rank>("before");
        QTest::addColumn<Rank>("after");
        QTest::addColumn<std::optional<QString>>("trend");
        QTest::addColumn<Rank>("current");
        QTest::addColumn<Rank>("delta");
        QTest::addColumn<bool>("counted");
        // QTest checks the type of each streamed value against its column at run time, so cells
        // are wrapped in the exact optional type. A bare number or string would not match.
        const auto t = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
        QTest::newRow("three places move") << true << Rank(12) << Rank(9) << t("Climbing") << Rank(9) << Rank(3) << true;
        QTest::newRow("two places steady") << true << Rank(12) << Rank(10) << t("Steady") << Rank(10) << Rank(2) << false;
        QTest::newRow("both past 50") << true << Rank(60) << Rank(55) << t("Steady") << Rank(55) << Rank(5) << false;
        // A search that enters or leaves has no delta, because one side has no number to subtract.
        // It still counts as a move when the rank it does have is within the top 50, so 45 counts
        // and 60 does not.
        QTest::newRow("new") << true << none << Rank(45) << t("New") << Rank(45) << none << true;
        QTest::newRow("new past 50") << true << none << Rank(60) << t("Steady") << Rank(60) << none << false;
        QTest::newRow("lost") << true << Rank(45) << none << t("Lost") << none << none << true;
        QTest::newRow("lost past 50") << true << Rank(60) << none << t("Steady") << none << none << false;
        // Without a known baseline nothing can be said about movement: the current rank is shown,
        // but there is no delta and the row does not count.
        QTest::newRow("too early") << false << none << Rank(7) << t("Too early") << Rank(7) << none << false;
        QTest::newRow("not ranking") << true << none << none << t("Not ranking") << none << none << false;
        // Ten places is where the stronger labels begin. 30 to 20 is Surging and 20 to 30 is
        // Dropping, while 20 to 29, one place less, is only Declining.
        QTest::newRow("ten up surges") << true << Rank(30) << Rank(20) << t("Surging") << Rank(20) << Rank(10) << true;
        QTest::newRow("ten down drops") << true << Rank(20) << Rank(30) << t("Dropping") << Rank(30) << Rank(-10) << true;
        QTest::newRow("nine down declines") << true << Rank(20) << Rank(29) << t("Declining") << Rank(29) << Rank(-9) << true;
        // The smallest qint64 minus 5 does not fit in the type, so the delta stops at the smallest
        // value instead of wrapping round to a large climb. The row counts because the rank after
        // it, 5, is in the top 50.
        QTest::newRow("extreme ranks saturate") << true << Rank(std::numeric_limits<qint64>::min()) << Rank(5)
                                                << t("Dropping") << Rank(5)
                                                << Rank(std::numeric_limits<qint64>::min()) << true;
    }
    void trendLabels()
    {
        QFETCH(bool, known);
        QFETCH(Rank, before);
        QFETCH(Rank, after);
        RankingsData data = withPair(pair(known, before, after));
        // A label from the service that none of the data rows expects. If trendRows left it in
        // place, every row would fail, so this proves that the label is rewritten from the pair.
        data.rows[0].trend = QStringLiteral("Bouncy");
        const Row labelled = trendRows(data).rows.at(0);
        QTEST(labelled.trend, "trend");
        QTEST(labelled.currentRank, "current");
        QTEST(labelled.delta, "delta");
        QTEST(labelled.isCounted(), "counted");
    }

    void trendRowsWithoutPairs()
    {
        // The pair only serves to get a compare block; both cases below replace its ranks map. The
        // label and the current rank of 3 set next stand for what the service sent.
        RankingsData data = withPair(pair(true, 5, 4));
        data.rows[0].trend = QStringLiteral("Surging");
        data.rows[0].currentRank = 3;
        // An empty ranks map rewrites every row to nothing counted; no ranks map keeps the service's labels.
        data.compare->ranks = QMap<QString, Pair>();
        // A map that is present but lacks the row's key erases the service's values, including the
        // current rank of 3. So a missing pair is not a reason to fall back on them.
        const Row cleared = trendRows(data).rows.at(0);
        QVERIFY(!cleared.trend && !cleared.currentRank && !cleared.isCounted());
        data.compare->ranks.reset();
        QCOMPARE(trendRows(data).rows.at(0).trend, std::optional<QString>(QStringLiteral("Surging")));
    }

    // Summary taken from the rows alone, since the data has no compare block. Row a has 2 and then
    // a null, row b has only 40 on the first day, and row c has no ranks.
    void rowSummary()
    {
        RankingsData data;
        data.dates = { QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05") };
        data.rows = { row(QStringLiteral("a"), { { QStringLiteral("2025-03-04"), 2 }, { QStringLiteral("2025-03-05"), none } }),
                      row(QStringLiteral("b"), { { QStringLiteral("2025-03-04"), 40 } }),
                      row(QStringLiteral("c")) };
        // The movement counts come from these labels, not from the ranks: New adds to climbing and
        // Lost adds to slipping.
        data.rows[0].trend = QStringLiteral("New");
        data.rows[1].trend = QStringLiteral("Lost");
        // The last day holds only a null, so the counts rest on the day before.
        const RankSummary day = *appSummary(data, RankGroup::Day);
        QCOMPARE(day.when, QStringLiteral("on Mar 4"));
        QCOMPARE(day.latest, std::optional<QString>(QStringLiteral("2025-03-04")));
        // On Mar 4 the ranks are 2 and 40. The 2 counts in all three bands and the 40 only in the
        // top 50, giving 1, 1 and 2. Row c has no rank but is still one of the 3 tracked searches.
        QCOMPARE((QList<qint64> { day.tracked, day.top3, day.top10, day.top50, day.climbing, day.slipping }),
                 (QList<qint64> { 3, 1, 1, 2, 1, 1 }));
        // A change or a movers line needs a baseline, so they stay empty here rather than showing
        // zero.
        QVERIFY(!day.pastTense && !day.top10Change && !day.movers);
        QCOMPARE(appSummary(data, RankGroup::Week)->when, QStringLiteral("in the latest week"));

        // The rows stay but lose their ranks, so no day can be named and the text falls back to a
        // general one with zero counts. Once the rows are gone too, there is no summary at all.
        for (Row &r : data.rows)
            r.ranksByDate.clear();
        const RankSummary unranked = *appSummary(data, RankGroup::Day);
        QCOMPARE(unranked.when, QStringLiteral("on the latest day"));
        QCOMPARE(unranked.top50, 0);
        data.rows.clear();
        QVERIFY(!appSummary(data, RankGroup::Day));
    }

    // Builds one compare block up step by step, so each check shows what a missing part does:
    // first no baseline, then no ranks map, then everything.
    void compareSummaryAndBands()
    {
        RankCompareData data;
        // The first count is the top 10, read back as 4 below. The bands come from these counts,
        // while their changes are worked out from the pairs.
        data.counts = RankCompareData::Counts { 4, 1, 9 };
        data.moves.climbed = 2;
        QVERIFY(!compareRankSummary(data, 3)); // no baseline
        data.against = option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"),
                              QStringLiteral("2025-02-26"));
        data.latest = QStringLiteral("2025-03-06");
        // Without pairs the changes are unknown and stay empty, which is not the same as zero.
        // Without a now span no day is named, so the text is just "now", although latest is set.
        const RankSummary noRanks = *compareRankSummary(data, 3);
        QVERIFY(!noRanks.top3Change && !noRanks.top10Change && !noRanks.top50Change);
        QCOMPARE(noRanks.when, QStringLiteral("now"));
        QCOMPARE(noRanks.latest, data.latest);
        QCOMPARE(noRanks.vs, std::optional<QString>(QStringLiteral("vs a week ago")));
        QCOMPARE(noRanks.top10, 4);
        QVERIFY(noRanks.movers->startsWith(QStringLiteral("Vs a week ago:  The table's")));

        // Unknown baseline then 5; 2 then 12; unranked then unranked; 40 then 8.
        data.ranks = QMap<QString, Pair> { { QStringLiteral("a"), pair(false, none, 5) },
                                           { QStringLiteral("b"), pair(true, 2, 12) },
                                           { QStringLiteral("c"), pair(true, none, none) },
                                           { QStringLiteral("d"), pair(true, 40, 8) } };
        data.now = RankCompareData::Span { QStringLiteral("2025-03-05"), QStringLiteral("2025-03-05") };
        const RankSummary full = *compareRankSummary(data, 4);
        // An unknown baseline counts as outside every band. Top 3: b leaves it, so -1. Top 10: a
        // enters with 5, b leaves from 2 to 12, d enters from 40 to 8, so +1. Top 50: only a
        // enters, since b and d were inside on both sides, so +1. Row c changes nothing.
        QCOMPARE(full.top3Change, std::optional<qint64>(-1));
        QCOMPARE(full.top10Change, std::optional<qint64>(1));
        QCOMPARE(full.top50Change, std::optional<qint64>(1));
        QCOMPARE(full.when, QStringLiteral("on Mar 5"));
        QCOMPARE(*full.movers, QStringLiteral("Vs a week ago: Mar 5 against Feb 26 The table's Now, Change and Trend and "
                                              "the chart count the same searches. Moves of 3 or more places, top 50 on one side."));
        // A payload with a compare block takes that block's summary over the rows' counts.
        RankingsData table;
        // The row has no ranks, so a top 10 of 4 can come only from the block's counts, while
        // tracked is the table's number of rows.
        table.rows = { row(QStringLiteral("a")) };
        table.compare = data;
        QCOMPARE(appSummary(table, RankGroup::Day)->tracked, 1);
        QCOMPARE(appSummary(table, RankGroup::Day)->top10, 4);
    }

    // The middle is the first day plus half the distance, with the half day cut off towards the
    // first day. Mar 1 to Mar 10 is 9 days, so 4 are added and the result is Mar 5. The other way
    // round 4 are taken off Mar 10, which gives Mar 6, so the order of the arguments matters.
    void midpoints_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("middle");
        QTest::newRow("forward") << QStringLiteral("2025-03-01") << QStringLiteral("2025-03-10") << QStringLiteral("2025-03-05");
        QTest::newRow("backward") << QStringLiteral("2025-03-10") << QStringLiteral("2025-03-01") << QStringLiteral("2025-03-06");
        QTest::newRow("neighbours") << QStringLiteral("2025-03-01") << QStringLiteral("2025-03-02") << QStringLiteral("2025-03-01");
        // These two rows cross a year's end and a leap day. Both spans are 4 days long, so the
        // result lies 2 days after the first: Dec 30 leads to Jan 1, and Feb 27 of a leap year to
        // Feb 29.
        QTest::newRow("year end") << QStringLiteral("2024-12-30") << QStringLiteral("2025-01-03") << QStringLiteral("2025-01-01");
        QTest::newRow("leap day") << QStringLiteral("2024-02-27") << QStringLiteral("2024-03-02") << QStringLiteral("2024-02-29");
        QTest::newRow("time ignored") << QStringLiteral("2025-03-01T08:00:00Z") << QStringLiteral("2025-03-03") << QStringLiteral("2025-03-02");
        // Months and days may come without leading zeros, but the result always has them, so it
        // can be compared with the padded column keys.
        QTest::newRow("padded") << QStringLiteral("2025-3-1") << QStringLiteral("2025-3-9") << QStringLiteral("2025-03-05");
        // Feb 30 is taken as two days past Feb 28, which is Mar 2 in 2025. Halfway from there to
        // Mar 4 is Mar 3.
        QTest::newRow("overflowing day runs on") << QStringLiteral("2025-02-30") << QStringLiteral("2025-03-04") << QStringLiteral("2025-03-03");
        // If either side cannot be read as a day, the second text comes back unchanged, even when
        // it is the unreadable one.
        QTest::newRow("first unreadable") << QStringLiteral("") << QStringLiteral("2025-03-03") << QStringLiteral("2025-03-03");
        QTest::newRow("second unreadable") << QStringLiteral("2025-03-01") << QStringLiteral("soon") << QStringLiteral("soon");
    }
    void midpoints()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QTEST(midpointDay(first, second), "middle");
    }

    // One reading of a day for every label of the page: the grid's columns and tooltips, the compare
    // lines and the headline. It consults no calendar, so a day past its month's end still reads.
    void dayLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("withYear");
        QTest::addColumn<QString>("dayColumn");
        QTest::addColumn<QString>("weekColumn");
        QTest::addColumn<QString>("monthColumn");
        // A text that is not a day must come back unchanged from every label function, so it fills
        // all the columns. The row takes its name from the text, with a word in place of an empty
        // name.
        const auto asIs = [](const QString &text) {
            QTest::newRow(qPrintable(text.isEmpty() ? QStringLiteral("empty") : text)) << text << text << text << text << text << text;
        };
        // The column heading depends on the grouping: a day column is short and numeric, a week
        // column shows its day with the month's name, and a month column shows the month alone.
        QTest::newRow("day") << QStringLiteral("2025-03-05") << QStringLiteral("Mar 5") << QStringLiteral("Mar 5, 2025")
                             << QStringLiteral("3/5") << QStringLiteral("Mar 5") << QStringLiteral("Mar");
        QTest::newRow("no leading zeros") << QStringLiteral("2025-3-9") << QStringLiteral("Mar 9") << QStringLiteral("Mar 9, 2025")
                                          << QStringLiteral("3/9") << QStringLiteral("Mar 9") << QStringLiteral("Mar");
        QTest::newRow("time ignored") << QStringLiteral("2025-12-31T23:59") << QStringLiteral("Dec 31") << QStringLiteral("Dec 31, 2025")
                                      << QStringLiteral("12/31") << QStringLiteral("Dec 31") << QStringLiteral("Dec");
        // The label keeps Feb 30 as written, whereas midpointDay counts it on into March. Labels
        // repeat what was sent; only day arithmetic needs a real date.
        QTest::newRow("day past month end") << QStringLiteral("2025-02-30") << QStringLiteral("Feb 30") << QStringLiteral("Feb 30, 2025")
                                            << QStringLiteral("2/30") << QStringLiteral("Feb 30") << QStringLiteral("Feb");
        // The month has to be from 1 to 12, as it picks a name. These two rows lie just outside
        // that range.
        asIs(QStringLiteral("2025-13-01")); // month 13
        asIs(QStringLiteral("2025-00-10")); // month 0
        asIs(QStringLiteral("2025-3-5T08:00")); // the first ten characters end inside the time
        asIs(QStringLiteral("2025-03")); // a month key
        asIs(QStringLiteral("2025-W10")); // a week key
        asIs(QStringLiteral("soon"));
        asIs(QString());
    }
    void dayLabels()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(QString, withYear);
        // This overrides the locale that init has just set, so a month name taken from the default
        // locale would come out in French and fail.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); // English months in every locale
        QCOMPARE(rankDayLabel(text), label);
        QCOMPARE(dayLabelWithYear(text), withYear);
        QTEST(pivotColumnLabel(text, RankGroup::Day), "dayColumn");
        QTEST(pivotColumnLabel(text, RankGroup::Week), "weekColumn");
        QTEST(pivotColumnLabel(text, RankGroup::Month), "monthColumn");
        // The tooltips and the compare line read the day the same way.
        QCOMPARE(pivotPeriodText(text, RankGroup::Day, false, false), withYear);
        // The week tooltip uses the label without the year, unlike the day tooltip above it.
        QCOMPARE(pivotPeriodText(text, RankGroup::Week, false, false), QStringLiteral("Week of ") + label + QStringLiteral(": median rank"));
        RankCompareData data;
        // With neither a baseline nor a now span, the compare line is reduced to the latest day,
        // which leaves its label easy to check.
        data.latest = text;
        QCOMPARE(compareSpanText(data), QStringLiteral("Best ever to ") + label);
    }

    void baselineTexts()
    {
        // The baseline is the day before the release, Mar 4, while the last field is the shipping
        // day, Mar 5. The title must show the shipping day and drop "Before " from the label.
        const Option release { QStringLiteral("v:2.3"), QStringLiteral("Before 2.3"), QStringLiteral("2025-03-04"),
                               std::nullopt, QStringLiteral("release"), QStringLiteral("2025-03-05") };
        const Option week = option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"));
        const Option best = option(QStringLiteral("best"), QStringLiteral("Best"), QStringLiteral("best"));
        QCOMPARE(releaseOptionTitle(release), QStringLiteral("2.3 \u00B7 shipped Mar 5"));
        Option unshipped = release;
        // A shipping date that is not a full day is shown as it was sent, so the title is never
        // left without one.
        unshipped.released = QStringLiteral("2025-3");
        QCOMPARE(releaseOptionTitle(unshipped), QStringLiteral("2.3 \u00B7 shipped 2025-3"));
        QCOMPARE(optionVsText(release), QStringLiteral("vs 2.3"));
        // The short form drops the article of "A week ago". The vs text of compareRankSummary
        // keeps it and reads "vs a week ago", so the two are not interchangeable.
        QCOMPARE(optionVsText(week), QStringLiteral("vs week ago"));
        QCOMPARE(optionVsText(best), QStringLiteral("vs best"));
        QCOMPARE(compareOptionLabel(best), QStringLiteral("Vs best rank"));
        // A label that starts with a number has no capital to lower and no article, so it only
        // gains the prefix.
        QCOMPARE(compareOptionLabel(option(QStringLiteral("x"), QStringLiteral("3 months ago"), QStringLiteral("time"))),
                 QStringLiteral("Vs 3 months ago"));
        QCOMPARE(rankGroupSinceText(RankGroup::Week), QStringLiteral("since the week before"));
        // The widest entry is picked from the finished menu texts: "Vs a week ago" is longer than
        // "Vs best rank". With no options it still returns a text, so a width can be measured
        // before the first answer.
        QCOMPARE(againstMenuWidest({ week, best }), QStringLiteral("Vs a week ago"));
        QCOMPARE(againstMenuWidest({}), QStringLiteral("Vs a month ago"));
        // With no baseline yet, the menu is titled with the week option.
        QCOMPARE(againstMenuTitle(std::nullopt), QStringLiteral("Vs a week ago"));
    }

    // The kind is looked at first. A release takes its version from the label, with or without
    // "Before ", and best has a fixed title. For a time baseline the key decides and the label is
    // ignored, which is why the unlisted key "year" reads as the last week.
    void compareTitlesAndSpans_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::newRow("release") << QStringLiteral("release") << QStringLiteral("v:1") << QStringLiteral("Before 2.4") << QStringLiteral("Since 2.4 shipped");
        QTest::newRow("release without prefix") << QStringLiteral("release") << QStringLiteral("v:1") << QStringLiteral("2.4") << QStringLiteral("Since 2.4 shipped");
        QTest::newRow("best") << QStringLiteral("best") << QStringLiteral("best") << QStringLiteral("Best") << QStringLiteral("Against each search's best");
        QTest::newRow("day") << QStringLiteral("time") << QStringLiteral("day") << QStringLiteral("Yesterday") << QStringLiteral("Since yesterday");
        QTest::newRow("month") << QStringLiteral("time") << QStringLiteral("month") << QStringLiteral("A month ago") << QStringLiteral("Over the last month");
        QTest::newRow("year reads as week") << QStringLiteral("time") << QStringLiteral("year") << QStringLiteral("A year ago") << QStringLiteral("Over the last week");
    }
    void compareTitlesAndSpans()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, label);
        RankCompareData data;
        // Without a baseline there is nothing to name, so the title is a general one.
        QCOMPARE(compareTitle(data), QStringLiteral("What moved"));
        data.against = option(key, label, kind);
        QTEST(compareTitle(data), "title");
    }

    void compareSpanLines()
    {
        // One block is changed step by step, and each check builds on the state left by the one
        // before it.
        RankCompareData data;
        data.now = RankCompareData::Span { QStringLiteral("2025-03-01"), QStringLiteral("2025-03-07") };
        data.against = option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"),
                              QStringLiteral("2025-02-28"), QStringLiteral("2025-02-22"));
        // Without a latest day the line is empty, even though both spans are already known.
        QCOMPARE(compareSpanText(data), QString()); // no latest
        data.latest = QStringLiteral("2025-03-07");
        // When now covers several days, both sides are written as ranges, the baseline first.
        QCOMPARE(compareSpanText(data), QStringLiteral("Feb 22 to Feb 28 vs Mar 1 to Mar 7"));
        // For a best baseline the text replaces the baseline's dates, which are still set here.
        data.against->kind = QStringLiteral("best");
        QCOMPARE(compareSpanText(data), QStringLiteral("Best ever vs Mar 1 to Mar 7"));
        // Now starts and ends on Mar 7, so it is a single day and the line becomes one stretch,
        // from the end of the baseline to that day. The kind is still best, yet the date the
        // option carries is used.
        data.now->from = QStringLiteral("2025-03-07");
        QCOMPARE(compareSpanText(data), QStringLiteral("Feb 28 to Mar 7"));
        data.against.reset();
        // With the baseline gone the line falls back to its "Best ever" form, and an unreadable
        // day is repeated as it stands.
        data.latest = QStringLiteral("soon");
        QCOMPARE(compareSpanText(data), QStringLiteral("Best ever to soon"));

        // An empty ranks map counts no compared searches, whatever the moves say; moved needs a move.
        RankCompareData counts;
        // Without a ranks map the count sent with the moves is all there is, so 8 is used. Once a
        // map exists it is counted instead, and an empty one gives 0.
        counts.moves.compared = 8;
        counts.moves.climbed = 3;
        QCOMPARE(comparedSearchCount(counts), 8);
        counts.ranks = QMap<QString, Pair>();
        QCOMPARE(comparedSearchCount(counts), 0);
        // The climbed number is 3, but moved looks at the listed moves, and both lists are empty.
        // One slipping entry is enough to turn it on.
        QVERIFY(!makeCompareMeta(counts).moved);
        counts.moves.allSlipping = { move(QStringLiteral("k"), 3, 9) };
        QVERIFY(makeCompareMeta(counts).moved);
    }

    // Two apps are given the same day, the same post and clashing values, so each check shows
    // which side wins. Where only one value can be kept, it is that of the first app in the list.
    void mergesTables()
    {
        RankingsData first;
        // The days are out of order and one of them is also in the second app, so the merged list
        // has to be both sorted and free of repeats.
        first.dates = { QStringLiteral("2025-03-05"), QStringLiteral("2025-03-04") };
        first.rows = { row(QStringLiteral("a")) };
        first.eventsByDate = QMap<QString, RankingsData::Event> {
            { QStringLiteral("2025-03-05"),
              { QStringLiteral("2025-03-05"), { QStringLiteral("title") },
                RankingsData::Diff { QMap<QString, RankingsData::Loose> { { QStringLiteral("title"), { QStringLiteral("Old A") } } },
                                     std::nullopt } } } };
        // The same post appears twice on one day in this app and again in the other. Only its
        // first appearance, titled A, is to survive.
        first.postsByDate = QMap<QString, QList<RankingsData::Post>> {
            { QStringLiteral("2025-03-05"), { { QStringLiteral("p1"), QStringLiteral("x"), QStringLiteral("A"), 1 },
                                              { QStringLiteral("p1"), QStringLiteral("x"), QStringLiteral("again"), 2 } } } };
        first.competitors = QList<RankingsData::Competitor> { { QStringLiteral("c"), QStringLiteral("Rival"), std::nullopt } };
        first.selectedCompetitor = first.competitors->first();
        // Scores are kept beside the rows under the keyword id. The merge moves them onto the
        // rows, where row a is checked for a demand of 3.
        first.scores = QMap<QString, SearchScore> { { QStringLiteral("a"), SearchScore { 3, std::nullopt } } };
        // The first field is the home country, which both apps share. The middle list and the last
        // field differ between the two blocks.
        first.countries = RankingsData::Countries { QStringLiteral("us"), { QStringLiteral("gb"), QStringLiteral("de") }, QStringLiteral("us") };

        RankingsData second;
        second.dates = { QStringLiteral("2025-03-04"), QStringLiteral("2025-03-06") };
        second.rows = { row(QStringLiteral("b")) };
        // The second app updated the same day with another old title and with "subtitle" listed
        // twice, so both the clash and the repeat are covered.
        second.eventsByDate = QMap<QString, RankingsData::Event> {
            { QStringLiteral("2025-03-05"),
              { QStringLiteral("2025-03-05"), { QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("subtitle") },
                RankingsData::Diff { QMap<QString, RankingsData::Loose> { { QStringLiteral("title"), { QStringLiteral("Old B") } } },
                                     std::nullopt } } } };
        second.postsByDate = QMap<QString, QList<RankingsData::Post>> {
            { QStringLiteral("2025-03-05"), { { QStringLiteral("p1"), QStringLiteral("x"), QStringLiteral("B"), 3 } } },
            { QStringLiteral("2025-03-06"), { { QStringLiteral("p1"), QStringLiteral("x"), QStringLiteral("B"), 3 } } } };
        second.countries = RankingsData::Countries { QStringLiteral("us"), { QStringLiteral("de") }, QStringLiteral("gb") };

        const RankingsData merged = *mergeRankingsData({ { QStringLiteral("one"), first }, { QStringLiteral("two"), second } });
        QCOMPARE(merged.dates, QStringList({ QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"), QStringLiteral("2025-03-06") }));
        QCOMPARE(terms(merged.rows), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
        // The merged rows keep the order of the apps, and each is stamped with its app's id,
        // because the merged table no longer tells whose row it is.
        QCOMPARE(merged.rows.at(0).appId, std::optional<QString>(QStringLiteral("one")));
        QCOMPARE(merged.rows.at(1).appId, std::optional<QString>(QStringLiteral("two")));
        QCOMPARE(merged.rows.at(0).score->demand, std::optional<qint64>(3));
        const RankingsData::Event event = merged.eventsByDate->value(QStringLiteral("2025-03-05"));
        // The change types are joined without repeats, in the order in which they are first seen.
        QCOMPARE(event.changeTypes, QStringList({ QStringLiteral("title"), QStringLiteral("subtitle") }));
        QCOMPARE(event.diff->before->value(QStringLiteral("title")).text, std::optional<QString>(QStringLiteral("Old A")));
        // Neither diff had an after side, yet the merged diff has an empty map there rather than
        // nothing.
        QVERIFY(event.diff->after && event.diff->after->isEmpty());
        QCOMPARE(merged.postsByDate->value(QStringLiteral("2025-03-05")).size(), 1);
        QCOMPARE(merged.postsByDate->value(QStringLiteral("2025-03-05")).first().title, QStringLiteral("A"));
        // Repeats are dropped within one day only, so the same post on Mar 6 is kept.
        QCOMPARE(merged.postsByDate->value(QStringLiteral("2025-03-06")).size(), 1);
        // A competitor belongs to one app, so the merged table offers an empty list and has none
        // selected, although the first app had both.
        QVERIFY(merged.competitors && merged.competitors->isEmpty());
        QVERIFY(!merged.selectedCompetitor);
        // Only countries that both apps list remain, so gb goes and de stays. The last field comes
        // from the first app.
        QCOMPARE(*merged.countries, (RankingsData::Countries { QStringLiteral("us"), { QStringLiteral("de") }, QStringLiteral("us") }));
        QVERIFY(!merged.compare);
        QVERIFY(!mergeRankingsData({}));

        // A third app without countries, or another home, leaves the merged block out.
        QVERIFY(!mergeRankingsCountries({ *first.countries, *second.countries }, 3));
        RankingsData::Countries gb = *second.countries;
        gb.home = QStringLiteral("gb");
        QVERIFY(!mergeRankingsCountries({ *first.countries, gb }, 2));

        // Two updates without a diff still merge into one whose diff has two empty maps.
        const RankingsData::Event bare = mergedEvent({ QStringLiteral("d"), {}, std::nullopt }, { QStringLiteral("d"), {}, std::nullopt });
        QCOMPARE(bare.diff, std::optional<RankingsData::Diff>(RankingsData::Diff { QMap<QString, RankingsData::Loose>(),
                                                                                   QMap<QString, RankingsData::Loose>() }));
    }

    // The two blocks share the options week and best and the keyword kx, but differ in the rest.
    // That separates what is summed, what is kept only when shared, and which app wins a clash.
    void mergesCompareBlocks()
    {
        RankCompareData first;
        first.latest = QStringLiteral("2025-03-04");
        first.options = { option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time")),
                          option(QStringLiteral("month"), QStringLiteral("A month ago"), QStringLiteral("time")),
                          option(QStringLiteral("best"), QStringLiteral("Best"), QStringLiteral("best")) };
        first.moves = { 3, 2, 1, { move(QStringLiteral("k1"), 40, 30), move(QStringLiteral("k9"), 5, 4) }, { move(QStringLiteral("k2"), 3, 9) } };
        first.ranks = QMap<QString, Pair> { { QStringLiteral("k1"), pair(true, 40, 30) }, { QStringLiteral("kx"), pair(true, 1, 1) } };
        first.counts = RankCompareData::Counts { 1, 1, 2 };
        RankCompareData second;
        second.latest = QStringLiteral("2025-03-05");
        second.options = { option(QStringLiteral("week"), QStringLiteral("Seven days"), QStringLiteral("time")),
                           option(QStringLiteral("best"), QStringLiteral("Best"), QStringLiteral("best")) };
        second.moves = { 2, 1, 0, { move(QStringLiteral("k3"), 2, 1) }, {} };
        second.ranks = QMap<QString, Pair> { { QStringLiteral("kx"), pair(true, 7, 7) } };
        second.counts = RankCompareData::Counts { 2, 0, 3 };

        const RankCompareData merged = *mergeRankCompareData({ { QStringLiteral("one"), first }, { QStringLiteral("two"), second } });
        // The later of the two days is taken.
        QCOMPARE(merged.latest, std::optional<QString>(QStringLiteral("2025-03-05")));
        // An option is offered only if every app has it, so month drops out. The label of a shared
        // option is the first app's, not "Seven days".
        QCOMPARE(merged.options.size(), 2);
        QCOMPARE(merged.options.at(0).label, QStringLiteral("A week ago"));
        QCOMPARE(merged.options.at(1).key, QStringLiteral("best"));
        // The totals are added up: 3 and 2 compared, 2 and 1 climbed, 1 and 0 slipped.
        QCOMPARE((QList<qint64> { merged.moves.compared, merged.moves.climbed, merged.moves.slipped }), (QList<qint64> { 5, 3, 1 }));
        // 2 to 1 (ln 2) goes ahead of 40 to 30 (ln 4/3); 5 to 4 is smaller still.
        QCOMPARE(merged.moves.allClimbing.at(0).keywordId, QStringLiteral("k3"));
        QCOMPARE(merged.moves.allClimbing.at(1).keywordId, QStringLiteral("k1"));
        // For a keyword in both blocks the first app's pair is kept, so the rank is 1 and not 7.
        // The owner recorded for it below is the later app, so the two maps follow different rules
        // on a clash.
        QCOMPARE(merged.ranks->value(QStringLiteral("kx")).after, Rank(1));
        QCOMPARE(*merged.counts, (RankCompareData::Counts { 3, 1, 5 }));
        QCOMPARE(merged.appIdByKeyword->value(QStringLiteral("kx")), QStringLiteral("two"));
        // k2 has no pair and appears only among the slipping moves, so the owners are gathered
        // from the move lists as well as from the ranks.
        QCOMPARE(merged.appIdByKeyword->value(QStringLiteral("k2")), QStringLiteral("one"));

        // A sum over only some of the apps would look like a total for all of them. So when one
        // app lacks its counts or its ranks, the merged block has none.
        second.counts.reset();
        second.ranks.reset();
        const RankCompareData partial = *mergeRankCompareData({ { QStringLiteral("one"), first }, { QStringLiteral("two"), second } });
        QVERIFY(!partial.counts && !partial.ranks);
        QVERIFY(!mergeRankCompareData({}));
    }

    // The size of a move is the distance between the logarithms of its ranks, so a place near the
    // top weighs more. 2 to 1 is ln 2, about 0.69, while 40 to 30 is ln 4/3, about 0.29, although
    // it is ten places.
    void largerMoves_data()
    {
        QTest::addColumn<Rank>("beforeA");
        QTest::addColumn<Rank>("afterA");
        QTest::addColumn<Rank>("beforeB");
        QTest::addColumn<Rank>("afterB");
        QTest::addColumn<bool>("larger");
        QTest::newRow("log scale") << Rank(2) << Rank(1) << Rank(40) << Rank(30) << true;
        // A missing rank counts as 200, so 100 to unranked is ln 2, just above 100 to 199.
        QTest::newRow("left top 200 counts as 200") << Rank(100) << none << Rank(100) << Rank(199) << true;
        // The direction does not matter: halving and doubling have the same size. Equal sizes must
        // give false, because a sort comparison may not put two equal items each before the other.
        QTest::newRow("equal is not larger") << Rank(10) << Rank(5) << Rank(5) << Rank(10) << false;
        // A rank of 0 or below counts as 1, so both moves have the same size.
        QTest::newRow("zero rank as 1") << Rank(0) << Rank(10) << Rank(1) << Rank(10) << false;
        QTest::newRow("negative rank as 1") << Rank(-5) << Rank(10) << Rank(1) << Rank(10) << false;
    }
    void largerMoves()
    {
        QFETCH(Rank, beforeA);
        QFETCH(Rank, afterA);
        QFETCH(Rank, beforeB);
        QFETCH(Rank, afterB);
        QTEST(isLargerMove(move(QStringLiteral("a"), beforeA, afterA), move(QStringLiteral("b"), beforeB, afterB)), "larger");
    }

    // Both summaries track 5 searches, and only a has a change at first. Setting b's change and
    // then its tracked count shows the rule for each.
    void summarySums()
    {
        const RankSummary a = summary(3, 2, QStringLiteral("2025-03-04"));
        RankSummary b = summary(4, std::nullopt, QStringLiteral("2025-03-05"));
        b.vs = QStringLiteral("vs other");
        const RankSummary partial = *sumRankSummaries({ a, b });
        // One app without a change makes the total change unknown, while the counts themselves
        // still add up, 3 and 4 to 7.
        QVERIFY(!partial.top10Change);
        QCOMPARE(partial.top10, 7);
        // The wording follows the first summary: its when is kept, and its missing vs stays
        // missing although b has one. The latest day is instead the later of the two.
        QCOMPARE(partial.when, a.when);
        QVERIFY(!partial.vs);
        QCOMPARE(partial.latest, b.latest);
        // Now both changes are known, and 2 and -3 make -1.
        b.top10Change = -3;
        QCOMPARE(sumRankSummaries({ a, b })->top10Change, std::optional<qint64>(-1));
        // Adding 5 to the largest qint64 would overflow, so the sum stays at the largest value.
        b.tracked = std::numeric_limits<qint64>::max();
        QCOMPARE(sumRankSummaries({ a, b })->tracked, std::numeric_limits<qint64>::max());
        QVERIFY(!sumRankSummaries({}));
    }

    // The second app has a day but no rows, so it yields no summary. It must be left out of the
    // per-app list without spoiling the totals of the first.
    void allAppsMetas()
    {
        RankingsData ranked;
        ranked.dates = { QStringLiteral("2025-03-05") };
        ranked.rows = { row(QStringLiteral("a"), { { QStringLiteral("2025-03-05"), 2 } }) };
        RankingsData empty;
        empty.dates = ranked.dates;
        const QList<AppRankings> apps { { QStringLiteral("one"), ranked }, { QStringLiteral("two"), empty } };
        // The merged table is passed in beside the apps, so it has to be made from the same list.
        const RankingsMeta meta = allAppsRankingsMeta(apps, *mergeRankingsData(apps), RankGroup::Day);
        QCOMPARE(meta.perApp.size(), 1);
        QCOMPARE(meta.perApp.at(0).appId, QStringLiteral("one"));
        QCOMPARE(meta.summary->top3, 1);
        QCOMPARE(meta.count, std::optional<qint64>(1));
        QVERIFY(meta.competitors.isEmpty());
        // Equal inputs give equal metas, so showing the same data again writes nothing.
        QCOMPARE(allAppsRankingsMeta(apps, *mergeRankingsData(apps), RankGroup::Day), meta);

        RankCompareData compare;
        compare.against = option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"));
        compare.counts = RankCompareData::Counts { 1, 0, 1 };
        compare.moves.compared = 4;
        // A block without a baseline gives no summary, so app two is missing from the per-app list
        // below, as the app without rows was above.
        RankCompareData bare;
        const QList<AppCompare> pairs { { QStringLiteral("one"), compare }, { QStringLiteral("two"), bare } };
        const CompareMeta chart = allAppsCompareMeta(pairs, *mergeRankCompareData(pairs));
        QCOMPARE(chart.perApp.size(), 1);
        // There is no ranks map, so the number of searches is the compared count sent with the
        // moves, 4.
        QCOMPARE(chart.full->tracked, 4);
        QCOMPARE(chart.title, QStringLiteral("Over the last week"));
    }

    // The period's own key is taken if it is offered, otherwise "first", otherwise the last time
    // option in the list, and finally "week". Best is skipped even when it stands last, since it
    // is not a span of time.
    void defaultBaselines_data()
    {
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QStringList>("keys"); // empty: the built-in list
        QTest::addColumn<QString>("expected");
        QTest::newRow("month, built-in") << OverviewPeriod::month << QStringList() << QStringLiteral("month");
        QTest::newRow("all, built-in") << OverviewPeriod::all << QStringList() << QStringLiteral("first");
        QTest::newRow("quarter offered") << OverviewPeriod::quarter << QStringList { QStringLiteral("week"), QStringLiteral("quarter"), QStringLiteral("best") } << QStringLiteral("quarter");
        QTest::newRow("first offered") << OverviewPeriod::year << QStringList { QStringLiteral("week"), QStringLiteral("first"), QStringLiteral("best") } << QStringLiteral("first");
        QTest::newRow("last time span") << OverviewPeriod::all << QStringList { QStringLiteral("day"), QStringLiteral("month"), QStringLiteral("best") } << QStringLiteral("month");
        QTest::newRow("no time span") << OverviewPeriod::all << QStringList { QStringLiteral("best") } << QStringLiteral("week");
    }
    void defaultBaselines()
    {
        QFETCH(OverviewPeriod, period);
        QFETCH(QStringList, keys);
        QList<Option> options = builtinCompareOptions();
        // An empty key list keeps the built-in options. Otherwise the list is rebuilt from the
        // keys, with the kind time for all but best, because the fallback tells spans of time
        // apart by their kind.
        if (!keys.isEmpty()) {
            options.clear();
            for (const QString &key : keys)
                options.append(option(key, key, key == QLatin1String("best") ? QStringLiteral("best") : QStringLiteral("time")));
        }
        QTEST(defaultAgainst(period, options), "expected");
    }

    // A choice stores the period it was made in and holds only there. Best picked under month is
    // used for month, while quarter goes back to its own default. An empty choice gives the
    // default as well.
    void choiceHoldsInItsPeriod()
    {
        const QList<Option> options = builtinCompareOptions();
        const AgainstChoice choice { QStringLiteral("best"), QStringLiteral("month") };
        QCOMPARE(effectiveAgainst(choice, OverviewPeriod::month, options, 1), QStringLiteral("best"));
        QCOMPARE(effectiveAgainst(choice, OverviewPeriod::quarter, options, 1), QStringLiteral("quarter"));
        QCOMPARE(effectiveAgainst(AgainstChoice(), OverviewPeriod::month, options, 1), QStringLiteral("month"));
        // A release of one app is never asked of several.
        const AgainstChoice release { QStringLiteral("v:abc"), QStringLiteral("month") };
        // The release key is not among the built-in options, yet it is accepted for a single app.
        // With two apps the default of the period is used instead.
        QCOMPARE(effectiveAgainst(release, OverviewPeriod::month, options, 1), QStringLiteral("v:abc"));
        QCOMPARE(effectiveAgainst(release, OverviewPeriod::month, options, 2), QStringLiteral("month"));
        QCOMPARE(pickedOption(QStringLiteral("month"), options, {}, {})->label, QStringLiteral("A month ago"));
        RankingsMeta meta;
        meta.picked = option(QStringLiteral("zzz"), QStringLiteral("Z"), QStringLiteral("time"));
        // A key that is not in the list gives the option the last answer picked, even though its
        // own key differs. This keeps a label on show while the options do not contain the key.
        QCOMPARE(pickedOption(QStringLiteral("nope"), options, meta, {}), meta.picked);
    }

    // The longer the period, the coarser the columns: week and month stay on days, quarter groups
    // by week, and year and all by month. Only month sends a window.
    void queries_data()
    {
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("window");
        QTest::newRow("week") << OverviewPeriod::week << QString() << QString();
        QTest::newRow("month") << OverviewPeriod::month << QString() << QStringLiteral("30d");
        QTest::newRow("quarter") << OverviewPeriod::quarter << QStringLiteral("week") << QString();
        QTest::newRow("year") << OverviewPeriod::year << QStringLiteral("month") << QString();
        QTest::newRow("all") << OverviewPeriod::all << QStringLiteral("month") << QString();
    }
    void queries()
    {
        QFETCH(OverviewPeriod, period);
        QFETCH(QString, group);
        QFETCH(QString, window);
        // The baseline and today's day are part of the query for every period; the other entries
        // depend on the arguments.
        ViewQuery expected { { QStringLiteral("against"), QStringLiteral("week") }, { QStringLiteral("today"), QStringLiteral("2025-03-05") } };
        // A value that does not apply is left out of the query altogether, not sent empty, so the
        // expected map must lack the key too.
        if (!group.isEmpty())
            expected.insert(QStringLiteral("group"), group);
        if (!window.isEmpty())
            expected.insert(QStringLiteral("window"), window);
        QCOMPARE(rankingsQuery(period, QStringLiteral("week"), std::nullopt, std::nullopt, QStringLiteral("2025-03-05")), expected);
        expected.insert(QStringLiteral("country"), QStringLiteral("de"));
        expected.insert(QStringLiteral("competitor"), QStringLiteral("c1"));
        QCOMPARE(rankingsQuery(period, QStringLiteral("week"), QStringLiteral("de"), QStringLiteral("c1"), QStringLiteral("2025-03-05")),
                 expected);
        // The compare request carries only the baseline and the country. It sends no day, group or
        // window.
        QCOMPARE(compareQuery(QStringLiteral("best"), QStringLiteral("de")),
                 (ViewQuery { { QStringLiteral("against"), QStringLiteral("best") }, { QStringLiteral("country"), QStringLiteral("de") } }));
    }

    // The rows are built to tie. Three share the current rank 4, so the best rank decides first
    // and then the term, with numbers compared by value: "term 2" before "term 10". The row
    // without a current rank comes last in every order, even though its best rank is 1.
    void rowOrders_data()
    {
        QTest::addColumn<SortKey>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("rank") << SortKey::rank << QStringList { QStringLiteral("best 2"), QStringLiteral("term 2"), QStringLiteral("term 10"), QStringLiteral("same"), QStringLiteral("same "), QStringLiteral("unranked now") };
        // The gain of 6 leads, the two gains of 1 follow, and rows without a change come after
        // them.
        QTest::newRow("change") << SortKey::change << QStringList { QStringLiteral("term 10"), QStringLiteral("best 2"), QStringLiteral("term 2"), QStringLiteral("same"), QStringLiteral("same "), QStringLiteral("unranked now") };
        QTest::newRow("term") << SortKey::term << QStringList { QStringLiteral("best 2"), QStringLiteral("same"), QStringLiteral("same "), QStringLiteral("term 2"), QStringLiteral("term 10"), QStringLiteral("unranked now") };
        QTest::newRow("difficulty") << SortKey::difficulty << QStringList { QStringLiteral("term 2"), QStringLiteral("term 10"), QStringLiteral("best 2"), QStringLiteral("same"), QStringLiteral("same "), QStringLiteral("unranked now") };
        // The order runs from the strongest climb down, with Too early between Climbing and
        // Declining. A label that is not known comes after the known ones, and a missing label
        // comes last.
        QTest::newRow("trend") << SortKey::trend << QStringList { QStringLiteral("same "), QStringLiteral("term 2"), QStringLiteral("best 2"), QStringLiteral("term 10"), QStringLiteral("same"), QStringLiteral("unranked now") };
    }
    void rowOrders()
    {
        QFETCH(SortKey, sort);
        const QString d1 = QStringLiteral("2025-03-04");
        const QString d2 = QStringLiteral("2025-03-05");
        RankingsData data;
        data.dates = { d1, d2 };
        // Best is not a field of its own here. It is entered as the rank of the first day, so the
        // best over both days comes out as that number: for "term 10" the ranks are 3 and 4. A
        // null trend leaves the label unset.
        const auto ranked = [&](const char *term, Rank current, Rank best, Rank delta, const char *trend) {
            Row r = row(QString::fromLatin1(term), { { d1, best }, { d2, current } });
            r.currentRank = current;
            r.delta = delta;
            if (trend)
                r.trend = QString::fromLatin1(trend);
            return r;
        };
        data.rows = { ranked("term 10", 4, 3, 6, "Declining"), ranked("unranked now", none, 1, none, nullptr),
                      ranked("term 2", 4, 3, 1, "Climbing"),   ranked("same", 9, 9, none, "Weird"),
                      ranked("best 2", 4, 2, 1, "Too early"),  ranked("same ", 9, 9, none, "Surging") };
        // Easy before Medium; on equal difficulty the higher demand first; no score after every score.
        data.rows[0].score = SearchScore { 2, QStringLiteral("Easy") };
        data.rows[2].score = SearchScore { 4, QStringLiteral("Easy") };
        data.rows[4].score = SearchScore { 5, QStringLiteral("Medium") };
        QTEST(terms(shownRows(data, sort, false, false)), "order");
    }

    // A row whose days hold only nulls is counted as unranked and hidden until the third argument
    // asks for it.
    void unrankedRows()
    {
        RankingsData data;
        data.dates = { QStringLiteral("2025-03-05") };
        Row hidden = row(QStringLiteral("nothing"), { { QStringLiteral("2025-03-05"), none } });
        data.rows = { row(QStringLiteral("ranked"), { { QStringLiteral("2025-03-05"), 3 } }), hidden };
        QCOMPARE(unrankedCount(data, false), 1);
        QCOMPARE(terms(shownRows(data, SortKey::rank, false, false)), QStringList { QStringLiteral("ranked") });
        QCOMPARE(shownRows(data, SortKey::rank, true, false).size(), 2);
        // A rival who ranks for it keeps the row listed.
        data.rows[1].competitorRanksByDate = RankingsData::RanksByDate { { QStringLiteral("2025-03-05"), 8 } };
        // The second argument says whether a rival is on show. The rival's rank of 8 takes the row
        // out of the count only then.
        QCOMPARE(unrankedCount(data, true), 0);
        QCOMPARE(unrankedCount(data, false), 1);
    }

    // A day before the first entry of any row lies before tracking. A later day on which no row
    // has a rank was missed. The keys here are not dates, so the tests rest on the order of the
    // list alone.
    void missedAndUntrackedDays()
    {
        RankingsData data;
        data.dates = { QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d4"), QStringLiteral("d5") };
        data.rows = { row(QStringLiteral("a"), { { QStringLiteral("d2"), 3 }, { QStringLiteral("d3"), none }, { QStringLiteral("d5"), 4 } }),
                      row(QStringLiteral("b"), { { QStringLiteral("d4"), 9 } }) };
        // d1 has no entry in any row. d3 has a null in row a and nothing in row b, so it was
        // missed, while d4 is saved by the 9 in row b.
        QCOMPARE(daysBeforeTracking(data), QSet<QString>({ QStringLiteral("d1") }));
        QCOMPARE(missedDays(data), QSet<QString>({ QStringLiteral("d3") }));
        QCOMPARE(compareMarks(data, RankGroup::Day).now, std::optional<QString>(QStringLiteral("d5")));
        // With its null gone, d3 has no entry at all, just like d1. It still counts as missed
        // because it comes after d2, the first day with an entry.
        data.rows[0].ranksByDate.remove(QStringLiteral("d3"));
        QCOMPARE(missedDays(data), QSet<QString>({ QStringLiteral("d3") }));
        QCOMPARE(daysBeforeTracking(data), QSet<QString>({ QStringLiteral("d1") }));
        // A last column without a rank is missed, so nothing stands for now.
        data.rows[0].ranksByDate.remove(QStringLiteral("d5"));
        QVERIFY(!compareMarks(data, RankGroup::Day).now);
    }

    // With day columns the baseline must match a column, and spans are marked. With week or month
    // columns the baseline falls into the column that covers it, and no spans are marked. In every
    // row now is the last column, Feb 5.
    void compareColumns_data()
    {
        QTest::addColumn<RankGroup>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("from");
        QTest::addColumn<std::optional<QString>>("then");
        QTest::addColumn<int>("spans");
        const auto day = [](const char *d) { return std::optional<QString>(QString::fromLatin1(d)); };
        QTest::newRow("day in columns") << RankGroup::Day << QStringLiteral("week") << QStringLiteral("2025-02-03") << QStringLiteral("") << day("2025-02-03") << 1;
        // The baseline would fall on the column that already stands for now, so the mark moves one
        // column back to Feb 4.
        QTest::newRow("day on the last column") << RankGroup::Day << QStringLiteral("week") << QStringLiteral("2025-02-05") << QStringLiteral("") << day("2025-02-04") << 1;
        QTest::newRow("day not a column") << RankGroup::Day << QStringLiteral("week") << QStringLiteral("2025-01-09") << QStringLiteral("") << std::optional<QString>() << 1;
        // The span of now is always marked here, which gives 1. A baseline with a start adds a
        // second span. If its start lies after its end, as in the next row, that span is dropped
        // but the column is still marked.
        QTest::newRow("day span with start") << RankGroup::Day << QStringLiteral("week") << QStringLiteral("2025-02-03") << QStringLiteral("2025-02-01") << day("2025-02-03") << 2;
        QTest::newRow("day span backwards marks nothing") << RankGroup::Day << QStringLiteral("week") << QStringLiteral("2025-02-03") << QStringLiteral("2025-02-04")
                                                          << day("2025-02-03") << 1;
        // For the week option in week columns the date is not consulted: the column before the
        // last is taken, although Jan 1 lies before all of them.
        QTest::newRow("week of the week option") << RankGroup::Week << QStringLiteral("week") << QStringLiteral("2025-01-01") << QStringLiteral("") << day("2025-02-04") << 0;
        // The middle of Feb 1 to Feb 5 is Feb 3, worked out as midpointDay does it, and that day
        // picks the column.
        QTest::newRow("week by midpoint") << RankGroup::Week << QStringLiteral("v:1") << QStringLiteral("2025-02-05") << QStringLiteral("2025-02-01") << day("2025-02-03") << 0;
        // The baseline is older than the first column, so no column covers it and none is marked.
        QTest::newRow("month before every column") << RankGroup::Month << QStringLiteral("v:1") << QStringLiteral("2024-01-05") << QStringLiteral("") << std::optional<QString>() << 0;
        // Feb 2 is a column, but it lies before tracking, so a mark there would point at an empty
        // column.
        QTest::newRow("unchecked column dropped") << RankGroup::Week << QStringLiteral("v:1") << QStringLiteral("2025-02-02") << QStringLiteral("") << std::optional<QString>() << 0;
    }
    void compareColumns()
    {
        QFETCH(RankGroup, group);
        QFETCH(QString, key);
        QFETCH(QString, date);
        QFETCH(QString, from);
        RankingsData data;
        data.dates = { QStringLiteral("2025-02-02"), QStringLiteral("2025-02-03"), QStringLiteral("2025-02-04"), QStringLiteral("2025-02-05") };
        // 02-02 was never checked, so it lies before tracking.
        data.rows = { row(QStringLiteral("a"), { { QStringLiteral("2025-02-03"), 5 }, { QStringLiteral("2025-02-04"), 6 }, { QStringLiteral("2025-02-05"), 7 } }) };
        RankCompareData compare;
        compare.against = option(key, QStringLiteral("A week ago"), key == QLatin1String("week") ? QStringLiteral("time") : QStringLiteral("release"),
                                 date, from.isEmpty() ? std::nullopt : std::optional<QString>(from));
        compare.now = RankCompareData::Span { QStringLiteral("2025-02-05"), QStringLiteral("2025-02-05") };
        data.compare = compare;
        const CompareMarks marks = compareMarks(data, group);
        QTEST(marks.then, "then");
        QTEST(int(marks.spans.size()), "spans");
        QCOMPARE(marks.now, std::optional<QString>(QStringLiteral("2025-02-05")));
        // Now is a single day in every row, so its rank is no median, even when the columns are
        // weeks or months.
        QVERIFY(!marks.nowIsMedian);
    }

    void spansAndPhrases()
    {
        CompareMarks marks;
        // Both ends belong to a span, and a span may be a single day. Mar 8 falls into the gap
        // between the two and is not contained.
        marks.spans = { { QStringLiteral("2025-03-01"), QStringLiteral("2025-03-07") }, { QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10") } };
        QVERIFY(marks.spansContain(QStringLiteral("2025-03-01")));
        QVERIFY(marks.spansContain(QStringLiteral("2025-03-07")));
        QVERIFY(marks.spansContain(QStringLiteral("2025-03-10")));
        QVERIFY(!marks.spansContain(QStringLiteral("2025-03-08")));

        RankingsData data;
        // Without a compare block the change is measured against the column before, so the phrase
        // comes from the grouping alone.
        QCOMPARE(changePhrase(data, RankGroup::Month), QStringLiteral("since the month before"));
        RankCompareData compare;
        compare.against = option(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"), QStringLiteral("2025-02-26"));
        compare.now = RankCompareData::Span { QStringLiteral("2025-03-05"), QStringLiteral("2025-03-05") };
        data.compare = compare;
        QCOMPARE(changePhrase(data, RankGroup::Day), QStringLiteral("vs a week ago (Mar 5 against Feb 26)"));
        // The help text repeats the same pair of days as the phrase. It is filled in although the
        // data has no columns to mark.
        QCOMPARE(compareMarks(data, RankGroup::Day).thenHelp, std::optional<QString>(QStringLiteral("Baseline for Change: Mar 5 against Feb 26")));
    }

    void headToHead()
    {
        RankingsData data;
        data.dates = { QStringLiteral("d1"), QStringLiteral("d2") };
        // The rival's rank is optional twice over: an unset outer value leaves the row without any
        // rival ranks, which differs from a rival that was looked up and is unranked.
        const auto duel = [](const char *id, Rank mine, std::optional<Rank> theirs) {
            Row r = row(QString::fromLatin1(id), { { QStringLiteral("d2"), mine } });
            if (theirs)
                r.competitorRanksByDate = RankingsData::RanksByDate { { QStringLiteral("d2"), *theirs } };
            return r;
        };
        data.rows = { duel("a", 3, Rank(5)), duel("b", 12, Rank(9)), duel("c", 7, Rank(7)), duel("d", 4, std::nullopt) };
        // Row d has no rival ranks and is left out, so 3 are compared. 3 against 5 is a win, 12
        // against 9 a loss, and 7 against 7 adds only to the first number.
        QCOMPARE(duelCounts(data), (DuelCounts { 3, 1, 1 }));
        data.competitors = QList<RankingsData::Competitor> { { QStringLiteral("c1"), QStringLiteral("Rival"), std::nullopt } };
        // A rival is returned only for an id that is in the list and while the third argument is
        // false. No id, an unknown id or the argument set each give nothing.
        QVERIFY(!rivalOf(data, std::nullopt, false));
        QVERIFY(!rivalOf(data, QStringLiteral("c1"), true));
        QVERIFY(!rivalOf(data, QStringLiteral("other"), false));
        QCOMPARE(rivalOf(data, QStringLiteral("c1"), false)->name, QStringLiteral("Rival"));
    }

    void cellTexts()
    {
        // The checks sit on both sides of each limit: up to 10 is good, up to 50 is plain ink, and
        // 51 is toned down. An unranked search has a colour of its own.
        QCOMPARE(rankColor(10), RDColor::good);
        QCOMPARE(rankColor(11), RDColor::ink);
        QCOMPARE(rankColor(50), RDColor::ink);
        QCOMPARE(rankColor(51), RDColor::secondary);
        QCOMPARE(rankColor(std::nullopt), RDColor::muted);
        QCOMPARE(changeText(4), QStringLiteral("\u21914"));
        // An unknown change is shown as a dash, so it cannot be taken for a change of zero.
        QCOMPARE(changeText(std::nullopt), QStringLiteral("\u2013"));
        QCOMPARE(changeTooltip(0, QStringLiteral("since the day before"), true), QStringLiteral("No change since the day before"));
        QCOMPARE(changeTooltip(1, QStringLiteral("vs best"), true), QStringLiteral("Up 1 places vs best"));
        // The last argument says whether the move counts. If it does not, the tooltip adds the
        // reason, so that an arrow beside a Steady label is explained.
        QCOMPARE(changeTooltip(-2, QStringLiteral("vs best"), false),
                 QStringLiteral("Down 2 places vs best. Too small to count as a move (under 3 places, or outside the top 50)."));
        // The sign is dropped for display, but the smallest qint64 has no positive counterpart in
        // that type. The text must still show its full size, one more than the largest qint64.
        QCOMPARE(changeText(std::numeric_limits<qint64>::min()), QStringLiteral("\u21939223372036854775808"));

        // The third argument says whether the row has rival ranks. Without them the cell is empty
        // whatever numbers are passed, while with them two missing ranks still get a tooltip.
        QVERIFY(vsCellTexts(3, 5, false).empty);
        QCOMPARE(vsCellTexts(std::nullopt, std::nullopt, true).tooltip, QStringLiteral("Neither app ranks for this search"));
        QCOMPARE(vsCellTexts(5, 5, true).verdict, QStringLiteral("tie"));
        // Rank 12 against 4 is 8 places behind, so the verdict carries the gap and a down arrow in
        // the bad tone.
        const VsCellTexts behind = vsCellTexts(12, 4, true);
        QCOMPARE(behind.verdict, QStringLiteral("8 \u2193"));
        QCOMPARE(behind.tone, VsCellTexts::Tone::bad);
        QCOMPARE(vsCellTexts(3, 7, true).tooltip, QStringLiteral("#3 for you \u00B7 #7 for them"));
        // With one side unranked there is no gap to count, so the verdict names whose search it is
        // instead of giving a number.
        QCOMPARE(vsCellTexts(std::nullopt, 7, true).verdict, QStringLiteral("theirs \u2193"));
        QCOMPARE(vsCellTexts(3, std::nullopt, true).tooltip, QStringLiteral("You rank #3 \u00B7 they're unranked"));
    }

    // Trend labels and lead labels are two separate sets. A label from the other set, or one in
    // the wrong case, gets the faint style, while New belongs to both. Bouncy has a style only as
    // a trend.
    void pillStyles_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<PillStyle>("trend");
        QTest::addColumn<PillStyle>("lead");
        QTest::newRow("Surging/Leading") << QStringLiteral("Surging") << PillStyle::strongUp << PillStyle::faint;
        QTest::newRow("Leading") << QStringLiteral("Leading") << PillStyle::faint << PillStyle::strongUp;
        QTest::newRow("Gaining") << QStringLiteral("Gaining") << PillStyle::faint << PillStyle::up;
        QTest::newRow("Lost") << QStringLiteral("Lost") << PillStyle::down << PillStyle::faint;
        QTest::newRow("Dropped") << QStringLiteral("Dropped") << PillStyle::faint << PillStyle::down;
        QTest::newRow("Bouncy") << QStringLiteral("Bouncy") << PillStyle::neutral << PillStyle::faint;
        QTest::newRow("New") << QStringLiteral("New") << PillStyle::fresh << PillStyle::fresh;
        QTest::newRow("case matters") << QStringLiteral("steady") << PillStyle::faint << PillStyle::faint;
    }
    void pillStyles()
    {
        QFETCH(QString, label);
        QTEST(trendPillStyle(label), "trend");
        QTEST(leadPillStyle(label), "lead");
    }

    // "Checked today" turns to "yesterday" at the user's midnight, not at UTC's.
    void checkedLabelAcrossMidnight_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("label");
        // The trailing Z makes each moment a UTC time, so the result does not depend on the time
        // zone of the machine running the test.
        const auto utc = [](const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
        QTest::newRow("before UTC midnight") << QStringLiteral("2026-03-05") << utc("2026-03-05T23:59:00Z") << QByteArray("UTC") << QStringLiteral("today");
        QTest::newRow("after UTC midnight") << QStringLiteral("2026-03-05") << utc("2026-03-06T00:01:00Z") << QByteArray("UTC") << QStringLiteral("yesterday");
        // 04:30 UTC on Mar 6 is 23:30 on Mar 5 in New York, so the check still counts as today.
        // Taking the day from the UTC time would say yesterday.
        QTest::newRow("after UTC midnight, still evening in New York")
            << QStringLiteral("2026-03-05T22:00:00Z") << utc("2026-03-06T04:30:00Z") << QByteArray("America/New_York") << QStringLiteral("today");
        // Only today and yesterday have words. From two days back the day itself is shown, in the
        // same form as the other day labels.
        QTest::newRow("two days back") << QStringLiteral("2026-03-05") << utc("2026-03-07T00:01:00Z") << QByteArray("UTC") << QStringLiteral("Mar 5");
        // A check dated after the current day reads as today, so a clock that runs behind gives no
        // odd label.
        QTest::newRow("a day ahead of the clock") << QStringLiteral("2026-03-06") << utc("2026-03-05T12:00:00Z") << QByteArray("UTC") << QStringLiteral("today");
        QTest::newRow("not a day") << QStringLiteral("soon") << utc("2026-03-05T12:00:00Z") << QByteArray("UTC") << QStringLiteral("soon");
    }

    void checkedLabelAcrossMidnight()
    {
        QFETCH(QString, latest);
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, zone);
        QFETCH(QString, label);
        // The moment and the zone are both passed in, so midnight can be tested without touching
        // the system clock.
        QCOMPARE(checkedLabel(latest, now, QTimeZone(zone)), label);
    }
};

// The tests make no widgets, so they run without a GUI application, unlike the picture tests of
// the same page.
VELMORA_TEST_GUILESS_MAIN(tst_RankingsModel)
#include "tst_RankingsModel.moc"
