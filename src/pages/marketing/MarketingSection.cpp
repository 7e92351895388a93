/*
 * Hosts content made by a factory inside a loader: a single view for one app, a multiple one for
 * several. Both loaders end in the same apply step, which lets pageOf shape the payloads and hands
 * the result to the content. A period change goes straight to the content and loads nothing.
 */
#include "pages/marketing/MarketingSection.h"

#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::marketing {

std::optional<MarketingPageInput> MarketingSection::pageOf(const QList<TrackedApp> &apps,
                                                           const QHash<QString, Payload> &models)
{
    if (apps.isEmpty())
        return std::nullopt;
    if (apps.size() == 1) {
        const auto it = models.constFind(apps.first().id);
        // One app without a payload gives no input, so apply leaves the content as it was.
        if (it == models.constEnd())
            return std::nullopt;
        return MarketingPageInput{*it, {}, apps.first()};
    }
    MarketingParts parts = appParts(apps, models);
    std::vector<AppPayload> pairs;
    pairs.reserve(parts.size());
    for (const MarketingPart &part : parts)
        pairs.push_back(AppPayload{part.app.id, part.data});
    // Braced initialisers run left to right, so the merge is finished before parts is moved from.
    return MarketingPageInput{Payload::merged(pairs), std::move(parts), std::nullopt};
}

MarketingSection::MarketingSection(PageContext context, PageTarget target, const PageFeed &feed,
                                   const MarketingContentFactory &makeContent, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    // On this path m_content and m_remote stay null, which callers of the accessors have to
    // expect.
    if (apps.isEmpty() || !store || !makeContent) {
        // No app: nothing is drawn and nothing is loaded.
        layout->addStretch();
        return;
    }
    // The window's page area scrolls; the page only stacks its content.
    auto *holder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_content = makeContent(*this, holder);
    // The app list is captured by value because the loader calls this long after the constructor's
    // local copy is gone.
    const auto apply = [this, apps](const QHash<QString, Payload> &models) {
        if (auto page = pageOf(apps, models))
            m_content->setPage(*page);
    };
    const QString view = QStringLiteral("marketing");
    if (apps.size() == 1) {
        const QString id = apps.first().id;
        // The lone payload is wrapped in a map of one entry so that apply serves both loaders.
        m_remote = new RemoteView<Payload>(*store, id, view, ViewQuery{}, m_content,
                                           [apply, id](const Payload &data) { apply({{id, data}}); }, holder);
    } else {
        QStringList ids;
        for (const TrackedApp &app : apps)
            ids << app.id;
        m_remote = new MultiRemoteView<Payload>(*store, ids, view, ViewQuery{}, m_content, apply, holder);
    }
    holderLayout->addWidget(m_remote);
    holderLayout->addStretch();
    layout->addWidget(holder);
}

void MarketingSection::periodChanged()
{
    // The content is null when the constructor stopped early.
    if (m_content)
        m_content->setPeriod(period());
}

} // namespace velmora::marketing
