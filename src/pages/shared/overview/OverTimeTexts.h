#pragma once

#include "design/Palette.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverTimeModel.h"

#include <QString>

#include <optional>

// The texts and chart arithmetic of an over-time tile, apart from its widget.
namespace velmora::overview::OverTimeTexts {

// The headline figure: a percentage for a rate, a compact count (with "~" for weekly users) otherwise.
QString valueText(const OverTimeMetric &metric, std::optional<double> value);
// The change of the period against the one before; `good` is the tone (true up, false down, none neutral).
std::optional<ChangeResult> changeText(const OverTimeMetric &metric);
// "Mar 5: 12%, 1,235 of 10,000"; "Mar 5: not in yet" without a value.
QString pointText(const OverTimeMetric &metric, const OverTimeMetric::Point &point);
// The footer's short date of a point id: the month alone for "yyyy-MM", else "Mar 5".
QString edgeLabel(const QString &id);
// The tile's tooltip: what the dashed line stands for, or the label.
QString tileHelp(const OverTimeMetric &metric);

// The top of the y scale: the largest value or level (at least a small floor), with 12% headroom.
double yDomainTop(const OverTimeMetric &metric);
// The id of the point whose equal slot of the plot holds `x` (measured from the plot's left edge);
// none outside [0, width], for an empty plot or without points.
std::optional<QString> hoverTarget(const OverTimeMetric &metric, double x, double width);

} // namespace velmora::overview::OverTimeTexts
