/*
 * Builds the funnel model a stage page draws. stageFunnelModel chooses the source by the number of
 * apps: one app is read from its own overview, several from the dashboard's home data. Both ways
 * pass through buildFunnelModel and then adjust single rows with daily figures or parts.
 * periodServerFunnel stands apart and only looks up a funnel inside the dashboard.
 */
#include "pages/stages/StageFunnel.h"

#include <algorithm>

namespace velmora::stages {

namespace {

using overview::OverviewFunnelModel;

// The pointer leads into model.rows, so it must not be kept once rows are added or removed. Null
// when the model has no row for the step, which the callers check.
OverviewFunnelModel::Row *mutableStageRow(OverviewFunnelModel &model, FunnelStep step)
{
    for (OverviewFunnelModel::Row &row : model.rows) {
        if (row.step == step)
            return &row;
    }
    return nullptr;
}

// Months with an empty list of steps count as missing, so the model is never handed a block with
// nothing in it.
bool hasMonthSteps(const std::optional<overview::Funnel::Months> &months)
{
    return months && !months->steps.isEmpty();
}

std::optional<overview::OverviewFunnelModel> singleAppFunnel(const StageInputs &in)
{
    if (in.apps.isEmpty())
        return std::nullopt;
    const QString id = in.apps.first().id;
    const auto found = in.overviews.constFind(id);
    if (found == in.overviews.cend() || !found->funnel)
        return std::nullopt;
    const overview::AppOverviewData &data = *found;

    std::optional<overview::Funnel> server;
    if (in.dashboard && in.dashboard->funnel) {
        for (const overview::FunnelData::Entry &entry : in.dashboard->funnel->apps) {
            if (entry.app.id == id) {
                server = entry.funnel;
                break;
            }
        }
    }
    // Stays empty when the app has no page view entry, which keeps unknown apart from a real 0.
    std::optional<double> pageViews;
    if (const auto views = in.pageViews.constFind(id); views != in.pageViews.cend())
        pageViews = *views;
    std::optional<overview::Funnel::Months> months;
    if (hasMonthSteps(data.funnel->byMonth))
        months = data.funnel->byMonth;

    OverviewFunnelModel model = overview::buildFunnelModel(*data.funnel, server, {}, pageViews, {}, months, {});
    model.applyPageViewsTrend(in.pageViewsTrend);

    // The parts from `seen` are only a fallback: parts the model already has are kept, and those
    // without a positive value are left out.
    if (OverviewFunnelModel::Row *row = mutableStageRow(model, FunnelStep::impressions); row && row->parts.isEmpty() && data.seen) {
        for (const overview::Funnel::Part &part : data.seen->parts) {
            if (part.value > 0)
                row->parts << part;
        }
    }
    if (OverviewFunnelModel::Row *row = mutableStageRow(model, FunnelStep::downloads); row && data.downloads) {
        const auto &points = data.downloads->points;
        const qsizetype n = points.size();
        // Points before the split belong to the earlier period, the rest to the current one. With
        // 30 points and a dimBefore of 10, days 0 to 9 are earlier and 10 to 29 current. The clamp
        // keeps both loops inside the list: a dimBefore of 40 becomes 30 and leaves no current
        // days.
        const qsizetype split = data.downloads->dimBefore ? qsizetype(std::clamp<qint64>(*data.downloads->dimBefore, 0, n)) : 0;
        if (row->daily.isEmpty()) {
            for (qsizetype i = split; i < n; ++i)
                row->daily << points.at(i).value;
            // When the split is at the end there is no current day, and reading the point there
            // would run past the list.
            row->dailyFrom = split < n ? std::optional<QString>(points.at(split).date) : std::nullopt;
            row->dailyTo = n > 0 ? std::optional<QString>(points.last().date) : std::nullopt;
        }
        // Checked apart from the current days, so a row that already has those can still gain its
        // earlier ones.
        if (row->dailyBefore.isEmpty() && stageHasEarlierPeriod(in.period)) {
            for (qsizetype i = 0; i < split; ++i)
                row->dailyBefore << points.at(i).value;
        }
    }
    return model;
}

std::optional<overview::OverviewFunnelModel> manyAppsFunnel(const StageInputs &in)
{
    if (!in.dashboard || !in.dashboard->home || !in.dashboard->home->funnel)
        return std::nullopt;
    const overview::HomeData &home = *in.dashboard->home;
    const QStringList ids = in.appIds();

    QList<overview::FunnelData::Entry> entries;
    std::optional<overview::Funnel> server;
    if (const auto &block = in.dashboard->funnel) {
        for (const overview::FunnelData::Entry &entry : block->apps) {
            if (ids.contains(entry.app.id))
                entries << entry;
        }
        server = block->all;
    }
    // Without a combined funnel, the first dashboard entry that belongs to this page stands in for
    // it.
    if (!server && !entries.isEmpty())
        server = entries.first().funnel;

    std::optional<overview::Funnel::Months> months = home.funnel->byMonth;
    if (!months && server)
        months = server->byMonth;
    if (!hasMonthSteps(months))
        months.reset();

    // The total is all or nothing: one app without page views clears it, because a sum over only
    // some apps would look like the total of them all.
    std::optional<double> total = 0.0;
    for (const QString &id : ids) {
        const auto found = in.pageViews.constFind(id);
        if (found == in.pageViews.cend()) {
            total.reset();
            break;
        }
        *total += *found;
    }

    OverviewFunnelModel model = overview::buildFunnelModel(*home.funnel, server, entries, total, in.pageViews, months, in.shortNames());
    model.applyPageViewsTrend(in.pageViewsTrend);

    // Unlike the single app case, the home series replaces the daily figures the model already
    // has, both periods together so they come from one source. The check for an empty series is
    // needed for first() and last() below.
    if (home.downloads && !home.downloads->series.now.isEmpty()) {
        if (OverviewFunnelModel::Row *row = mutableStageRow(model, FunnelStep::downloads)) {
            const auto &series = home.downloads->series;
            row->dailyBefore.clear();
            for (const overview::HomeData::Day &day : series.before)
                row->dailyBefore << day.value;
            row->daily.clear();
            for (const overview::HomeData::Day &day : series.now)
                row->daily << day.value;
            row->dailyFrom = series.now.first().date;
            row->dailyTo = series.now.last().date;
        }
    }
    return model;
}

} // namespace

std::optional<overview::OverviewFunnelModel> stageFunnelModel(const StageInputs &in)
{
    // No apps at all also takes the first way, where singleAppFunnel returns nothing.
    return in.apps.size() < 2 ? singleAppFunnel(in) : manyAppsFunnel(in);
}

// Prefers the combined funnel and falls back to the first app's. The result points into
// `dashboard`, so the caller does not own it and may use it only while that data lives unchanged;
// null when there is neither.
const overview::Funnel *periodServerFunnel(const overview::OverviewData *dashboard)
{
    if (!dashboard || !dashboard->funnel)
        return nullptr;
    if (dashboard->funnel->all)
        return &*dashboard->funnel->all;
    if (!dashboard->funnel->apps.isEmpty())
        return &dashboard->funnel->apps.first().funnel;
    return nullptr;
}

} // namespace velmora::stages
