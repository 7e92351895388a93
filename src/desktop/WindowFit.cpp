#include "desktop/WindowFit.h"

#include <algorithm>

namespace velmora {

QSize roomFor(const QRect &available, const QMargins &frame)
{
    return available.size().shrunkBy(frame).expandedTo(QSize(0, 0));
}

QSize fittedSize(const QSize &wanted, const QSize &room)
{
    return wanted.boundedTo(room).expandedTo(QSize(0, 0));
}

QRect keptInside(const QRect &frame, const QRect &available)
{
    QRect kept(frame.topLeft(), fittedSize(frame.size(), available.size()));
    // The right and bottom edges first, so a frame that only fits exactly ends up at the top left,
    // where the title bar is.
    kept.moveRight(std::min(kept.right(), available.right()));
    kept.moveBottom(std::min(kept.bottom(), available.bottom()));
    kept.moveLeft(std::max(kept.left(), available.left()));
    kept.moveTop(std::max(kept.top(), available.top()));
    return kept;
}

} // namespace velmora
