/*
 * Turns downloads data into what the page displays: headline, tiles, daily chart, insight cards,
 * footer and country details. A DownloadsFrame carries the chosen period and decides whether
 * comparisons are shown, while pickedPart resolves the app filter for the functions that choose
 * between one app and the whole page. The builders then read the chosen DLPeriodView, and some
 * also take the parts, where an empty list means a single app's view. They keep no state between
 * calls, and missing figures travel as empty optionals until they become text or are left out.
 */
#include "pages/downloads/DownloadsModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "design/TextFormat.h"
#include "pages/shared/DownloadsDays.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "service/CountryFlag.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace velmora::downloads {

namespace {

// Relative change, so 120 after 100 gives 0.2. The test is written as not greater than zero so
// that it rejects a zero base, which cannot be divided by, and also NaN.
std::optional<double> dlTileChange(std::optional<double> now, std::optional<double> before, const DownloadsFrame &frame)
{
    if (!frame.comparisonAllowed() || !now || !before || !(*before > 0))
        return std::nullopt;
    return (*now - *before) / *before;
}

// Tiles pass an empty suffix, whereas the headline passes the words that say what it is compared
// with.
std::optional<ChangeResult> dlTileDelta(std::optional<double> now, std::optional<double> before, const DownloadsFrame &frame)
{
    return changeText(dlTileChange(now, before, frame), QString(), true);
}

// A day without a value stays as an empty entry, so positions keep matching view.points.
std::vector<std::optional<double>> dlDaySeries(const DLPeriodView &view, std::optional<double> DLDayPoint::*field)
{
    std::vector<std::optional<double>> values;
    values.reserve(view.points.size());
    for (const DLDayPoint &point : view.points)
        values.push_back(point.*field);
    return values;
}

// Picks the day field by pointer to member, so dlSeriesPoints can serve every metric with one
// loop. The strings must match those in chartMetric, dlMetricTitle and the tiles; anything else
// falls back to downloads.
std::optional<double> DLDayPoint::*dlMetricField(const QString &metric)
{
    if (metric == QLatin1String("returning"))
        return &DLDayPoint::redownloads;
    if (metric == QLatin1String("search"))
        return &DLDayPoint::search;
    if (metric == QLatin1String("top10"))
        return &DLDayPoint::top10;
    return &DLDayPoint::downloads;
}

QString dlMetricTitle(const QString &metric)
{
    if (metric == QLatin1String("returning"))
        return QStringLiteral("Returning");
    if (metric == QLatin1String("search"))
        return QStringLiteral("From search");
    if (metric == QLatin1String("top10"))
        return QStringLiteral("Top 10");
    return QStringLiteral("Downloads");
}

// A series' points: a day that cannot be read is left out, as every chart of the dashboard does.
// Local midnights of day strings: the apps of one chart share their days, and each is read once.
class DayStarts
{
public:
    // Parses a day on first request and returns the stored result afterwards. An unreadable day is
    // stored too, as the distant past value that callers test with isDistantPastDay.
    QDateTime of(const QString &day)
    {
        if (const auto known = m_days.constFind(day); known != m_days.cend())
            return *known;
        return *m_days.insert(day, parseDayStringOrPast(day));
    }

private:
    QHash<QString, QDateTime> m_days;
};

// A day whose date reads but whose figure is missing still gets a point, with an empty value. Only
// an unreadable date drops it.
QList<GrowthPoint> dlSeriesPoints(const DLPeriodView &view, std::optional<double> DLDayPoint::*field, DayStarts &days)
{
    QList<GrowthPoint> points;
    for (const DLDayPoint &point : view.points) {
        const QDateTime date = days.of(point.date);
        if (!isDistantPastDay(date))
            points.append(GrowthPoint { date, point.*field });
    }
    return points;
}

// The list must not be empty, since the sum is divided by its size; releaseInsight checks that
// first.
double dlMean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

} // namespace

DynamicColor downloadsColor()
{
    return funnelStepColor(FunnelStep::downloads);
}

DynamicColor downloadsTint()
{
    return funnelStepTint(FunnelStep::downloads);
}

// Below 10 one decimal is shown, because rounding 1.4 and 0.6 to whole numbers would make them
// look alike. From 10 up a whole number is enough, and a missing or non-finite value becomes a
// dash.
QString perDayText(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return text::dash;
    if (*value < 10)
        return localeDecimalText(*value, 1, 1).value_or(text::dash);
    return wholeNumberText(*value);
}

