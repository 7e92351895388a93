#include "pages/shared/overview/WeightedColumns.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmora::overview {

std::vector<qreal> weightedColumnWidths(const QList<WeightedColumn> &columns, int count, qreal spacing, qreal width)
{
    std::vector<WeightedColumn> used;
    used.reserve(std::size_t(std::max(count, 0)));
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

int WeightedColumns::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const std::vector<qreal> widths = weightedColumnWidths(m_columns, count(), m_spacing, inner);
    int height = 0;
    for (int i = 0; i < count(); ++i) {
        if (!m_items.at(i)->isEmpty())
            height = std::max(height, itemHeight(m_items.at(i), int(std::floor(widths.at(std::size_t(i))))));
    }
    return height + margins.top() + margins.bottom();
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
    return QSize(0, 0);
}

Qt::Orientations WeightedColumns::expandingDirections() const
{
    return Qt::Horizontal;
}

void WeightedColumns::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const std::vector<qreal> widths = weightedColumnWidths(m_columns, count(), m_spacing, area.width());
    qreal x = area.left();
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = m_items.at(i);
        const qreal w = widths.at(std::size_t(i));
        const int left = int(std::round(x));
        const int wide = std::max(0, int(std::round(x + w)) - left);
        if (m_fill) {
            item->setGeometry(QRect(left, area.top(), wide, area.height()));
        } else {
            const int h = std::min(itemHeight(item, wide), std::max(area.height(), 0));
            const int y = m_top ? area.top() : area.top() + (area.height() - h) / 2;
            item->setGeometry(QRect(left, y, wide, h));
        }
        x += w + m_spacing;
    }
}

} // namespace velmora::overview
