/*
 * Connects the loaded marketing payloads to the Posts page. The constructor builds the page first,
 * then a remote view for one app or for several; both deliver through the same apply step, where
 * pageOf shapes the payloads into page data. Period and stage numbers take a separate route,
 * straight from the overrides to the content.
 */
#include "pages/posts/PostsSection.h"

#include "pages/posts/PostsPage.h"
#include "platform/Clock.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::posts {

std::optional<PostsPageData> PostsSection::pageOf(const QList<TrackedApp> &apps, const QHash<QString, Payload> &models)
{
    PostsPageData page;
    if (apps.size() == 1) {
        const auto it = models.constFind(apps.first().id);
        if (it == models.constEnd())
            return std::nullopt;
        page.data = *it;
        page.app = apps.first();
        return page;
    }
    page.parts = appParts(apps, models);
    std::vector<posts::AppPayload> pairs;
    // The merge reads its payloads from page.parts, so the merged data and the parts cover the
    // same apps in the same order. page.app stays unset on this path.
    pairs.reserve(page.parts.size());
    for (const PostsPart &part : page.parts)
        pairs.push_back({part.app.id, part.data});
    page.data = Payload::merged(pairs);
    return page;
}

PostsSection::PostsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();

    // The parameters have been moved into the base class, so from here on the context and target
    // are read back through the accessors.
    const PageContext &pageContext = this->context();
    PostsPageHooks hooks;
    hooks.openWebAddress = pageContext.openWebAddress;
    hooks.copyToClipboard = pageContext.copyToClipboard;
    hooks.openKeyword = pageContext.openKeyword;
    hooks.settings = pageContext.settings;
    // A hook is set only when its source exists. The lambdas hold plain pointers, so the clock and
    // the store must outlive the content that calls them.
    if (const Clock *clock = pageContext.clock)
        hooks.now = [clock] { return clock->now(); };
    if (MainStore *store = pageContext.store)
        hooks.baseURL = [store] { return store->serviceAccess().baseURL; };
    m_content = new PostsPage(std::move(hooks), this);
    m_content->setPeriod(period());
    m_content->setStageNumbers(stageNumbers());

    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = pageContext.store;
    if (store && !apps.isEmpty()) {
        const auto apply = [this](const QHash<QString, Payload> &models) {
            if (std::optional<PostsPageData> page = pageOf(this->target().apps, models)) {
                // Stage numbers are read on delivery, so a change made while the load was running
                // is included.
                page->stage = stageNumbers();
                m_content->setPage(std::move(*page));
            }
        };
        const QString view = QStringLiteral("marketing");
        if (apps.size() == 1) {
            const QString id = apps.first().id;
            // The single payload is wrapped in a one-entry hash keyed by its id, which lets both
            // views share apply. The lambdas are copied because apply and id are locals of this
            // constructor.
            m_remote = new RemoteView<Payload>(*store, id, view, ViewQuery{}, m_content,
                                               [apply, id](const Payload &data) { apply({{id, data}}); }, this);
        } else {
            const QStringList ids = this->target().appIds();
            m_remote = new MultiRemoteView<Payload>(*store, ids, view, ViewQuery{}, m_content, apply, this);
        }
        column->addWidget(m_remote);
    } else {
        // Without a store or apps nothing is loaded and remote() stays null. The content is
        // hidden, not deleted, because the overrides below still call it.
        m_content->hide();
    }
    column->addStretch();
}

void PostsSection::periodChanged()
{
    // The view was requested with an empty query, so a new period goes to the content alone and no
    // load is started here.
    m_content->setPeriod(period());
}

void PostsSection::stageNumbersChanged()
{
    m_content->setStageNumbers(stageNumbers());
}

} // namespace velmora::posts