// Unlike perDayText, a whole value below 10 keeps no decimal: 3 is written as a whole number and
// 3.5 with one decimal. Chart values are often plain daily counts.
QString chartValueText(double value)
{
    if (std::isfinite(value) && value < 10 && value != std::trunc(value))
        return localeDecimalText(value, 1, 1).value_or(text::dash);
    return wholeNumberText(value);
}

// Chooses which release days get a label so that labels do not crowd each other. Releases are
// sorted on a copy, since the walk below compares each day with the last labelled one.
QSet<QString> labelledReleaseDays(const std::vector<DLRelease> &releases, qint64 days)
{
    std::vector<DLRelease> sorted = releases;
    std::stable_sort(sorted.begin(), sorted.end(), [](const DLRelease &a, const DLRelease &b) { return a.date < b.date; });
    // The gap grows with the length of the window: 30 days use 3, 90 days use 5 and 365 days use
    // 20, by integer division. At 54 days both branches give 3, so there is no jump.
    const qint64 gapDays = days < 54 ? 3 : days / 18;
    const double gapSeconds = double(gapDays) * 86'400.0;
    QSet<QString> labelled;
    std::optional<QDateTime> last;
    for (const DLRelease &release : sorted) {
        const QDateTime day = parseDayStringOrPast(release.date);
        // Measured from the last labelled release, not from the last release. With a gap of 3 and
        // releases on the 1st, 3rd and 4th, the 3rd is skipped and the 4th is labelled.
        if (!last || double(last->secsTo(day)) >= gapSeconds) {
            labelled.insert(release.date);
            last = day;
        }
    }
    return labelled;
}

// The raw text is kept beside the parsed period, which is empty when the text names no known one.
DownloadsFrame DownloadsFrame::fromRaw(const QString &raw)
{
    return { overviewPeriodFromRaw(raw), raw };
}

// An absent period counts as comparable, like week and month. Any other period switches off the
// change figures of both headline and tiles.
bool DownloadsFrame::comparisonAllowed() const
{
    return !period || *period == OverviewPeriod::week || *period == OverviewPeriod::month;
}

QString DownloadsFrame::comparisonSuffix() const
{
    // The page says "the week before" where the other pages say "the 7 days before".
    if (period == OverviewPeriod::week)
        return QStringLiteral("vs the week before");
    // Serves month and an absent period alike. Other periods do not get here from
    // downloadsHeadline, which asks comparisonAllowed first.
    return QStringLiteral("vs ") + overviewPeriodBeforePhrase(OverviewPeriod::month).value_or(QString());
}

QString DownloadsFrame::periodWords() const
{
    switch (dlPeriod()) {
    case DLPeriod::week:
        return overviewPeriodTitle(OverviewPeriod::week);
    case DLPeriod::month:
        // Leaves the switch for the shared return below, so that a value outside the listed cases
        // also gets the month title.
        break;
    case DLPeriod::year:
        return overviewPeriodTitle(OverviewPeriod::year);
    }
    return overviewPeriodTitle(OverviewPeriod::month);
}

// A year's span can start in the previous calendar year, so its first day needs the year to be
// clear.
bool DownloadsFrame::captionWithYear() const
{
    return dlPeriod() == DLPeriod::year;
}

bool hasDownloads(const DownloadsData &data)
{
    return data.latest && data.periods;
}

// Null means either no filter or a filter that matches no app, and callers treat both as the whole
// page. The pointer refers into parts and is good only while parts stays unchanged.
const DownloadsPart *pickedPart(const DownloadsParts &parts, const std::optional<QString> &appFilter)
{
    if (!appFilter)
        return nullptr;
    const auto part = std::find_if(parts.begin(), parts.end(), [&appFilter](const DownloadsPart &p) { return p.app.id == *appFilter; });
    return part == parts.end() ? nullptr : &*part;
}

// Also true when the filter names an app that is not among the parts, because pickedPart then
// finds nothing.
bool showsCountryApps(const DownloadsParts &parts, const std::optional<QString> &appFilter)
{
    return !parts.empty() && !pickedPart(parts, appFilter);
}

// Falls back to the page's view when no app is picked or the picked app has no periods. The result
// is a reference, so the caller must keep page and parts alive while using it.
const DLPeriodView &filteredPeriod(const DLPeriodView &page, const DownloadsParts &parts, const std::optional<QString> &appFilter,
                                   DLPeriod period)
{
    const DownloadsPart *part = pickedPart(parts, appFilter);
    return part && part->data.periods ? part->data.periods->at(period) : page;
}

