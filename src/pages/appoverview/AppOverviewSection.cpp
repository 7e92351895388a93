#include "pages/appoverview/AppOverviewSection.h"

#include "pages/appoverview/AppOverviewBody.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::allapps {

AppOverviewSection::AppOverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed, QWidget *parent)
    : Page(context, target, feed, parent)
    , m_layout(contentColumn())
{
    makeLoader();
}

AppOverviewSection::~AppOverviewSection() = default;

void AppOverviewSection::makeLoader()
{
    delete m_loader; // takes the content and the body with it
    m_body = nullptr;
    m_content = new QWidget;
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    const QString appId = target().apps.isEmpty() ? QString() : target().apps.first().id;
    ViewQuery query;
    query.insert(QStringLiteral("period"), overviewPeriodRawValue(period()));
    m_loader = new RemoteView<AppOverviewData>(*context().store, appId, QStringLiteral("overview"), query, m_content,
                                               [this](const AppOverviewData &data) { present(data); });
    m_layout->addWidget(m_loader);
}

void AppOverviewSection::present(const AppOverviewData &data)
{
    if (target().apps.isEmpty())
        return;
    // The loader is made anew for every period, so a body that is there shows this app and period:
    // it takes the reloaded answer and keeps its page views and what the user opened.
    if (m_body) {
        m_body->setData(data);
    } else {
        m_body = new AppOverviewBody(context(), target().apps.first(), data, period(), m_content);
        m_content->layout()->addWidget(m_body);
    }
    m_body->runTask(generation());
}

void AppOverviewSection::periodChanged()
{
    makeLoader();
    if (isVisible())
        m_loader->show();
}

void AppOverviewSection::generationChanged()
{
    if (m_body)
        m_body->runTask(generation());
}

} // namespace velmora::allapps
