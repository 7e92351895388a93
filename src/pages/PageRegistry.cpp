#include "pages/PageRegistry.h"

#include "pages/abtests/ABTestsSection.h"
#include "pages/allapps/AppOverviewSection.h"
#include "pages/revenue/RevenueSection.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::overview:
        return target.allApps ? nullptr : new allapps::AppOverviewSection(context, target, feed);
    case AppSection::abTests:
        return new abtests::ABTestsSection(context, target, feed);
    case AppSection::revenue:
        return new revenue::RevenueSection(context, target, feed);
    default:
        return nullptr;
    }
}

} // namespace velmora