std::optional<SourceWindow> sourceWindowFor(const DownloadsData &data, const DownloadsParts &parts,
                                            const std::optional<QString> &appFilter, const QString &periodRaw)
{
    const DownloadsPart *part = pickedPart(parts, appFilter);
    // A picked app without windows yields nothing; unlike filteredPeriod, there is no fall back to
    // the page's data, so one app's sources are not mixed up with the total.
    const DownloadsData *payload = part ? &part->data : &data;
    if (!payload->sourceWindows)
        return std::nullopt;
    // The key is the raw period text, not DLPeriod, so it has to match the keys of the payload's
    // map exactly.
    const auto it = payload->sourceWindows->constFind(periodRaw);
    if (it == payload->sourceWindows->constEnd())
        return std::nullopt;
    return *it;
}

DownloadsHeadline downloadsHeadline(const DownloadsData &data, const DLPeriodView &view, const DownloadsFrame &frame,
                                    std::size_t partCount, const std::optional<QString> &name)
{
    DownloadsHeadline headline;
    const QString lastDay = localDayText(data.latest.value_or(QString()), DayYear::hidden);
    // The span runs from the view's first day to the payload's latest day. Only the first day can
    // carry a year.
    headline.caption = frame.periodWords() + QStringLiteral(" · ") + localDayText(view.window.from, frame.captionWithYear() ? DayYear::shown : DayYear::hidden)
        + QStringLiteral(" to ") + lastDay;
    headline.metric = countText(view.totals.downloads);
    QString apps;
    // A part count above zero takes precedence over the name, which is used for a single app's
    // view.
    if (partCount > 0)
        apps = QStringLiteral("across ") + QString::number(partCount) + QStringLiteral(" apps");
    else if (name)
        apps = QStringLiteral("of ") + *name;
    std::vector<std::optional<double>> impressions;
    for (const DLFunnelRow &row : view.funnel)
        impressions.push_back(row.impressions);
    const std::optional<double> seen = sumPresent(impressions);
    const QString sentence = seen ? QString(QStringLiteral("first-time downloads from ") + countText(seen) + QStringLiteral(" impressions ") + apps)
                                  : QString(QStringLiteral("first-time downloads ") + apps);
    // With neither a count nor a name, apps is empty and the sentence would end in a space.
    headline.sentence = sentence.trimmed();
    if (frame.comparisonAllowed())
        headline.delta = changeText(dlTileChange(view.totals.downloads, view.totals.prevDownloads, frame), frame.comparisonSuffix(), true);
    return headline;
}

// Builds the four tiles in display order. Each id is also a metric name that chartMetric accepts,
// so a tile's id can be passed to dailyChart as it is. Returning has a note with its share in
// place of a change figure.
std::vector<GrowthTile> downloadsTiles(const DLPeriodView &view, const DownloadsFrame &frame)
{
    const DLPeriodView::Totals &totals = view.totals;
    std::optional<QString> returningNote;
    const double all = totals.downloads + totals.redownloads;
    // Guards the division. With 300 first-time and 100 repeated downloads the note says 25% of
    // all.
    if (all > 0) {
        if (const std::optional<std::int64_t> p = roundedWhole(totals.redownloads / all * 100))
            returningNote = plainIntegerText(*p) + QStringLiteral("% of all");
    }
    const DynamicColor colour = downloadsColor();
    const DynamicColor tint = downloadsTint();
    return {
        GrowthTile { QStringLiteral("downloads"), QStringLiteral("Downloads"), countText(totals.downloads),
                     dlTileDelta(totals.downloads, totals.prevDownloads, frame), std::nullopt, dlDaySeries(view, &DLDayPoint::downloads),
                     QStringLiteral("arrow.down.circle"), colour, tint, false, QStringLiteral("First-time downloads"), true, std::nullopt },
        GrowthTile { QStringLiteral("returning"), QStringLiteral("Returning"), countText(totals.redownloads), std::nullopt, returningNote,
                     dlDaySeries(view, &DLDayPoint::redownloads), QStringLiteral("arrow.uturn.down.circle"), colour, tint, false,
                     QStringLiteral("Downloaded again on an Apple account that had it before"), true, std::nullopt },
        GrowthTile { QStringLiteral("search"), QStringLiteral("From search"), perDayText(view.search.perDay),
                     dlTileDelta(view.search.perDay, view.search.prevPerDay, frame), QStringLiteral("a day"),
                     dlDaySeries(view, &DLDayPoint::search), QStringLiteral("magnifyingglass"), colour, tint, false,
                     QStringLiteral("Downloads from App Store search, a day on average"), true, std::nullopt },
        GrowthTile { QStringLiteral("top10"), QStringLiteral("Top 10"), perDayText(view.search.top10),
                     dlTileDelta(view.search.top10, view.search.prevTop10, frame), QStringLiteral("a day on average"),
                     dlDaySeries(view, &DLDayPoint::top10), QStringLiteral("trophy"), RDColor::accent, RDColor::accentSoft, false,
                     QStringLiteral("Searches in your top 10, a day on average"), true, std::nullopt },
    };
}

