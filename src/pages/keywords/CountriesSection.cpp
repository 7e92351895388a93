#include "pages/keywords/CountriesSection.h"

#include "pages/keywords/CountriesBody.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::keywords {

namespace {

QStringList countriesAppIds(const QList<TrackedApp> &apps)
{
    QStringList ids;
    for (const TrackedApp &app : apps)
        ids.append(app.id);
    return ids;
}

} // namespace

CountriesSection::CountriesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's page area scrolls; the page only stacks its content.
    auto *holder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);

    MainStore *store = this->context().store;
    m_body = new CountriesBody(store, holder);
    const QList<TrackedApp> apps = pageApps();
    m_body->setApps(apps);
    if (store) {
        m_loader = new MultiRemoteView<CountriesPayload>(*store, countriesAppIds(apps), QStringLiteral("countries"), ViewQuery {}, m_body,
                                                         [this](const QHash<QString, CountriesPayload> &all) { m_body->setPayloads(all); },
                                                         holder);
        holderLayout->addWidget(m_loader);
    }
    layout->addWidget(holder);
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
        m_loader->setAppIds(countriesAppIds(apps));
}

} // namespace velmora::keywords
