/*
 * Places labels greedily: each is tested with labelsMeet against the taken rects and the labels
 * accepted before it, so earlier labels win. placeMarkLabels builds the rects itself and may try
 * higher rows, while keepClearLabels takes its rects as they are. Both return one result per label
 * in the order given, so callers can match them by index.
 */
#include "design/chart/ChartLabels.h"

#include <algorithm>
#include <cmath>

namespace velmora::chart {

namespace {

bool meetsAny(const QRectF &rect, const QList<QRectF> &others)
{
    return std::any_of(others.cbegin(), others.cend(), [&rect](const QRectF &other) { return labelsMeet(rect, other); });
}

// The rect of a label of `size` centred on `x` with its bottom at `bottom`, kept inside `bounds` across.
QRectF rowRect(double x, QSizeF size, double bottom, const QRectF &bounds)
{
    // Never below zero, as std::clamp needs an upper limit no smaller than the lower. A label
    // wider than the bounds starts at their left edge and runs over on the right.
    const double widest = std::max(0.0, bounds.width() - size.width());
    const double left = bounds.left() + std::clamp(x - size.width() / 2 - bounds.left(), 0.0, widest);
    return {left, bottom - size.height(), size.width(), size.height()};
}

} // namespace

QList<PlacedLabel> placedOf(const QList<AlignedLabel> &labels)
{
    QList<PlacedLabel> placed;
    placed.reserve(labels.size());
    for (const AlignedLabel &label : labels)
        placed.append(label.placed);
    return placed;
}

QRectF alignedTextRect(const QRectF &box, double textWidth, Qt::Alignment alignment)
{
    const double width = std::clamp(textWidth, 0.0, box.width());
    if (alignment & Qt::AlignRight)
        return {box.right() - width, box.top(), width, box.height()};
    if (alignment & Qt::AlignHCenter)
        return {box.center().x() - width / 2, box.top(), width, box.height()};
    return {box.left(), box.top(), width, box.height()};
}

bool labelsMeet(const QRectF &a, const QRectF &b)
{
    // Rects that lie apart intersect to a null rect, whose zero width fails the test below.
    const QRectF shared = a.intersected(b);
    return shared.width() > 0.5 && shared.height() > 0.5;
}

QList<std::optional<QRectF>> placeMarkLabels(const QList<MarkLabel> &labels, const MarkLabelRows &rows,
                                             const QList<QRectF> &taken)
{
    QList<std::optional<QRectF>> placed;
    placed.reserve(labels.size());
    QList<QRectF> occupied = taken;
    // Dropping is the same search with a single row; a row count below 1 still gives each label
    // one try.
    const int rowCount = rows.clash == LabelClash::raise ? std::max(1, rows.rows) : 1;
    for (const MarkLabel &label : labels) {
        std::optional<QRectF> chosen;
        for (int row = 0; row < rowCount && !chosen; ++row) {
            // With bottom 50, a label height of 12 and spacing 2, the rows end at 50, 36 and 22.
            // The step uses this label's own height, so labels of different heights don't share
            // the same higher rows.
            const double bottom = rows.bottom - row * (label.size.height() + rows.spacing);
            // A higher row that leaves the chart is no row at all; the first one is moved inside.
            QRectF rect = rowRect(label.x, label.size, bottom, rows.bounds);
            if (row > 0 && rect.top() < rows.bounds.top() - 0.5)
                break;
            // Reached by the first row, or by a higher one that is over the top by no more than
            // the half point tolerated above.
            if (rect.top() < rows.bounds.top())
                rect.moveTop(rows.bounds.top());
            if (!meetsAny(rect, occupied))
                chosen = rect;
        }
        if (chosen)
            occupied.append(*chosen);
        placed.append(chosen);
    }
    return placed;
}

int rowsUsed(const QList<std::optional<QRectF>> &placed, const MarkLabelRows &rows)
{
    int used = 0;
    for (const std::optional<QRectF> &rect : placed) {
        if (!rect)
            continue;
        const double step = rect->height() + rows.spacing;
        // Reverses the step used in placement: with bottom 50, height 12 and spacing 2, a rect
        // ending at 36 gives 14 / 14 = 1, so two rows are used. A label moved down into the bounds
        // gives a negative number and counts as the first row.
        const int row = step > 0 ? std::max(0, int(std::lround((rows.bottom - rect->bottom()) / step))) : 0;
        used = std::max(used, row + 1);
    }
    return used;
}

QList<std::optional<QRectF>> keepClearLabels(const QList<QRectF> &labels, const QList<QRectF> &taken)
{
    QList<std::optional<QRectF>> kept;
    kept.reserve(labels.size());
    QList<QRectF> occupied = taken;
    for (const QRectF &label : labels) {
        if (meetsAny(label, occupied)) {
            kept.append(std::nullopt);
            continue;
        }
        occupied.append(label);
        kept.append(label);
    }
    return kept;
}

} // namespace velmora::chart
