#pragma once

#include "design/chart/ChartScale.h"
#include "pages/usage/UsageData.h"

#include <QDateTime>

#include <optional>
#include <utility>
#include <vector>

namespace velmora::usage {

// The x axis of the single-app chart: a date scale from the start of the earliest shown day to the end
// of the latest, so each day stands at its own date however far apart the dates lie (a stray day in
// 1970, a span of many years) and a missing day leaves its place empty.
struct ActiveChartAxis
{
    std::optional<chart::DateScale> scale; // none without a readable day
    // Per shown day (in the model's order): the span of its bin on the axis; none for a date that
    // does not read.
    std::vector<std::optional<std::pair<double, double>>> bins;

    // The middle of a date's day, where marks and rules stand; none for an unreadable date.
    std::optional<double> dateX(const QString &date) const;
    // The first shown day whose date is the day under `x`.
    std::optional<int> dayAt(const std::vector<UsageDay> &days, double x) const;
    // The starts of the earliest and the latest day; null without a readable day.
    QDateTime first;
    QDateTime last;
    // Days from the first to the last, both in.
    qint64 dayCount() const;
};

ActiveChartAxis activeChartAxis(const std::vector<UsageDay> &days, double left, double right);

} // namespace velmora::usage
