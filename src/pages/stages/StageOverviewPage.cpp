#include "pages/stages/StageOverviewPage.h"

#include "design/BareBoxes.h"
#include "pages/stages/StageOverviewBody.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::stages {

StageOverviewPage::StageOverviewPage(const PageContext &context, const PageTarget &target, const PageFeed &feed, PayingSlots paying,
                                     QWidget *parent)
    : Page(context, target, feed, parent)
    , m_stage(stageStep(target.section).value_or(FunnelStep::downloads))
    , m_slots(std::move(paying))
    , m_layout(contentColumn())
{
    m_layout->setSpacing(0);
    makeLoader();
}

StageOverviewPage::~StageOverviewPage() = default;

void StageOverviewPage::makeLoader()
{
    delete m_loader; // takes the content and the body with it
    m_body = nullptr;
    m_content = new QWidget;
    bareColumn(m_content, 0);
    ViewQuery query;
    query.insert(QStringLiteral("period"), overviewPeriodRawValue(period()));
    m_loader = new MultiRemoteView<allapps::AppOverviewData>(*context().store, target().appIds(), QStringLiteral("overview"), query, m_content,
                                                             [this](const QHash<QString, allapps::AppOverviewData> &overviews) { present(overviews); });
    m_layout->addWidget(m_loader);
}

void StageOverviewPage::present(const QHash<QString, allapps::AppOverviewData> &overviews)
{
    delete m_body;
    m_body = new StageOverviewBody(context(), m_stage, target().apps, period(), overviews, m_slots, m_content);
    m_content->layout()->addWidget(m_body);
    m_body->runTask(generation());
}

void StageOverviewPage::periodChanged()
{
    makeLoader();
    if (isVisible())
        m_loader->show();
}

void StageOverviewPage::generationChanged()
{
    if (m_body)
        m_body->runTask(generation());
}

} // namespace velmora::stages
