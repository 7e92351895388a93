/*
 * Fetches the funnel numbers for one app or for all apps over a period and puts them into the
 * store under a key made from both. load starts a run that passes from one asynchronous step to
 * the next: first figures from cached data where there are any, then fresh ones with page views
 * and their trend. A newer run for the same key takes over, and results of the older one are
 * dropped in store(). Each path ends in finish(), which reports the key whether or not numbers
 * were stored.
 */
#include "window/StageNumbersLoader.h"

#include "pages/shared/overview/DashboardPayload.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

namespace velmora {

// On the store's pool, whose idle workers end after a second, taking their parsers' buffers along.
QFuture<std::optional<overview::HomeFunnel>> StageNumbersLoader::decodeOffThread(QByteArray payload)
{
    return m_store.runOnPool<std::optional<overview::HomeFunnel>>(
        [payload = std::move(payload)] { return decodeStageFunnel(payload); });
}

struct StageNumbersLoader::Run
{
    // The steps share one run through a shared_ptr in their continuations, so it lives until the
    // last of them is done.
    QString key;
    quint64 sequence = 0;
    std::optional<QString> appId;
    OverviewPeriod period = OverviewPeriod::month;
    std::optional<overview::HomeFunnel> funnel;
    QStringList appIds;
    QList<std::optional<double>> pageViews;
};

StageNumbersLoader::StageNumbersLoader(MainStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

bool StageNumbersLoader::load(const std::optional<QString> &appId, OverviewPeriod period, qint64 generation)
{
    const QString key = stageKey(appId, period);
    // Only a run of the same generation blocks a new one. If run 4 is under way and a newer
    // generation asks, run 5 starts beside it and 4 can no longer store.
    if (const auto running = m_running.find(key); running != m_running.end() && running->second == generation)
        return false;
    auto run = std::make_shared<Run>();
    run->key = key;
    run->sequence = ++m_next;
    run->appId = appId;
    run->period = period;
    // Recorded before the first step starts, because store() and finish() check the run against
    // these entries.
    m_sequence.insert(key, run->sequence);
    m_running.insert(key, { run->sequence, generation });
    if (appId)
        loadOne(run);
    else
        loadAll(run);
    return true;
}

bool StageNumbersLoader::current(const Run &run) const
{
    return m_sequence.value(run.key) == run.sequence;
}

void StageNumbersLoader::store(const Run &run, overview::OverviewFunnelModel model)
{
    if (!current(run))
        return;
    m_store.setStageFunnel(run.key, std::make_shared<const StageNumbers>(StageNumbers { std::move(model) }));
}

void StageNumbersLoader::finish(const Run &run)
{
    // An overtaken run must leave the newer run's entry alone, or load would start a duplicate. It
    // still emits finished.
    if (const auto running = m_running.find(run.key); running != m_running.end() && running->first == run.sequence)
        m_running.erase(running);
    emit finished(run.key);
}

void StageNumbersLoader::loadOne(std::shared_ptr<Run> run)
{
    const QString periodRaw = overviewPeriodRawValue(run->period);
    const ViewQuery query { { QStringLiteral("period"), periodRaw } };
    const QString appId = *run->appId;

    auto network = [this, run, appId, periodRaw, query] {
        continueOn(m_store.loadView(appId, QStringLiteral("overview"), query), this, [this, run, appId, periodRaw](ViewAnswer answer) {
            if (!answer) {
                finish(*run);
                return;
            }
            continueOn(decodeOffThread(answer.data), this, [this, run, appId, periodRaw](std::optional<overview::HomeFunnel> funnel) {
                if (!funnel) {
                    finish(*run);
                    return;
                }
                run->funnel = std::move(funnel);
                continueOn(m_store.pageViews(appId, periodRaw), this, [this, run, appId, periodRaw](std::optional<double> views) {
                    auto model = stageFunnelModel(*run->funnel, views);
                    model.applyPageViewsTrend(m_store.pageViewsTrends({ appId }, periodRaw));
                    store(*run, std::move(model));
                    finish(*run);
                });
            });
        });
    };

    // Cached data only fills a gap: numbers already stored under the key are not replaced by it.
    if (!m_store.stageFunnels().contains(run->key)) {
        if (auto cached = m_store.cachedData(viewKey(appId, QStringLiteral("overview"), query))) {
            continueOn(decodeOffThread(*cached), this, [this, run, appId, periodRaw, network](std::optional<overview::HomeFunnel> funnel) {
                if (funnel)
                    store(*run, stageFunnelModel(*funnel, m_store.cachedPageViews(appId, periodRaw)));
                network();
            });
            // The network step starts from the continuation above instead, so the cached figures
            // can't arrive after the fresh ones and overwrite them.
            return;
        }
    }
    network();
}

void StageNumbersLoader::loadAll(std::shared_ptr<Run> run)
{
    const DashboardPeriod period = dashboardPeriod(run->period);
    continueOn(m_store.loadDashboard(period), this, [this, run, period](ViewAnswer) {
        // The payload is read from the store and not from the answer, so a dashboard already held
        // there can still serve.
        const auto payload = m_store.dashboards().value(period);
        if (payload) {
            if (const auto *home = payload->home(); home && home->home)
                run->funnel = home->home->funnel;
            else if (const auto *lifetime = payload->lifetime())
                run->funnel = lifetime->funnel;
        }
        if (!run->funnel) {
            finish(*run);
            return;
        }
        const QString periodRaw = overviewPeriodRawValue(run->period);
        QList<std::optional<double>> cached;
        for (const TrackedApp &app : m_store.ownApps()) {
            run->appIds.append(app.id);
            cached.append(m_store.cachedPageViews(app.id, periodRaw));
        }
        // Shows a total from cached page views at once, before the slower requests, one per app,
        // begin.
        store(*run, stageFunnelModel(*run->funnel, totalPageViews(cached)));
        nextPageViews(run);
    });
}

void StageNumbersLoader::nextPageViews(std::shared_ptr<Run> run)
{
    const QString periodRaw = overviewPeriodRawValue(run->period);
    // The number of answers is also the index of the next app: with 1 of 3 in, appIds.at(1) is
    // asked next. Without apps, 0 equals 0 and the run ends at once.
    if (run->pageViews.size() == run->appIds.size()) {
        auto model = stageFunnelModel(*run->funnel, totalPageViews(run->pageViews));
        model.applyPageViewsTrend(m_store.pageViewsTrends(run->appIds, periodRaw));
        store(*run, std::move(model));
        finish(*run);
        return;
    }
    // One app after the other, as the store shares each app's request with other callers.
    continueOn(m_store.pageViews(run->appIds.at(run->pageViews.size()), periodRaw), this, [this, run](std::optional<double> views) {
        // A missing answer is appended too, otherwise the count would stand still and the same app
        // be asked again without end.
        run->pageViews.append(views);
        nextPageViews(run);
    });
}

} // namespace velmora
