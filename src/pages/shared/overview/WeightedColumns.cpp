/*
 * Lays items out in a row of fixed and weighted columns, and can move the first item onto its own
 * line above the others when the row gets tight. `weightedColumnWidths` shares out the width,
 * `leadAboveAt` chooses between the two arrangements, and `lineHeight` and `placeLine` measure and
 * place one line. `heightForWidth` and `setGeometry` go through the same helpers and have to stay
 * in step, or the height asked for would not match what is placed.
 */
#include "pages/shared/overview/WeightedColumns.h"

#include "design/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmora::overview {

// Fixed columns take their value and the rest is split by weight. With a width of 420, a spacing
// of 10 and columns fixed 100, flex 1 and flex 2, 420 - 100 - 20 = 300 is free, which gives 100,
// 100 and 200.
std::vector<qreal> weightedColumnWidths(const QList<WeightedColumn> &columns, int count, qreal spacing, qreal width)
{
    std::vector<WeightedColumn> used;
    used.reserve(std::size_t(std::max(count, 0)));
    // Items beyond the given columns get a flex column of weight 1; surplus columns are ignored.
    for (int i = 0; i < count; ++i)
        used.push_back(i < columns.size() ? columns.at(i) : WeightedColumn::flex(1));
    qreal fixedTotal = 0;
    qreal weightTotal = 0;
    for (const WeightedColumn &column : used) {
        if (column.kind == WeightedColumn::Kind::fixed)
            fixedTotal += column.value;
        else
            weightTotal += column.value;
    }
    const qreal gaps = count >= 2 ? spacing * (count - 1) : 0;
    // When the fixed columns and gaps alone exceed the width, flex columns shrink to 0 and the
    // fixed ones keep their size, running past the edge.
    const qreal free = std::max<qreal>(0, width - fixedTotal - gaps);
    std::vector<qreal> widths;
    widths.reserve(used.size());
    for (const WeightedColumn &column : used) {
        if (column.kind == WeightedColumn::Kind::fixed)
            widths.push_back(column.value);
        else
            widths.push_back(weightTotal > 0 ? column.value * free / weightTotal : 0);
    }
    return widths;
}

WeightedColumns::WeightedColumns(QList<WeightedColumn> columns, qreal spacing, bool fill, bool top, QWidget *parent)
    : QLayout(parent)
    , m_columns(std::move(columns))
    , m_spacing(spacing)
    , m_fill(fill)
    , m_top(top)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so those still in it are deleted here; one removed with `takeAt`
// belongs to the caller.
WeightedColumns::~WeightedColumns()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WeightedColumns::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int WeightedColumns::count() const
{
    return int(m_items.size());
}

QLayoutItem *WeightedColumns::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index past the end is a normal call.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *WeightedColumns::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WeightedColumns::itemHeight(QLayoutItem *item, int width) const
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

void WeightedColumns::setLeadAboveBelow(int flexMinimum, int lineGap)
{
    m_flexMinimum = flexMinimum;
    m_lineGap = lineGap;
    // Both values change the height, so sizes worked out earlier no longer hold.
    invalidate();
}

// Takes the outer width and subtracts the margins itself. Two equal flex columns in 300 with a
// spacing of 20 get 140 each, so a minimum of 160 moves the lead above. A minimum of 0 or less
// switches this off, and so do fewer than two items.
bool WeightedColumns::leadAboveAt(int width) const
{
    if (m_flexMinimum <= 0 || count() < 2)
        return false;
    const QMargins margins = contentsMargins();
    const std::vector<qreal> widths = weightedColumnWidths(m_columns, count(), m_spacing, width - margins.left() - margins.right());
    for (int i = 0; i < count(); ++i) {
        const bool flex = i >= m_columns.size() || m_columns.at(i).kind == WeightedColumn::Kind::flex;
        if (flex && widths.at(std::size_t(i)) < m_flexMinimum)
            return true;
    }
    return false;
}

// Covers items from `first` up to but not including `last`; `widths` starts at the line's first
// item, not at the layout's.
int WeightedColumns::lineHeight(int first, int last, const std::vector<qreal> &widths) const
{
    int height = 0;
    for (int i = first; i < last; ++i) {
        // Empty items add no height though their column remains. Rounding the width down avoids
        // measuring an item wider than it will be placed, where wrapped text could come out too
        // short.
        if (!m_items.at(i)->isEmpty())
            height = std::max(height, itemHeight(m_items.at(i), int(std::floor(widths.at(std::size_t(i - first))))));
    }
    return height;
}

