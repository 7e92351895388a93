#include "design/FlowLayout.h"

#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace velmora {

std::vector<FlowRow> flowRows(const std::vector<QSizeF> &ideal, qreal width, qreal spacing)
{
    std::vector<FlowRow> rows;
    FlowRow current;
    for (int i = 0; i < int(ideal.size()); ++i) {
        const qreal w = std::min(width, ideal[std::size_t(i)].width());
        if (!current.items.empty() && current.width + spacing + w > width) {
            rows.push_back(std::move(current));
            current = FlowRow();
        }
        const qreal gap = current.items.empty() ? 0 : spacing;
        current.height = std::max(current.height, ideal[std::size_t(i)].height());
        current.items.push_back(i);
        current.width += gap + w;
    }
    if (!current.items.empty())
        rows.push_back(std::move(current));
    return rows;
}

QSizeF flowSize(const std::vector<QSizeF> &ideal, std::optional<qreal> width, qreal spacing)
{
    const std::vector<FlowRow> rows = flowRows(ideal, width.value_or(std::numeric_limits<qreal>::infinity()), spacing);
    qreal height = 0;
    qreal widest = 0;
    for (const FlowRow &row : rows) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    if (!rows.empty())
        height += spacing * qreal(rows.size() - 1);
    return QSizeF(width.value_or(widest), height);
}

std::vector<QRectF> flowPlacements(const std::vector<QSizeF> &ideal, const QRectF &bounds, qreal spacing)
{
    std::vector<QRectF> placed(ideal.size());
    qreal y = bounds.top();
    for (const FlowRow &row : flowRows(ideal, bounds.width(), spacing)) {
        qreal x = bounds.left();
        for (const int i : row.items) {
            const QSizeF size = ideal[std::size_t(i)];
            const qreal w = std::min(bounds.width(), size.width());
            placed[std::size_t(i)] = QRectF(x, y, w, size.height());
            x += w + spacing;
        }
        y += row.height + spacing;
    }
    return placed;
}

FlowLayout::FlowLayout(int spacing, QWidget *parent) : ItemListLayout(parent), m_spacing(spacing)
{
    // A layout set on a widget otherwise takes the style's margins and indents its chips.
    setContentsMargins(0, 0, 0, 0);
}

void FlowLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
    invalidate();
}

std::vector<QSizeF> FlowLayout::idealSizes(const std::vector<QLayoutItem *> &items, std::optional<int> line)
{
    std::vector<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem *item : items) {
        const QSize hint = item->sizeHint();
        // A wrapping child narrowed to the line takes the height it needs there, not the one it
        // has at its wider hint, which would cut its last lines off.
        if (line && hint.width() > *line && item->hasHeightForWidth())
            sizes.emplace_back(*line, item->heightForWidth(*line));
        else
            sizes.emplace_back(hint);
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    return qCeil(flowSize(idealSizes(shownItems(), inner), qreal(inner), m_spacing).height()) + m.top() + m.bottom();
}

int FlowLayout::oneLineWidth() const
{
    const QMargins m = contentsMargins();
    return qCeil(flowSize(idealSizes(shownItems(), std::nullopt), std::nullopt, m_spacing).width()) + m.left() + m.right();
}

QSize FlowLayout::sizeHint() const
{
    // As narrow as the flow can be, and so as high as it can ever need. Qt takes a hint's height at the
    // hint's width, and a top-aligned parent layout (as in a card) gives a child no more height than
    // that, lowered to the height for the real width: any wider hint would cut wrapped lines off.
    const QMargins m = contentsMargins();
    const int narrowest = std::max(1, minimumSize().width() - m.left() - m.right());
    return QSize(narrowest, heightForWidth(narrowest + m.left() + m.right()) - m.top() - m.bottom()).grownBy(m);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const std::vector<QLayoutItem *> items = shownItems();
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<QRectF> placed = flowPlacements(idealSizes(items, inner.width()), QRectF(inner), m_spacing);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QRect at = placed[i].toRect();
        // An item narrower than the row gets its width; one that is wider is cut to the row, unless
        // its widget has a minimum width of its own, which it keeps and so runs past the row's end.
        if (const QWidget *widget = items[i]->widget(); widget && widget->minimumWidth() > at.width())
            at.setWidth(widget->minimumWidth());
        items[i]->setGeometry(at);
    }
}

OneLineFlow::OneLineFlow(int spacing, QWidget *parent) : QWidget(parent), m_flow(new FlowLayout(spacing, this))
{
    m_flow->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize OneLineFlow::sizeHint() const
{
    const int width = m_flow->oneLineWidth();
    return QSize(width, heightForWidth(width));
}

} // namespace velmora
