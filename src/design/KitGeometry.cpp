/*
 * Turns counts and values into the measures of small drawings: sparkline runs and points, bar
 * widths, a spoken text and a number of fillers. No function keeps state, so each result depends
 * on its arguments alone. For a sparkline, miniLineRuns gives the index and value pairs that
 * miniLinePoint can map into a frame, on the scale miniLineTop finds.
 */
#include "design/KitGeometry.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::vector<SparkRun> miniLineRuns(const std::vector<std::optional<double>> &values)
{
    std::vector<SparkRun> runs;
    SparkRun current;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]) {
            current.emplace_back(int(i), *values[i]);
        } else if (!current.empty()) {
            runs.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is emptied before the next run
            // starts.
            current = {};
        }
    }
    if (!current.empty())
        runs.push_back(std::move(current));
    // Indexes stay those of the input: 5, none, 3, 4 leaves the one run (2, 3), (3, 4).
    std::erase_if(runs, [](const SparkRun &run) { return run.size() < 2; });
    return runs;
}

double miniLineTop(const std::vector<std::optional<double>> &values)
{
    std::optional<double> top;
    for (const std::optional<double> &v : values) {
        if (v && (!top || *v > *top))
            top = *v;
    }
    const double t = top.value_or(1.0);
    // Zero or negative tops are lifted too, since miniLinePoint divides by this.
    return t > 1e-9 ? t : 1e-9;
}

QPointF miniLinePoint(int index, double value, int count, double top, double width, double height)
{
    // A single value would otherwise divide by zero.
    const int steps = std::max(count - 1, 1);
    // With top 10 and height 20, a value of 5 lies at 20 * 0.5 * 0.92 + 1 = 10.2.
    return QPointF(width * index / steps, height * (1.0 - value / top) * 0.92 + 1.0);
}

bool showsSparkline(const std::vector<std::optional<double>> &values)
{
    return std::count_if(values.begin(), values.end(), [](const std::optional<double> &v) { return v.has_value(); })
           >= 2;
}

double miniBarFillWidth(double share, double width)
{
    double s = share >= 0.0 ? share : 0.0; // NaN fails the test and counts as 0
    s = std::min(s, 1.0);
    return std::max(3.0, width * s);
}

std::vector<std::optional<double>> ranksBarSegmentWidths(std::int64_t top3, std::int64_t top10, std::int64_t top50,
                                                         std::int64_t tracked, double width)
{
    // The counts are cumulative, so each loses the one before it: 2, 5, 5 of 10 tracked in a width
    // of 100 give 20, 30 and no third segment.
    const double values[3] = {double(top3), std::max(double(top10) - double(top3), 0.0),
                              std::max(double(top50) - double(top10), 0.0)};
    const double total = std::max(double(tracked), 1.0);
    std::vector<std::optional<double>> widths;
    for (const double v : values) {
        if (v > 0)
            widths.emplace_back(std::max(2.0, v * width / total));
        else
            widths.emplace_back(std::nullopt);
    }
    return widths;
}

QString ranksBarAccessibleText(std::int64_t top3, std::int64_t top10, std::int64_t top50, std::int64_t tracked)
{
    const auto n = [](std::int64_t v) { return QString::number(static_cast<qlonglong>(v)); };
    return n(top3) + QStringLiteral(" in the top 3, ") + n(top10) + QStringLiteral(" in the top 10, ") + n(top50)
           + QStringLiteral(" in the top 50 of ") + n(tracked) + QStringLiteral(" tracked");
}

int tileRowFillers(int count)
{
    return std::max(4 - count, 0);
}

} // namespace velmora
