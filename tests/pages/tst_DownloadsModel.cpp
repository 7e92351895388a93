/*
 * Checks the functions that turn downloads data into what the page shows: day parsing, number
 * texts, headline and tiles, chart series, insight cards, and the referrer, country and channel
 * tables. Most tests take the fixture period, change a few figures and compare the finished text
 * or number. Tests for pages with several apps wrap such periods in parts, one for each app, and
 * pass them along with the merged period. Expected texts depend on the locale that init() sets
 * before each test. The last tests lay out or paint the search chart itself at a fixed size,
 * without showing a window.
 */
#include "pages/downloads/DownloadsModel.h"
#include "pages/downloads/DownloadsTables.h"
#include "pages/downloads/SearchVsRanks.h"
#include "pages/shared/DownloadsDays.h"

#include "DownloadsFixture.h"
#include "support/FixtureLoader.h"
#include "support/LabelClashes.h"
#include "support/TestMain.h"

#include <QTest>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::downloads;
using namespace velmora::test;

namespace {

using Values = std::vector<std::optional<double>>;

// Decodes the fixture again on every call, so a test can change its copy without touching another
// test.
DLPeriodView fixturePeriod()
{
    return loadFixture<DLPeriodView>(QJsonValue(downloadsPeriod()));
}

DLDayPoint day(const QString &date, std::optional<double> downloads, std::optional<double> redownloads = std::nullopt)
{
    DLDayPoint p;
    p.date = date;
    p.downloads = downloads;
    p.redownloads = redownloads;
    return p;
}

// Without downloads the part gets no periods at all, which stands for an app with no data and not
// for one with zero downloads. With them, week, month and year hold the same view, and only the
// download total differs from the fixture.
DownloadsPart part(const QString &id, const QString &name, std::optional<double> downloads)
{
    DownloadsPart p;
    p.app.id = id;
    p.app.name = name;
    if (downloads) {
        DLPeriodView view = fixturePeriod();
        view.totals.downloads = *downloads;
        p.data.periods = DownloadsData::Periods { view, view, view };
    }
    return p;
}

} // namespace

