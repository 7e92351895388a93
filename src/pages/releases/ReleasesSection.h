#pragma once

#include "pages/releases/ReleaseModel.h"
#include "pages/shared/Page.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::releases {

class ReleasesContent;

// The web name of the service in the notes that ask for the recorded keywords field.
inline const QString releasesServiceName = QStringLiteral("Velmora");

// The Releases page of one app or competitor: loads "releases", reads the rivals' updates from the stored
// overview and shows the page proper or, before the first change, the timeline.
class ReleasesSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesSection)

public:
    ReleasesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    ReleasesContent *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }

private:
    void refreshRivals();

    ReleasesContent *m_content = nullptr;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::releases
