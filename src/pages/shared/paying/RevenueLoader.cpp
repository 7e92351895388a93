#include "pages/shared/paying/RevenueLoader.h"

#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::revenue {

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
    if (apps.size() == 1) {
        const TrackedApp app = apps.first();
        m_remote = new RemoteView<RevenueData>(store, app.id, kRevenueView, periodQuery(period), content,
                                               [this, apply, app](const RevenueData &data) {
                                                   apply(RevenuePage { data.taggedWithApp(app.id), {} }, m_period);
                                               },
                                               this);
    } else {
        const QStringList ids = appIdsOf(apps);
        m_remote = new MultiRemoteView<RevenueData>(store, ids, kRevenueView, periodQuery(period), content,
                                                    [this, apply, apps](const QHash<QString, RevenueData> &payloads) {
                                                        if (const std::optional<RevenuePage> page = revenuePage(apps, payloads))
                                                            apply(*page, m_period);
                                                    },
                                                    this);
    }
    layout->addWidget(m_remote);
}

void RevenueLoader::setPeriod(OverviewPeriod period)
{
    m_period = period;
    if (m_remote)
        m_remote->setQuery(periodQuery(period));
}

} // namespace velmora::revenue
