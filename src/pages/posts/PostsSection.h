#pragma once

#include "pages/posts/PostsPageModel.h"
#include "pages/shared/Page.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::posts {

class PostsPage;

// The "marketing" page of one app or of all apps: loads the view per app, merges several apps' payloads
// and hands the Posts page its data, period and stage numbers.
class PostsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsSection)

public:
    PostsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    PostsPage *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }

    // One app's payload, or the merge of several with a part each; none until every app's is in.
    static std::optional<PostsPageData> pageOf(const QList<TrackedApp> &apps, const QHash<QString, Payload> &models);

protected:
    void periodChanged() override;
    void stageNumbersChanged() override;

private:
    PostsPage *m_content;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::posts
