/*
 * Translates the chart's metrics and ranges to and from their raw texts, and gives their titles,
 * day counts and per-day values. The reverse lookups compare against the forward functions, so the
 * two directions cannot drift apart. An unknown text gives nothing there, while the period
 * functions fall back to a month.
 */
#include "pages/usage/UsageMetric.h"

#include "pages/usage/UsageTexts.h"
#include "store/OverviewPeriod.h"

namespace velmora::usage {

QString usageMetricRaw(UsageMetric metric)
{
    switch (metric) {
    case UsageMetric::active:
        return QStringLiteral("active");
    case UsageMetric::sessions:
        return QStringLiteral("sessions");
    case UsageMetric::session:
        return QStringLiteral("session");
    case UsageMetric::crashes:
        return QStringLiteral("crashes");
    }
    return QStringLiteral("active");
}

// Searches allUsageMetrics, so a new metric has to be added to that list as well as to the
// switches, or its raw text will not be recognised.
std::optional<UsageMetric> usageMetricFromRaw(const QString &raw)
{
    for (UsageMetric metric : allUsageMetrics) {
        if (usageMetricRaw(metric) == raw)
            return metric;
    }
    return std::nullopt;
}

QString usageMetricTitle(UsageMetric metric)
{
    switch (metric) {
    case UsageMetric::active:
        return QStringLiteral("Daily active");
    case UsageMetric::sessions:
        return QStringLiteral("Sessions");
    case UsageMetric::session:
        return QStringLiteral("Average session");
    case UsageMetric::crashes:
        return QStringLiteral("Crashes");
    }
    return {};
}

std::optional<double> usageMetricValue(UsageMetric metric, const UsageDay &day)
{
    switch (metric) {
    case UsageMetric::active:
        return day.activeDevices;
    case UsageMetric::sessions:
        return day.sessions;
    case UsageMetric::session:
        // Zero sessions give no value rather than a division by zero. A day of 600 seconds over 4
        // sessions gives 150 seconds.
        if (day.sessions && *day.sessions > 0 && day.sessionSeconds)
            return *day.sessionSeconds / *day.sessions;
        return std::nullopt;
    case UsageMetric::crashes:
        return day.crashes;
    }
    return std::nullopt;
}

QString usageMetricValueText(UsageMetric metric, double value)
{
    return metric == UsageMetric::session ? usageDurationText(value) : usageCountText(value);
}

QString usageRangeRaw(UsageRange range)
{
    switch (range) {
    case UsageRange::d7:
        return QStringLiteral("7D");
    case UsageRange::d30:
        return QStringLiteral("30D");
    case UsageRange::d90:
        return QStringLiteral("3M");
    case UsageRange::y1:
        return QStringLiteral("1Y");
    case UsageRange::all:
        return QStringLiteral("All");
    }
    return {};
}

// The ranges are listed in the loop itself, so a new one has to be added here too before its text
// can be read back.
std::optional<UsageRange> usageRangeFromRaw(const QString &raw)
{
    for (UsageRange range : {UsageRange::d7, UsageRange::d30, UsageRange::d90, UsageRange::y1, UsageRange::all}) {
        if (usageRangeRaw(range) == raw)
            return range;
    }
    return std::nullopt;
}

// The numbers count entries from the end of the list, not calendar days: if dates are missing from
// the payload, a range reaches further back in time.
std::optional<int> usageRangeDays(UsageRange range)
{
    switch (range) {
    case UsageRange::d7:
        return 7;
    case UsageRange::d30:
        return 30;
    case UsageRange::d90:
        return 90;
    case UsageRange::y1:
        return 365;
    case UsageRange::all:
        return std::nullopt;
    }
    return std::nullopt;
}

// The month is not tested for by name; it reaches the last return together with unknown texts.
UsageRange usageRangeOfPeriod(const QString &periodRaw)
{
    if (periodRaw == QLatin1String("week"))
        return UsageRange::d7;
    if (periodRaw == QLatin1String("quarter"))
        return UsageRange::d90;
    if (periodRaw == QLatin1String("year"))
        return UsageRange::y1;
    if (periodRaw == QLatin1String("all"))
        return UsageRange::all;
    return UsageRange::d30;
}

// The tiles take their window from this count and activeChartModel takes its own from
// usageRangeDays. A changed period length has to reach both, or the tiles and the chart cover
// different days.
std::optional<int> usagePeriodDays(const QString &periodRaw)
{
    return overviewPeriodDays(overviewPeriodOrMonth(periodRaw));
}

} // namespace velmora::usage
