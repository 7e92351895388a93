/*
 * Merges per-app traffic source and retention data into the rows a stage page lists. Both row
 * builders gather the apps' entries by source key, remember the order in which keys first appear,
 * and finish with a stable sort so that ties keep that order. The rows of stageSourceRows carry
 * the earlier sum that sourceChange turns into a short text, while daySevenRows flattens the apps'
 * groups and lets daySevenGroup merge them key by key. Apps without loaded data are skipped.
 */
#include "pages/stages/StageSources.h"

#include "pages/stages/StageTexts.h"
#include "platform/Saturating.h"

#include <algorithm>
#include <limits>

namespace velmora::stages {

QString stageSourceLabel(const QString &key, const QString &label)
{
    if (key == QLatin1String("search"))
        return QStringLiteral("Search");
    if (key == QLatin1String("browse"))
        return QStringLiteral("Browse");
    if (key == QLatin1String("links"))
        return QStringLiteral("Links");
    if (key == QLatin1String("other") || key == QLatin1String("unknown"))
        return QStringLiteral("Unknown");
    return label;
}

namespace {

std::optional<double> sourceValue(FunnelStep stage, const StageDownloads::Row &row)
{
    switch (stage) {
    case FunnelStep::downloads: return row.downloads;
    case FunnelStep::pageViews: return row.pageViews;
    // Impressions fall back to page views for sources other than search and browse. Those two are
    // left out when they have no impressions, so page views never stand in for them.
    case FunnelStep::impressions:
        if (row.impressions)
            return row.impressions;
        if (row.key != QLatin1String("search") && row.key != QLatin1String("browse"))
            return row.pageViews;
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

QList<SourceRow> stageSourceRows(const StageInputs &in)
{
    QHash<QString, double> now;
    QHash<QString, double> before;
    QHash<QString, QString> labels;
    QStringList order;
    bool compared = true;
    const QString period = in.periodRaw();
    for (const TrackedApp &app : in.apps) {
        const auto found = in.downloads.constFind(app.id);
        if (found == in.downloads.cend())
            continue;
        const StageDownloads::Window *window = found->window(period);
        if (!window)
            continue;
        for (const StageDownloads::Row &row : window->funnel.value_or(QList<StageDownloads::Row> {})) {
            const auto value = sourceValue(in.stage, row);
            if (!value)
                continue;
            // The hashes have no stable order, so the list records it.
            if (!order.contains(row.key))
                order << row.key;
            now[row.key] += *value;
            labels.insert(row.key, stageSourceLabel(row.key, row.label));
        }
        // One app without earlier numbers switches the comparison off for every row, because the
        // two sums would otherwise cover different apps. Its current numbers still count.
        if (!window->prevFunnel) {
            compared = false;
            continue;
        }
        for (const StageDownloads::Row &row : *window->prevFunnel) {
            if (const auto value = sourceValue(in.stage, row))
                before[row.key] += *value;
        }
    }
    const bool withBefore = compared && stageHasEarlierPeriod(in.period);
    QList<SourceRow> rows;
    for (const QString &key : order) {
        SourceRow row { key, labels.value(key, key), now.value(key), std::nullopt };
        // A source missing from the earlier period keeps an absent `before`, which is not the same
        // as 0: sourceChange shows "New" only for a real 0.
        if (withBefore && before.contains(key))
            row.before = before.value(key);
        rows << row;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SourceRow &a, const SourceRow &b) { return a.now > b.now; });
    return rows;
}

std::optional<SourceChange> sourceChange(const SourceRow &row)
{
    if (!row.before)
        return std::nullopt;
    // A positive base is required for the division. From 100 to 120 gives 20 percent; a base of 0
    // is handled below, since no percentage exists for it.
    if (*row.before > 0) {
        const auto change = triangleChange((row.now - *row.before) / *row.before * 100);
        if (!change)
            return std::nullopt;
        return SourceChange { change->text, change->good };
    }
    if (*row.before == 0 && row.now > 0)
        return SourceChange { QStringLiteral("New"), true };
    return std::nullopt;
}

DaySevenRow daySevenGroup(const QString &key, const QList<UsageLite::Group> &groups)
{
    DaySevenRow row { key, std::nullopt, 0 };
    double weighted = 0;
    double weights = 0;
    bool rated = false;
    for (const UsageLite::Group &group : groups) {
        if (group.group != key)
            continue;
        // Devices are added before the rate is looked up, so groups without a day 7 rate still
        // count toward the row's devices but not toward the weights.
        row.devices = saturatedSum(row.devices, group.newDevices);
        const auto rate = group.rates.constFind(QStringLiteral("7"));
        if (rate == group.rates.cend() || !rate.value())
            continue;
        rated = true;
        weighted += *rate.value() * double(group.newDevices);
        weights += double(group.newDevices);
    }
    // 100 devices at 0.2 and 300 at 0.4 give 140 / 400 = 0.35. Rated groups without new devices
    // leave the weights at 0, and the rate then stays absent instead of dividing by zero.
    if (rated && weights > 0)
        row.rate = weighted / weights;
    return row;
}

QList<DaySevenRow> daySevenRows(const StageInputs &in)
{
    QList<UsageLite::Group> groups;
    QStringList keys;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.facts.usage.constFind(app.id);
        if (found == in.facts.usage.cend() || !found->retention)
            continue;
        // Groups of all apps go into one list, so one pass per key merges a source across apps.
        // The "all" group is kept out so that it does not appear as a source.
        for (const UsageLite::Group &group : *found->retention) {
            if (group.group == QLatin1String("all"))
                continue;
            groups << group;
            if (!keys.contains(group.group))
                keys << group.group;
        }
    }
    QList<DaySevenRow> rows;
    for (const QString &key : keys) {
        DaySevenRow row = daySevenGroup(key, groups);
        if (row.devices > 0)
            rows << row;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const DaySevenRow &a, const DaySevenRow &b) { return a.devices > b.devices; });
    return rows;
}

std::optional<QString> daySevenSince(const StageInputs &in)
{
    std::optional<QString> earliest;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.facts.usageFrom.constFind(app.id);
        // Days are compared as text, which gives the earliest one as long as they are zero-padded
        // and start with the year.
        if (found != in.facts.usageFrom.cend() && (!earliest || *found < *earliest))
            earliest = *found;
    }
    return earliest;
}

} // namespace velmora::stages
