#include "pages/shared/paying/RevenueLoader.h"

#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QMutex>
#include <QVBoxLayout>

namespace velmora::paying {

namespace {

const QString kRevenueView = QStringLiteral("revenue");

ViewQuery periodQuery(OverviewPeriod period)
{
    return ViewQuery { { QStringLiteral("period"), overviewPeriodRawValue(period) } };
}

} // namespace

// Replaced on the main thread, read by the merge on the store's pool. A merge that reads a newer list
// than its payloads belong to is for a key that is no longer current, and its page is not presented.
struct RevenueLoader::SharedApps
{
    QList<TrackedApp> get() const
    {
        const QMutexLocker locker(&mutex);
        return apps;
    }
    void set(const QList<TrackedApp> &next)
    {
        const QMutexLocker locker(&mutex);
        apps = next;
    }

    mutable QMutex mutex;
    QList<TrackedApp> apps;
};

RevenueLoader::RevenueLoader(MainStore &store, const QList<TrackedApp> &apps, OverviewPeriod period, QWidget *content,
                             Content apply, QWidget *parent)
    : QWidget(parent)
    , m_apps(apps)
    , m_shared(std::make_shared<SharedApps>())
    , m_period(period)
{
    m_shared->set(apps);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No apps: nothing at all, not even a loading state.
    if (apps.isEmpty()) {
        content->hide();
        return;
    }
    // The merge of several apps' payloads runs on the store's pool after their decode: the page receives
    // the finished page.
    m_remote = new CombinedRemoteView<RevenueData, std::optional<RevenuePage>>(
        store, appIdsOf(apps), kRevenueView, periodQuery(period), content,
        [shared = m_shared](const QHash<QString, RevenueData> &payloads) { return revenuePage(shared->get(), payloads); },
        [this, apply](const std::optional<RevenuePage> &page) {
            if (page)
                apply(*page, m_period);
        },
        this);
    layout->addWidget(m_remote);
}

void RevenueLoader::setApps(const QList<TrackedApp> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    m_shared->set(apps);
    if (m_remote)
        m_remote->setAppIds(appIdsOf(apps));
}

void RevenueLoader::setPeriod(OverviewPeriod period)
{
    m_period = period;
    if (m_remote)
        m_remote->setQuery(periodQuery(period));
}

} // namespace velmora::paying
