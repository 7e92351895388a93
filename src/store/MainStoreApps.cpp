/*
 * Loads the overview answer and turns it into the store's app list, account and Week dashboard,
 * and loads the scorecard and the other periods' dashboards. loadApps first publishes what the
 * cache holds, then calls fetchApps when forced or when that copy is not fresh; both hand the
 * bytes to installDashboard, which decodes them on m_pool. loadDashboard takes a similar path for
 * one other period, and prefetchDashboards walks the periods one after another. The void futures
 * finish after a failed load too, so they say that work has ended, not that it succeeded.
 */
#include "store/MainStore.h"

#include "platform/Json.h"
#include "store/FutureHelpers.h"

#include <QtConcurrent/QtConcurrentRun>

namespace velmora {

namespace {

const QString kOverviewKey = QStringLiteral("overview");
const QString kOverviewPath = QStringLiteral("api/v1/mac/overview");

struct AppsMember
{
    QList<TrackedApp> apps;
    static AppsMember fromJson(const JsonReader &in)
    {
        AppsMember member;
        if (in.expectObject())
            member.apps = in["apps"].required<QList<TrackedApp>>();
        return member;
    }
};

std::optional<QList<TrackedApp>> decodeApps(const QByteArray &bytes)
{
    auto decoded = decodeJson<AppsMember>(bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->apps);
}

// Read apart from the apps: a bad account never keeps the apps from showing.
std::optional<MacAccount> decodeAccount(const QByteArray &bytes)
{
    const auto parsed = parseJson(bytes);
    // Only a JSON object can hold an account; unreadable bytes and any other top-level value give
    // none.
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return JsonReader(*parsed)["account"].lenient<MacAccount>();
}

} // namespace

QList<TrackedApp> MainStore::ownApps() const
{
    return ownAppsOf(m_apps);
}

QList<TrackedApp> MainStore::competitors(const QString &appId) const
{
    return competitorsOf(m_apps, appId);
}

// Returns a copy of the first match, so a later setApps does not change what the caller holds; an
// unknown id gives none.
std::optional<TrackedApp> MainStore::app(const QString &appId) const
{
    for (const TrackedApp &app : m_apps) {
        if (app.id == appId)
            return app;
    }
    return std::nullopt;
}

void MainStore::setApps(const QList<TrackedApp> &apps)
{
    // An equal list emits nothing, so a refetch with unchanged apps does not disturb listeners.
    // The setters below keep the same rule, and each stores its value before emitting, so a slot
    // that reads back sees the new one.
    if (m_apps == apps)
        return;
    m_apps = apps;
    emit appsChanged();
}

void MainStore::setOverview(const std::optional<QByteArray> &bytes)
{
    if (m_overview == bytes)
        return;
    m_overview = bytes;
    emit overviewChanged();
}

void MainStore::setAccount(const std::optional<MacAccount> &account)
{
    if (m_account == account)
        return;
    m_account = account;
    emit accountChanged();
}

void MainStore::setLoadingApps(bool loading)
{
    if (m_loadingApps == loading)
        return;
    m_loadingApps = loading;
    emit loadingAppsChanged();
}

void MainStore::setAppsError(const std::optional<QString> &error)
{
    if (m_appsError == error)
        return;
    m_appsError = error;
    emit appsErrorChanged();
}

QFuture<void> MainStore::loadApps(bool force)
{
    auto done = startedPromise<void>();
    QFuture<void> result = done->future();

    QFuture<void> installed = readyFuture();
    // The cache is read only while no overview is held, so a cached copy does not replace one
    // already fetched. If its app list does not decode, nothing is set and the fetch below starts
    // from scratch.
    if (!m_overview) {
        if (const auto bytes = cachedData(kOverviewKey)) {
            if (auto apps = decodeApps(*bytes)) {
                setApps(*apps);
                setOverview(*bytes);
                setAccount(decodeAccount(*bytes));
                installed = installDashboard(DashboardPeriod::Week, *bytes);
            }
        }
    }
    // The choice waits for the cached dashboard's decode, so a load that needs no fetch still
    // finishes after it. Force skips the freshness test, not the cached copy. m_overview is tested
    // as well, because fresh bytes may have failed to decode.
    whenDone(installed, [this, force, done] {
        if (!force && m_overview && isFresh(kOverviewKey)) {
            done->finish();
            return;
        }
        whenDone(fetchApps(), [done] { done->finish(); });
    });
    return result;
}

QFuture<void> MainStore::fetchApps()
{
    // With an overview already held, a refetch runs without raising the loading flag.
    if (!m_overview)
        setLoadingApps(true);
    auto done = startedPromise<void>();
    whenDone(sharedFetch(kOverviewKey, serviceDataCall(kOverviewPath, {})), [this, done](const ViewAnswer &answer) {
        // Each way out of the callback has to end here, or the flag would stay up and loadApps
        // would never finish.
        auto finish = [this, done] {
            setLoadingApps(false);
            done->finish();
        };
        if (!answer) {
            // A cancelled fetch leaves the earlier error text as it was.
            if (!answer.error->isCancelled())
                setAppsError(userMessage(*answer.error));
            finish();
            return;
        }
        auto apps = decodeApps(answer.data);
        if (!apps) {
            // The bytes stay cached all the same; only this load counts as failed.
            setAppsError(userMessage(VelmoraError::badResponse()));
            finish();
            return;
        }
        setApps(*apps);
        // Unlike the cached path in loadApps, an answer without a readable account keeps the
        // account already held.
        if (auto account = decodeAccount(answer.data))
            setAccount(account);
        setOverview(answer.data);
        setAppsError(std::nullopt);
        // The loading flag falls only once the decode of the Week dashboard has ended.
        whenDone(installDashboard(DashboardPeriod::Week, answer.data), finish);
    });
    return done->future();
}

QFuture<void> MainStore::installDashboard(DashboardPeriod period, const QByteArray &bytes)
{
    // With no decoder set, or while closing, nothing is installed, but the future is finished so
    // that chained steps go on.
    if (!m_context.dashboards.decode || closing())
        return readyFuture();
    // Tickets keep a slow decode of an older answer from replacing a newer one that finished first.
    const quint64 ticket = ++m_dashboardIssued[period];
    // A decode begun under one identity is dropped if the epoch has moved on by the time it ends.
    const quint64 epoch = m_identityEpoch;
    // Copied out so that the work on the pool touches no member of the store.
    auto decode = m_context.dashboards.decode;
    auto done = startedPromise<void>();
    whenDone(QtConcurrent::run(&m_pool, [decode, bytes, period] { return decode(bytes, period); }),
             [this, period, ticket, epoch, done](std::shared_ptr<const overview::DashboardPayload> payload) {
                 // Say tickets 1 and 2 are issued for a period and 2 finishes first: the applied
                 // ticket becomes 2, and 1 is dropped because 1 > 2 is false. A null payload
                 // leaves the earlier dashboard in place and does not raise the applied ticket.
                 if (payload && epoch == m_identityEpoch && ticket > m_dashboardApplied.value(period)) {
                     m_dashboardApplied[period] = ticket;
                     m_dashboards.insert(period, std::move(payload));
                     emit dashboardsChanged();
                 }
                 // Finished even when the payload was dropped; m_dashboards tells whether a
                 // dashboard is there.
                 done->finish();
             });
    return done->future();
}

QFuture<ViewAnswer> MainStore::loadDashboard(DashboardPeriod period)
{
    auto done = startedPromise<ViewAnswer>();
    // Week comes out of the same answer as the apps, so it goes through loadApps, and the answer
    // returned here carries no bytes.
    if (period == DashboardPeriod::Week) {
        whenDone(loadApps(false), [done] { fulfil(*done, ViewAnswer::ok({})); });
        return done->future();
    }

    const QString name = dashboardPeriodRawValue(period);
    const QString key = QStringLiteral("overview|") + name;
    QFuture<void> installed = readyFuture();
    if (!m_dashboards.contains(period)) {
        if (const auto bytes = cachedData(key))
            installed = installDashboard(period, *bytes);
    }
    whenDone(installed, [this, period, key, name, done] {
        // A dashboard that is installed but stale stays in m_dashboards while its replacement is
        // fetched.
        if (m_dashboards.contains(period) && isFresh(key)) {
            fulfil(*done, ViewAnswer::ok({}));
            return;
        }
        whenDone(overviewData(name), [this, period, done](const ViewAnswer &answer) {
            if (!answer) {
                fulfil(*done, answer);
                return;
            }
            whenDone(installDashboard(period, answer.data), [done, answer] { fulfil(*done, answer); });
        });
    });
    return done->future();
}

QFuture<ViewAnswer> MainStore::overviewData(const QString &period)
{
    const QString key = QStringLiteral("overview|") + period;
    // Freshness alone is not enough: if the bytes are gone, the fetch is made after all.
    if (isFresh(key)) {
        if (auto bytes = cachedData(key))
            return readyFuture(ViewAnswer::ok(*bytes));
    }
    return sharedFetch(key, serviceDataCall(kOverviewPath, { { QStringLiteral("period"), period } }));
}

QFuture<ViewAnswer> MainStore::scorecard(const QString &period)
{
    const QString key = QStringLiteral("scorecard|") + period;
    if (isFresh(key)) {
        if (auto bytes = cachedData(key))
            return readyFuture(ViewAnswer::ok(*bytes));
    }
    return sharedFetch(key, serviceDataCall(QStringLiteral("api/v1/mac/scorecard"), { { QStringLiteral("period"), period } }));
}

QFuture<void> MainStore::prefetchDashboards(DashboardPeriod current, std::stop_token stop)
{
    // One walk at a time: a second call gets a finished future at once, not the future of the
    // running walk.
    if (m_prefetching)
        return readyFuture();
    m_prefetching = true;
    auto done = startedPromise<void>();
    QFuture<void> result = done->future();
    prefetchStep(done, allDashboardPeriods(), current, std::move(stop));
    return result;
}

void MainStore::prefetchStep(std::shared_ptr<QPromise<void>> done, QList<DashboardPeriod> periods,
                             DashboardPeriod current, std::stop_token stop)
{
    // Drops periods at the front only. Later ones are tested when their turn comes, so a dashboard
    // installed meanwhile by another load is not loaded again.
    while (!periods.isEmpty() && (periods.first() == current || m_dashboards.contains(periods.first())))
        periods.removeFirst();
    // A stop request is noticed between steps; the load under way ends first.
    if (periods.isEmpty() || stop.stop_requested()) {
        m_prefetching = false;
        done->finish();
        return;
    }
    // Taken off the list before it is loaded, so a period that fails is not tried again and the
    // walk comes to an end.
    const DashboardPeriod period = periods.takeFirst();
    auto next = [this, done, periods, current, stop] { prefetchStep(done, periods, current, stop); };
    // A cached copy, stale or not, is installed as it is; only a missing one is loaded.
    if (const auto bytes = cachedData(QStringLiteral("overview|") + dashboardPeriodRawValue(period)))
        whenDone(installDashboard(period, *bytes), next);
    else
        whenDone(loadDashboard(period), [next](const ViewAnswer &) { next(); });
}

} // namespace velmora
