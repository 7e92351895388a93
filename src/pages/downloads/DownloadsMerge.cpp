/*
 * Combines the downloads payloads of several apps into one payload of the same shape, so that they
 * can be read like the payload of a single app. DownloadsData::merged collects the inputs by
 * period, then hands each group to DLPeriodView::merged or SourceWindow::merged; the former passes
 * the country tables on to DLCountryTable::merged. Counts are added, windows are widened to cover
 * their inputs, and earlier figures are kept only where they can still be compared. Days are
 * compared as plain strings, which gives date order only for fixed-width text with the year first.
 */
#include "pages/downloads/DownloadsData.h"

#include "design/RowMerge.h"
#include "design/TextFormat.h"

#include <QSet>

#include <algorithm>

namespace velmora::downloads {

namespace {

// The latest of some day strings: the largest in plain string order.
std::optional<QString> dlLatestDay(const std::vector<std::optional<QString>> &days)
{
    // Stays empty when the list is empty or no entry holds a day.
    std::optional<QString> latest;
    for (const std::optional<QString> &day : days) {
        if (day && (!latest || *day > *latest))
            latest = day;
    }
    return latest;
}

// A comparison figure of several apps: present only when every app has both its current and its
// earlier value, so that an app without an earlier figure never reads as a drop.
std::optional<double> dlPairedBefore(const std::vector<DLPeriodView> &periods,
                                     std::optional<double> DLPeriodView::SearchSummary::*now,
                                     std::optional<double> DLPeriodView::SearchSummary::*before)
{
    double sum = 0;
    for (const DLPeriodView &period : periods) {
        // One gap empties the whole sum. Say one app went from 40 to 40 and another has an earlier
        // 10 but no current figure: adding what is there would set 50 before against 40 now. An
        // empty list would give 0, but DLPeriodView::merged returns before it gets here.
        if (!(period.search.*now) || !(period.search.*before))
            return std::nullopt;
        sum += *(period.search.*before);
    }
    return sum;
}

// Fixed display order of the source kinds, from 0 for search to 5 for other. A kind outside the
// list gets 6, so it sorts after all known ones instead of ahead of them.
int dlSourceKindRank(const QString &kind)
{
    static const QStringList order { QStringLiteral("search"),       QStringLiteral("browse"),      QStringLiteral("app_referrer"),
                                     QStringLiteral("web_referrer"), QStringLiteral("unavailable"), QStringLiteral("other") };
    const qsizetype at = order.indexOf(kind);
    return at < 0 ? int(order.size()) : int(at);
}

} // namespace

DLCountryTable DLCountryTable::merged(const std::vector<DLCountryTable> &tables)
{
    DLCountryTable table;
    RowLists<DLCountryRow> lists;
    for (const DLCountryTable &one : tables) {
        table.total += one.total;
        // The same country can sit in the remainder of several apps, so adding the counts could
        // count it twice. The largest single count is used instead, while the downloads can be
        // added.
        table.others.countries = std::max(table.others.countries, one.others.countries);
        table.others.downloads += one.others.downloads;
        lists.push_back(one.rows);
    }
    table.rows = mergeCountryRows(lists);
    // Each incoming share is relative to its own app's total, so shares cannot be added. With 30
    // of 100 and 10 of 300 downloads the merged row has 40 of 400, a share of 0.1. This has to
    // wait until the loop above has finished the total.
    for (DLCountryRow &row : table.rows)
        row.share = table.total > 0 ? row.downloads / table.total : 0;
    // sourcesSentence names the first row as the leading country, so the largest must come first.
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const DLCountryRow &a, const DLCountryRow &b) { return a.downloads > b.downloads; });
    return table;
}

// An empty list gives a default view. Otherwise the window starts as the first period's and is
// widened by the others.
DLPeriodView DLPeriodView::merged(const std::vector<DLPeriodView> &periods)
{
    DLPeriodView view;
    if (periods.empty())
        return view;
    view.window = periods.front().window;
    RowLists<DLDayPoint> points;
    RowLists<DLFunnelRow> funnels;
    std::vector<DLCountryTable> tables;
    std::vector<std::optional<double>> prevDownloads, prevRedownloads, perDay, top10;
    QSet<QString> releaseKeys;
    view.totals = {};
    for (const DLPeriodView &period : periods) {
        view.window.from = std::min(view.window.from, period.window.from);
        view.window.to = std::max(view.window.to, period.window.to);
        // The longest single length is kept; it is not recomputed from the widened from and to.
        view.window.days = std::max(view.window.days, period.window.days);
        points.push_back(period.points);
        funnels.push_back(period.funnel);
        view.totals.downloads += period.totals.downloads;
        view.totals.redownloads += period.totals.redownloads;
        prevDownloads.push_back(period.totals.prevDownloads);
        prevRedownloads.push_back(period.totals.prevRedownloads);
        perDay.push_back(period.search.perDay);
        top10.push_back(period.search.top10);
        if (period.countries)
            tables.push_back(*period.countries);
        for (const DLRelease &release : period.releases) {
            // Date and version together identify a release, so two apps that ship 2.1 on the same
            // day leave one entry, the first one met.
            const QString key = release.date + QLatin1Char('|') + release.version;
            if (!releaseKeys.contains(key)) {
                releaseKeys.insert(key);
                view.releases.push_back(release);
            }
        }
    }
    view.points = mergeDayPoints(points);
    std::stable_sort(view.points.begin(), view.points.end(), [](const DLDayPoint &a, const DLDayPoint &b) { return a.date < b.date; });
    view.totals.prevDownloads = sumIfComplete(prevDownloads);
    view.totals.prevRedownloads = sumIfComplete(prevRedownloads);
    view.funnel = mergeFunnelRows(funnels);
    view.search.perDay = sumPresent(perDay);
    view.search.top10 = sumPresent(top10);
    // The current search figures can be missing for some apps, unlike the download totals, so the
    // earlier ones are checked pair by pair against them.
    view.search.prevPerDay = dlPairedBefore(periods, &SearchSummary::perDay, &SearchSummary::prevPerDay);
    view.search.prevTop10 = dlPairedBefore(periods, &SearchSummary::top10, &SearchSummary::prevTop10);
    // Without any table the field stays empty, which readers take as no country data rather than
    // as zero downloads.
    if (!tables.empty())
        view.countries = DLCountryTable::merged(tables);
    // releaseInsight takes the last entry as the newest release, so this order must hold.
    std::stable_sort(view.releases.begin(), view.releases.end(), [](const DLRelease &a, const DLRelease &b) { return a.date < b.date; });
    return view;
}

