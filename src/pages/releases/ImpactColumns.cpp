#include "pages/releases/ImpactColumns.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

namespace velmora::releases {

namespace {

constexpr int kDividerGap = 2 * kImpactDividerRoom + 1;

// The columns of one line, each at least its ideal width, evenly wide while that is enough.
std::vector<int> lineWidths(const std::vector<QSize> &ideal, std::size_t first, std::size_t end, int width)
{
    const int count = int(end - first);
    const int room = std::max(0, width - (count - 1) * kDividerGap);
    int sum = 0;
    int widest = 0;
    for (std::size_t i = first; i < end; ++i) {
        sum += ideal[i].width();
        widest = std::max(widest, ideal[i].width());
    }
    std::vector<int> widths;
    for (std::size_t i = first; i < end; ++i) {
        if (widest * count <= room)
            widths.push_back(room / count);
        else // a lone column wider than the strip is cut to it
            widths.push_back(std::min(room, ideal[i].width() + std::max(0, room - sum) / count));
    }
    return widths;
}

} // namespace

ImpactPlaces impactPlaces(const std::vector<QSize> &ideal, int width)
{
    ImpactPlaces places;
    places.columns.resize(ideal.size());
    places.dividers.resize(ideal.empty() ? 0 : ideal.size() - 1);
    int top = 0;
    std::size_t first = 0;
    while (first < ideal.size()) {
        std::size_t end = first + 1;
        int used = ideal[first].width();
        while (end < ideal.size() && used + kDividerGap + ideal[end].width() <= width) {
            used += kDividerGap + ideal[end].width();
            ++end;
        }
        int height = 0;
        for (std::size_t i = first; i < end; ++i)
            height = std::max(height, ideal[i].height());
        const std::vector<int> widths = lineWidths(ideal, first, end, width);
        int left = 0;
        for (std::size_t i = first; i < end; ++i) {
            if (i > first) {
                places.dividers[i - 1] = QRect(left + kImpactDividerRoom, top, 1, height);
                left += kDividerGap;
            }
            places.columns[i] = QRect(left, top, widths[i - first], ideal[i].height());
            left += widths[i - first];
        }
        top += height + kImpactLineGap;
        first = end;
    }
    places.height = ideal.empty() ? 0 : top - kImpactLineGap;
    return places;
}

ImpactColumnsLayout::ImpactColumnsLayout(QWidget *parent) : ItemListLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

void ImpactColumnsLayout::addColumn(QWidget *column, QWidget *divider)
{
    if (count() > 0)
        m_dividers.push_back(divider);
    addWidget(column);
}

std::vector<QSize> ImpactColumnsLayout::idealSizes() const
{
    std::vector<QSize> sizes;
    for (int i = 0; i < count(); ++i)
        sizes.push_back(itemAt(i)->sizeHint());
    return sizes;
}

int ImpactColumnsLayout::heightForWidth(int width) const
{
    return impactPlaces(idealSizes(), width).height;
}

QSize ImpactColumnsLayout::sizeHint() const
{
    // As narrow as its widest column and as high as it is there, one column a line: a parent that takes
    // a hint's height at the hint's width then never cuts a wrapped line off.
    const std::vector<QSize> sizes = idealSizes();
    const int widest = std::accumulate(sizes.begin(), sizes.end(), 0, [](int most, QSize size) { return std::max(most, size.width()); });
    return {widest, heightForWidth(widest)};
}

void ImpactColumnsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const ImpactPlaces places = impactPlaces(idealSizes(), rect.width());
    for (int i = 0; i < count(); ++i)
        itemAt(i)->setGeometry(places.columns[std::size_t(i)].translated(rect.topLeft()));
    // A divider before a line's first column shrinks to nothing.
    for (std::size_t i = 0; i < m_dividers.size() && i < places.dividers.size(); ++i)
        m_dividers[i]->setGeometry(places.dividers[i].isEmpty() ? QRect() : places.dividers[i].translated(rect.topLeft()));
}

} // namespace velmora::releases
