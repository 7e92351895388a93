/*
 * Checks what the marketing page works out before anything is painted: the event the detail shows,
 * takeaway and badge texts, list and detail placement, chart bars and lane marks, the day tooltip,
 * the tiles and the posts table. The tests build their input with the mkt helpers, call the
 * functions and compare the returned values. Those with a _data twin run once for each row it
 * fills and fetch the columns by name. Some calls depend on an earlier one: the index from
 * pickedEventIndex counts within the list shownEvents returned, and releaseRules takes the domain
 * from growthDomain.
 */
#include "pages/posts/CampaignModel.h"
#include "pages/posts/GrowthModel.h"
#include "pages/posts/PostsTableModel.h"
#include "MarketingViewFixture.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

// Registers the types that serve as column types in the data tables. The macro has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(velmora::posts::Summary)
Q_DECLARE_METATYPE(velmora::posts::Day)

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test;

namespace mktviewmodels {

// Wraps the text in a filled optional, so a row can set it beside an empty one without spelling
// out the type.
std::optional<QString> mktText(const char *text)
{
    return QString::fromUtf8(text);
}

using Sources = QMap<QString, std::optional<double>>;

// Each flag removes one reason for picking B: the first gives it a stronger overlap, the second
// leaves no event measured. The ids are unique because the test identifies the pick by id.
std::vector<Event> pickEvents(bool bOverlappedByC, bool noneMeasured)
{
    // Post A is overlapped by release B, B only by A, giveaway C by nothing.
    Event a = mktEvent(QStringLiteral("A"), QStringLiteral("post"), QStringLiteral("ready"), {QStringLiteral("release")});
    Event b = mktEvent(QStringLiteral("B"), QStringLiteral("release"), QStringLiteral("ready"), {QStringLiteral("post")});
    // Pending counts as not measured, so C isn't picked by default even though nothing overlaps
    // it.
    Event c = mktEvent(QStringLiteral("C"), QStringLiteral("giveaway"), QStringLiteral("pending"));
    if (bOverlappedByC)
        b.overlaps.push_back({QStringLiteral("C"), QStringLiteral("2026-03-03"), QStringLiteral("giveaway"), QStringLiteral("Giveaway")});
    if (noneMeasured)
        a.status = b.status = QStringLiteral("no-baseline");
    return {a, b, c};
}

QStringList postIds(const std::vector<Post> &posts)
{
    QStringList ids;
    for (const Post &post : posts)
        ids << post.id;
    return ids;
}

} // namespace mktviewmodels

using namespace mktviewmodels;

