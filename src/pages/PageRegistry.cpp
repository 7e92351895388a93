#include "pages/PageRegistry.h"

#include "pages/abtests/ABTestsSection.h"
#include "pages/allapps/AppOverviewSection.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/overview/OverviewSection.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleasesSection.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/usage/UsageSection.h"

namespace velmora {

Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::abTests:
        return new abtests::ABTestsSection(context, target, feed);
    case AppSection::competitors:
        return new competitors::CompetitorsSection(context, target, feed);
    case AppSection::overview:
        // All apps together get the overview of the period; one app its own overview.
        if (target.allApps)
            return new overview::OverviewSection(context, target, feed);
        return new allapps::AppOverviewSection(context, target, feed);
    case AppSection::releases:
        if (target.allApps)
            return new releases::ReleasesAllApps(context, target, feed);
        return new releases::ReleasesSection(context, target, feed);
    case AppSection::revenue:
        return new revenue::RevenueSection(context, target, feed);
    case AppSection::usage:
        return new usage::UsageSection(context, target, feed);
    default:
        return nullptr;
    }
}

} // namespace velmora
