#include "pages/ratings/RatingsFlow.h"

namespace velmora::ratings::RatingsFlow {

std::vector<FlowRow> rows(const std::vector<QSizeF> &ideal, qreal maxWidth, qreal spacing)
{
    // The kit's rows break at the same places; only a wide chip's row is measured unclamped here.
    std::vector<FlowRow> out = flowRows(ideal, maxWidth, spacing);
    for (FlowRow &row : out) {
        row.width = 0;
        for (std::size_t i = 0; i < row.items.size(); ++i)
            row.width += (i > 0 ? spacing : 0) + ideal[std::size_t(row.items[i])].width();
    }
    return out;
}

} // namespace velmora::ratings::RatingsFlow
