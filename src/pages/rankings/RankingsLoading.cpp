/*
 * Requests the page's two server views, one for the table and one for the chart, and turns the
 * answers into what is shown. renderLoaders creates the current mode's loader on first use and
 * later sends it a new request when the apps or the query differ. Answers land in rankingsArrived
 * or compareArrived, which store them with the app ids they were asked for and request a render.
 * refreshShown makes the table's rows and metas from the stored answer, and shownCompare picks the
 * chart's data from its own.
 */
#include "pages/rankings/RankingsSection.h"

#include "pages/rankings/RankCompareContent.h"
#include "pages/rankings/RankingsMerge.h"
#include "pages/rankings/RankingsTrend.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

// How the Rankings page loads: which server view each mode asks for, for which apps, and what the
// answers make (the table's payload, the chart's models and the metas the header and menus read).
namespace velmora::rankings {

using ranks::RankCompareData;

bool RankingsSection::filterNamesApp() const
{
    return std::any_of(m_apps.cbegin(), m_apps.cend(), [&](const TrackedApp &a) { return a.id == m_state.appFilter; });
}

// An app filter alone does not need a request of its own: the answer for all apps already holds
// that app's rows, and refreshShown narrows them. With three apps, a filter on one gives all, and
// adding a competitor gives filtered. A single app is always one, filter or not.
RankingsSection::RankingsKind RankingsSection::rankingsKind() const
{
    if (m_apps.size() < 2)
        return RankingsKind::one;
    return filterNamesApp() && m_state.compareId ? RankingsKind::filtered : RankingsKind::all;
}

void RankingsSection::renderLoaders()
{
    MainStore *store = context().store;
    if (!store || m_apps.isEmpty())
        return;
    const bool chart = mode() == RankingsMode::chart;
    const bool several = m_apps.size() >= 2;
    if (chart) {
        // The chart asks for all the apps even under a filter; shownCompare does the narrowing
        // later.
        const QStringList ids = several ? appIdsOf(m_apps) : QStringList { m_apps.first().id };
        const QString view = QStringLiteral("compare");
        const ViewQuery query = currentCompareQuery();
        if (!m_compareLoader) {
            m_compareLoader = new MultiRemoteView<RankCompareData>(
                *store, ids, view, query, m_compareContent, [this](const QHash<QString, RankCompareData> &models) { compareArrived(models); },
                m_card);
            m_compareLoader->setObjectName(QStringLiteral("compareLoader"));
            // The loader stays in the column for good, so a later call reaches the branch below,
            // which leaves a request with the same apps and key alone.
            m_cardColumn->addWidget(m_compareLoader);
        } else if (m_compareLoader->appIds() != ids || m_compareLoader->currentKey() != combinedViewKey(ids, view, query)) {
            m_compareLoader->setRequest(ids, view, query);
        }
    } else {
        const RankingsKind kind = rankingsKind();
        QStringList ids;
        std::optional<QString> competitor;
        switch (kind) {
        case RankingsKind::one:
            ids = { m_apps.first().id };
            competitor = m_state.compareId;
            break;
        case RankingsKind::filtered:
            // Safe to dereference: rankingsKind gives filtered only when the filter names one of
            // the apps.
            ids = { *m_state.appFilter };
            competitor = m_state.compareId;
            break;
        case RankingsKind::all:
            ids = appIdsOf(m_apps);
            break;
        }
        const QString view = QStringLiteral("rankings");
        const ViewQuery query = currentRankingsQuery(competitor);
        if (!m_rankingsLoader) {
            // Noted with the request because the page's state may have moved on when the answer
            // lands; rankingsArrived copies both beside the data they belong to.
            m_requestedKind = kind;
            m_requestedGroup = group();
            m_rankingsLoader = new MultiRemoteView<RankingsData>(
                *store, ids, view, query, m_tableHost, [this](const QHash<QString, RankingsData> &models) { rankingsArrived(models); },
                m_card);
            m_rankingsLoader->setObjectName(QStringLiteral("rankingsLoader"));
            m_cardColumn->addWidget(m_rankingsLoader);
        } else if (m_rankingsLoader->appIds() != ids || m_rankingsLoader->currentKey() != combinedViewKey(ids, view, query)) {
            m_requestedKind = kind;
            m_requestedGroup = group();
            m_rankingsLoader->setRequest(ids, view, query);
        }
    }
    // The other mode's loader is hidden, not destroyed, so it keeps its request for a switch back.
    if (m_rankingsLoader)
        m_rankingsLoader->setVisible(!chart);
    if (m_compareLoader)
        m_compareLoader->setVisible(chart);
}

void RankingsSection::rankingsArrived(const QHash<QString, RankingsData> &models)
{
    m_rankings = models;
    m_rankingsIds = m_rankingsLoader->appIds();
    m_rankingsKind = m_requestedKind;
    m_rankingsGroup = m_requestedGroup;
    // The new serial makes refreshShown rebuild the table even when the filter is the same as
    // before.
    ++m_rankingsSerial;
    requestRender();
}

void RankingsSection::compareArrived(const QHash<QString, RankCompareData> &models)
{
    m_compare = models;
    m_compareIds = m_compareLoader->appIds();
    if (m_compareIds.size() < 2) {
        if (!m_compareIds.isEmpty() && models.contains(m_compareIds.first()))
            m_compareMeta = makeCompareMeta(models.value(m_compareIds.first()));
    } else {
        QList<AppCompare> pairs;
        // Walks m_apps rather than the hash, whose order is arbitrary, because the merge takes its
        // baseline from the first pair. If no app has a payload, the previous meta stays.
        for (const TrackedApp &app : std::as_const(m_apps)) {
            if (models.contains(app.id))
                pairs.append({ app.id, models.value(app.id) });
        }
        if (const std::optional<RankCompareData> merged = mergeRankCompareData(pairs))
            m_compareMeta = allAppsCompareMeta(pairs, *merged);
    }
    holdAnswerDefault();
    requestRender();
}

// Returns true when the shown data was worked out again, even if that left nothing to show, and
// false when neither the answer nor the filter has changed. The data is reset first, so an early
// break leaves the table without rows.
bool RankingsSection::refreshShown()
{
    const TableSource source { m_rankingsSerial, m_state.appFilter };
    if (m_shownSource == source)
        return false;
    m_shownSource = source;
    m_shownData.reset();
    if (!m_rankings || m_rankingsIds.isEmpty())
        return true;
    const QHash<QString, RankingsData> &models = *m_rankings;
    switch (m_rankingsKind) {
    case RankingsKind::one:
        m_shownData = trendRows(models.value(m_rankingsIds.first()));
        m_meta = rankings::tableMeta(*m_shownData, m_rankingsGroup);
        break;
    case RankingsKind::filtered: {
        // Asked for one app against a competitor: under another app's chip (or All) those rows are not
        // what the chip says, so nothing is shown until the answer for the new pick lands.
        const QString appId = m_rankingsIds.first();
        if (m_state.appFilter != appId)
            break;
        m_shownData = trendRows(models.value(appId).withAppId(appId));
        // Goes to m_tableMeta and leaves m_meta alone, so the meta made from all the apps survives
        // a one-app answer.
        m_tableMeta = rankings::tableMeta(*m_shownData, m_rankingsGroup);
        break;
    }
    case RankingsKind::all: {
        QList<AppRankings> pairs;
        for (const TrackedApp &app : std::as_const(m_apps)) {
            if (models.contains(app.id))
                pairs.append({ app.id, models.value(app.id) });
        }
        const std::optional<RankingsData> merged = mergeRankingsData(pairs);
        if (!merged)
            break;
        const std::optional<QString> &filter = m_state.appFilter;
        const bool filtered = filter && models.contains(*filter);
        m_shownData = trendRows(filtered ? models.value(*filter).withAppId(*filter) : *merged);
        if (filter)
            m_tableMeta = rankings::tableMeta(*m_shownData, m_rankingsGroup);
        // Made from all the pairs whatever the filter is, while m_tableMeta above describes just
        // the rows on show.
        m_meta = allAppsRankingsMeta(pairs, *merged, m_rankingsGroup);
        break;
    }
    }
    holdAnswerDefault();
    return true;
}

std::optional<RankCompareData> RankingsSection::shownCompare() const
{
    if (!m_compare || m_compareIds.isEmpty())
        return std::nullopt;
    const QHash<QString, RankCompareData> &models = *m_compare;
    if (m_compareIds.size() < 2) {
        const auto found = models.constFind(m_compareIds.first());
        return found == models.cend() ? std::nullopt : std::optional<RankCompareData>(*found);
    }
    QList<AppCompare> pairs;
    for (const TrackedApp &app : m_apps) {
        if (models.contains(app.id))
            pairs.append({ app.id, models.value(app.id) });
    }
    const std::optional<RankCompareData> merged = mergeRankCompareData(pairs);
    // The one app goes through the merge as well, so the result has the same form as for all apps:
    // an owner for each keyword and moves sorted by size.
    if (merged && m_state.appFilter && models.contains(*m_state.appFilter))
        return mergeRankCompareData({ { *m_state.appFilter, models.value(*m_state.appFilter) } });
    return merged;
}

} // namespace velmora::rankings
