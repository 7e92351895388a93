/*
 * Turns the stage page's loaded inputs into chart series, release markers and month numbers. Days
 * arrive as a start day plus a bare list of values, so stageDayDates rebuilds the dates and
 * pairedPoints joins the two by position. The growth chart uses one line per app when at least two
 * apps qualify, else the row's own numbers, and then lays the trial starts over whichever dates
 * were chosen. Month numbers take a separate path: stageFunnelMonths picks the block,
 * stageMonthCounts picks the step and the number to read. Nothing is kept between calls, and
 * missing data ends as an empty list or nullopt.
 */
#include "pages/stages/StageSeries.h"

#include "design/TextFormat.h"
#include "pages/shared/paying/RevMix.h"
#include "platform/Saturating.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <limits>

namespace velmora::stages {

QList<QDateTime> stageDayDates(const std::optional<QString> &from, qsizetype count)
{
    QList<QDateTime> dates;
    if (!from)
        return dates;
    const auto first = parseDayString(*from);
    if (!first)
        return dates;
    // A zero or negative count skips the loop. Days beyond the range QDateTime can hold are
    // dropped, so the result can be shorter than `count` and callers must not index it by `count`.
    for (qsizetype i = 0; i < count; ++i) {
        const QDateTime date = first->addDays(i);
        if (date.isValid())
            dates << date;
    }
    return dates;
}

namespace {

std::optional<QString> perAppStageKey(FunnelStep stage)
{
    switch (stage) {
    case FunnelStep::posts: return QStringLiteral("posts");
    case FunnelStep::impressions: return QStringLiteral("seen");
    // Without a key, stageGrowthSeries skips the per-app lines and draws the single series from
    // the row.
    case FunnelStep::pageViews: return std::nullopt;
    case FunnelStep::downloads: return QStringLiteral("downloads");
    case FunnelStep::retained: return QStringLiteral("kept");
    case FunnelStep::paying: return QStringLiteral("paid");
    }
    return std::nullopt;
}

QList<GrowthPoint> pairedPoints(const QList<QDateTime> &dates, const QList<double> &values)
{
    QList<GrowthPoint> points;
    // Cutting to the shorter list keeps both at() calls in range when dates were dropped, and
    // gives no points when the start day did not parse.
    const qsizetype n = std::min(dates.size(), values.size());
    for (qsizetype i = 0; i < n; ++i)
        points << GrowthPoint { dates.at(i), values.at(i) };
    return points;
}

std::optional<GrowthSeries> appStageSeries(const StageInputs &in, qsizetype position, const overview::FunnelData::Entry &entry,
                                           const QString &key, const QHash<QString, QString> &names)
{
    if (!in.appIds().contains(entry.app.id))
        return std::nullopt;
    // The first stage with the key is taken. A stage without daily values is treated like a
    // missing one, so the app does not count toward the two lines the per-app chart needs.
    const auto stage = std::find_if(entry.funnel.stages.cbegin(), entry.funnel.stages.cend(),
                                    [&](const overview::Funnel::Stage &s) { return s.key == key; });
    if (stage == entry.funnel.stages.cend() || stage->daily.isEmpty())
        return std::nullopt;
    static constexpr double opacities[] = { 1.0, 0.55, 0.3, 0.18 };
    GrowthSeries series;
    series.id = entry.app.id;
    // The short name wins; the funnel entry's own name is used only when the app has none in the
    // map.
    series.label = names.value(entry.app.id, entry.app.name);
    for (const TrackedApp &app : in.apps) {
        // The first tracked app with this id and an icon address ends the search. An address that
        // does not form a valid URL leaves the series without an icon.
        if (app.id == entry.app.id && app.iconUrl) {
            const QUrl url(*app.iconUrl);
            if (url.isValid() && !url.isEmpty())
                series.icon = url;
            break;
        }
    }
    // Apps share the stage's colour and differ by opacity. The position is the app's index among
    // the funnel's entries, not among the kept series, so an app's shade does not shift when
    // another one is skipped. Index 1 gives 0.55; index 5 is clamped to 3 and gives 0.18, so the
    // fourth and later entries look alike.
    series.color = funnelStepColor(in.stage).withAlpha(opacities[std::clamp<qsizetype>(position, 0, 3)]);
    series.points = pairedPoints(stageDayDates(entry.funnel.from, stage->daily.size()), stage->daily);
    return series;
}

} // namespace

QList<GrowthSeries> stageGrowthSeries(const StageInputs &in, const overview::OverviewFunnelModel::Row &row)
{
    const auto key = perAppStageKey(in.stage);
    if (in.apps.size() > 1 && in.dashboard && in.dashboard->funnel && key) {
        const QHash<QString, QString> names = in.shortNames();
        QList<GrowthSeries> kept;
        const auto &entries = in.dashboard->funnel->apps;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (auto series = appStageSeries(in, i, entries.at(i), *key, names))
                kept << *series;
        }
        // A single remaining app would stand for only part of the page's apps, so per-app lines
        // need at least two. Otherwise control falls through to the row's series below.
        if (kept.size() > 1) {
            // The apps' days may start or end differently, so the trial line runs over the union
            // of their dates. Days Mar 1 to 3 and Mar 2 to 4 give Mar 1 to 4. The set drops
            // repeats, and the sort is needed because dates are gathered app by app.
            QSet<QDateTime> seen;
            QList<QDateTime> dates;
            for (const GrowthSeries &series : std::as_const(kept)) {
                for (const GrowthPoint &point : series.points) {
                    if (!seen.contains(point.date)) {
                        seen.insert(point.date);
                        dates << point.date;
                    }
                }
            }
            std::sort(dates.begin(), dates.end());
            if (auto trial = stageTrialStartsSeries(in, dates))
                kept << *trial;
            return kept;
        }
    }
    const QList<QDateTime> dates = stageDayDates(row.dailyFrom, row.daily.size());
    const std::optional<GrowthSeries> trial = stageTrialStartsSeries(in, dates);
    GrowthSeries series;
    series.id = QStringLiteral("now");
    // The label changes only when the trial line is drawn beside it, so that the two lines can be
    // told apart.
    series.label = trial ? QStringLiteral("New paying") : funnelStepTitle(in.stage);
    series.color = funnelStepColor(in.stage);
    series.points = pairedPoints(dates, row.daily);
    if (trial)
        return { series, *trial };
    return { series };
}

