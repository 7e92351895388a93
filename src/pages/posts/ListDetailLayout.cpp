/*
 * Places a list, a divider and an optional detail by their position in the item list, and reports
 * the height they need at a width. Measuring and placing share one path: sizeHint, heightForWidth
 * and setGeometry go through placement, which hands a height function for the detail to
 * placeListDetail. The first two pass no bounds height, while setGeometry passes the height it was
 * given.
 */
#include "pages/posts/ListDetailLayout.h"

#include <cmath>

namespace velmora::posts {

namespace {

// The detail's own height at a width: what it needs there, never cut.
double listDetailItemHeight(QLayoutItem *item, double width)
{
    const int w = std::max(0, int(std::floor(width)));
    if (item->hasHeightForWidth())
        return item->heightForWidth(w);
    return item->sizeHint().height();
}

QRect listDetailRect(const QRectF &rect)
{
    // The width is floored as in listDetailItemHeight, so measuring and placing use the same whole
    // width; the height is rounded up so that no fraction is cut. 300.6 by 80.2 becomes 300 by 81.
    return QRect(int(std::round(rect.x())), int(std::round(rect.y())), int(std::floor(rect.width())),
                 int(std::ceil(rect.height())));
}

} // namespace

ListDetailLayout::ListDetailLayout(ListDetailMetrics metrics, QWidget *parent) : QLayout(parent), m_metrics(metrics)
{
    setContentsMargins(0, 0, 0, 0);
}

ListDetailLayout::~ListDetailLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

ListDetailPlacement ListDetailLayout::placement(QPointF origin, double width, std::optional<double> boundsHeight) const
{
    // Stays empty with fewer than three items, as there is no detail to measure.
    std::function<double(double)> detailHeight;
    if (m_items.size() >= 3) {
        QLayoutItem *detail = m_items.at(2);
        detailHeight = [detail](double w) { return listDetailItemHeight(detail, w); };
    }
    return placeListDetail(m_metrics, origin, width, detailHeight, boundsHeight);
}

void ListDetailLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *ListDetailLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ListDetailLayout::takeAt(int index)
{
    // Later items move up by one and change roles: once index 0 is taken, the former divider is
    // placed as the list.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize ListDetailLayout::sizeHint() const
{
    constexpr double unproposed = 900;
    return QSize(int(unproposed), int(std::ceil(placement({}, unproposed).height)));
}

QSize ListDetailLayout::minimumSize() const
{
    // The 1 is the divider's width; the detail's width is not counted. A listMin of 200 and a gap
    // of 10 give 221.
    return QSize(int(m_metrics.listMin + 2 * m_metrics.gap + 1), int(m_metrics.listMinHeight));
}

int ListDetailLayout::heightForWidth(int width) const
{
    return int(std::ceil(placement({}, width).height));
}

void ListDetailLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const ListDetailPlacement at = placement(rect.topLeft(), rect.width(), rect.height());
    if (m_items.size() >= 1)
        m_items.at(0)->setGeometry(listDetailRect(at.list));
    if (m_items.size() >= 2)
        m_items.at(1)->setGeometry(listDetailRect(at.divider));
    if (m_items.size() >= 3 && at.detail)
        m_items.at(2)->setGeometry(listDetailRect(*at.detail));
}

} // namespace velmora::posts
