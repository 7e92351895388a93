#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/SharedAppFilter.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::listing {

class MetadataContent;

// The Words tab: loads every app's "metadata" view and draws the audit once all of them are in.
class MetadataSection final : public Page, public SharedAppFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetadataSection)

public:
    MetadataSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    void bindAppFilter(const std::optional<QString> &filter, Picked picked) override;
    MetadataContent *content() const { return m_content; }
    RemoteLoader *loader() const { return m_loader; }

private:
    Picked m_picked;
    MetadataContent *m_content;
    RemoteLoader *m_loader = nullptr;
};

} // namespace velmora::listing
