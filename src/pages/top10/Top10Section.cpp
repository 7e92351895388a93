#include "pages/top10/Top10Section.h"

#include "pages/shared/ranks/RankCompareData.h"
#include "pages/top10/Top10Page.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

ViewQuery top10CompareQuery(OverviewPeriod period)
{
    return ViewQuery { { QStringLiteral("against"), compareAgainst(period) } };
}

} // namespace

QString compareAgainst(OverviewPeriod period)
{
    return period == OverviewPeriod::week ? QStringLiteral("week") : QStringLiteral("month");
}

Top10Section::Top10Section(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();

    const QList<TrackedApp> apps = pageApps();
    // The compare loader sits inside the releases loader's content: it loads once releases are in.
    m_compareHolder = new QWidget(this);
    auto *compareLayout = new QVBoxLayout(m_compareHolder);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    m_page = new Top10Page(m_compareHolder);
    m_page->setApps(apps);
    if (MainStore *store = this->context().store) {
        m_releases = new MultiRemoteView<Top10Payload>(
            *store, appIdsOf(apps), QStringLiteral("releases"), ViewQuery {}, m_compareHolder,
            [this, store](const QHash<QString, Top10Payload> &payloads) {
                m_payloads = payloads;
                if (!m_compare) {
                    m_compare = new MultiRemoteView<rankings::RankCompareData>(
                        *store, m_releases->appIds(), QStringLiteral("compare"), top10CompareQuery(period()), m_page,
                        [this](const QHash<QString, rankings::RankCompareData> &compare) { m_page->setData(m_payloads, compare); },
                        m_compareHolder);
                    m_compareHolder->layout()->addWidget(m_compare);
                }
            },
            this);
        column->addWidget(m_releases);
    }
}

QList<TrackedApp> Top10Section::pageApps() const
{
    return target().allApps ? ownApps() : target().apps;
}

void Top10Section::periodChanged()
{
    // The loader compares keys: month to quarter keeps "against" at "month" and sends nothing.
    if (m_compare)
        m_compare->setQuery(top10CompareQuery(period()));
}

void Top10Section::ownAppsChanged()
{
    if (!target().allApps)
        return;
    const QList<TrackedApp> apps = pageApps();
    m_page->setApps(apps);
    if (m_releases)
        m_releases->setAppIds(appIdsOf(apps));
    if (m_compare)
        m_compare->setAppIds(appIdsOf(apps));
}

} // namespace velmora::top10
