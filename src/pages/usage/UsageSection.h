#pragma once

#include "pages/shared/Page.h"
#include "pages/usage/UsageModel.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::usage {

class UsageContent;

// The usage page of one app or of all apps: loads "usage" per app, merges several apps' payloads and
// hands the content one page.
class UsageSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageSection)

public:
    UsageSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    UsageContent *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }

    // The page's data from the per-app payloads: one app's own, or the merge of several with a part each.
    static std::optional<std::pair<UsageData, UsageParts>> pageOf(const QList<TrackedApp> &apps,
                                                                  const QHash<QString, UsageData> &models);

protected:
    void periodChanged() override;

private:
    UsageContent *m_content;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::usage