std::optional<SourceWindow> SourceWindow::merged(const std::vector<SourceWindow> &windows)
{
    if (windows.empty())
        return std::nullopt;
    SourceWindow window;
    window.from = windows.front().from;
    window.to = windows.front().to;
    std::vector<std::vector<Source>> sources;
    std::vector<std::vector<Referrer>> referrers;
    for (const SourceWindow &one : windows) {
        window.from = std::min(window.from, one.from);
        window.to = std::max(window.to, one.to);
        sources.push_back(one.sources);
        referrers.push_back(one.referrers);
    }
    // Rows of the same source kind collapse into one, with held as the running sum. A new count in
    // Source has to be added here too, or the merged row keeps only the held row's value.
    window.sources = mergeRowsByKey(sources, &Source::source, [](Source held, const Source &row) {
        held.downloads += row.downloads;
        held.pageViews += row.pageViews;
        held.impressions += row.impressions;
        held.trials += row.trials;
        held.newPaying += row.newPaying;
        return held;
    });
    // An id is only distinct within its source, so the key joins both.
    window.referrers = mergeRowsByKey(
        referrers, [](const Referrer &row) -> QString { return row.source + QLatin1Char('|') + row.id; },
        [](Referrer held, const Referrer &row) {
            held.downloads += row.downloads;
            held.pageViews += row.pageViews;
            held.trials += row.trials;
            held.newPaying += row.newPaying;
            return held;
        });
    std::stable_sort(window.sources.begin(), window.sources.end(),
                     [](const Source &a, const Source &b) { return dlSourceKindRank(a.source) < dlSourceKindRank(b.source); });
    // Most downloads first; equal downloads are decided by new paying users, then by trials. Full
    // ties keep their merged order because the sort is stable.
    std::stable_sort(window.referrers.begin(), window.referrers.end(), [](const Referrer &a, const Referrer &b) {
        if (a.downloads != b.downloads)
            return a.downloads > b.downloads;
        if (a.newPaying != b.newPaying)
            return a.newPaying > b.newPaying;
        return a.trials > b.trials;
    });
    return window;
}

DownloadsData DownloadsData::merged(const std::vector<DownloadsData> &payloads)
{
    DownloadsData data;
    std::vector<std::optional<QString>> latest;
    QMap<QString, std::vector<SourceWindow>> windows;
    bool anyWindows = false;
    QStringList tracked;
    std::vector<DLPeriodView> weeks, months, years;
    for (const DownloadsData &payload : payloads) {
        latest.push_back(payload.latest);
        if (payload.sourceWindows) {
            // Set even for an empty map, so the result can tell an empty set of windows from none
            // at all.
            anyWindows = true;
            for (auto it = payload.sourceWindows->cbegin(); it != payload.sourceWindows->cend(); ++it)
                windows[it.key()].push_back(it.value());
        }
        if (payload.tracked)
            tracked += *payload.tracked;
        if (payload.periods) {
            weeks.push_back(payload.periods->week);
            months.push_back(payload.periods->month);
            years.push_back(payload.periods->year);
        }
    }
    data.latest = dlLatestDay(latest);
    if (anyWindows) {
        QMap<QString, SourceWindow> merged;
        for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
            // Each list was created by a push_back, so it holds at least one window and the merge
            // yields a value.
            if (std::optional<SourceWindow> window = SourceWindow::merged(it.value()))
                merged.insert(it.key(), *window);
        }
        data.sourceWindows = merged;
    }
    tracked.removeDuplicates();
    std::sort(tracked.begin(), tracked.end());
    if (!tracked.isEmpty())
        data.tracked = tracked;
    // The three lists grow together in the loop, so checking the weeks covers months and years as
    // well.
    if (!weeks.empty())
        data.periods = Periods { DLPeriodView::merged(weeks), DLPeriodView::merged(months), DLPeriodView::merged(years) };
    return data;
}

} // namespace velmora::downloads
