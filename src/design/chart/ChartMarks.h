#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class QPainter;
class QPainterPath;
class QPen;

// The marks every chart of the kit is drawn with. Each chart first works out plain geometry
// (rectangles, polylines, rule positions) with pure functions, then hands it to these painters with
// colours resolved at that moment.
namespace velmora::chart {

// How a line is stroked. `dash` lists on/off lengths in points (empty: solid); Qt measures dashes in
// pen widths, makePen converts.
struct Stroke
{
    double width = 1;
    QList<double> dash;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 10;
};

QPen makePen(const QColor &colour, const Stroke &stroke);

enum class Symbol { circle, square, diamond };

// A chart text in the system font at a size in points (one point is one device-independent pixel).
QFont chartFont(double points, QFont::Weight weight = QFont::Normal);

// Where an annotation sits relative to its anchor point.
enum class AnnotationPosition { top, bottom };

// The rectangle of an annotation of `size` centred on `anchor`, `gap` points above (top) or below
// (bottom) it, then moved inside `bounds` on the axes asked for so it is never cut off.
QRectF placeAnnotation(QPointF anchor, QSizeF size, AnnotationPosition position, double gap, const QRectF &bounds,
                       bool fitHorizontally = true, bool fitVertically = true);

// Splits points into separate polylines wherever the run number changes, so a line breaks over a
// gap in its data. `runs` runs parallel to `points`.
QList<QPolygonF> splitRuns(const QList<QPointF> &points, const QList<int> &runs);

// One stacked bar segment: its bin in pixels and its value range before mapping.
struct StackSegment
{
    int series = 0;
    double from = 0;
    double to = 0;
};

// Stacks the values of one bin in the order given, first at the bottom; missing and negative values
// add nothing.
QList<StackSegment> stackValues(const QList<std::optional<double>> &values);

// The horizontal extent of a bar inside its bin [x0, x1]: the bin less a gap of `gapRatio` of its width
// (none when the bin is too narrow to show one).
std::pair<double, double> barExtent(double x0, double x1, double gapRatio = 0.2);
// The extent of bar `index` of `count` grouped side by side inside one bin.
std::pair<double, double> groupedBarExtent(double x0, double x1, int index, int count, double gapRatio = 0.2);

// A smooth path through points whose x ascend that never swings past its neighbours (a monotone cubic,
// Fritsch-Carlson): a peak or a flat stretch of the data stays one. Fewer than three points join straight.
QPainterPath monotonePath(const QPolygonF &points);

// Painters. Every one draws with the colour it is given and leaves the painter's state as it was.
void fillBar(QPainter &painter, const QRectF &rect, const QColor &colour);
void strokePolyline(QPainter &painter, const QPolygonF &line, const QColor &colour, const Stroke &stroke);
// How many segments strokePolyline draws at a time for a line of `points`: 0 when it draws the line as
// one outline (short, translucent, dashed, not round at its ends, or mitred).
qsizetype polylinePieceLength(qsizetype points, const QColor &colour, const Stroke &stroke);
void strokePath(QPainter &painter, const QPainterPath &path, const QColor &colour, const Stroke &stroke);
// The area between a polyline and a horizontal baseline.
void fillArea(QPainter &painter, const QPolygonF &line, double baselineY, const QColor &colour);
void drawVerticalRule(QPainter &painter, double x, double top, double bottom, const QColor &colour,
                      const Stroke &stroke);
void drawHorizontalRule(QPainter &painter, double y, double left, double right, const QColor &colour,
                        const Stroke &stroke);
void fillRect(QPainter &painter, const QRectF &rect, const QColor &colour, double radius = 0);
// A point symbol whose area is `area` square points.
void drawSymbol(QPainter &painter, QPointF centre, double area, Symbol symbol, const QColor &colour);
// The same circle as drawSymbol, copied from a picture drawn once per size, colour and quarter-pixel
// offset: a chart of a thousand dots pays for a copy each instead of a shape each. `pixelRatio` is the
// painted widget's; under a painter that turns, scales otherwise or moves by part of a pixel it draws
// the shape.
void stampCircle(QPainter &painter, QPointF centre, double area, const QColor &colour, qreal pixelRatio);
// One line of text in `rect`, elided at the right when it does not fit.
void drawLabel(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &colour,
               Qt::Alignment alignment);

} // namespace velmora::chart
