// The Listing page of several apps: six apps' recommended changes, fed again the same recommendations or
// with one app's shown change different back and forth.
#include "PageBench.h"
#include "pages/recommendations/ListingAllApps.h"

using namespace velmora;
using namespace velmora::recommendations;

namespace {

// Six apps showing the sample; in the changed copy the fourth app's changes read differently.
const pagebench::AppsFeeds<RecommendationsPayload> &listingFeeds()
{
    static const auto feeds = [] {
        auto decoded = decodeJson<RecommendationsPayload>(pagebench::appSample(QStringLiteral("recommendations"), QString()));
        return pagebench::appsFeeds(6, decoded ? *decoded : RecommendationsPayload {}, 3, [](RecommendationsPayload &fourth) {
            for (RecommendationsPayload::Angle &angle : fourth.angles)
                angle.headline += QStringLiteral(" again");
        });
    }();
    return feeds;
}

void registerListing()
{
    pagebench::registerRefreshCases(
        "ListingAllApps",
        [] {
            const auto &feeds = listingFeeds();
            return std::unique_ptr<QWidget>(std::make_unique<ListingAllApps>(appParts(feeds.apps, feeds.same), ListingAllApps::Open {}));
        },
        [](QWidget &cards, bool changed) {
            const auto &feeds = listingFeeds();
            static_cast<ListingAllApps &>(cards).setParts(appParts(feeds.apps, changed ? feeds.changed : feeds.same));
        },
        QSize(1180, 1400));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerListing);
}
