#include "pages/shared/paying/RevenueLoader.h"

#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::paying {

namespace {

const QString kRevenueView = QStringLiteral("revenue");

ViewQuery periodQuery(OverviewPeriod period)
{
    return ViewQuery { { QStringLiteral("period"), overviewPeriodRawValue(period) } };
}

} // namespace

RevenueLoader::RevenueLoader(MainStore &store, const QList<TrackedApp> &apps, OverviewPeriod period, QWidget *content,
                             Content apply, QWidget *parent)
    : QWidget(parent)
    , m_apps(apps)
    , m_period(period)
{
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
        [apps](const QHash<QString, RevenueData> &payloads) { return revenuePage(apps, payloads); },
        [this, apply](const std::optional<RevenuePage> &page) {
            if (page)
                apply(*page, m_period);
        },
        this);
    layout->addWidget(m_remote);
}

void RevenueLoader::setPeriod(OverviewPeriod period)
{
    m_period = period;
    if (m_remote)
        m_remote->setQuery(periodQuery(period));
}

} // namespace velmora::paying