class tst_DownloadsModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and data row. The expected texts contain
    // English month names and "1,234" grouping, which would change with the locale of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void readsDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");

        QTest::newRow("day") << "2025-03-05" << true;
        QTest::newRow("timestamp") << "2025-03-05T18:30:00Z" << true;
        QTest::newRow("no leading zeros") << "2025-3-5" << true;
        // Only the first ten characters are read and empty pieces between hyphens are skipped.
        // This text is exactly ten long, so all three numbers survive.
        QTest::newRow("doubled hyphens within ten characters") << "2025--3--5" << true;
        // Twelve characters long: the cut leaves "2025--03--", which has a year and a month but no
        // day.
        QTest::newRow("doubled hyphens cut at ten characters") << "2025--03--05" << false;
        QTest::newRow("month only") << "2025-03" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("prefixed") << "x2025-03-05" << false;
        // The middle piece is not a number, and the two that remain are not enough for a date.
        QTest::newRow("two numbers") << "2025-xx-30" << false;
    }

    void readsDays()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);

        // There is no error result: unreadable text gives a fixed day in the distant past, which
        // callers recognise with isDistantPastDay.
        const QDateTime date = parseDayStringOrPast(text);
        QCOMPARE(!isDistantPastDay(date), readable);
        if (readable)
            QCOMPARE(date, QDate(2025, 3, 5).startOfDay());
        // An unreadable day sorts before every real one.
        QVERIFY(date <= QDate(1970, 1, 1).startOfDay() || readable);
    }

    // Pins down the rounding and the dash for missing values in the four number formats. They
    // differ in when they show a decimal, so they cannot stand in for one another.
    void countsAndPercents()
    {
        QCOMPARE(countText(std::nullopt), QStringLiteral("–"));
        // Halves round away from zero in both directions, so 2.5 gives 3 and -2.5 gives -3.
        QCOMPARE(countText(2.5), QStringLiteral("3"));
        QCOMPARE(countText(-2.5), QStringLiteral("-3"));
        QCOMPARE(countText(1234.4), QStringLiteral("1,234"));
        // Far beyond what a 64-bit integer can hold, so the text is the dash for no value instead
        // of the result of an overflowing conversion.
        QCOMPARE(countText(1e300), QStringLiteral("–"));
        // Below ten a daily average keeps one decimal, even a zero; from ten on it is a whole
        // number, so 12.4 reads 12.
        QCOMPARE(perDayText(4), QStringLiteral("4.0"));
        QCOMPARE(perDayText(9.94), QStringLiteral("9.9"));
        QCOMPARE(perDayText(10), QStringLiteral("10"));
        QCOMPARE(perDayText(12.4), QStringLiteral("12"));
        QCOMPARE(perDayText(1234.5), QStringLiteral("1,235"));
        QCOMPARE(perDayText(std::nullopt), QStringLiteral("–"));
        // Chart values drop a zero decimal, unlike the daily averages above: 4 stays "4" and not
        // "4.0".
        QCOMPARE(chartValueText(4), QStringLiteral("4"));
        QCOMPARE(chartValueText(2.5), QStringLiteral("2.5"));
        QCOMPARE(chartValueText(12.5), QStringLiteral("13"));
        // Below ten percent one decimal is kept unless it is zero, so 0.083 gives 8.3% and 0.05
        // gives 5%. From ten percent on it is rounded to a whole number.
        QCOMPARE(sharePercentText(0.083), QStringLiteral("8.3%"));
        QCOMPARE(sharePercentText(0.05), QStringLiteral("5%"));
        QCOMPARE(sharePercentText(0.1), QStringLiteral("10%"));
        QCOMPARE(sharePercentText(0.1234), QStringLiteral("12%"));
    }

    void segmentsAndAxes()
    {
        QCOMPARE(gapSegments({}), std::vector<int> {});
        QCOMPARE(gapSegments({ std::nullopt }), std::vector<int> { 1 });
        // Each gap raises the segment number and takes the new one itself. The values 1 and 2 are
        // in segment 0, the first gap and 4 in segment 1, and 7 shares segment 3 with the gap
        // before it, so a line drawn by segment does not bridge missing days.
        QCOMPARE(gapSegments({ 1, 2, std::nullopt, 4, std::nullopt, std::nullopt, 7 }), (std::vector<int> { 0, 0, 1, 1, 2, 3, 3 }));

        const DayRange range = windowDateRange(u"2025-03-01", u"2025-03-31");
        QCOMPARE(range.lower, QDate(2025, 3, 1).startOfDay());
        // The upper end is the start of the day after the last one, which gives March 31 its full
        // width on the axis.
        QCOMPARE(range.upper, QDate(2025, 4, 1).startOfDay());
        // A window that ends before it starts gives an empty range at its start, never one with
        // the upper end below the lower.
        const DayRange backwards = windowDateRange(u"2025-03-31", u"2025-03-01");
        QCOMPARE(backwards.upper, backwards.lower);
    }

    void labelsReleaseDays()
    {
        // Out of order on purpose, as the function has to go through the releases from the oldest.
        const std::vector<DLRelease> releases { { QStringLiteral("2025-03-09"), QStringLiteral("4") },
                                                { QStringLiteral("2025-03-01"), QStringLiteral("1") },
                                                { QStringLiteral("2025-03-02"), QStringLiteral("2") },
                                                { QStringLiteral("2025-03-05"), QStringLiteral("3") } };
        // March 1 gets a label, March 2 is too close to it, and March 5 and 9 are each four days
        // past the label before them.
        QCOMPARE(labelledReleaseDays(releases, 30),
                 (QSet<QString> { QStringLiteral("2025-03-01"), QStringLiteral("2025-03-05"), QStringLiteral("2025-03-09") }));
        // 365 days: releases must be 20 days apart.
        QCOMPARE(labelledReleaseDays(releases, 365), QSet<QString> { QStringLiteral("2025-03-01") });
    }

    // All rows use the same fixture period, so the differences in caption and comparison come from
    // the frame alone.
    void headlineAndTiles_data()
    {
        QTest::addColumn<QString>("periodRaw");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("delta");

        // The fixture has 130 downloads now and 100 before, hence the 30%.
        QTest::newRow("month") << "month" << "Last 30 days · Feb 14 to Mar 15" << "▲ 30% vs the 30 days before";
        QTest::newRow("week") << "week" << "Last 7 days · Feb 14 to Mar 15" << "▲ 30% vs the week before";
        // A quarter is shown with the data of the year. That frame has no comparison, and its
        // caption adds the year to the first date.
        QTest::newRow("quarter") << "quarter" << "Last 12 months · Feb 14, 2026 to Mar 15" << "";
        // An unknown period name reads as the month and not as an error.
        QTest::newRow("unreadable") << "fortnight" << "Last 30 days · Feb 14 to Mar 15" << "▲ 30% vs the 30 days before";
    }

    void headlineAndTiles()
    {
        QFETCH(QString, periodRaw);
        QFETCH(QString, caption);
        QFETCH(QString, delta);

        DownloadsData data;
        data.latest = QStringLiteral("2026-03-15");
        const DownloadsFrame frame = DownloadsFrame::fromRaw(periodRaw);
        const DLPeriodView view = fixturePeriod();
        // The 0 is the number of apps and "Bar" the name of the picked one; the sentence ends with
        // the name here and with a count of apps when several are shown.
        const DownloadsHeadline headline = downloadsHeadline(data, view, frame, 0, QStringLiteral("Bar"));
        QCOMPARE(headline.caption, caption);
        QCOMPARE(headline.metric, QStringLiteral("130"));
        QCOMPARE(headline.sentence, QStringLiteral("first-time downloads from 12,345 impressions of Bar"));
        QCOMPARE(headline.delta ? headline.delta->text : QString(), delta);

        const std::vector<GrowthTile> tiles = downloadsTiles(view, frame);
        QCOMPARE(tiles.size(), 4u);
        QCOMPARE(tiles[1].note, QStringLiteral("13% of all"));
        // The search average of the fixture, 4 a day, in the format for daily averages. The next
        // tile rounds 12.4 to 12 by the same rule.
        QCOMPARE(tiles[2].value, QStringLiteral("4.0"));
        QCOMPARE(tiles[3].value, QStringLiteral("12"));
        // Every tile compares only where the headline does.
        for (const GrowthTile &tile : tiles) {
            // The returning tile is left out of this check; the other three must have a comparison
            // exactly when the headline has one.
            if (tile.id != QLatin1String("returning"))
                QCOMPARE(tile.delta.has_value(), !delta.isEmpty());
        }
    }

    void headlineSentenceAndNoComparison()
    {
        DownloadsData data;
        data.latest = QStringLiteral("2026-03-15");
        DLPeriodView view = fixturePeriod();
        const DownloadsFrame month = DownloadsFrame::fromRaw(QStringLiteral("month"));
        QCOMPARE(downloadsHeadline(data, view, month, 3, std::nullopt).sentence,
                 QStringLiteral("first-time downloads from 12,345 impressions across 3 apps"));
        // With no channel reporting impressions, the sentence drops that part instead of claiming
        // zero impressions.
        for (DLFunnelRow &row : view.funnel)
            row.impressions = std::nullopt;
        QCOMPARE(downloadsHeadline(data, view, month, 0, std::nullopt).sentence, QStringLiteral("first-time downloads"));
        // Equal to the previous figure of the fixture: the text says "Same as" with no percentage,
        // and the second member of the result stays empty.
        view.totals.downloads = 100;
        QCOMPARE(downloadsHeadline(data, view, month, 0, std::nullopt).delta, (ChangeResult { QStringLiteral("Same as the 30 days before"), std::nullopt }));
        // No percentage can be taken from a previous figure of zero, so there is no comparison at
        // all.
        view.totals.prevDownloads = 0;
        QCOMPARE(downloadsHeadline(data, view, month, 0, std::nullopt).delta, std::nullopt);
    }

    void chartSeries()
    {
        const DLPeriodView view = fixturePeriod();
        const DownloadsFrame frame = DownloadsFrame::fromRaw(QStringLiteral("month"));
        // An empty parts list means the page of one app. Downloads then has two series, and the
        // second is drawn at 0.35 opacity.
        GrowthMainCardInput one = dailyChart(view, {}, frame, QStringLiteral("downloads"));
        QCOMPARE(one.series.size(), 2);
        QCOMPARE(one.series[1].color.lightAlpha, 0.35);
        QCOMPARE(one.markers.size(), 1);

        GrowthMainCardInput top = dailyChart(view, {}, frame, QStringLiteral("top10"));
        QCOMPARE(top.title, QStringLiteral("Top 10"));
        QCOMPARE(top.style, GrowthChartStyle::line);
        QCOMPARE(top.series.size(), 1);
        QCOMPARE(top.series[0].color.light, RDColor::accent.light);
        // An unknown metric name falls back to downloads, so a stale saved choice still gives a
        // chart.
        QCOMPARE(dailyChart(view, {}, frame, QStringLiteral("nonsense")).title, QStringLiteral("Downloads"));

        DownloadsParts parts;
        // The app at index 2 has no periods. It must keep its place with an empty series, because
        // the shades go by position and would move if it were left out.
        for (int i = 0; i < 5; ++i)
            parts.push_back(part(QString::number(i), QStringLiteral("Studio: App %1").arg(i), i == 2 ? std::nullopt : std::optional<double>(10)));
        const GrowthMainCardInput many = dailyChart(view, parts, frame, QStringLiteral("downloads"));
        QList<double> opacities;
        for (const GrowthSeries &series : many.series)
            opacities << series.color.lightAlpha;
        // One step lighter for each app down to 0.18, which then repeats from the fourth app on.
        QCOMPARE(opacities, QList<double>({ 1.0, 0.55, 0.30, 0.18, 0.18 }));
        QVERIFY(many.series[2].points.isEmpty());
        // Labels leave out the part of an app name up to the colon, so "Studio: App 0" becomes
        // "App 0".
        QCOMPARE(many.series[0].label, QStringLiteral("App 0"));
    }

    void sourcesSentenceAndFooter()
    {
        DLPeriodView view = fixturePeriod();
        QCOMPARE(sourcesSentence(view), QStringLiteral("App Store search brought 69% of downloads. United States leads."));
        // Two channels tie at 40 of 80: the first one listed is named, with 50%. Without a country
        // table the second sentence goes away as well.
        view.funnel = { { QStringLiteral("a"), QStringLiteral("First"), {}, {}, 40, {}, {} },
                        { QStringLiteral("b"), QStringLiteral("Second"), {}, {}, 40, {}, {} } };
        view.countries = std::nullopt;
        QCOMPARE(sourcesSentence(view), QStringLiteral("First brought 50% of downloads."));
        // A missing figure and a zero add up to no downloads, so there is no share to name and no
        // sentence.
        view.funnel = { { QStringLiteral("a"), QStringLiteral("A"), {}, {}, std::nullopt, {}, {} },
                        { QStringLiteral("b"), QStringLiteral("B"), {}, {}, 0, {}, {} } };
        QCOMPARE(sourcesSentence(view), std::nullopt);

        DownloadsData data;
        data.latest = QStringLiteral("2026-03-15");
        // Four days after the latest day the data still counts as fresh, and five days after it no
        // longer does. The current time is passed in, so the test does not depend on the clock.
        const QDateTime fourDays(QDate(2026, 3, 19), QTime(12, 0), QTimeZone::utc());
        const QDateTime fiveDays(QDate(2026, 3, 20), QTime(12, 0), QTimeZone::utc());
        const DLPeriodView full = fixturePeriod();
        const std::vector<DataSourceItem> fresh = downloadsFooterItems(data, full, fourDays);
        QCOMPARE(fresh.size(), 3u);
        QVERIFY(fresh[0].fresh && fresh[1].fresh && fresh[2].fresh);
        QCOMPARE(fresh[0].line, QStringLiteral("Analytics to Mar 15"));
        const std::vector<DataSourceItem> stale = downloadsFooterItems(data, full, fiveDays);
        // The third item does not age with the latest day and stays fresh.
        QVERIFY(!stale[0].fresh && !stale[1].fresh && stale[2].fresh);
    }

    void insights()
    {
        DLPeriodView view = fixturePeriod();
        // The best day is picked by first-time and returning downloads together, 30 + 5 here. The
        // release is mentioned because its date is that same day.
        const std::optional<DownloadsInsight> best = bestDayInsight(view);
        QVERIFY(best);
        QCOMPARE(best->headline, QStringLiteral("Saturday, Mar 14: 35 downloads"));
        QCOMPARE(best->detail, QStringLiteral("30 first time, 5 returning. v2.1 came out that day."));

        // Both days come to 5, so the earlier one wins. Its first-time figure is missing, which
        // counts as 0 in the sum but is written as a dash and not as a zero.
        view.points = { day(QStringLiteral("2026-03-01"), std::nullopt, 5), day(QStringLiteral("2026-03-02"), 2, 3) };
        QCOMPARE(bestDayInsight(view)->detail, QStringLiteral("– first time, 5 returning."));
        // A best day with no downloads is not worth a card.
        view.points = { day(QStringLiteral("2026-03-01"), 0, 0) };
        QCOMPARE(bestDayInsight(view), std::nullopt);

        // 2 of 3 downloads are first-time ones, 66.7%, which rounds to 67%.
        view.totals.downloads = 2;
        view.totals.redownloads = 1;
        QCOMPARE(newVsReturningInsight(view)->headline, QStringLiteral("67% are new people"));
        // No downloads of either kind leave nothing to divide by, so the card is left out.
        view.totals.downloads = 0;
        view.totals.redownloads = 0;
        QCOMPARE(newVsReturningInsight(view), std::nullopt);
    }

    void bestApp()
    {
        DLPeriodView merged = fixturePeriod();
        // The merged total equals the sum of the parts, 40 + 60 + 60, as the shares are taken from
        // it.
        merged.totals.downloads = 160;
        const DownloadsParts parts { part(QStringLiteral("a"), QStringLiteral("A"), 40), part(QStringLiteral("b"), QStringLiteral("Studio: B"), 60),
                                     part(QStringLiteral("c"), QStringLiteral("C"), 60), part(QStringLiteral("d"), QStringLiteral("D"), std::nullopt) };
        const std::optional<DownloadsInsight> card = bestAppInsight(merged, parts, DLPeriod::month);
        QVERIFY(card);
        // B and C tie at 60, and the one that comes first in the parts is named.
        QCOMPARE(card->headline, QStringLiteral("B: 60 of 160"));
        QCOMPARE(card->bars.size(), 4u);
        // A bar shows the share of the merged total, 60 / 160, and not the length relative to the
        // best app.
        QCOMPARE(card->bars[1].share, 0.375);
        // An app without periods keeps its bar and shows 0, so the list of apps stays complete.
        QCOMPARE(card->bars[3].value, QStringLiteral("0"));
        // The shade follows the position of the app, with the same 0.30 for the third as in the
        // daily chart.
        QCOMPARE(card->bars[2].fill.lightAlpha, 0.30);
        merged.totals.downloads = 0;
        QCOMPARE(bestAppInsight(merged, parts, DLPeriod::month), std::nullopt);
        // Several apps never show the release card in its place, even with no best app.
        for (const DownloadsInsight &insight : downloadsInsights(merged, parts, DLPeriod::month))
            QVERIFY(!insight.label.startsWith(QLatin1String("Since v")));
    }

    // A kind of -1 marks rows that expect no card, as the enum values in use are not negative.
    void releaseEffect_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<int>("kind");

        // The days before the release average (4 + 5) / 2 = 4.5. From ten on averages lose their
        // decimal, so 12.6 reads 13.
        QTest::newRow("better") << "2024-05-03" << 12.6 << "4.5 to 13 a day" << int(InsightKind::good);
        QTest::newRow("equal counts as good") << "2024-05-03" << 4.5 << "4.5 to 4.5 a day" << int(InsightKind::good);
        QTest::newRow("worse") << "2024-05-03" << 4.4 << "4.5 to 4.4 a day" << int(InsightKind::bad);
        // A release on the first day leaves no days before it, and one after the last day leaves
        // none after it. Either way there is nothing to compare.
        QTest::newRow("release on the first day") << "2024-05-01" << 12.6 << "" << -1;
        QTest::newRow("release after the last day") << "2024-05-09" << 12.6 << "" << -1;
    }

    void releaseEffect()
    {
        QFETCH(QString, release);
        QFETCH(double, after);
        QFETCH(QString, headline);
        QFETCH(int, kind);

        DLPeriodView view = fixturePeriod();
        // The release day belongs to the days after. The unreported May 4 is left out of the
        // average: counted as 0 it would pull 12.6 down to 8.4.
        view.points = { day(QStringLiteral("2024-05-01"), 4), day(QStringLiteral("2024-05-02"), 5), day(QStringLiteral("2024-05-03"), after),
                        day(QStringLiteral("2024-05-04"), std::nullopt), day(QStringLiteral("2024-05-05"), after) };
        // The last release listed counts, whatever its date.
        view.releases = { { QStringLiteral("2024-05-04"), QStringLiteral("1.9") }, { release, QStringLiteral("2.0") } };
        const std::optional<DownloadsInsight> card = releaseInsight(view);
        // The card is checked for presence first; the texts are read only if there is one.
        QCOMPARE(card.has_value(), kind >= 0);
        if (card) {
            QCOMPARE(*card->headline, headline);
            QCOMPARE(int(card->kind), kind);
            QCOMPARE(card->label, QStringLiteral("Since v2.0"));
            QCOMPARE(card->detail, QStringLiteral("First-time downloads a day before and after May 3."));
        }
    }

    void filtersFollowThePickedApp()
    {
        const DLPeriodView page = fixturePeriod();
        // App a has its own month, app b has no periods, and "gone" below is in no part at all.
        DownloadsParts parts { part(QStringLiteral("a"), QStringLiteral("A"), 7), part(QStringLiteral("b"), QStringLiteral("B"), std::nullopt) };
        QCOMPARE(filteredPeriod(page, parts, QStringLiteral("a"), DLPeriod::month).totals.downloads, 7.0);
        // Compares addresses: the function returns a reference, and without a period for the
        // picked app it is the page's own period and not a copy. The page therefore has to outlive
        // the result.
        QCOMPARE(&filteredPeriod(page, parts, QStringLiteral("b"), DLPeriod::month), &page);
        QCOMPARE(&filteredPeriod(page, parts, QStringLiteral("gone"), DLPeriod::month), &page);

        DownloadsData data;
        SourceWindow window;
        // Not a date but a marker, to see that the window came from the merged data.
        window.from = QStringLiteral("merged");
        data.sourceWindows = QMap<QString, SourceWindow> { { QStringLiteral("quarter"), window } };
        QCOMPARE(sourceWindowFor(data, parts, std::nullopt, QStringLiteral("quarter"))->from, QStringLiteral("merged"));
        QCOMPARE(sourceWindowFor(data, parts, std::nullopt, QStringLiteral("year")), std::nullopt);
        // A picked app without windows does not fall back to the merged ones.
        QCOMPARE(sourceWindowFor(data, parts, QStringLiteral("b"), QStringLiteral("quarter")), std::nullopt);

        // The second row of the fixture table is de. At 0 downloads the app no longer belongs to
        // that country, although the row is still there.
        parts[0].data.periods->month.countries->rows[1].downloads = 0;
        QCOMPARE(appsInCountry(parts, DLPeriod::month, QStringLiteral("us")).size(), 1u);
        QCOMPARE(appsInCountry(parts, DLPeriod::month, QStringLiteral("de")).size(), 0u);
        QCOMPARE(appsInCountry(parts, DLPeriod::month, QStringLiteral("US")).size(), 0u);
    }

    // The apps shown beside a country: every part whose own month table has the country with
    // downloads, in the parts' order, whichever of the country's rows carries them.
    void appsInACountry_data()
    {
        using Rows = QList<QPair<QString, double>>;
        // An empty list stands for a part without periods and not for one with an empty country
        // table; the test below makes that translation.
        QTest::addColumn<QList<Rows>>("tables"); // per part a, b, c
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("apps");
        const Rows usOnly { { QStringLiteral("us"), 5 } };
        QTest::newRow("each part with the country") << QList<Rows> { usOnly, usOnly } << QStringLiteral("us")
                                                    << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("a country no part lists") << QList<Rows> { usOnly, usOnly } << QStringLiteral("de") << QStringList {};
        QTest::newRow("codes compare exactly") << QList<Rows> { usOnly } << QStringLiteral("US") << QStringList {};
        QTest::newRow("no downloads there") << QList<Rows> { Rows { { QStringLiteral("us"), 0 } }, usOnly } << QStringLiteral("us")
                                            << QStringList { QStringLiteral("b") };
        // The same code appears twice, first with 0 and then with 4. The search must not stop at
        // the first matching row.
        QTest::newRow("the country's second row has the downloads")
            << QList<Rows> { Rows { { QStringLiteral("us"), 0 }, { QStringLiteral("gb"), 3 }, { QStringLiteral("us"), 4 } } } << QStringLiteral("us")
            << QStringList { QStringLiteral("a") };
        QTest::newRow("a part without periods is skipped") << QList<Rows> { usOnly, Rows {}, usOnly } << QStringLiteral("us")
                                                           << QStringList { QStringLiteral("a"), QStringLiteral("c") };
    }

    void appsInACountry()
    {
        using Rows = QList<QPair<QString, double>>;
        QFETCH(QList<Rows>, tables);
        QFETCH(QString, country);
        QFETCH(QStringList, apps);
        DownloadsParts parts;
        for (qsizetype i = 0; i < tables.size(); ++i) {
            // Ids are made from the position, a, b, c, to match the expected lists.
            const QString id(QChar(char16_t(u'a' + i)));
            DownloadsPart p = part(id, id.toUpper(), tables[i].isEmpty() ? std::nullopt : std::optional<double>(1));
            if (p.data.periods) {
                // The rows of the fixture have to go first, or its own us and de rows would count
                // as well.
                p.data.periods->month.countries->rows.clear();
                for (const auto &[code, downloads] : tables[i]) {
                    DLCountryRow row;
                    row.country = code;
                    row.downloads = downloads;
                    p.data.periods->month.countries->rows.push_back(row);
                }
            }
            parts.push_back(p);
        }
        QStringList ids;
        for (const TrackedApp &app : appsInCountry(parts, DLPeriod::month, country))
            ids << app.id;
        QCOMPARE(ids, apps);
    }

    // Country rows carry app icons for several apps unless one of them is picked; a filter naming an
    // app that has left reads as all apps.
    void countryAppsFollowThePickedApp_data()
    {
        QTest::addColumn<int>("partCount");
        QTest::addColumn<std::optional<QString>>("filter");
        QTest::addColumn<bool>("icons");
        // No parts at all is how the page of a single app looks, so there are no icons to tell
        // apart.
        QTest::newRow("one app's page") << 0 << std::optional<QString>() << false;
        QTest::newRow("several apps, none picked") << 2 << std::optional<QString>() << true;
        QTest::newRow("several apps, one picked") << 2 << std::optional<QString>(QStringLiteral("b")) << false;
        QTest::newRow("the picked app has left") << 2 << std::optional<QString>(QStringLiteral("gone")) << true;
    }

    void countryAppsFollowThePickedApp()
    {
        QFETCH(int, partCount);
        QFETCH(std::optional<QString>, filter);
        QFETCH(bool, icons);
        DownloadsParts parts;
        for (int i = 0; i < partCount; ++i)
            parts.push_back(part(QString(QChar(char16_t(u'a' + i))), QStringLiteral("App"), 1));
        QCOMPARE(showsCountryApps(parts, filter), icons);
        // The order of the conditions matters: the filter is read only after it is known to hold a
        // value.
        QCOMPARE(pickedPart(parts, filter) != nullptr, partCount > 0 && filter && *filter != QStringLiteral("gone"));
    }

    void whoSentRows_data()
    {
        QTest::addColumn<int>("named");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("ids");

        // The ids in the order of the rows: search first, then referrers as kind and id joined by
        // a bar. The rest or other rows are added at the end.
        QStringList twelve { QStringLiteral("search") };
        for (int i = 0; i < 12; ++i)
            twelve << QStringLiteral("web_referrer|r%1").arg(i);
        QStringList fifteen = twelve;
        for (int i = 12; i < 15; ++i)
            fifteen << QStringLiteral("web_referrer|r%1").arg(i);

        QTest::newRow("no named referrers") << 0 << false << QStringList { QStringLiteral("search"), QStringLiteral("rest"), QStringLiteral("other") };
        // The limit of 12 counts named referrers only; search and other come on top of it, which
        // makes 14 rows.
        QTest::newRow("fifteen, limited") << 15 << false << (QStringList(twelve) << QStringLiteral("other"));
        QTest::newRow("fifteen, all") << 15 << true << (QStringList(fifteen) << QStringLiteral("other"));
    }

    void whoSentRows()
    {
        QFETCH(int, named);
        QFETCH(bool, showAll);
        QFETCH(QStringList, ids);

        SourceWindow window;
        // Search gets a row of its own and web_referrer is the total for links. The last two kinds
        // are folded together into the "other" row.
        window.sources = { { QStringLiteral("search"), 10, 0, 0, 0, 0 },
                           { QStringLiteral("web_referrer"), 40, 0, 0, 0, 0 },
                           { QStringLiteral("unavailable"), 1, 0, 0, 0, 0 },
                           { QStringLiteral("other"), 0, 0, 0, 1, 0 } };
        // A referrer listed under search, not under links. It must neither get a row nor be taken
        // off the links total, which its 99 downloads would wipe out.
        window.referrers.push_back({ QStringLiteral("search"), QStringLiteral("s"), QStringLiteral("s"), 99, 0, 0, 0 });
        // Fifteen referrers with 3 downloads each make 45, more than the 40 of the links total.
        // The limited list shows only 36 of them and still has no rest row, so the hidden ones are
        // subtracted too.
        for (int i = 0; i < named; ++i)
            window.referrers.push_back({ QStringLiteral("web_referrer"), QStringLiteral("r%1").arg(i), QStringLiteral("r%1").arg(i), 3, 0, 0, 0 });
        // The namespace is needed because this slot has the same name and hides the free function
        // inside the class.
        const std::vector<WhoSentRow> rows = downloads::whoSentRows(window, showAll, 12);
        QStringList got;
        for (const WhoSentRow &row : rows)
            got << row.id;
        QCOMPARE(got, ids);
        if (named == 0) {
            QCOMPARE(rows[1].label, QStringLiteral("Links, not named"));
            QCOMPARE(rows[1].counts.downloads, 40.0);
            // The sum of the unavailable and other kinds: one count comes from each.
            QCOMPARE(rows[2].counts, (SourceCounts { 1, 0, 1, 0 }));
        } else {
            // Named referrers outweigh the links total: the remainder stays at zero and drops out.
            QCOMPARE(rows[1].sub, QStringLiteral("Website"));
        }
    }

    void remainderKeepsPositiveFields()
    {
        SourceWindow window;
        // The total has 5 downloads but the named app alone has 9, while the other count, 4
        // against 1, leaves something over.
        window.sources = { { QStringLiteral("app_referrer"), 5, 0, 0, 4, 0 } };
        window.referrers = { { QStringLiteral("app_referrer"), QStringLiteral("com.x"), QStringLiteral("X app"), 9, 0, 1, 0 },
                             { QStringLiteral("app_referrer"), QStringLiteral("com.z"), QStringLiteral("com.z"), 0, 0, 0, 0 } };
        const std::vector<WhoSentRow> rows = downloads::whoSentRows(window, false, 12);
        // The referrer with nothing but zeros gets no row, so only the named app and the remainder
        // are left.
        QCOMPARE(rows.size(), 2u);
        // This app has a real name, so its id goes in the second line.
        QCOMPARE(rows[0].sub, QStringLiteral("com.x"));
        QCOMPARE(rows[1].id, QStringLiteral("rest"));
        QCOMPARE(rows[1].label, QStringLiteral("Other links, not named"));
        // Each field is held at zero on its own: 5 - 9 gives 0 while 4 - 1 gives 3. One overdrawn
        // field does not cancel the others.
        QCOMPARE(rows[1].counts, (SourceCounts { 0, 0, 3, 0 }));
    }

    void countryCells()
    {
        // Turns a missing change into an empty text, so that all cases compare as strings.
        const auto change = [](std::optional<double> before, double now) {
            DLCountryRow row;
            row.downloads = now;
            row.prevDownloads = before;
            const std::optional<CountryChange> c = countryChange(row);
            return c ? c->text : QString();
        };
        QCOMPARE(change(10, 15), QStringLiteral("▲ 50%"));
        QCOMPARE(change(10, 10), QStringLiteral("Same"));
        QCOMPARE(change(200, 150), QStringLiteral("▼ 25%"));
        // Nothing before and something now cannot be a percentage and reads "new"; zero on both
        // sides gives no text at all.
        QCOMPARE(change(0, 5), QStringLiteral("new"));
        QCOMPARE(change(0, 0), QString());
        QCOMPARE(change(std::nullopt, 5), QString());

        // The table for the year has one column fewer than the one for the week.
        QCOMPARE(countryColumns(DLPeriod::year).size(), 4u);
        QCOMPARE(countryColumns(DLPeriod::week).size(), 5u);
        const DLCountryTable table = *fixturePeriod().countries;
        // Only de is passed as tracked, so only its row gets the note about ranks. The empty last
        // argument means no parts.
        const std::vector<paying::TableRow> rows = countryTableRows(table, DLPeriod::month, { QStringLiteral("de") }, {});
        QCOMPARE(rows[0][0].text, QStringLiteral("United States"));
        QCOMPARE(rows[0][0].sub, QString());
        QCOMPARE(rows[1][0].sub, QStringLiteral("ranks tracked"));
        QCOMPARE(rows[0][1].sub, QStringLiteral("+12 returning"));
        QCOMPARE(rows[0][3].bar, 0.46);

        // Covers the singular forms and the rounding of 2.5 to 3; with no countries left over
        // there is no text.
        QCOMPARE(otherCountriesText({ 0, 0 }), std::nullopt);
        QCOMPARE(otherCountriesText({ 1, 1 }), QStringLiteral("1 more country with 1 download"));
        QCOMPARE(otherCountriesText({ 3, 2.5 }), QStringLiteral("3 more countries with 3 downloads"));
        // Markers are positions in the points and not dates: 1 is March 14, the second day of the
        // fixture.
        QCOMPARE(releaseMarkers(fixturePeriod()), std::vector<int> { 1 });
    }

    void channelBars()
    {
        // The last two values are view rate and conversion. Row A lacks the first, and row C has
        // no figures at all.
        std::vector<DLFunnelRow> rows { { QStringLiteral("a"), QStringLiteral("A"), {}, 10, {}, std::nullopt, 0.04 },
                                        { QStringLiteral("b"), QStringLiteral("B"), {}, 10, {}, 0.08, 0.02 },
                                        { QStringLiteral("c"), QStringLiteral("C"), {}, {}, {}, {}, {} } };
        const std::vector<paying::TableRow> table = funnelTableRows(rows);
        // Bars are measured against the best conversion in the table: 0.04 fills its bar and 0.02
        // gets half.
        QCOMPARE(table[0][4].bar, 1.0);
        QCOMPARE(table[1][4].bar, 0.5);
        QCOMPARE(table[1][4].text, QStringLiteral("2%"));
        QCOMPARE(table[1][2].sub, QStringLiteral("8%"));
        QCOMPARE(table[0][2].sub, QString());
        QCOMPARE(table[2][4].text, QStringLiteral("–"));
        QCOMPARE(table[2][1].text, QStringLiteral("–"));
        // The scale has a lower limit of 0.0001, so tiny or zero conversions do not lead to a
        // division by almost nothing.
        QCOMPARE(conversionScale({ { QStringLiteral("x"), QStringLiteral("x"), {}, {}, {}, {}, 0.00005 } }), 0.0001);
    }

    void searchAgainstRanks()
    {
        DLPeriodView view = fixturePeriod();
        // After the date come downloads, returning downloads, search downloads and searches in the
        // top 10. The middle day has none of them.
        view.points = { { QStringLiteral("2026-03-13"), {}, {}, 3, 4 }, { QStringLiteral("2026-03-14"), {}, {}, {}, std::nullopt },
                        { QStringLiteral("2026-03-15"), {}, {}, {}, 12 } };
        view.releases = { { QStringLiteral("2026-03-15"), QStringLiteral("2.2") }, { QStringLiteral("2026-03-01"), QStringLiteral("2.0") } };
        const SearchRanksModel model = SearchRanksModel::of(view);
        // The highest values, 3 and 12, are raised to axis ends of 5 and 20. The ratio 5 / 20
        // brings rank values onto the scale of the bars, so both fit one plot.
        QCOMPARE(model.barMax, 5.0);
        QCOMPARE(model.lineMax, 20.0);
        QCOMPARE(model.ratio(), 0.25);
        // The segments follow the rank line, 4, gap, 12, and break at the unchecked day.
        QCOMPARE(model.segments, (std::vector<int> { 0, 1, 1 }));
        // The release of March 1 lies before the first day shown and is dropped.
        QCOMPARE(model.shownReleases.size(), 1u);
        // Missing figures are spelled out in the tooltip, so a gap is not taken for zero.
        QCOMPARE(searchRanksTooltip(view, view.points[1]),
                 QStringList({ QStringLiteral("Search downloads not reported"), QStringLiteral("Ranks not checked") }));
        QCOMPARE(searchRanksTooltip(view, view.points[2]),
                 QStringList({ QStringLiteral("Search downloads not reported"), QStringLiteral("12 searches in the top 10"),
                               QStringLiteral("v2.2 released") }));
        QVERIFY(SearchVsRanks::shows(view));
        // One reported figure of either kind is enough to show the section; only with both missing
        // on every day does it go.
        for (DLDayPoint &point : view.points)
            point.search = point.top10 = std::nullopt;
        QVERIFY(!SearchVsRanks::shows(view));
    }

    // The window's length is the service's figure: the chart paints releases near the end of any window,
    // however long or negative the service says it is (the sanitized build stops on an overflowing cast).
    void searchChartPaintsAnyWindowLength_data()
    {
        QTest::addColumn<qint64>("days");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        QTest::newRow("a month") << qint64(30);
        QTest::newRow("none") << qint64(0);
        QTest::newRow("negative") << qint64(-30);
        // Fits 64 bits as days, but times 86,400 it is about 1.7e20 seconds, past the limit of
        // about 9.2e18.
        QTest::newRow("past a count of seconds") << qint64(2'000'000'000'000'000);
        QTest::newRow("max") << kMax;
        // The neighbours of both limits are tested as well, since adding or subtracting one day
        // can overflow at one and not at the other.
        QTest::newRow("below max") << kMax - 1;
        QTest::newRow("min") << kMin;
        QTest::newRow("above min") << kMin + 1;
    }

    void searchChartPaintsAnyWindowLength()
    {
        QFETCH(qint64, days);
        DLPeriodView view = fixturePeriod();
        view.window.days = days;
        // Both the point and the release are on the last day of the window, where the label has
        // the least room.
        view.points = { { view.window.to, {}, {}, 3, 4 } };
        view.releases = { { view.window.to, QStringLiteral("2.2") } };
        SearchRanksChart chart(view);
        chart.resize(400, 180);
        QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Rendering to an image runs the paint code at once, without a visible window or an event
        // loop. That call is what puts the length of the window to use.
        chart.render(&image);
        QVERIFY(!image.isNull());
    }

    // A window reaching back to 1970 is marked up to its newest days, where the bars are: the last date
    // label stands in the axis' last fifth, and no two labels of the chart run into each other.
    void searchChartMarksTheWholeWindow()
    {
        DLPeriodView view = fixturePeriod();
        // Only the start moves, so the axis covers more than 56 years while the points stay at its
        // far right end.
        view.window.from = QStringLiteral("1970-01-01");
        SearchRanksChart chart(view);
        chart.resize(600, 180);
        const QList<velmora::chart::PlacedLabel> labels = chart.placedLabels();
        double lastDate = 0;
        for (const velmora::chart::PlacedLabel &label : labels)
            if (label.rect.top() > chart.height() - 18)
                lastDate = std::max(lastDate, label.rect.center().x());
        // At a width of 600 the centre of the last date label has to be past 480.
        QVERIFY2(lastDate > 0.8 * chart.width(), qPrintable(QString::number(lastDate)));
        QCOMPARE(velmora::test::labelClashes(labels), QStringList());
    }
};

VELMORA_TEST_MAIN(tst_DownloadsModel)
#include "tst_DownloadsModel.moc"
