/*
 * Builds the content first, then a loader that fetches the "wording" view for the target's app ids
 * and feeds it; a picked filter travels the other way, through the callback given to
 * bindAppFilter.
 */
#include "pages/listing/WordingSection.h"

#include "pages/listing/WordingPage.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::listing {

WordingSection::WordingSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    setObjectName(QStringLiteral("wordingSection"));
    QVBoxLayout *column = contentColumn();
    m_content = new WordingPage(this);
    m_content->setFilterChanged([this](const std::optional<QString> &picked) {
        // Picked may still be unset here, as only bindAppFilter fills it.
        if (m_picked)
            m_picked(picked);
    });
    const QList<TrackedApp> apps = this->target().apps;
    if (MainStore *store = this->context().store; store && !apps.isEmpty()) {
        m_loader = new MultiRemoteView<WordingPayload>(
            *store, this->target().appIds(), QStringLiteral("wording"), ViewQuery{}, m_content,
            [this](const QHash<QString, WordingPayload> &all) {
                // Handing the content its own filter back keeps the current pick across a reload.
                m_content->setPayloads(this->target().apps, all, m_content->filter());
            },
            this);
        column->addWidget(m_loader);
    }
    column->addStretch(1);
}

void WordingSection::bindAppFilter(const std::optional<QString> &filter, Picked picked)
{
    m_picked = std::move(picked);
    m_content->setFilter(filter);
}

} // namespace velmora::listing
