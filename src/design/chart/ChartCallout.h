#pragma once

#include "design/Palette.h"
#include "design/chart/ChartText.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

// The small card that a chart shows at its hover position: a title, one row per series and a few
// plain lines underneath.
namespace velmora::chart {

struct CalloutRow
{
    std::optional<DynamicColor> swatch;
    std::optional<QUrl> icon;
    // Drawn in the secondary colour; empty for none.
    QString name;
    // Drawn semibold in the ink colour.
    QString value;

    bool operator==(const CalloutRow &) const = default;
};

struct CalloutContent
{
    QString title;
    QList<CalloutRow> rows;
    // Drawn in the muted colour after the rows.
    QList<QString> notes;

    bool operator==(const CalloutContent &) const = default;
};

// Where each part of a callout goes, relative to its top-left corner.
struct CalloutLayout
{
    QSizeF size;
    QRectF title;
    struct Row
    {
        QRectF swatch;
        QRectF icon;
        QRectF name;
        QRectF value;
    };
    QList<Row> rows;
    QList<QRectF> notes;
};

namespace callout {
inline constexpr double padding = 8;
inline constexpr double rowSpacing = 3;
inline constexpr double itemSpacing = 5;
inline constexpr double swatchSide = 8;
inline constexpr double iconSide = 13;
inline constexpr double fontPoints = 11;
inline constexpr double radius = 8;
} // namespace callout

CalloutLayout layoutCallout(const CalloutContent &content, const ChartTextMetrics &metrics);

// Paints the callout with its top-left corner at `origin`: card background, border and a soft shadow.
void paintCallout(QPainter &painter, QPointF origin, const CalloutContent &content, const CalloutLayout &layout);

} // namespace velmora::chart
