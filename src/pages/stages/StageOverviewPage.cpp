/*
 * A stage page joins a loader, which fetches the "overview" view of the target's apps, to one body
 * that draws it. Results arrive in present(), which feeds the body, starts its own load and asks
 * for a render. Until the first present() sets m_presented, the render and change handlers leave
 * the body's load and drawing alone.
 */
#include "pages/stages/StageOverviewPage.h"

#include "design/BareBoxes.h"
#include "pages/stages/StageOverviewBody.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::stages {

namespace {

ViewQuery stagePeriodQuery(OverviewPeriod period)
{
    ViewQuery query;
    query.insert(QStringLiteral("period"), overviewPeriodRawValue(period));
    return query;
}

} // namespace

// A section that maps to no funnel step falls back to downloads.
StageOverviewPage::StageOverviewPage(const PageContext &context, const PageTarget &target, const PageFeed &feed, PayingSlots paying,
                                     QWidget *parent)
    : Page(context, target, feed, parent)
    , m_stage(stageStep(target.section).value_or(FunnelStep::downloads))
    , m_queryPeriod(period())
{
    QVBoxLayout *column = contentColumn();
    column->setSpacing(0);
    auto *content = new QWidget;
    // Made before the loader, whose callback reaches the body through m_body.
    bareColumn(content, 0)->addWidget(m_body = new StageOverviewBody(this->context(), m_stage, this->target().apps, period(), std::move(paying)));
    connect(m_body, &StageOverviewBody::renderWanted, this, [this] {
        if (m_presented)
            requestRender();
    });
    m_loader = new MultiRemoteView<overview::AppOverviewData>(*this->context().store, this->target().appIds(), QStringLiteral("overview"),
                                                             stagePeriodQuery(m_queryPeriod), content,
                                                             [this](const QHash<QString, overview::AppOverviewData> &overviews) { present(overviews); });
    column->addWidget(m_loader);
}

StageOverviewPage::~StageOverviewPage() = default;

void StageOverviewPage::present(const QHash<QString, overview::AppOverviewData> &overviews)
{
    m_presented = true;
    // The overviews go in first: they move the body to their period, which is part of the identity
    // runTask() compares.
    m_body->setOverviews(m_queryPeriod, overviews);
    m_body->runTask(generation());
    requestRender();
}

void StageOverviewPage::render()
{
    if (m_presented)
        m_body->render();
}

void StageOverviewPage::periodChanged()
{
    // Set before the query changes, because present() labels whatever the loader delivers with
    // m_queryPeriod.
    m_queryPeriod = period();
    m_loader->setQuery(stagePeriodQuery(m_queryPeriod));
}

void StageOverviewPage::ownAppsChanged()
{
    // A page opened for chosen apps keeps them; only an all-apps page follows the list.
    if (!target().allApps)
        return;
    m_body->setApps(target().apps);
    if (m_presented)
        m_body->runTask(generation());
}

void StageOverviewPage::generationChanged()
{
    if (!m_presented)
        return;
    m_body->runTask(generation());
    requestRender(); // the footer's "Updated" time follows the sync
}

} // namespace velmora::stages
