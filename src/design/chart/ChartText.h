#pragma once

#include <QFont>
#include <QString>

// Text measuring behind an interface: chart layouts ask it for widths and line heights, so a test can
// lay a chart out with fixed, predictable metrics and no fonts.
namespace velmora::chart {

class ChartTextMetrics
{
public:
    virtual ~ChartTextMetrics() = default;
    virtual double width(const QString &text, double points, QFont::Weight weight) const = 0;
    virtual double lineHeight(double points) const = 0;
};

// Measures with the fonts the chart paints with (chartFont).
class FontTextMetrics final : public ChartTextMetrics
{
public:
    double width(const QString &text, double points, QFont::Weight weight) const override;
    double lineHeight(double points) const override;
};

} // namespace velmora::chart
