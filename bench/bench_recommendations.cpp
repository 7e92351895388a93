// The Listing page of several apps: six apps' recommended changes, fed again the same recommendations or
// with one app's shown change different back and forth.
#include "PageBench.h"
#include "pages/recommendations/ListingAllApps.h"

using namespace velmora;
using namespace velmora::recommendations;

namespace {

struct ListingFeeds
{
    QList<TrackedApp> apps;
    QHash<QString, RecommendationsPayload> same;
    QHash<QString, RecommendationsPayload> changed;
};

const ListingFeeds &listingFeeds()
{
    static const ListingFeeds feeds = [] {
        ListingFeeds made;
        auto decoded = decodeJson<RecommendationsPayload>(pagebench::appSample(QStringLiteral("recommendations"), QString()));
        const RecommendationsPayload one = decoded ? *decoded : RecommendationsPayload {};
        for (int i = 0; i < 6; ++i) {
            TrackedApp app;
            app.id = QStringLiteral("a%1").arg(i);
            app.name = QStringLiteral("App %1").arg(i);
            made.apps.append(app);
            made.same.insert(app.id, one);
        }
        made.changed = made.same;
        for (RecommendationsPayload::Angle &angle : made.changed[QStringLiteral("a3")].angles)
            angle.headline += QStringLiteral(" again");
        return made;
    }();
    return feeds;
}

void registerListing()
{
    pagebench::registerRefreshCases(
        "ListingAllApps",
        [] {
            const ListingFeeds &feeds = listingFeeds();
            return std::unique_ptr<QWidget>(std::make_unique<ListingAllApps>(appParts(feeds.apps, feeds.same), ListingAllApps::Open {}));
        },
        [](QWidget &cards, bool changed) {
            const ListingFeeds &feeds = listingFeeds();
            static_cast<ListingAllApps &>(cards).setParts(appParts(feeds.apps, changed ? feeds.changed : feeds.same));
        },
        QSize(1180, 1400));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerListing);
}
