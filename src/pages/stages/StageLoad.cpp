/*
 * Loads the data of one funnel stage's page as a chain of asynchronous steps, each started from
 * the answer of the one before. A run carries the serial it was started with, and its answers are
 * checked against m_serial before they write; a new run, other apps or another period move the
 * serial on. Payloads are decoded on the store's pool, and a result that changes m_state counts up
 * the version of its part and emits changed(). A failed request or an undecodable payload does not
 * end the chain: it goes on with the next step.
 */
#include "pages/stages/StageLoad.h"

#include "store/FutureHelpers.h"
#include "store/MainStore.h"

namespace velmora::stages {

namespace {

// Callers learn only that there is no record, not why. Downloads and revenue then keep the app's
// last entry, while a child fact is removed.
template<class T>
std::optional<T> decodedOrNone(const QByteArray &bytes)
{
    auto decoded = decodeJson<T>(bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// Sets the app's entry of a map to the record, or removes it when there is none.
template<class T>
void putOrRemove(QHash<QString, T> &map, const QString &appId, const std::optional<T> &record)
{
    if (record)
        map.insert(appId, *record);
    else
        map.remove(appId);
}

// Decodes a child view into the write it makes to the facts; runs on the pool and reads only its input.
std::function<void(StageChildFacts &)> stageFactsWrite(const QString &appId, const QString &view, const std::optional<QByteArray> &bytes)
{
    // The tag only names the record type; its value is not read. The calls sit in the captures
    // below, so decoding is done before this function returns, and the write it returns only
    // copies a finished record. Missing bytes and bytes that do not decode both give none, which
    // putOrRemove turns into a removal.
    const auto decode = [&](auto tag) {
        using T = decltype(tag);
        return bytes ? decodedOrNone<T>(*bytes) : std::nullopt;
    };
    if (view == QLatin1String("countries"))
        return [appId, r = decode(CountriesLite {})](StageChildFacts &f) { putOrRemove(f.countries, appId, r); };
    if (view == QLatin1String("opportunities"))
        return [appId, r = decode(OpportunitiesLite {})](StageChildFacts &f) { putOrRemove(f.opportunities, appId, r); };
    if (view == QLatin1String("metadata"))
        return [appId, r = decode(MetadataLite {})](StageChildFacts &f) { putOrRemove(f.metadata, appId, r); };
    if (view == QLatin1String("recommendations"))
        return [appId, r = decode(ListingLite {})](StageChildFacts &f) { putOrRemove(f.listing, appId, r); };
    if (view == QLatin1String("ratings"))
        return [appId, r = decode(RatingsLite {})](StageChildFacts &f) { putOrRemove(f.ratings, appId, r); };
    if (view == QLatin1String("usage"))
        return [appId, r = decode(UsageLite {})](StageChildFacts &f) {
            putOrRemove(f.usage, appId, r);
            // usageFrom comes from the same record, so it must not outlive it: it is removed when
            // there is no usage record and also when the record has no retentionFrom.
            putOrRemove(f.usageFrom, appId, r ? r->retentionFrom : std::nullopt);
        };
    if (view == QLatin1String("revenue"))
        return [appId, r = decode(RevenueLite {})](StageChildFacts &f) { putOrRemove(f.revenue, appId, r); };
    // An unknown view still yields a callable, because nextLite calls the write without testing it
    // and an empty std::function would throw there.
    return [](StageChildFacts &) { };
}

// Whether the app's entry was already written from these bytes. The bytes are recorded only once their
// record is written: a run superseded while it decodes writes nothing, so the next run must decode them.
bool alreadyDecoded(const QHash<QString, QByteArray> &written, const QString &appId, const QByteArray &bytes)
{
    const auto found = written.constFind(appId);
    return found != written.cend() && *found == bytes;
}

} // namespace

QStringList stageChildViews(FunnelStep stage)
{
    // Two apps on the impressions stage make 2 × 3 = 6 child jobs; posts and downloads make none.
    // A name added here also needs its branch in stageFactsWrite, or its answer changes no fact.
    switch (stage) {
    case FunnelStep::impressions: return { QStringLiteral("countries"), QStringLiteral("opportunities"), QStringLiteral("metadata") };
    case FunnelStep::pageViews: return { QStringLiteral("recommendations"), QStringLiteral("ratings") };
    case FunnelStep::retained: return { QStringLiteral("usage") };
    case FunnelStep::paying: return { QStringLiteral("revenue") };
    case FunnelStep::posts:
    case FunnelStep::downloads: return {};
    }
    return {};
}

StageLoad::StageLoad(MainStore &store, FunnelStep stage, QStringList appIds, OverviewPeriod period, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_stage(stage)
    , m_appIds(std::move(appIds))
    , m_period(period)
{
}

void StageLoad::run()
{
    if (!m_store)
        return;
    const quint64 serial = ++m_serial;
    m_running = true;
    MainStore &store = *m_store;
    const QString raw = overviewPeriodRawValue(m_period);
    QHash<QString, double> quick;
    for (const QString &id : m_appIds) {
        if (const auto views = store.cachedPageViews(id, raw))
            quick.insert(id, *views);
    }
    // The cached values replace the whole map, so an app without a cached value has no number
    // until loadPageViews brings one.
    setPageViews(quick, store.pageViewsTrends(m_appIds, raw));
    // The dashboard's answer itself is not looked at: the downloads follow whether or not it
    // arrived.
    continueOn(store.loadDashboard(dashboardPeriod(m_period)), this, [this, serial](const ViewAnswer &) {
        if (current(serial))
            loadDownloads(serial, 0);
    });
}

// Walks the apps together with loadPageViews, which calls back with index + 1. For apps A and B
// the order is downloads A, page views A, downloads B, page views B; index 2 then leaves the walk.
// An empty app list leaves it at once, which also keeps at(index) in range.
void StageLoad::loadDownloads(quint64 serial, qsizetype index)
{
    if (index >= m_appIds.size()) {
        // The numbers stay as they are; only the trend is read again, since the page views loaded
        // during the walk may have changed it.
        setPageViews(m_state.pageViews, m_store->pageViewsTrends(m_appIds, overviewPeriodRawValue(m_period)));
        loadChildFacts(serial);
        return;
    }
    const QString id = m_appIds.at(index);
    continueOn(m_store->loadView(id, QStringLiteral("downloads")), this, [this, serial, index, id](const ViewAnswer &answer) {
        if (!current(serial))
            return;
        if (!answer) {
            loadPageViews(serial, index);
            return;
        }
        const QByteArray bytes = answer.data;
        if (alreadyDecoded(m_downloadBytes, id, bytes)) {
            loadPageViews(serial, index);
            return;
        }
        continueOn(m_store->runOnPool<std::optional<StageDownloads>>([bytes] { return decodedOrNone<StageDownloads>(bytes); }), this,
                   [this, serial, index, id, bytes](const std::optional<StageDownloads> &downloads) {
                       if (!current(serial))
                           return;
                       // Bytes that do not decode are not recorded, so the next run tries them
                       // again.
                       if (downloads) {
                           m_downloadBytes.insert(id, bytes);
                           m_state.downloads.insert(id, *downloads);
                           ++m_versions.downloads;
                           emit changed();
                       }
                       loadPageViews(serial, index);
                   });
    });
}

void StageLoad::loadPageViews(quint64 serial, qsizetype index)
{
    const QString id = m_appIds.at(index);
    continueOn(m_store->pageViews(id, overviewPeriodRawValue(m_period)), this,
               [this, serial, index, id](std::optional<double> views) {
                   if (!current(serial))
                       return;
                   if (views) {
                       // The new value goes into a copy, because setPageViews compares its
                       // argument with m_state: edited in place, the two would be equal and the
                       // change would be neither counted nor announced.
                       QHash<QString, double> next = m_state.pageViews;
                       next.insert(id, *views);
                       setPageViews(next, m_state.pageViewsTrend);
                   }
                   loadDownloads(serial, index + 1);
               });
}

void StageLoad::loadChildFacts(quint64 serial)
{
    QList<LiteJob> jobs;
    for (const QString &id : m_appIds) {
        for (const QString &view : stageChildViews(m_stage))
            jobs << LiteJob { id, view };
    }
    // The jobs edit a copy of the facts, so the page keeps the last published set until nextLite
    // replaces it in a single change.
    nextLite(serial, jobs, m_state.facts, {});
}

void StageLoad::nextLite(quint64 serial, QList<LiteJob> jobs, StageChildFacts working, FactBytes seen)
{
    if (jobs.isEmpty()) {
        // Facts written from the same bytes as the last ones are the same facts.
        if (seen != m_factBytes) {
            m_factBytes = std::move(seen);
            m_state.facts = std::move(working);
            ++m_versions.facts;
            emit changed();
        }
        end(serial);
        return;
    }
    const LiteJob job = jobs.takeFirst();
    loadLite(serial, job, [this, serial, job, jobs, working, seen](std::optional<QByteArray> bytes) mutable {
        // A view that was not found is recorded too, as none. A view that appears or vanishes
        // between two runs therefore makes the maps differ, and the facts are published.
        seen.insert(job.appId + QLatin1Char('|') + job.view, bytes);
        continueOn(m_store->runOnPool<FactsWrite>([job, bytes] { return stageFactsWrite(job.appId, job.view, bytes); }), this,
                   [this, serial, job, jobs, working, seen](const FactsWrite &write) mutable {
                       if (!current(serial))
                           return;
                       write(working);
                       // The child fact just written comes from the revenue view without a period.
                       // The period's own figures are a separate request, and the next job waits
                       // until that is through.
                       if (job.view == QLatin1String("revenue")) {
                           loadRevenue(serial, job.appId, [this, serial, jobs, working, seen] { nextLite(serial, jobs, working, seen); });
                           return;
                       }
                       nextLite(serial, jobs, working, seen);
                   });
    });
}

// With a cached copy, done runs before this function returns. When the run is superseded while the
// request is open, done is not called at all and the chain stops there.
void StageLoad::loadLite(quint64 serial, const LiteJob &job, std::function<void(std::optional<QByteArray>)> done)
{
    // Any cached copy serves, however old; only a view never seen is asked for.
    if (auto cached = m_store->cachedData(viewKey(job.appId, job.view))) {
        done(std::move(cached));
        return;
    }
    continueOn(m_store->loadView(job.appId, job.view), this, [this, serial, done](const ViewAnswer &answer) {
        if (!current(serial))
            return;
        done(answer ? std::optional<QByteArray>(answer.data) : std::nullopt);
    });
}

void StageLoad::loadRevenue(quint64 serial, const QString &appId, std::function<void()> done)
{
    ViewQuery query;
    query.insert(QStringLiteral("period"), overviewPeriodRawValue(m_period));
    // With a cached answer this is the second step, otherwise the only one: cached figures are
    // shown first and the request is made all the same. If it returns the cached bytes,
    // decodeRevenue finds them already decoded and goes straight to done.
    const auto fresh = [this, serial, appId, query, done] {
        continueOn(m_store->loadView(appId, QStringLiteral("revenue"), query), this, [this, serial, appId, done](const ViewAnswer &answer) {
            if (!current(serial))
                return;
            if (!answer) {
                done();
                return;
            }
            decodeRevenue(serial, appId, answer.data, done);
        });
    };
    if (const auto cached = m_store->cachedData(viewKey(appId, QStringLiteral("revenue"), query))) {
        decodeRevenue(serial, appId, *cached, fresh);
        return;
    }
    fresh();
}

void StageLoad::decodeRevenue(quint64 serial, const QString &appId, const QByteArray &bytes, std::function<void()> done)
{
    if (alreadyDecoded(m_revenueBytes, appId, bytes)) {
        done();
        return;
    }
    continueOn(m_store->runOnPool<std::optional<RevenueData>>([bytes, appId]() -> std::optional<RevenueData> {
                   auto data = decodedOrNone<RevenueData>(bytes);
                   if (!data)
                       return std::nullopt;
                   return data->taggedWithApp(appId);
               }),
               this, [this, serial, appId, bytes, done](const std::optional<RevenueData> &data) {
                   if (!current(serial))
                       return;
                   if (data) {
                       m_revenueBytes.insert(appId, bytes);
                       m_state.revenue.insert(appId, *data);
                       ++m_versions.revenue;
                       emit changed();
                   }
                   done();
               });
}

void StageLoad::setAppIds(const QStringList &appIds)
{
    if (appIds == m_appIds)
        return;
    // This only stops the old run, which then emits no finished(); the new apps are loaded by the
    // next run().
    m_appIds = appIds;
    ++m_serial;
    m_running = false;
}

void StageLoad::setPeriod(OverviewPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    ++m_serial;
    m_running = false;
    // The bytes must go together with the revenue decoded from them. If they stayed, an answer for
    // the new period with the same bytes would pass as already written, and the revenue would stay
    // empty.
    m_revenueBytes.clear();
    if (!m_state.revenue.isEmpty()) {
        m_state.revenue.clear();
        ++m_versions.revenue;
    }
    if (!m_state.pageViews.isEmpty() || m_state.pageViewsTrend) {
        m_state.pageViews.clear();
        m_state.pageViewsTrend.reset();
        ++m_versions.pageViews;
    }
    // Sent even when there was nothing to clear, since the period itself has changed.
    emit changed();
}

void StageLoad::setPageViews(const QHash<QString, double> &views, const std::optional<PageViewsTrend> &trend)
{
    if (views == m_state.pageViews && trend == m_state.pageViewsTrend)
        return;
    m_state.pageViews = views;
    m_state.pageViewsTrend = trend;
    ++m_versions.pageViews;
    emit changed();
}

void StageLoad::end(quint64 serial)
{
    if (!current(serial))
        return;
    m_running = false;
    emit finished();
}

} // namespace velmora::stages
