#include "pages/PageRegistry.h"

#include "pages/competitors/CompetitorsSection.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::competitors:
        return new competitors::CompetitorsSection(context, target, feed);
    default:
        return nullptr;
    }
}

} // namespace velmora
