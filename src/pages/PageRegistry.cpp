/*
 * Turns a page target into the page object that shows it. The section decides the class, and for
 * two sections the all-apps flag decides between two classes. Each page gets the same context,
 * target and feed, and the new object goes back as a plain pointer that is not kept here.
 */
#include "pages/PageRegistry.h"

#include "pages/abtests/ABTestsSection.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "pages/appoverview/AppOverviewSection.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/downloads/DownloadsSection.h"
#include "pages/keywords/CountriesSection.h"
#include "pages/listing/MetadataSection.h"
#include "pages/listing/WordingSection.h"
#include "pages/opportunities/OpportunitiesSection.h"
#include "pages/posts/PostsSection.h"
#include "pages/rankings/RankingsSection.h"
#include "pages/ratings/RatingsSection.h"
#include "pages/recommendations/RecommendationsSection.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleasesSection.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/stages/StageOverviewPage.h"
#include "pages/subscribers/ChurnSection.h"
#include "pages/top10/Top10Section.h"
#include "pages/usage/UsageSection.h"

namespace velmora {

// The flag allApps is looked at only under overview and releases. With allApps set, releases gives
// ReleasesAllApps, while ratings still gives RatingsSection, which receives the flag inside the
// target. Each branch returns, so no case runs on into the next one's page.
Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
{
    switch (target.section) {
    case AppSection::abTests:
        return new abtests::ABTestsSection(context, target, feed);
    case AppSection::competitors:
        return new competitors::CompetitorsSection(context, target, feed);
    case AppSection::countries:
        return new keywords::CountriesSection(context, target, feed);
    case AppSection::overview:
        // All apps together get the overview of the period; one app its own overview.
        if (target.allApps)
            return new allappsoverview::OverviewSection(context, target, feed);
        return new appoverview::AppOverviewSection(context, target, feed);
    case AppSection::rankings:
        return new rankings::RankingsSection(context, target, feed);
    case AppSection::top10:
        return new top10::Top10Section(context, target, feed);
    case AppSection::releases:
        if (target.allApps)
            return new releases::ReleasesAllApps(context, target, feed);
        return new releases::ReleasesSection(context, target, feed);
    case AppSection::ratings:
        return new ratings::RatingsSection(context, target, feed);
    case AppSection::revenue:
        return new revenue::RevenueSection(context, target, feed);
    // A section's name and its page's namespace can differ: churn is built from subscribers,
    // countries from keywords and marketing from posts.
    case AppSection::churn:
        return new subscribers::ChurnSection(context, target, feed);
    case AppSection::downloads:
        return new downloads::DownloadsSection(context, target, feed);
    case AppSection::opportunities:
        return new opportunities::OpportunitiesSection(context, target, feed);
    case AppSection::usage:
        return new usage::UsageSection(context, target, feed);
    // Six sections share one page class. The target passed on still carries the section, so the
    // page can tell which stage was asked for.
    case AppSection::stagePosts:
    case AppSection::stageImpressions:
    case AppSection::stagePageViews:
    case AppSection::stageDownloads:
    case AppSection::stageRetained:
    case AppSection::stagePaying:
        return new stages::StageOverviewPage(context, target, feed);
    case AppSection::metadata:
        return new listing::MetadataSection(context, target, feed);
    case AppSection::wording:
        return new listing::WordingSection(context, target, feed);
    case AppSection::marketing:
        return new posts::PostsSection(context, target, feed);
    case AppSection::recommendations:
        return new recommendations::RecommendationsSection(context, target, feed);
    // Covers every section not listed above, so callers must be ready for null. Because of this
    // default, a compiler's check for unhandled enum values normally stays quiet when a section is
    // added: a forgotten case shows up only as a null page.
    default:
        return nullptr;
    }
}

} // namespace velmora
