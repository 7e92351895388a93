/*
 * Loads usage payloads for the target's apps and shows them as one page in a single content
 * widget. Results from the one-app and several-app loaders meet in one lambda, which has pageOf
 * build the page and passes it on with the current period. A later period change reaches the
 * content without a new load.
 */
#include "pages/usage/UsageSection.h"

#include "pages/usage/UsageContent.h"
#include "platform/Clock.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::usage {

std::optional<std::pair<UsageData, UsageParts>> UsageSection::pageOf(const QList<TrackedApp> &apps,
                                                                     const QHash<QString, UsageData> &models)
{
    // One app gets an empty parts list, so two apps yield two parts but one app yields none, not
    // one.
    if (apps.size() == 1) {
        const auto it = models.constFind(apps.first().id);
        // No payload under the app's id means no page, and the caller then leaves the content as
        // it was.
        if (it == models.constEnd())
            return std::nullopt;
        return std::pair{*it, UsageParts{}};
    }
    UsageParts parts = appParts(apps, models);
    std::vector<std::pair<QString, UsageData>> pairs;
    pairs.reserve(parts.size());
    for (const UsagePart &part : parts)
        pairs.emplace_back(part.app.id, part.data);
    // The pairs hold their own copies, so moving the parts out doesn't disturb the merge.
    return std::pair{UsageData::merged(pairs), std::move(parts)};
}

UsageSection::UsageSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    m_content = new UsageContent(this);
    // The lambda keeps the bare pointer, so the clock must outlive the content's use of it.
    if (const Clock *clock = this->context().clock)
        m_content->setNow([clock] { return clock->now(); });
    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    if (store && !apps.isEmpty()) {
        const auto apply = [this](const QHash<QString, UsageData> &models) {
            // The period is read on delivery, so a change made while loading still counts.
            if (const auto page = pageOf(this->target().apps, models))
                m_content->setPage(page->first, page->second, overviewPeriodRawValue(this->period()));
        };
        const QString view = QStringLiteral("usage");
        if (apps.size() == 1) {
            const QString id = apps.first().id;
            m_remote = new RemoteView<UsageData>(*store, id, view, ViewQuery{}, m_content,
                                                 [apply, id](const UsageData &data) { apply({{id, data}}); }, this);
        } else {
            const QStringList ids = this->target().appIds();
            m_remote = new MultiRemoteView<UsageData>(*store, ids, view, ViewQuery{}, m_content, apply, this);
        }
        column->addWidget(m_remote);
    } else {
        // No apps: an empty area.
        m_content->hide();
    }
    column->addStretch();
}

void UsageSection::periodChanged()
{
    m_content->setPeriod(overviewPeriodRawValue(period()));
}

} // namespace velmora::usage
