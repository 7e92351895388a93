/*
 * Runs the Top 10 page's two loads and feeds its body. The constructor makes the releases loader;
 * its first answer makes the compare loader, which starts with the period and apps of that moment.
 * Answers, the user's picks and changes of the app list are stored in members and followed by
 * requestRender(), and render() builds one whole input from those members. Without a store no
 * loader is made and the page stays without data.
 */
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

    m_apps = pageApps();
    // The compare loader sits inside the releases loader's content: it loads once releases are in.
    m_compareHolder = new QWidget(this);
    auto *compareLayout = new QVBoxLayout(m_compareHolder);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    m_page = new Top10Page(m_compareHolder);
    // The pick is kept in m_state and goes back to the page with the next input.
    connect(m_page, &Top10Page::filterPicked, this, [this](const std::optional<QString> &filter) {
        m_state.filter = filter;
        requestRender();
    });
    connect(m_page, &Top10Page::showAllPicked, this, [this](bool showAll) {
        m_state.showAll = showAll;
        requestRender();
    });
    if (MainStore *store = this->context().store) {
        m_releases = new MultiRemoteView<Top10Payload>(
            *store, appIdsOf(m_apps), QStringLiteral("releases"), ViewQuery {}, m_compareHolder,
            [this, store](const QHash<QString, Top10Payload> &payloads) {
                m_payloads = payloads;
                // Made once, on the first releases answer; later answers only replace m_payloads.
                // The callback reads m_releases, so it must not run before the constructor has
                // assigned that pointer.
                if (!m_compare) {
                    m_compare = new MultiRemoteView<ranks::RankCompareData>(
                        *store, m_releases->appIds(), QStringLiteral("compare"), top10CompareQuery(period()), m_page,
                        [this](const QHash<QString, ranks::RankCompareData> &compare) {
                            m_comparisons = compare;
                            requestRender();
                        },
                        m_compareHolder);
                    m_compareHolder->layout()->addWidget(m_compare);
                }
                // Releases that land after the comparison are drawn with it.
                requestRender();
            },
            this);
        column->addWidget(m_releases);
    }
}

// A page for all apps follows the own apps as they change; any other page keeps the apps its
// target names.
QList<TrackedApp> Top10Section::pageApps() const
{
    return target().allApps ? ownApps() : target().apps;
}

void Top10Section::render()
{
    Top10PageInput input;
    input.apps = m_apps;
    input.state = m_state;
    // Releases alone are not handed over: the page has no data until the first comparison is in.
    // m_comparisons is not cleared afterwards, so the last answer stays drawn during a reload.
    if (m_comparisons) {
        input.releases = m_payloads;
        input.compare = *m_comparisons;
        input.hasData = true;
    }
    m_page->setInput(input);
}

// Before the first releases answer there is no compare loader to tell; it reads period() when it
// is made.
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
    // Another list of apps (added, removed, reordered) widens the page to every app again.
    if (appIdsOf(apps) != appIdsOf(m_apps))
        m_state.filter.reset();
    // Replaced even when the ids are the same, so that other changes to an app are drawn too. The
    // render uses the answers at hand, and an added app has none until the loaders deliver.
    m_apps = apps;
    requestRender();
    if (m_releases)
        m_releases->setAppIds(appIdsOf(apps));
    if (m_compare)
        m_compare->setAppIds(appIdsOf(apps));
}

} // namespace velmora::top10