// Limits the metric to the names the chart functions handle. A new metric needs an entry here, in
// dlMetricField and in dlMetricTitle, or it is shown as downloads.
QString chartMetric(const QString &metric)
{
    static const QStringList known { QStringLiteral("downloads"), QStringLiteral("returning"), QStringLiteral("search"),
                                     QStringLiteral("top10") };
    return known.contains(metric) ? metric : QStringLiteral("downloads");
}

// Without parts the chart shows the view itself; with parts it shows one series for each app, read
// from that app's own period. The release markers come from the view in both cases.
GrowthMainCardInput dailyChart(const DLPeriodView &view, const DownloadsParts &parts, const DownloadsFrame &frame,
                               const QString &metricText)
{
    // Normalised first, because the title, style, colour and field below all depend on this name.
    const QString metric = chartMetric(metricText);
    const bool top10 = metric == QLatin1String("top10");
    const DynamicColor base = top10 ? RDColor::accent : downloadsColor();
    GrowthMainCardInput input;
    input.step = FunnelStep::downloads;
    input.title = dlMetricTitle(metric);
    input.style = top10 ? GrowthChartStyle::line : GrowthChartStyle::bars;
    input.unit = chart::TimeUnit::day;
    input.height = 210;
    input.format = chartValueText;
    const auto field = dlMetricField(metric);
    // One cache for all series and markers of this chart, so a day shared by several apps is
    // parsed once.
    DayStarts days;
    if (parts.empty()) {
        // Only the downloads metric splits into two series, first-time and returning, the latter
        // in a lighter shade of the same colour. Other metrics have a single series.
        if (metric == QLatin1String("downloads")) {
            input.series.append(GrowthSeries { QStringLiteral("first"), QStringLiteral("First time"), std::nullopt, base,
                                               dlSeriesPoints(view, &DLDayPoint::downloads, days) });
            input.series.append(GrowthSeries { QStringLiteral("returning"), QStringLiteral("Returning"), std::nullopt,
                                               base.withAlpha(0.35), dlSeriesPoints(view, &DLDayPoint::redownloads, days) });
        } else {
            input.series.append(GrowthSeries { metric, input.title, std::nullopt, base, dlSeriesPoints(view, field, days) });
        }
    } else {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const DownloadsPart &part = parts[i];
            GrowthSeries series { part.app.id, shortAppName(part.app.name), appIconUrl(part.app.iconUrl),
                                  base.withAlpha(appShadeOpacity(qsizetype(i))), {} };
            // An app without periods still gets its series, only with no points. Its place in the
            // list is kept, and the shade follows that place.
            if (part.data.periods)
                series.points = dlSeriesPoints(part.data.periods->at(frame.dlPeriod()), field, days);
            input.series.append(series);
        }
    }
    for (const DLRelease &release : view.releases) {
        const QDateTime date = days.of(release.date);
        if (!isDistantPastDay(date))
            input.markers.append(GrowthMarker { date, release.version });
    }
    return input;
}