std::optional<GrowthSeries> stageTrialStartsSeries(const StageInputs &in, const QList<QDateTime> &dates)
{
    if (in.stage != FunnelStep::paying || dates.isEmpty())
        return std::nullopt;
    // The loop first gathers the joint window and the counts per day over all apps; only then are
    // the requested dates walked. `from` and `to` are the earliest start and latest end, so Mar 1
    // to 10 and Mar 5 to 20 give Mar 1 to 20.
    std::optional<QString> from;
    std::optional<QString> to;
    QMap<QString, qint64> counts;
    bool anyRange = false;
    bool qualifies = false;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.revenue.constFind(app.id);
        if (found == in.revenue.cend())
            continue;
        // This test comes before the range check, so an app without a list of trial starts can
        // still make the series qualify.
        if (!qualifies) {
            qualifies = found->recurring.inTrial >= 1
                || std::any_of(found->plans.cbegin(), found->plans.cend(), [](const RevPlan &plan) { return plan.subscription; });
        }
        if (!found->range || !found->range->trialStarts)
            continue;
        const RevRange &range = *found->range;
        anyRange = true;
        if (!from || range.from < *from)
            from = range.from;
        if (!to || range.to > *to)
            to = range.to;
        for (const RevDayCount &day : *range.trialStarts) {
            // operator[] creates a zero entry for a new day. A listed day with count 0 therefore
            // also makes `counts` non-empty, which matters for the check after the loop.
            qint64 &sum = counts[day.date];
            sum = saturatedSum(sum, day.count);
        }
    }
    // `anyRange` is set together with `from` and `to`, so passing this check also guarantees that
    // both can be dereferenced below.
    if (!anyRange || (!qualifies && counts.isEmpty()))
        return std::nullopt;
    GrowthSeries series;
    series.id = QStringLiteral("trials");
    series.label = QStringLiteral("Trial starts");
    series.color = customerKindColor(CustomerKind::trial);
    for (const QDateTime &date : dates) {
        const QDate day = date.date();
        // The text must have the same zero-padded form as the revenue days, such as 2024-03-05: it
        // is the lookup key, and the window check compares it as plain text, where year-first
        // order equals date order.
        const QString text = QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
        std::optional<double> value;
        if (text >= *from && text <= *to)
            value = double(counts.value(text, 0));
        series.points << GrowthPoint { date, value };
    }
    return series;
}

QList<GrowthMarker> stageReleaseMarkers(const StageInputs &in)
{
    QList<GrowthMarker> markers;
    const QHash<QString, QString> names = in.shortNames();
    for (const TrackedApp &app : in.apps) {
        const auto found = in.overviews.constFind(app.id);
        if (found == in.overviews.cend() || !found->downloads)
            continue;
        for (const overview::AppOverviewData::Marker &marker : found->downloads->releases) {
            const auto date = parseDayString(marker.date);
            if (!date)
                continue;
            const QString label = in.apps.size() < 2 ? marker.version : marker.version + QLatin1Char(' ') + names.value(app.id);
            markers << GrowthMarker { *date, label };
        }
    }
    return markers;
}

