/*
 * Carries one app's overview answers from the loader to the body that draws them. The loader's
 * callback stores an answer and asks for a render; render() then moves it into the body, making
 * the body on the first answer. A period change goes to the loader as a new query, while a
 * generation change goes straight to a render, which hands the new generation to the body's task.
 */
#include "pages/appoverview/AppOverviewSection.h"

#include "pages/appoverview/AppOverviewBody.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::appoverview {

using overview::AppOverviewData;

AppOverviewSection::AppOverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed, QWidget *parent)
    : Page(context, target, feed, parent)
    , m_content(new QWidget)
{
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    const QString appId = target.apps.isEmpty() ? QString() : target.apps.first().id;
    m_loader = new RemoteView<AppOverviewData>(*context.store, appId, QStringLiteral("overview"), query(), m_content,
                                               [this](const AppOverviewData &data) {
                                                   // The loader presents only answers of its present query.
                                                   m_presented = data;
                                                   // Kept beside the answer because the draw comes
                                                   // later, when period() may already have moved on.
                                                   m_presentedPeriod = period();
                                                   requestRender();
                                               });
    contentColumn()->addWidget(m_loader);
}

AppOverviewSection::~AppOverviewSection() = default;

ViewQuery AppOverviewSection::query() const
{
    ViewQuery query;
    query.insert(QStringLiteral("period"), overviewPeriodRawValue(period()));
    return query;
}

void AppOverviewSection::render()
{
    if (target().apps.isEmpty())
        return;
    // Taken before the branch below, which sets m_body and empties m_presented.
    const bool firstContent = !m_body && m_presented;
    if (m_presented) {
        if (m_body) {
            m_body->setInput(std::move(*m_presented), m_presentedPeriod);
        } else {
            m_body = new AppOverviewBody(context(), target().apps.first(), std::move(*m_presented), m_presentedPeriod, m_content);
            m_content->layout()->addWidget(m_body);
        }
        // A moved-from optional still holds a value, so without the reset the next render would
        // feed the body an emptied answer.
        m_presented.reset();
    }
    if (!m_body)
        return;
    // Reached on renders without a new answer too; the body ignores a repeat of the same app,
    // period and generation.
    m_body->runTask(generation());
    // Opened at a place in the page (the funnel, say): the window scrolls there once the content is in.
    if (firstContent && context().contentShown)
        context().contentShown(m_body);
}

void AppOverviewSection::periodChanged()
{
    m_loader->setQuery(query());
}

void AppOverviewSection::generationChanged()
{
    requestRender();
}

} // namespace velmora::appoverview
