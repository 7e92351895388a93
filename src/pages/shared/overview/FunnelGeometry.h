#pragma once

#include "pages/shared/overview/HomeFunnel.h"
#include "pages/shared/overview/OverviewFunnelModel.h"

#include <QList>
#include <QPointF>
#include <QString>

// Where the funnel view puts its rows, bars, chips and per-app segments, and the texts its details
// compute. Pure, so the view only paints what these return.
namespace velmora::overview::funnelGeometry {

inline constexpr double rowHeight = 52;
inline constexpr double rowGap = 10;
inline constexpr double labelColumnWidth = 210;
inline constexpr double columnGap = 20;
inline constexpr double minBarWidth = 96;
inline constexpr double segmentGap = 2;

// The bar of row i in a bar column `columnWidth` wide: 1.0, 0.8, 0.64, 0.5, 0.37, then 0.25 of it,
// never under 96 points.
double barWidth(qsizetype row, double columnWidth);
double columnHeight(qsizetype rows);
double rowTop(qsizetype row);
// Chip i sits in the middle of the gap between bar i and bar i + 1.
QPointF chipCentre(qsizetype chip, double columnWidth);

struct Segment
{
    qsizetype share = 0; // position in the row's shares
    qsizetype shade = 0; // position of its app in the model's apps (its own position when not there)
    double width = 0;
    friend bool operator==(const Segment &, const Segment &) = default;
};

// The split fill of a bar `width` wide: one segment per share above 0, 2 points apart, each at least
// 2 points wide. Empty unless at least two shares are above 0.
QList<Segment> splitSegments(const QList<OverviewFunnelModel::Share> &shares,
                             const QList<OverviewFunnelModel::Share> &apps, double width);

// The opacity of the app at position k of a per-app colouring.
double shadeOpacity(qsizetype k);

// "~1,234" for an estimated row, "1,234" otherwise.
QString valueText(double value, bool estimate);

// "413 opted-in devices Mar 2 to Mar 8, and 13% of installs opt in"
QString usingSentence(const overview::HomeFunnel::Using &usingWeek);

} // namespace velmora::overview::funnelGeometry
