// The Listing page of one app, fed again the same recommendations or with one option card's angle
// reading otherwise back and forth; and of several apps: six apps' recommended changes, fed again the
// same recommendations or with one app's shown change different back and forth.
#include "PageBench.h"
#include "pages/recommendations/ListingAllApps.h"
#include "pages/recommendations/RecommendationsContent.h"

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

// The sample, and a copy whose last angle (an option the page does not show) is worded otherwise.
const std::pair<RecommendationsPayload, RecommendationsPayload> &listingOneApp()
{
    static const auto payloads = [] {
        auto decoded = decodeJson<RecommendationsPayload>(pagebench::appSample(QStringLiteral("recommendations"), QString()));
        RecommendationsPayload same = decoded ? *decoded : RecommendationsPayload {};
        RecommendationsPayload changed = same;
        if (changed.angles.size() >= 2)
            changed.angles.last().headline += QStringLiteral(" again");
        return std::pair {same, changed};
    }();
    return payloads;
}

void registerListing()
{
    pagebench::registerRefreshCases(
        "Listing",
        [] {
            auto content = std::make_unique<RecommendationsContent>(nullptr);
            content->setData(QStringLiteral("a1"), listingOneApp().first);
            return std::unique_ptr<QWidget>(std::move(content));
        },
        [](QWidget &content, bool changed) {
            const auto &[same, other] = listingOneApp();
            static_cast<RecommendationsContent &>(content).setData(QStringLiteral("a1"), changed ? other : same);
        });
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
