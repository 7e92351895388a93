/*
 * Answers layout questions by building QFontMetricsF from chartFont on each call; line height
 * comes from the normal weight, whatever weight the text has.
 */
#include "design/chart/ChartText.h"

#include "design/chart/ChartMarks.h"

#include <QFontMetricsF>

namespace velmora::chart {

double FontTextMetrics::width(const QString &text, double points, QFont::Weight weight) const
{
    return QFontMetricsF(chartFont(points, weight)).horizontalAdvance(text);
}

double FontTextMetrics::lineHeight(double points) const
{
    return QFontMetricsF(chartFont(points)).height();
}

} // namespace velmora::chart
