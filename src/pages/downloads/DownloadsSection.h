#pragma once

#include "pages/shared/Page.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::downloads {

class DownloadsContent;

// The downloads page of one app, or of several apps merged into one with each app's payload kept.
class DownloadsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadsSection)

public:
    DownloadsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    DownloadsContent *content() const { return m_content; }
    RemoteLoader *loader() const { return m_remote; }

protected:
    void periodChanged() override;

private:
    DownloadsContent *m_content;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::downloads
