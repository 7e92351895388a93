#include "pages/shared/Page.h"

#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora {

QStringList PageTarget::appIds() const
{
    return appIdsOf(apps);
}

Page::Page(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_target(std::move(target))
    , m_period(feed.period)
    , m_ownApps(feed.ownApps)
    , m_stageNumbers(feed.stageNumbers)
    , m_generation(feed.generation)
{
}

Page::~Page()
{
    // The toolbar that shows the control does not own it.
    delete m_toolbarAccessory.data();
}

void Page::feed(const PageFeed &feed)
{
    setPeriod(feed.period);
    setOwnApps(feed.ownApps);
    setStageNumbers(feed.stageNumbers);
    setGeneration(feed.generation);
}

void Page::setPeriod(OverviewPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    periodChanged();
}

void Page::setOwnApps(const QList<TrackedApp> &apps)
{
    if (apps == m_ownApps)
        return;
    m_ownApps = apps;
    if (!m_target.allApps || apps == m_target.apps) {
        ownAppsChanged();
        return;
    }
    const QStringList before = m_target.appIds();
    m_target.apps = apps;
    const QStringList after = m_target.appIds();
    // The hook first, so that what a page keeps for its loaders is in place before they ask. A loader
    // of one app of the set (a per-app card) is the page's to add or remove.
    ownAppsChanged();
    if (after == before)
        return;
    for (RemoteLoader *loader : findChildren<RemoteLoader *>()) {
        if (loader->appIds() == before)
            loader->setAppIds(after);
    }
}

void Page::setStageNumbers(std::shared_ptr<const StageNumbers> numbers)
{
    if (numbers == m_stageNumbers)
        return;
    m_stageNumbers = std::move(numbers);
    stageNumbersChanged();
}

void Page::setGeneration(qint64 generation)
{
    if (generation == m_generation)
        return;
    m_generation = generation;
    generationChanged();
}

void Page::requestRender()
{
    m_render.request();
}

QVBoxLayout *Page::contentColumn()
{
    if (!m_contentColumn) {
        m_contentColumn = new QVBoxLayout(this);
        m_contentColumn->setContentsMargins(0, 0, 0, 0);
    }
    return m_contentColumn;
}

void Page::setToolbarCountry(const std::optional<ToolbarCountry> &country)
{
    if (country == m_toolbarCountry)
        return;
    m_toolbarCountry = country;
    emit toolbarCountryChanged();
}

void Page::setToolbarAccessory(QWidget *widget)
{
    if (widget == m_toolbarAccessory)
        return;
    delete m_toolbarAccessory.data();
    m_toolbarAccessory = widget;
    emit toolbarAccessoryChanged();
}

} // namespace velmora
