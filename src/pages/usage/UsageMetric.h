#pragma once

#include "design/AllAppsRows.h"

#include <QString>

#include <optional>

namespace velmora::usage {

// What the usage chart plots; the raw values are the metric tiles' ids.
enum class UsageMetric { active, sessions, session, crashes };

inline constexpr UsageMetric allUsageMetrics[] = {UsageMetric::active, UsageMetric::sessions, UsageMetric::session,
                                                  UsageMetric::crashes};

QString usageMetricRaw(UsageMetric metric);
std::optional<UsageMetric> usageMetricFromRaw(const QString &raw);
QString usageMetricTitle(UsageMetric metric);
// The metric's value of one day; the average session only where there are sessions and their seconds.
std::optional<double> usageMetricValue(UsageMetric metric, const UsageDay &day);
// Axis and hover text of a value: a duration for the average session, else a grouped whole number.
QString usageMetricValueText(UsageMetric metric, double value);

// How many of the last days the chart keeps.
enum class UsageRange { d7, d30, d90, y1, all };

QString usageRangeRaw(UsageRange range);
std::optional<UsageRange> usageRangeFromRaw(const QString &raw);
// The entries kept; none for every entry.
std::optional<int> usageRangeDays(UsageRange range);
// The page period's range; a text that names no period keeps 30 days.
UsageRange usageRangeOfPeriod(const QString &periodRaw);
// The page period's day count (none: every day), 30 for an unknown text.
std::optional<int> usagePeriodDays(const QString &periodRaw);

} // namespace velmora::usage