void WeightedColumns::placeLine(int first, int last, const std::vector<qreal> &widths, const QRect &line)
{
    qreal x = line.left();
    for (int i = first; i < last; ++i) {
        QLayoutItem *item = m_items.at(i);
        const qreal w = widths.at(std::size_t(i - first));
        const int left = int(std::round(x));
        // Both edges are rounded from the exact position, so errors don't add up: three columns of
        // 33.33 without spacing end at 33, 67 and 100, making them 33, 34 and 33 wide.
        const int wide = std::max(0, int(std::round(x + w)) - left);
        if (m_fill) {
            item->setGeometry(QRect(left, line.top(), wide, line.height()));
        } else {
            // An item taller than the line is cut to the line's height.
            const int h = std::min(itemHeight(item, wide), std::max(line.height(), 0));
            const int y = m_top ? line.top() : line.top() + (line.height() - h) / 2;
            item->setGeometry(QRect(left, y, wide, h));
        }
        x += w + m_spacing;
    }
}

namespace {

// The first item's width on a line of its own: its column's, where the row has room for it.
int leadWidthAbove(const QList<WeightedColumn> &columns, int inner)
{
    const bool fixed = !columns.isEmpty() && columns.constFirst().kind == WeightedColumn::Kind::fixed;
    return fixed ? std::min(inner, int(std::round(columns.constFirst().value))) : inner;
}

} // namespace

std::vector<WeightedColumns::Line> WeightedColumns::linesBelowLead(int inner) const
{
    // Equal columns no narrower than the minimum, the items shared evenly over the fewest lines.
    const AdaptiveColumns columns = evenTileColumns(inner, m_flexMinimum, m_spacing, count() - 1);
    std::vector<Line> lines;
    // Item 0 is the lead, so the lines start at 1. The last line may hold fewer items, which keep
    // the common column width.
    for (int first = 1; first < count(); first += columns.count) {
        const int last = std::min(count(), first + columns.count);
        Line line { first, last, std::vector<qreal>(std::size_t(last - first), columns.width), 0 };
        line.height = lineHeight(first, last, line.widths);
        lines.push_back(std::move(line));
    }
    return lines;
}

int WeightedColumns::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    if (leadAboveAt(width)) {
        // `leadAboveAt` returned true, so there are at least two items and the first one exists.
        int height = itemHeight(m_items.constFirst(), leadWidthAbove(m_columns, inner));
        for (const Line &line : linesBelowLead(inner))
            height += m_lineGap + line.height;
        return height + margins.top() + margins.bottom();
    }
    return lineHeight(0, count(), weightedColumnWidths(m_columns, count(), m_spacing, inner)) + margins.top() + margins.bottom();
}

bool WeightedColumns::hasHeightForWidth() const
{
    return true;
}

QSize WeightedColumns::sizeHint() const
{
    return QSize(kOpenWidth, heightForWidth(kOpenWidth));
}

QSize WeightedColumns::minimumSize() const
{
    // Lets the parent shrink the row freely; tight widths are handled by the change of
    // arrangement.
    return QSize(0, 0);
}

Qt::Orientations WeightedColumns::expandingDirections() const
{
    return Qt::Horizontal;
}

void WeightedColumns::setGeometry(const QRect &rect)
{
    // Has to come first, because `contentsRect` is worked out from the geometry stored here.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    // Passes the outer width, as `heightForWidth` does; the inner width would have the margins
    // subtracted twice.
    if (leadAboveAt(rect.width())) {
        const int leadWidth = leadWidthAbove(m_columns, area.width());
        const int leadHeight = itemHeight(m_items.constFirst(), leadWidth);
        m_items.constFirst()->setGeometry(QRect(area.left(), area.top(), leadWidth, leadHeight));
        int top = area.top() + leadHeight;
        for (const Line &line : linesBelowLead(area.width())) {
            // The gap goes before each line, so none is left after the last, just as
            // `heightForWidth` counts it.
            top += m_lineGap;
            placeLine(line.first, line.last, line.widths, QRect(area.left(), top, area.width(), line.height));
            top += line.height;
        }
        return;
    }
    placeLine(0, count(), weightedColumnWidths(m_columns, count(), m_spacing, area.width()), area);
}

} // namespace velmora::overview