QList<GrowthPoint> stagePreviousPeriodPoints(const overview::OverviewFunnelModel::Row &row)
{
    if (row.dailyBefore.isEmpty())
        return {};
    const QList<QDateTime> dates = stageDayDates(row.dailyFrom, row.daily.size());
    // Counting back from both ends lines up the last days when the lengths differ. With 30 dates
    // and 28 earlier values, k is 28 and the first value lands on the third date; with 31 earlier
    // values the oldest one is left out.
    const qsizetype k = std::min(dates.size(), row.dailyBefore.size());
    QList<GrowthPoint> points;
    for (qsizetype j = 0; j < k; ++j)
        points << GrowthPoint { dates.at(dates.size() - k + j), row.dailyBefore.at(row.dailyBefore.size() - k + j) };
    return points;
}

std::optional<overview::Funnel::Months> stageFunnelMonths(const StageInputs &in)
{
    if (in.apps.size() < 2) {
        if (in.apps.isEmpty())
            return std::nullopt;
        const auto found = in.overviews.constFind(in.apps.first().id);
        if (found == in.overviews.cend() || !found->funnel)
            return std::nullopt;
        return found->funnel->byMonth;
    }
    if (!in.dashboard)
        return std::nullopt;
    // The home funnel is used only if it really has months; otherwise the period funnel's total is
    // tried, which may have none either.
    if (in.dashboard->home && in.dashboard->home->funnel && in.dashboard->home->funnel->byMonth)
        return in.dashboard->home->funnel->byMonth;
    if (in.dashboard->funnel && in.dashboard->funnel->all)
        return in.dashboard->funnel->all->byMonth;
    return std::nullopt;
}

QList<MonthCount> monthCounts(const QString &stepKey, bool fromMore, const overview::Funnel::Months &months, MonthNumber number)
{
    // The list is held in a local because `step` points into it until the end of the function. An
    // absent `more` becomes an empty list and so yields no months.
    const QList<overview::Funnel::StepMonths> list = fromMore ? months.more.value_or(QList<overview::Funnel::StepMonths> {}) : months.steps;
    const auto step = std::find_if(list.cbegin(), list.cend(), [&](const overview::Funnel::StepMonths &s) { return s.key == stepKey; });
    if (step == list.cend())
        return {};
    QList<MonthCount> counts;
    for (const overview::Funnel::Month &month : step->months) {
        const std::optional<double> value = number == MonthNumber::num ? month.num : number == MonthNumber::den ? month.den : month.rate;
        counts << MonthCount { month.label, value, month.partial, month.month };
    }
    return counts;
}

QList<MonthCount> stageMonthCounts(const StageInputs &in)
{
    const auto months = stageFunnelMonths(in);
    if (!months)
        return {};
    // A step carries two counts and a rate, so a stage's count is read from the side of a step
    // where it appears. Impressions and downloads share "seen_downloads": one reads `den`, the
    // other `num`. Retained is the only stage that shows a rate.
    switch (in.stage) {
    case FunnelStep::posts: return monthCounts(QStringLiteral("posts_reach"), true, *months, MonthNumber::den);
    case FunnelStep::impressions: return monthCounts(QStringLiteral("seen_downloads"), false, *months, MonthNumber::den);
    case FunnelStep::pageViews: return monthCounts(QStringLiteral("tap_through"), true, *months, MonthNumber::num);
    case FunnelStep::downloads: return monthCounts(QStringLiteral("seen_downloads"), false, *months, MonthNumber::num);
    case FunnelStep::retained: return monthCounts(QStringLiteral("retained"), true, *months, MonthNumber::rate);
    case FunnelStep::paying: return monthCounts(QStringLiteral("downloads_paid"), false, *months, MonthNumber::num);
    }
    return {};
}

std::optional<MonthCount> bestMonth(const QList<MonthCount> &months)
{
    std::optional<MonthCount> best;
    for (const MonthCount &month : months) {
        if (month.partial)
            continue;
        // The strict comparison keeps the earlier month on a tie: 5, 9, 9 picks the first 9. The
        // first complete month is taken even without a value, so a list of complete months always
        // has a result.
        if (!best || month.value.value_or(0) > best->value.value_or(0))
            best = month;
    }
    return best;
}

} // namespace velmora::stages
