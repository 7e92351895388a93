#include "pages/PageRegistry.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    Q_UNUSED(context)
    Q_UNUSED(feed)
    switch (target.section) {
    default:
        return nullptr;
    }
}

} // namespace velmora
