#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where a chart's texts go. Axis labels, the labels of marks (a release's version, a diamond's note) and
// the values over bars share the little room a chart has; every chart places them through these
// functions so that no two of them are painted over each other.
namespace velmora::chart {

enum class LabelRole { axis, mark, value };

// One text as a chart paints it: the rect it is drawn into, at the chart's current size.
struct PlacedLabel
{
    QRectF rect;
    QString text;
    LabelRole role = LabelRole::mark;

    bool operator==(const PlacedLabel &) const = default;
};

// A label with the alignment its text is drawn with inside its rect.
struct AlignedLabel
{
    PlacedLabel placed;
    Qt::Alignment alignment = Qt::AlignCenter;
};

QList<PlacedLabel> placedOf(const QList<AlignedLabel> &labels);

// The part of `box` a text `textWidth` wide covers when drawn with `alignment` across (all of it when
// the text is wider): the rect a label really paints, so neighbours are told apart by their texts.
QRectF alignedTextRect(const QRectF &box, double textWidth, Qt::Alignment alignment);

// A chart widget that reports the texts it paints, from the same geometry it paints with.
class LabelledChart
{
public:
    virtual ~LabelledChart() = default;
    virtual QList<PlacedLabel> placedLabels() const = 0;

protected:
    LabelledChart() = default;
    LabelledChart(const LabelledChart &) = default;
    LabelledChart &operator=(const LabelledChart &) = default;
};

// Whether two painted labels run into each other: they share more than a sliver (rounding puts
// neighbours a fraction of a pixel into each other).
bool labelsMeet(const QRectF &a, const QRectF &b);

// What a mark label does when its place is taken: it moves up a row, or it is left out (its mark stays).
enum class LabelClash { raise, drop };

// The row the labels of marks sit in: above `bottom`, moved up a row by a label's height and `spacing`,
// at most `rows` rows, never past `bounds` (a label is kept inside them across).
struct MarkLabelRows
{
    QRectF bounds;
    double bottom = 0;
    int rows = 1;
    double spacing = 2;
    LabelClash clash = LabelClash::drop;
};

struct MarkLabel
{
    // Where the label is centred across.
    double x = 0;
    QSizeF size;
};

// Places the labels in the order given: each where it wants to be, unless that meets a rect of `taken`
// or a label placed before it; then in the first free row above (raise), or nowhere (drop, or raise
// with every row taken). None for a label left out.
QList<std::optional<QRectF>> placeMarkLabels(const QList<MarkLabel> &labels, const MarkLabelRows &rows,
                                             const QList<QRectF> &taken = {});
// How many rows the labels placed use (0 when none was placed).
int rowsUsed(const QList<std::optional<QRectF>> &placed, const MarkLabelRows &rows);

// Keeps the labels, in the order given, that meet none of `taken` nor a label kept before them; the
// rest are left out (none).
QList<std::optional<QRectF>> keepClearLabels(const QList<QRectF> &labels, const QList<QRectF> &taken = {});

} // namespace velmora::chart