// Names the source with the most downloads and its share, then the leading country if there is
// one. Nothing is returned when no row has a count or the counts add up to zero.
std::optional<QString> sourcesSentence(const DLPeriodView &view)
{
    const DLFunnelRow *best = nullptr;
    double total = 0;
    for (const DLFunnelRow &row : view.funnel) {
        // A row without a count is skipped, which also makes it sound to dereference
        // best->downloads below.
        if (!row.downloads)
            continue;
        total += *row.downloads;
        // Strictly greater, so the earlier row wins a tie.
        if (!best || *row.downloads > *best->downloads)
            best = &row;
    }
    if (!best || !(total > 0))
        return std::nullopt;
    const double share = *best->downloads / total;
    // A share under a tenth may keep one decimal, so 0.043 reads as 4.3 and not 4; 0.42 reads as
    // 42.
    const std::optional<QString> percent = share < 0.1 ? localeDecimalText(share * 100, 0, 1) : localeDecimalText(share * 100, 0, 0);
    QString sentence = best->label + QStringLiteral(" brought ") + percent.value_or(text::dash) + QStringLiteral("% of downloads.");
    if (view.countries && !view.countries->rows.empty())
        sentence += QLatin1Char(' ') + regionName(view.countries->rows.front().country.toUpper()) + QStringLiteral(" leads.");
    return sentence;
}

std::vector<DataSourceItem> downloadsFooterItems(const DownloadsData &data, const DLPeriodView &view, const QDateTime &now)
{
    const QString lastDay = localDayText(data.latest.value_or(QString()), DayYear::hidden);
    // Both the analytics and the sales entry use this result, since both are dated by the
    // payload's latest day.
    const bool fresh = isWithinDays(data.latest, 4, now);
    std::vector<DataSourceItem> items { { QStringLiteral("App Store Connect"), QStringLiteral("arrow.down.circle"),
                                          QStringLiteral("Analytics to ") + lastDay, fresh } };
    if (view.countries)
        items.push_back({ QStringLiteral("Sales reports"), QStringLiteral("globe"), QStringLiteral("Countries to ") + lastDay, fresh });
    // The rank entry appears only when the view has a top 10 figure to credit.
    if (view.search.top10)
        items.push_back({ QStringLiteral("Rank checks"), QStringLiteral("trophy"), QStringLiteral("Top 10 each day"), true });
    return items;
}

std::optional<DownloadsInsight> bestDayInsight(const DLPeriodView &view)
{
    const DLDayPoint *best = nullptr;
    double bestTotal = 0;
    for (const DLDayPoint &point : view.points) {
        // Best is judged on first-time and returning downloads together, and a missing figure
        // counts as 0. A day with 5 and 9 beats one with 12 and no returning figure, 14 to 12.
        const double total = point.downloads.value_or(0) + point.redownloads.value_or(0);
        if (!best || total > bestTotal) {
            best = &point;
            bestTotal = total;
        }
    }
    // With no points, or only zeros, there is no best day to show.
    if (!best || !(bestTotal > 0))
        return std::nullopt;
    const DLRelease *release = nullptr;
    for (const DLRelease &one : view.releases) {
        // An exact match of the day strings; the first release found on that day is the one named.
        if (one.date == best->date) {
            release = &one;
            break;
        }
    }
    const QDateTime day = parseDayStringOrPast(best->date);
    const QString bestDay = isDistantPastDay(day)
        ? text::dash
        : QLocale().toString(day.date(), QStringLiteral("dddd, ")) + dateText(day.date(), DayYear::hidden, DayLocale::user);
    DownloadsInsight card;
    card.kind = InsightKind::good;
    card.label = QStringLiteral("Best day");
    card.headline = bestDay + QStringLiteral(": ") + countText(bestTotal) + QStringLiteral(" downloads");
    card.detail = countText(best->downloads) + QStringLiteral(" first time, ") + countText(best->redownloads) + QStringLiteral(" returning")
        + (release ? QStringLiteral(". v") + release->version + QStringLiteral(" came out that day.") : QStringLiteral("."));
    return card;
}

std::optional<DownloadsInsight> newVsReturningInsight(const DLPeriodView &view)
{
    const double total = view.totals.downloads + view.totals.redownloads;
    // Both shares below divide by this total, so a period without downloads gives no card.
    if (!(total > 0))
        return std::nullopt;
    const std::optional<std::int64_t> p = roundedWhole(view.totals.downloads / total * 100);
    DownloadsInsight card;
    card.kind = InsightKind::neutral;
    card.label = QStringLiteral("New vs returning");
    card.headline = (p ? plainIntegerText(*p) : text::dash) + QStringLiteral("% are new people");
    // The two lengths are fractions of the same total and add up to 1: 300 and 100 downloads give
    // 0.75 and 0.25, next to a headline of 75%.
    card.bars = { paying::InsightBar { QStringLiteral("First time"), std::nullopt, view.totals.downloads / total, downloadsColor(),
                                        countText(view.totals.downloads) },
                  paying::InsightBar { QStringLiteral("Returning"), std::nullopt, view.totals.redownloads / total,
                                        downloadsColor().withAlpha(0.4), countText(view.totals.redownloads) } };
    card.leadingWidth = 62;
    return card;
}

