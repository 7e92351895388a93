#pragma once

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Geometry of the kit's small drawings, kept apart from the widgets so it can be checked directly.
namespace velmora {

// Sparkline: runs of consecutive present values (index, value); a gap ends a run and runs of a single
// point are dropped.
using SparkRun = std::vector<std::pair<int, double>>;
std::vector<SparkRun> miniLineRuns(const std::vector<std::optional<double>> &values);
// Top of the sparkline scale: the largest present value, at least 1e-9 (1 when none is present).
double miniLineTop(const std::vector<std::optional<double>> &values);
// A value's point in a w × h frame: zero at 0.92 h + 1 from the top, the top value 1 below the top edge.
QPointF miniLinePoint(int index, double value, int count, double top, double width, double height);
// A sparkline is shown when at least two values are present.
bool showsSparkline(const std::vector<std::optional<double>> &values);

// Width of a bar row's filled part: share clamped to 0..1 (NaN as 0), never under 3.
double miniBarFillWidth(double share, double width);

// Widths of the rank bar's three segments (top 3, the rest of the top 10, the rest of the top 50),
// nullopt for a segment that is left out.
std::vector<std::optional<double>> ranksBarSegmentWidths(std::int64_t top3, std::int64_t top10, std::int64_t top50,
                                                         std::int64_t tracked, double width);
QString ranksBarAccessibleText(std::int64_t top3, std::int64_t top10, std::int64_t top50, std::int64_t tracked);

// Filler slots that keep a row of `count` tiles as wide as a row of four.
int tileRowFillers(int count);

} // namespace velmora
