#include "pages/keywords/CountriesSection.h"

#include "pages/keywords/CountriesBody.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QScrollArea>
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
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(24, 20, 24, 24);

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
    scroll->setWidget(holder);
    layout->addWidget(scroll);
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