class tst_MarketingViewModels : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the separators and month names the expected texts rely on. QtTest calls init before
    // each row but after that test's _data function, so a table that formatted texts while being
    // built couldn't count on it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void detailPick_data()
    {
        QTest::addColumn<bool>("bOverlappedByC");
        QTest::addColumn<bool>("noneMeasured");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<std::optional<QString>>("selected");
        QTest::addColumn<std::optional<QString>>("picked");
        const std::optional<QString> none;
        // A is measured but a release outweighs it, and C is pending. B has only a post against
        // it, which is weaker, so B is left.
        QTest::newRow("the measured event nothing outweighs") << false << false << "all" << none << mktText("B");
        // The giveaway now outweighs B as well, so no measured event stands clear and the first
        // measured one in list order is taken.
        QTest::newRow("every measured event outweighed: the first measured") << true << false << "all" << none << mktText("A");
        QTest::newRow("nothing measured: the first") << false << true << "all" << none << mktText("A");
        // The click holds even though C is still pending; being measured matters only for the
        // default pick.
        QTest::newRow("a click wins") << false << false << "all" << mktText("C") << mktText("C");
        // The filter leaves A alone in the list, so the id C isn't found and the default pick
        // takes over.
        QTest::newRow("a click on an event filtered out is ignored") << false << false << "post" << mktText("C")
                                                                     << mktText("A");
        QTest::newRow("a kind without events picks nothing") << false << false << "launch" << none << none;
    }

    void detailPick()
    {
        QFETCH(bool, bOverlappedByC);
        QFETCH(bool, noneMeasured);
        QFETCH(QString, filter);
        QFETCH(std::optional<QString>, selected);
        QFETCH(std::optional<QString>, picked);
        const std::vector<Event> shown = shownEvents(pickEvents(bOverlappedByC, noneMeasured), filter);
        const std::optional<std::size_t> index = pickedEventIndex(shown, selected);
        // The index belongs to the filtered list, so the id has to be read from shown; used on the
        // full list it could point at another event.
        QCOMPARE(index ? std::optional<QString>(shown[*index].id) : std::nullopt, picked);
    }

    void kindSegmentsCountOnlyKindsWithEvents()
    {
        // Three copies of one post event, then one event of a kind that gets no segment of its
        // own. That last one still counts in All 4, so the segments needn't add up to the total.
        std::vector<Event> posts(3, mktEvent(QStringLiteral("p"), QStringLiteral("post"), QStringLiteral("ready")));
        posts.push_back(mktEvent(QStringLiteral("x"), QStringLiteral("launch"), QStringLiteral("ready")));
        const std::vector<KindSegment> segments = kindSegments(posts);
        QCOMPARE(segments.size(), std::size_t(2));
        QCOMPARE(segments[0], (KindSegment{QStringLiteral("all"), QStringLiteral("All 4")}));
        QCOMPARE(segments[1], (KindSegment{QStringLiteral("post"), QStringLiteral("Posts 3")}));
        QCOMPARE(eventListTitle(posts[0]), QStringLiteral("0 posts"));
        QCOMPARE(eventSymbol(QStringLiteral("launch")), QStringLiteral("megaphone"));
    }

    // The expected widths follow one sum. 33 goes to the divider and its gaps, the detail wants
    // 420, and the list takes the rest, held between 190 and 270: 700 - 33 - 420 = 247. At 600 the
    // rest would be 147, so the list stays at 190 and the detail shrinks to 377. The list's height
    // follows the detail's between 240 and 720, and the total height is the taller of the two.
    void listDetailLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<std::optional<double>>("detailHeight");
        QTest::addColumn<double>("list");
        QTest::addColumn<double>("detail");
        QTest::addColumn<double>("listHeight");
        QTest::addColumn<double>("height");
        const std::optional<double> none;
        QTest::newRow("900, short detail") << 900.0 << std::optional<double>(100) << 270.0 << 597.0 << 240.0 << 240.0;
        QTest::newRow("900, tall detail") << 900.0 << std::optional<double>(1000) << 270.0 << 597.0 << 720.0 << 1000.0;
        QTest::newRow("700") << 700.0 << std::optional<double>(300) << 247.0 << 420.0 << 300.0 << 300.0;
        QTest::newRow("643, short detail") << 643.0 << std::optional<double>(100) << 190.0 << 420.0 << 240.0 << 240.0;
        QTest::newRow("643, tall detail") << 643.0 << std::optional<double>(1000) << 190.0 << 420.0 << 720.0 << 1000.0;
        QTest::newRow("600, short detail") << 600.0 << std::optional<double>(100) << 190.0 << 377.0 << 240.0 << 240.0;
        QTest::newRow("600, tall detail") << 600.0 << std::optional<double>(1000) << 190.0 << 377.0 << 720.0 << 1000.0;
        // 200 - 190 - 33 is below zero, so the detail's width stops at 0 instead of going
        // negative.
        QTest::newRow("200: no room for the detail") << 200.0 << std::optional<double>(100) << 190.0 << 0.0 << 240.0 << 240.0;
        QTest::newRow("200, tall detail") << 200.0 << std::optional<double>(1000) << 190.0 << 0.0 << 720.0 << 1000.0;
        QTest::newRow("no detail") << 900.0 << none << 270.0 << 597.0 << 240.0 << 240.0;
    }

    void listDetailLayout()
    {
        QFETCH(double, width);
        QFETCH(std::optional<double>, detailHeight);
        QFETCH(double, list);
        QFETCH(double, detail);
        QFETCH(double, listHeight);
        QFETCH(double, height);
        std::optional<double> askedAt;
        std::function<double(double)> heightAt;
        // Without a detail the function object stays empty, and the placement must then not call
        // it. Otherwise it records the width it was asked for, because the height of wrapped
        // content depends on its width.
        if (detailHeight)
            heightAt = [&](double w) {
                askedAt = w;
                return *detailHeight;
            };
        const ListDetailPlacement at = placeListDetail(ListDetailMetrics{}, QPointF(10, 20), width, heightAt, 1500.0);
        QCOMPARE(at.list, QRectF(10, 20, list, listHeight));
        // The list is followed by a gap of 16, the divider of 1 and another 16, which is why the
        // detail starts 33 past the list.
        QCOMPARE(at.divider, QRectF(10 + list + 16, 20, 1, 1500)); // the bounds' full height
        QCOMPARE(at.height, height);
        QCOMPARE(at.detail.has_value(), detailHeight.has_value());
        if (detailHeight) {
            // The height must be measured at the width the detail finally gets, or its content
            // would be cut off or leave a gap.
            QCOMPARE(askedAt, std::optional<double>(detail));
            // The detail keeps its full height, even 1000, where the list stops at 720.
            QCOMPARE(*at.detail, QRectF(10 + list + 33, 20, detail, *detailHeight));
        }
    }

    void takeaway_data()
    {
        QTest::addColumn<Summary>("niche");
        QTest::addColumn<Summary>("crowded");
        QTest::addColumn<Summary>("nicheAfter");
        QTest::addColumn<std::int64_t>("afterDays");
        QTest::addColumn<QStringList>("overlaps");
        QTest::addColumn<QStringList>("lines");
        // The 5 that climbed is 4 + 1 from the niche summary; a crowded total of 0 gives the
        // closing clause.
        const QString lead12 = QStringLiteral("In the first 3 days, 5 of 12 niche searches climbed and 2 fell; no crowded searches ranked.");
        // With both totals at 0 this is the only line, although the niche summary has other counts
        // and a week of later days is present.
        QTest::newRow("nothing ranked") << mktSummary(0, 3, 1) << mktSummary(0, 0, 0) << mktSummary(4, 2, 0) << std::int64_t(7)
                                        << QStringList() << QStringList{QStringLiteral("None of your searches ranked around this.")};
        // Day 6 is short of a week, hence the words so far. Later climbs of 3 are fewer than the 5
        // during the burst, which adds the part about fading.
        QTest::newRow("lift faded so far") << mktSummary(12, 4, 2, 1) << mktSummary(0, 0, 0) << mktSummary(12, 3, 0) << std::int64_t(6)
                                           << QStringList()
                                           << QStringList{lead12, QStringLiteral("So far after the burst, 3 niche searches were still higher than before, so part of the lift faded.")};
        // Day 7 completes the week, and 5 against 5 is no loss, so nothing is said about fading.
        QTest::newRow("lift held a week on") << mktSummary(12, 4, 2, 1) << mktSummary(0, 0, 0) << mktSummary(12, 5, 0) << std::int64_t(7)
                                             << QStringList()
                                             << QStringList{lead12, QStringLiteral("A week on, 5 niche searches were still higher than before.")};
        const QString pattern = QStringLiteral("Niche terms responded far more than crowded ones, which is the usual pattern for a download burst.");
        // 3/20 - 0/4 = 0.15, and the limit itself still counts. Zero later days leave out the line
        // about what came after.
        QTest::newRow("niche ahead by exactly 0.15") << mktSummary(20, 3, 0) << mktSummary(4, 0, 1) << mktSummary(0, 0, 0) << std::int64_t(0)
                                                     << QStringList()
                                                     << QStringList{QStringLiteral("In the first 3 days, 3 of 20 niche searches climbed and 0 fell; 0 of 4 crowded searches climbed and 1 fell."),
                                                                    pattern};
        // 5/10 - 4/10 = 0.1 is too small a lead for the pattern line.
        QTest::newRow("niche ahead by 0.1") << mktSummary(10, 5, 0) << mktSummary(10, 4, 0) << mktSummary(0, 0, 0) << std::int64_t(0)
                                            << QStringList()
                                            << QStringList{QStringLiteral("In the first 3 days, 5 of 10 niche searches climbed and 0 fell; 4 of 10 crowded searches climbed and 0 fell.")};
        // The lead is 0.6, far over the limit, but the event is a post and a giveaway overlaps it,
        // so the climb can't be put down to the post.
        QTest::newRow("a stronger overlap keeps the pattern back")
            << mktSummary(10, 6, 0) << mktSummary(10, 0, 4) << mktSummary(0, 0, 0) << std::int64_t(0) << QStringList{QStringLiteral("giveaway")}
            << QStringList{QStringLiteral("In the first 3 days, 6 of 10 niche searches climbed and 0 fell; 0 of 10 crowded searches climbed and 4 fell.")};
    }

    void takeaway()
    {
        QFETCH(Summary, niche);
        QFETCH(Summary, crowded);
        QFETCH(Summary, nicheAfter);
        QFETCH(std::int64_t, afterDays);
        QFETCH(QStringList, overlaps);
        QFETCH(QStringList, lines);
        Event event = mktEvent(QStringLiteral("e"), QStringLiteral("post"), QStringLiteral("ready"), overlaps);
        event.niche.during = niche;
        event.crowded.during = crowded;
        event.niche.after = nicheAfter;
        event.afterDays = afterDays;
        const TakeawayText text = takeawayText(event);
        // The lead is there in every case; the other two lines are optional and follow in this
        // fixed order, so one list can check both their text and their absence.
        QStringList got{text.lead};
        if (text.after)
            got << *text.after;
        if (text.pattern)
            got << *text.pattern;
        QCOMPARE(got, lines);
    }

    void statusBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::int64_t>("afterDays");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("pending") << "pending" << std::int64_t(0) << "Waiting for the first reading" << int(MktTone::secondary);
        QTest::newRow("no baseline") << "no-baseline" << std::int64_t(0) << "No ranks from before" << int(MktTone::secondary);
        // With no later days yet, the badge counts burst days, and the 2 comes from duringDays set
        // in statusBadge. From the first later day on it counts those against 7 instead.
        QTest::newRow("partial, burst only") << "partial" << std::int64_t(0) << "Burst only \u00B7 2 of 3 days" << int(MktTone::orange);
        QTest::newRow("partial, early") << "partial" << std::int64_t(4) << "Early \u00B7 4 of 7 days after" << int(MktTone::orange);
        QTest::newRow("an unknown status reads complete") << "later" << std::int64_t(0) << "Complete" << int(MktTone::ube);
    }

    void statusBadge()
    {
        QFETCH(QString, status);
        QFETCH(std::int64_t, afterDays);
        QFETCH(QString, text);
        QFETCH(int, tone);
        Event event = mktEvent(QStringLiteral("e"), QStringLiteral("post"), status);
        event.afterDays = afterDays;
        event.duringDays = 2;
        // An end that isn't a valid day must turn into a dash in the help text and leave the other
        // dates alone.
        event.windows.after.end = QStringLiteral("bad");
        const StatusBadgeText badge = statusBadgeText(event);
        QCOMPARE(badge.text, text);
        QCOMPARE(int(badge.tone), tone);
        QCOMPARE(badge.help, QStringLiteral("Before: Feb 23 to Mar 1. Burst: Mar 2 to Mar 4. After: Mar 5 to \u2013."));
    }

    void detailNotes()
    {
        Event post = mktEvent(QStringLiteral("e"), QStringLiteral("post"), QStringLiteral("pending"), {QStringLiteral("giveaway")});
        // A month or day without its leading zero isn't accepted as a date, so the note shows a
        // dash in its place.
        post.overlaps.front().date = QStringLiteral("2026-3-5");
        post.views = 12345;
        QCOMPARE(overlapNote(post)->text,
                 QStringLiteral("A bigger event lands in this window, so most of these moves are likely its doing: giveaway (\u2013). "
                                "Ranks can't tell these apart."));
        QVERIFY(overlapNote(post)->stronger);
        QCOMPARE(*statusNote(post), QStringLiteral("The first reading after this lands on Mar 2."));
        QCOMPARE(*eventViewsText(post), QStringLiteral("12K views"));
        // The same pair of kinds the other way round: a post is weaker than a giveaway, so the
        // note only mentions it and doesn't give it the credit.
        Event giveaway = mktEvent(QStringLiteral("g"), QStringLiteral("giveaway"), QStringLiteral("ready"), {QStringLiteral("post")});
        QVERIFY(!overlapNote(giveaway)->stronger);
        QVERIFY(overlapNote(giveaway)->text.startsWith(QStringLiteral("Also in this window: post (Mar 3)")));
        QVERIFY(!changedFieldsText(giveaway));
        // The niche and crowded panels are there even without keywords. The third appears once an
        // unclassified keyword exists, and goes last.
        QCOMPARE(groupPanels(giveaway).size(), std::size_t(2));
        giveaway.unclassified.keywords.push_back(mktMove(QStringLiteral("new"), QStringLiteral("up"), 1));
        QCOMPARE(groupPanels(giveaway).back().title, QStringLiteral("Not yet classified"));
    }

    void groupPanelCells()
    {
        // An absent stat and a stat without a rank are different cases: the first reads n/a, the
        // second a dash with help saying the app wasn't in the results.
        QCOMPARE(rankCellText(std::nullopt), (RankCellText{QStringLiteral("n/a"), true, std::nullopt}));
        QCOMPARE(rankCellText(RankStat{}), (RankCellText{QStringLiteral("\u2013"), false, QStringLiteral("Not in the results")}));
        QCOMPARE(rankCellText(RankStat{12}), (RankCellText{QStringLiteral("#12"), false, std::nullopt}));
        // The arrow carries the direction, so the number is shown without its sign.
        QCOMPARE(moveMarkerText(QStringLiteral("down"), -4), (MoveMarkerText{MktTone::red, QStringLiteral("\u25BC4")}));
        // The smallest 64-bit value can't be negated, so the size stops at the largest positive
        // one, which is 1 less than the true distance.
        QCOMPARE(moveMarkerText(QStringLiteral("down"), std::numeric_limits<std::int64_t>::min()),
                 (MoveMarkerText{MktTone::red, QStringLiteral("\u25BC9223372036854775807")}));
        QCOMPARE(moveMarkerText(QStringLiteral("up"), std::nullopt), (MoveMarkerText{MktTone::green, QString()}));
        // Entered and dropped show a word, and a delta that comes along is ignored, as it is for
        // steady.
        QCOMPARE(moveMarkerText(QStringLiteral("entered"), 3), (MoveMarkerText{MktTone::green, QStringLiteral("new")}));
        QCOMPARE(moveMarkerText(QStringLiteral("dropped"), std::nullopt), (MoveMarkerText{MktTone::red, QStringLiteral("out")}));
        QCOMPARE(moveMarkerText(QStringLiteral("steady"), 2), (MoveMarkerText{MktTone::secondary, QString()}));

        // 6 = 2 + 1 + 3: the line adds the first two of these to get 3 climbs, and the zero falls
        // are what keep the down side from being strong.
        Summary summary = mktSummary(6, 2, 0, 1, 0, 3);
        summary.medianDelta = -3.0;
        SummaryLineText line = summaryLineText(QStringLiteral("Burst"), summary);
        QCOMPARE(line.up, QStringLiteral("\u25B2 3"));
        QVERIFY(line.upStrong && !line.downStrong);
        QCOMPARE(line.median, std::optional<QString>(QStringLiteral("\u00B7 median \u22123")));
        // Each of these would print as a zero or as no number at all, so the median is left out
        // instead.
        for (double tiny : {0.0, -0.04, std::numeric_limits<double>::quiet_NaN()}) {
            summary.medianDelta = tiny;
            QCOMPARE(summaryLineText(QStringLiteral("Burst"), summary).median, std::nullopt);
        }
        // Eight moves are listed before the rest fold away: 9 - 8 = 1. The list shown in full
        // needs no such line.
        QCOMPARE(moreMovesText(9, false), std::optional<QString>(QStringLiteral("+ 1 more")));
        QCOMPARE(moreMovesText(8, false), std::nullopt);
        QCOMPARE(moreMovesText(9, true), std::nullopt);

        KeywordMove move = mktMove(QStringLiteral("planner"), QStringLiteral("up"), 2);
        // Marked as crowded but with no rival names to list, so the help falls back to the term
        // itself.
        QMap<QString, Crowding> crowding{{move.keywordId, Crowding{true, {}}}};
        QCOMPARE(termHelp(move, crowding), QStringLiteral("planner"));
        crowding[move.keywordId].exactRivals = {QStringLiteral("A Planner"), QStringLiteral("Planner+")};
        QCOMPARE(termHelp(move, crowding), QStringLiteral("Top-5 rivals with this phrase in their name: A Planner, Planner+"));
    }

    void barsByDay_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<QList<double>>("values");
        // A split replaces the day's total, so 99 appears nowhere. The zero and the null source
        // get no bar, which leaves search with 12 and links with 3.
        QTest::newRow("two groups above 0") << mktDay(QStringLiteral("2026-03-02"), 99,
                                                      Sources{{QStringLiteral("search"), 12.0}, {QStringLiteral("browse"), 0.0},
                                                              {QStringLiteral("web_referrer"), 3.0}, {QStringLiteral("app_referrer"), std::nullopt}})
                                            << QStringList{QStringLiteral("App Store search"), QStringLiteral("Links (posts, web, other apps)")}
                                            << QList<double>{12, 3};
        // An empty split is still a split, so the 40 downloads aren't drawn as unsplit; the absent
        // split in the next row is.
        QTest::newRow("sources present but empty") << mktDay(QStringLiteral("2026-03-02"), 40, Sources{}) << QStringList() << QList<double>();
        QTest::newRow("no split") << mktDay(QStringLiteral("2026-03-02"), 7) << QStringList{QStringLiteral("No source split")} << QList<double>{7};
        QTest::newRow("no split, no downloads") << mktDay(QStringLiteral("2026-03-02"), 0) << QStringList() << QList<double>();
        // February 30 doesn't exist, so the day has no place on the axis and is skipped.
        QTest::newRow("not a day") << mktDay(QStringLiteral("2026-02-30"), 7) << QStringList() << QList<double>();
    }

    void barsByDay()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, series);
        QFETCH(QList<double>, values);
        QStringList gotSeries;
        QList<double> gotValues;
        for (const GrowthBar &bar : growthBars({day})) {
            gotSeries << bar.series;
            gotValues << bar.value;
        }
        QCOMPARE(gotSeries, series);
        QCOMPARE(gotValues, values);
    }

    // The expected sizes fit 1.6 * r * r. For posts r is 2 + 1.1 * log10(views): 10 views give 3.1
    // and so 15.376, and 50,000 would give about 7.17 but stop at 7, hence 78.4. For purchases r
    // is 2.5 + 2 * log10(count), so 1 gives 10 and 1000 would reach 8.5 but stops at 7 too.
    void laneSizes_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("expected");
        QTest::newRow("50,000 views stop at radius 7") << postMarkSize(50000) << 78.4;
        QTest::newRow("5 views are raised to 10") << postMarkSize(5) << 15.376;
        QTest::newRow("no views count as 300") << postMarkSize(std::nullopt) << 35.718;
        QTest::newRow("one purchase") << purchaseMarkSize(1) << 10.0;
        QTest::newRow("three unlocks") << purchaseMarkSize(3) << 19.09;
        QTest::newRow("a thousand purchases") << purchaseMarkSize(1000) << 78.4;
    }

    void laneSizes()
    {
        QFETCH(double, size);
        QFETCH(double, expected);
        // The expected values are rounded to at most three decimals, so an exact comparison would
        // fail.
        QVERIFY2(std::abs(size - expected) < 0.01, qPrintable(QString::number(size)));
    }

    void laneMarksGroupPostsAndClipReleases()
    {
        // The later day comes first on purpose, to show which results follow the order given and
        // which sort for themselves.
        const std::vector<Day> days{mktDay(QStringLiteral("2026-03-03"), 5), mktDay(QStringLiteral("2026-03-01"), 5)};
        std::vector<Day> bought = days;
        bought[0].promoRedemptions = 3;
        bought[1].paidPurchases = std::numeric_limits<std::int64_t>::max();
        bought[1].promoRedemptions = 5; // saturates instead of wrapping to a negative count
        // a and b fall on the same day and share the TikTok lane, so they give one mark; c gets
        // its own. b has no views recorded, and the mark still comes out at the size for 50,000.
        std::vector<Post> posts{mktPost(QStringLiteral("a"), QStringLiteral("tiktok"), QStringLiteral("2026-03-01"), 50000),
                                mktPost(QStringLiteral("b"), QStringLiteral("lemon8"), QStringLiteral("2026-03-01")),
                                mktPost(QStringLiteral("c"), QStringLiteral("reddit"), QStringLiteral("2026-03-02"), 5)};
        const std::vector<GrowthRelease> releases{{QStringLiteral("2026-03-03"), QStringLiteral("2.0"), std::nullopt},
                                                  {QStringLiteral("2026-03-04"), QStringLiteral("2.1"), std::nullopt}};
        QCOMPARE(growthLanes(posts).size(), 4);
        const std::vector<LaneMark> marks = laneMarks(bought, posts, releases);
        QStringList ids;
        for (const LaneMark &mark : marks)
            ids << mark.id;
        // Posts come first, then releases, then purchases, and purchases keep the order of the
        // days passed in. The release on March 4 gets a mark here although it lies past the last
        // day.
        QCOMPARE(ids, (QStringList{QStringLiteral("2026-03-01|TikTok"), QStringLiteral("2026-03-02|Reddit"), QStringLiteral("rel2026-03-03"),
                                   QStringLiteral("rel2026-03-04"), QStringLiteral("buy2026-03-03"), QStringLiteral("buy2026-03-01")}));
        QCOMPARE(marks[0].size, postMarkSize(50000));
        QCOMPARE(marks[1].symbol, chart::Symbol::square);
        // March 3 has only free or code purchases and takes the quieter colour; March 1 has paid
        // ones and takes the stronger one.
        QCOMPARE(marks[4].colour, LaneColour::secondary);
        // Both sizes are at the cap. A total that had wrapped below zero would not reach it.
        QCOMPARE(marks[5].size, purchaseMarkSize(1000));
        QCOMPARE(marks[5].colour, LaneColour::ube);
        // The lanes depend on the platforms present: a first YouTube post adds a fifth.
        posts.push_back(mktPost(QStringLiteral("d"), QStringLiteral("youtube"), QStringLiteral("2026-03-02")));
        QCOMPARE(growthLanes(posts).size(), 5);

        // Unsorted days still give a forward axis; the release of the day after the last gets no rule.
        const GrowthDomain domain = growthDomain(days, QDate(2030, 1, 1));
        // The end is the day after the last one, so that day has width on the axis. The end itself
        // is outside, which is why the March 4 release gets no rule.
        QCOMPARE(domain, (GrowthDomain{QDate(2026, 3, 1), QDate(2026, 3, 4)}));
        QCOMPARE(releaseRules(releases, domain).size(), std::size_t(1));
        // Without a single valid day the domain falls back to the date passed in and is one day
        // long, so the axis isn't empty.
        QCOMPARE(growthDomain({mktDay(QStringLiteral("junk"), 1)}, QDate(2030, 1, 1)), (GrowthDomain{QDate(2030, 1, 1), QDate(2030, 1, 2)}));
        // The index counts in the days as given, so March 1 is at 1. A day without data gives
        // nothing rather than its neighbour.
        QCOMPARE(selectedDayIndex(days, QDate(2026, 3, 1)), std::optional<std::size_t>(1));
        QCOMPARE(selectedDayIndex(days, QDate(2026, 3, 2)), std::nullopt);
    }

    void tooltipText()
    {
        // 1234.4 rounds to 1,234 and 2.5 to 3, while the source with 0 gets no line, leaving two.
        Day day = mktDay(QStringLiteral("2026-03-02"), 1240, Sources{{QStringLiteral("search"), 1234.4}, {QStringLiteral("browse"), 2.5},
                                                                     {QStringLiteral("other"), 0.0}});
        day.promoRedemptions = 3;
        day.proceedsUsd = 12.5;
        std::vector<Post> posts;
        // Seven posts against a limit of five give the line about 2 more. The first has a platform
        // the labels don't know, so its key is shown as sent.
        for (int i = 0; i < 7; ++i)
            posts.push_back(mktPost(QString::number(i), i == 0 ? QStringLiteral("mastodon") : QStringLiteral("tiktok"),
                                    QStringLiteral("2026-03-02"), i == 0 ? std::optional<std::int64_t>(4500) : std::nullopt));
        // The date has a time attached and doesn't match the day, so this post isn't counted;
        // otherwise the rest would be 3.
        posts.push_back(mktPost(QStringLiteral("later"), QStringLiteral("tiktok"), QStringLiteral("2026-03-02T10:00")));
        const std::vector<GrowthRelease> releases{{QStringLiteral("2026-03-02"), QStringLiteral("2.0"), std::nullopt},
                                                  {QStringLiteral("2026-03-02"), QStringLiteral("2.1"), QStringLiteral("Later")}};
        const GrowthTooltipText text = growthTooltipText(day, posts, releases);
        QCOMPARE(text.title, QStringLiteral("Mar 2, 2026"));
        QCOMPARE(text.downloads, QStringLiteral("1,240 first-time downloads"));
        QCOMPARE(text.sources.size(), std::size_t(2));
        QCOMPARE(text.sources[0].text, QStringLiteral("App Store search: 1,234"));
        QCOMPARE(text.sources[1].text, QStringLiteral("Browse and charts: 3"));
        QCOMPARE(text.purchases, std::optional<QString>(QStringLiteral("Purchases: 0 paid ($12.50 to you), 3 free or offer code")));
        // Of two releases on the same day the first in the list is named.
        QCOMPARE(text.release, std::optional<QString>(QStringLiteral("Release 2.0")));
        QCOMPARE(text.posts.size(), 5);
        QCOMPARE(text.posts.first(), QStringLiteral("mastodon: Post 0 (4,500 views)"));
        QCOMPARE(text.morePosts, std::optional<QString>(QStringLiteral("and 2 more")));

        Day quiet = mktDay(QStringLiteral("2026-03-02"), 0);
        // Proceeds alone don't bring up the purchases line; with no purchase counted it stays out.
        quiet.proceedsUsd = 3;
        const GrowthTooltipText plain = growthTooltipText(quiet, {}, {});
        QCOMPARE(plain.noSplit, std::optional<QString>(QStringLiteral("No source split for this day")));
        QVERIFY(!plain.purchases && plain.posts.isEmpty() && !plain.morePosts);
    }

    void tiles()
    {
        GrowthTotals totals;
        // One purchase takes the singular, and below 100 the proceeds keep their cents while sales
        // of 1234 don't.
        totals.paid = 1;
        totals.proceeds = 99.5;
        totals.sales = 1234;
        std::vector<MktTileText> tiles = growthTiles(totals);
        QCOMPARE(tiles[1].value, QStringLiteral("\u2013"));
        QCOMPARE(tiles[1].note, std::optional<QString>(QStringLiteral("No source split in this range")));
        QCOMPARE(tiles[2].value, QStringLiteral("$99.50"));
        QCOMPARE(tiles[2].note, std::optional<QString>(QStringLiteral("1 paid purchase, $1,234 before Apple's cut")));
        QCOMPARE(downloadsSentence(totals), QStringLiteral("0 downloads."));
        totals.searchShare = 0.125;
        totals.downloads = 1;
        totals.paid = 0;
        // The tiles hold finished texts, so they have to be built again after the totals change.
        tiles = growthTiles(totals);
        QCOMPARE(tiles[1].value, QStringLiteral("13%"));
        QVERIFY(tiles[2].note->startsWith(QStringLiteral("0 paid purchases")));
        QCOMPARE(downloadsSentence(totals), QStringLiteral("1 download, 13% from App Store search."));
    }

    void postsOrder_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("upcoming");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<std::optional<QString>>("toggle");
        const QStringList upcoming{QStringLiteral("soon"), QStringLiteral("later")};
        // The order is tracked 30, estimated 29.6, then zero ahead of quiet because 20 views beat
        // 10 at the same estimate, and none-busy ahead of none for the same reason. The sixth
        // falls behind the button.
        QTest::newRow("most downloads, top five") << int(PostsTableSort::impact) << false << upcoming
                                                  << QString(QStringLiteral("tracked,estimated,zero,quiet,none-busy")).split(u',')
                                                  << mktText("Show all 6");
        QTest::newRow("most downloads, all") << int(PostsTableSort::impact) << true << upcoming
                                             << QString(QStringLiteral("tracked,estimated,zero,quiet,none-busy,none")).split(u',')
                                             << mktText("Show the top 5");
        // zero and quiet share March 5 and stay in the order their downloads and views gave them,
        // so the sort by date must be stable on top of the other.
        QTest::newRow("newest keeps the downloads order within a day")
            << int(PostsTableSort::newest) << true << upcoming << QString(QStringLiteral("none-busy,none,estimated,zero,quiet,tracked")).split(u',')
            << mktText("Show the top 5");
    }

    void postsOrder()
    {
        QFETCH(int, sort);
        QFETCH(bool, showAll);
        QFETCH(QStringList, upcoming);
        QFETCH(QStringList, shown);
        QFETCH(std::optional<QString>, toggle);
        // Tracked downloads outrank a larger estimate; no figure at all scores -1, below a zero estimate.
        const std::vector<Post> posts{
            mktPost(QStringLiteral("none"), QStringLiteral("x"), QStringLiteral("2026-03-10")),
            mktPost(QStringLiteral("later"), QStringLiteral("x"), QStringLiteral("2026-03-21")),
            mktPost(QStringLiteral("quiet"), QStringLiteral("x"), QStringLiteral("2026-03-05"), 10),
            mktPost(QStringLiteral("zero"), QStringLiteral("x"), QStringLiteral("2026-03-05"), 20),
            mktPost(QStringLiteral("tracked"), QStringLiteral("x"), QStringLiteral("2026-03-01")),
            mktPost(QStringLiteral("before"), QStringLiteral("x"), QStringLiteral("2026-02-28"), 900),
            mktPost(QStringLiteral("soon"), QStringLiteral("x"), QStringLiteral("2026-03-16")),
            mktPost(QStringLiteral("estimated"), QStringLiteral("x"), QStringLiteral("2026-03-08")),
            mktPost(QStringLiteral("none-busy"), QStringLiteral("x"), QStringLiteral("2026-03-15"), 5),
        };
        QMap<QString, PostImpact> impact;
        // The tracked figure of 30 is what ranks this post; its own estimate of 1 would put it
        // below the next one.
        impact[QStringLiteral("tracked")] = PostImpact{1.0, CampaignTotals{30, 100}};
        impact[QStringLiteral("estimated")] = PostImpact{29.6, std::nullopt};
        impact[QStringLiteral("zero")] = PostImpact{0.0, std::nullopt};
        impact[QStringLiteral("quiet")] = PostImpact{0.0, std::nullopt};
        // An entry without figures ranks like a missing entry, so this post and none are told
        // apart by views alone.
        impact[QStringLiteral("none-busy")] = PostImpact{};
        const PostsTableRows rows = postsTableRows(posts, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15"), impact,
                                                   PostsTableSort(sort), showAll);
        // Posts after the range are listed soonest first and stay out of the six; the one before
        // the range appears in neither list.
        QCOMPARE(postIds(rows.upcoming), upcoming);
        QCOMPARE(postIds(rows.shown), shown);
        QCOMPARE(rows.toggleText, toggle);
        // The best is taken from the downloads order whatever sort is chosen. That puts tracked
        // first with its estimate of 1, though another post has an estimate of 29.6.
        QCOMPARE(rows.summary, QStringLiteral("6 posts, the best brought an estimated 1 download."));
        // Campaign totals alone don't open the tracked column; in postsTableCells a post with a
        // campaign token does.
        QVERIFY(!rows.trackedColumn);
    }

    void postsTableCells()
    {
        Post post = mktPost(QStringLiteral("p"), QStringLiteral("tiktok"), QStringLiteral("2026-03-01"));
        QMap<QString, PostImpact> impact;
        QCOMPARE(postViewsText(post), QStringLiteral("\u2013"));
        QCOMPARE(postEstimateText(post, impact), (PostFigureText{QStringLiteral("\u2013"), false, true, QStringLiteral("No source split for these days")}));
        QCOMPARE(postTrackedText(post, impact).text, QStringLiteral("\u2013"));
        post.campaignToken = QStringLiteral("spring");
        // With a token the post is being tracked, so missing totals read as zeros instead of the
        // dash it had without one.
        QCOMPARE(postTrackedText(post, impact), (PostFigureText{QStringLiteral("0 dl \u00B7 0 views"), false, false, QStringLiteral("Campaign spring")}));
        // 1234.5 rounds to 1,235, 0.4 views to 0 and the estimate of 2.5 to 3.
        impact[post.id] = PostImpact{2.5, CampaignTotals{1234.5, 0.4}};
        QCOMPARE(postTrackedText(post, impact).text, QStringLiteral("1,235 dl \u00B7 0 views"));
        QCOMPARE(postEstimateText(post, impact).text, QStringLiteral("3"));
        QVERIFY(postsTableRows({post}, QStringLiteral("2026-03-05"), QStringLiteral("2026-03-09"), impact, PostsTableSort::impact, false).shown.empty());
        const PostsTableRows only = postsTableRows({post}, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-09"), impact, PostsTableSort::impact, false);
        QCOMPARE(only.summary, QStringLiteral("No posts in this range."));
        // The post lies after the range, so the table itself is empty, yet its token is enough to
        // keep the tracked column for the upcoming list.
        QVERIFY(only.trackedColumn && !only.toggleText && only.upcoming.size() == 1);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it for Q_OBJECT
// to link.
VELMORA_TEST_MAIN(tst_MarketingViewModels)
#include "tst_MarketingViewModels.moc"