std::optional<DownloadsInsight> bestAppInsight(const DLPeriodView &view, const DownloadsParts &parts, DLPeriod period)
{
    const double all = view.totals.downloads;
    if (parts.empty() || !(all > 0))
        return std::nullopt;
    std::vector<double> counts;
    std::size_t best = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An app without periods counts as 0 instead of being skipped, so that counts and parts
        // share the same index in both loops.
        counts.push_back(parts[i].data.periods ? parts[i].data.periods->at(period).totals.downloads : 0);
        // Strictly greater keeps the first app on a tie.
        if (counts[i] > counts[best])
            best = i;
    }
    DownloadsInsight card;
    card.kind = InsightKind::good;
    card.label = QStringLiteral("Best app");
    card.headline = shortAppName(parts[best].app.name) + QStringLiteral(": ") + countText(counts[best]) + QStringLiteral(" of ") + countText(all);
    card.leadingWidth = 90;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The shade depends on the app's position, as in dailyChart, so with the same parts an
        // app's bar and its chart series have matching opacity.
        card.bars.push_back(paying::InsightBar { QString(), parts[i].app, counts[i] / all,
                                                  downloadsColor().withAlpha(appShadeOpacity(qsizetype(i))), countText(counts[i]) });
    }
    return card;
}

// Compares the mean first-time downloads a day before and after the newest release in the view. It
// relies on view.releases being sorted by date, because it takes the last entry.
std::optional<DownloadsInsight> releaseInsight(const DLPeriodView &view)
{
    if (view.releases.empty())
        return std::nullopt;
    const DLRelease &release = view.releases.back();
    std::vector<double> before, after;
    for (const DLDayPoint &point : view.points) {
        // A day without a figure is left out of both means; counting it as 0 would pull one of
        // them down.
        if (!point.downloads)
            continue;
        (point.date < release.date ? before : after).push_back(*point.downloads);
    }
    // A release on the first day has nothing before it, and dlMean cannot take an empty list.
    if (before.empty() || after.empty())
        return std::nullopt;
    const double b = dlMean(before);
    const double a = dlMean(after);
    DownloadsInsight card;
    // Equal means count as good. Days of 4 and 6 before and 9 and 11 after give means of 5 and 10,
    // so the card is good.
    card.kind = a < b ? InsightKind::bad : InsightKind::good;
    card.label = QStringLiteral("Since v") + release.version;
    card.headline = perDayText(b) + QStringLiteral(" to ") + perDayText(a) + QStringLiteral(" a day");
    card.detail = QStringLiteral("First-time downloads a day before and after ") + localDayText(release.date, DayYear::hidden) + QLatin1Char('.');
    return card;
}

std::vector<DownloadsInsight> downloadsInsights(const DLPeriodView &view, const DownloadsParts &parts, DLPeriod period)
{
    std::vector<DownloadsInsight> cards;
    // The third card depends on the view: the newest release for a single app, the best app when
    // there are parts. Cards that come back empty are dropped and the others keep this order.
    for (const std::optional<DownloadsInsight> &card :
         { bestDayInsight(view), newVsReturningInsight(view), parts.empty() ? releaseInsight(view) : bestAppInsight(view, parts, period) }) {
        if (card)
            cards.push_back(*card);
    }
    return cards;
}

// Lists the apps with downloads in one country for the period, in the order of parts. Apps without
// periods or without a country table are passed over.
std::vector<TrackedApp> appsInCountry(const DownloadsParts &parts, DLPeriod period, const QString &country)
{
    std::vector<TrackedApp> apps;
    for (const DownloadsPart &part : parts) {
        if (!part.data.periods)
            continue;
        const std::optional<DLCountryTable> &table = part.data.periods->at(period).countries;
        if (!table)
            continue;
        // The code must match the row's text exactly, including case, and a row with zero
        // downloads does not count.
        const bool listed = std::any_of(table->rows.begin(), table->rows.end(),
                                        [&country](const DLCountryRow &row) { return row.country == country && row.downloads > 0; });
        if (listed)
            apps.push_back(part.app);
    }
    return apps;
}

} // namespace velmora::downloads
