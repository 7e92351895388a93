#include "pages/revenue/RevenueSection.h"

#include "pages/revenue/RevenueContent.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::revenue {

namespace {

const QString kRevenueView = QStringLiteral("revenue");

ViewQuery periodQuery(overview::OverviewPeriod period)
{
    return ViewQuery { { QStringLiteral("period"), overviewPeriodRawValue(period) } };
}

} // namespace

RevenueLoader::RevenueLoader(MainStore &store, const QList<TrackedApp> &apps, overview::OverviewPeriod period, QWidget *content,
                             Content apply, QWidget *parent)
    : QWidget(parent)
    , m_apps(apps)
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
                                               [apply, app](const RevenueData &data) {
                                                   apply(RevenuePage { data.taggedWithApp(app.id), {} });
                                               },
                                               this);
    } else {
        QStringList ids;
        for (const TrackedApp &app : apps)
            ids << app.id;
        m_remote = new MultiRemoteView<RevenueData>(store, ids, kRevenueView, periodQuery(period), content,
                                                    [apply, apps](const QHash<QString, RevenueData> &payloads) {
                                                        if (const std::optional<RevenuePage> page = revenuePage(apps, payloads))
                                                            apply(*page);
                                                    },
                                                    this);
    }
    layout->addWidget(m_remote);
}

void RevenueLoader::setPeriod(overview::OverviewPeriod period)
{
    if (m_remote)
        m_remote->setQuery(periodQuery(period));
}

RevenueSection::RevenueSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    // The window's page area scrolls; the page itself only stacks its content.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const PageContext &ctx = this->context();
    m_content = new RevenueContent(
        [open = ctx.openPage] {
            if (open)
                open(AppSection::churn, std::nullopt);
        },
        this);
    if (MainStore *store = ctx.store) {
        m_loader = new RevenueLoader(*store, this->target().apps, period(), m_content,
                                     [this](const RevenuePage &page) { m_content->setPage(page, this->period()); }, this);
        layout->addWidget(m_loader);
    }
}

void RevenueSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

} // namespace velmora::revenue
