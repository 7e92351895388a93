#include "pages/PageRegistry.h"

#include "pages/allapps/AppOverviewSection.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::overview:
        return target.allApps ? nullptr : new allapps::AppOverviewSection(context, target, feed);
    default:
        return nullptr;
    }
}

} // namespace velmora
