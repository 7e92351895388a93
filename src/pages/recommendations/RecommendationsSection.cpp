/*
 * Builds the page once, in its constructor, for the apps of its target. One app gets a content
 * widget fed by a single remote view, several get a card list fed by a view over all their ids,
 * and in both cases the loader hands arriving data to the widget through a callback. Without a
 * store or without apps neither is made, and the accessors return null.
 */
#include "pages/recommendations/RecommendationsSection.h"

#include "pages/recommendations/ListingAllApps.h"
#include "pages/recommendations/RecommendationsContent.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::recommendations {

RecommendationsSection::RecommendationsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    setObjectName(QStringLiteral("recommendationsSection"));
    QVBoxLayout *column = contentColumn();
    // The parameters have been moved from and hide the accessors of the same name, so this-> is
    // needed to read the page's own context and target.
    MainStore *store = this->context().store;
    const QList<TrackedApp> apps = this->target().apps;
    const QString view = QStringLiteral("recommendations");
    if (store && apps.size() == 1) {
        const QString id = apps.first().id;
        m_content = new RecommendationsContent(store, this);
        // The callback copies id because it outlives this constructor's locals.
        m_remote = new RemoteView<RecommendationsPayload>(
            *store, id, view, ViewQuery{}, m_content, [this, id](const RecommendationsPayload &data) { m_content->setData(id, data); },
            this);
        column->addWidget(m_remote);
    } else if (store && apps.size() > 1) {
        const QStringList ids = this->target().appIds();
        m_allApps = new ListingAllApps(
            [this](const QString &id) {
                if (this->context().openPage)
                    this->context().openPage(AppSection::recommendations, id);
            },
            this);
        m_remote = new MultiRemoteView<RecommendationsPayload>(
            *store, ids, view, ViewQuery{}, m_allApps,
            [this](const QHash<QString, RecommendationsPayload> &all) { m_allApps->setParts(appParts(this->target().apps, all)); },
            this);
        column->addWidget(m_remote);
    }
    // Takes up the spare height below, so the content stays at the top.
    column->addStretch();
}

} // namespace velmora::recommendations
