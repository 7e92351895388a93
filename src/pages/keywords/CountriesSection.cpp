/*
 * Connects the page's app list, the body that shows it and the loader that fetches a payload per
 * app. The body is given the apps before the loader is created or gets new ids, so payloads reach
 * a body that already knows their apps.
 */
#include "pages/keywords/CountriesSection.h"

#include "pages/keywords/CountriesBody.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::keywords {

CountriesSection::CountriesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();

    MainStore *store = this->context().store;
    m_body = new CountriesBody(store, this);
    const QList<TrackedApp> apps = pageApps();
    m_body->setApps(apps);
    // Without a store no loader is made, so m_loader stays null and ownAppsChanged has to test it.
    if (store) {
        m_loader = new MultiRemoteView<CountriesPayload>(*store, appIdsOf(apps), QStringLiteral("countries"), ViewQuery {}, m_body,
                                                         [this](const QHash<QString, CountriesPayload> &all) { m_body->setPayloads(all); },
                                                         this);
        column->addWidget(m_loader);
    }
}

QList<TrackedApp> CountriesSection::pageApps() const
{
    return target().allApps ? ownApps() : target().apps;
}

void CountriesSection::ownAppsChanged()
{
    if (!target().allApps)
        return;
    const QList<TrackedApp> apps = pageApps();
    m_body->setApps(apps);
    if (m_loader)
        m_loader->setAppIds(appIdsOf(apps));
}

} // namespace velmora::keywords
