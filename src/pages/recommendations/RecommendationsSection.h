#pragma once

#include "pages/shared/Page.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::recommendations {

class ListingAllApps;
class RecommendationsContent;

// The Listing page: one app's recommended listing changes, or for several apps each app's recommended
// change with a card that opens the app's own page.
class RecommendationsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecommendationsSection)

public:
    RecommendationsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RemoteLoader *remote() const { return m_remote; }
    RecommendationsContent *content() const { return m_content; }
    ListingAllApps *allApps() const { return m_allApps; }

private:
    RemoteLoader *m_remote = nullptr;
    RecommendationsContent *m_content = nullptr;
    ListingAllApps *m_allApps = nullptr;
};

} // namespace velmora::recommendations
