#pragma once

#include "service/AccountRecords.h"
#include "store/ActionRequest.h"
#include "store/DashboardPeriod.h"
#include "store/FutureHelpers.h"
#include "store/PageViews.h"
#include "store/ServiceCall.h"
#include "store/StaleMarks.h"
#include "store/StoreContext.h"
#include "store/StoreRequests.h"
#include "store/TrackedApp.h"
#include "store/ViewCache.h"
#include "store/ViewKeys.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <stop_token>

namespace velmora {

// The window's one store of tracked apps and server views. Lives on the main thread; every method is
// called there. Views come from memory, then from the identity's disk cache, then from the service, one
// request per key however many callers wait. Requests run on the store's own pool; every answer is
// handed back on the main thread and each caller gets a future of its own, so callers continue with
// `continueOn(future, this, ...)`. Destroying the store mid-load stops its requests, answers every
// waiting caller with a cancellation and drops its own pending steps.
class MainStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainStore)

public:
    explicit MainStore(StoreContext context, QObject *parent = nullptr);
    ~MainStore() override;

    // ---- View cache
    bool isFresh(const QString &key) const;
    // Memory first, else the disk copy (then kept in memory with the file's date, or as stale when a
    // stale mark covers its key), any age.
    std::optional<QByteArray> cachedData(const QString &key);
    // The fresh memory copy, else one shared fetch of the app's view.
    QFuture<ViewAnswer> loadView(const QString &appId, const QString &view, const ViewQuery &query = {});
    // Joins the running fetch of the key or starts one with call; a success is stored under the key.
    QFuture<ViewAnswer> sharedFetch(const QString &key, ServiceCall call);
    // Follows the signed-in identity: a new one empties memory, the dashboards and the stage numbers,
    // switches the disk cache and cancels every running fetch (its waiters get a cancellation).
    void syncDiskAccount();
    // Marks stale every memory entry whose key begins with "<appId>|<view>" (no reload).
    void invalidate(const QString &appId, const QString &view);
    QFuture<void> invalidateAll();
    QFuture<void> refresh();

    std::optional<ViewCache::Entry> memoryEntry(const QString &key) const;
    const ViewCache &disk() const { return m_disk; }
    std::optional<QString> diskAccount() const { return m_diskAccount; }
    ServiceAccess serviceAccess() const;

    // ---- Work off the main thread
    // Runs job on the store's pool (decoding an answer, say). The future ends cancelled, without
    // running job, once the store is being destroyed; the store waits for a job that already runs.
    template<class T>
    QFuture<T> runOnPool(std::function<T()> job)
    {
        auto promise = startedPromise<T>();
        QFuture<T> future = promise->future();
        if (closing()) {
            future.cancel();
            promise->finish();
            return future;
        }
        m_pool.start([promise, job = std::move(job), stop = m_lifetime.get_token()] {
            if (stop.stop_requested())
                promise->future().cancel();
            else
                promise->addResult(job());
            promise->finish();
        });
        return future;
    }

    // ---- Named actions
    // Posts the action with the service address and token the store holds in memory, on the store's
    // pool. After a success the store does what request.after says (by default every view stale, a new
    // generation and the tracked apps reloaded, and the answer comes once that reload is done); a
    // failure changes nothing. The answer is the action's data or its error (the sentence to show is
    // actionErrorMessage(*answer.error)); a store destroyed meanwhile answers a cancellation. Continue
    // with continueOn(future, caller, ...) so that a caller gone meanwhile receives nothing, or let an
    // ActionRunner do it.
    QFuture<ActionAnswer> performAction(const ActionRequest &request);

    // ---- Tracked apps, account, dashboards
    const QList<TrackedApp> &apps() const { return m_apps; }
    QList<TrackedApp> ownApps() const;
    QList<TrackedApp> competitors(const QString &appId) const;
    std::optional<TrackedApp> app(const QString &appId) const;
    const std::optional<QByteArray> &overview() const { return m_overview; }
    const std::optional<MacAccount> &account() const { return m_account; }
    const QHash<DashboardPeriod, std::shared_ptr<const overview::DashboardPayload>> &dashboards() const { return m_dashboards; }
    // The ticket under which the period's dashboard was installed: every install has a new one, so a
    // reader tells two answers apart by it (an address may be taken again); 0 while there is none.
    quint64 dashboardTicket(DashboardPeriod period) const
    {
        return m_dashboards.contains(period) ? m_dashboardApplied.value(period) : 0;
    }
    bool loadingApps() const { return m_loadingApps; }
    const std::optional<QString> &appsError() const { return m_appsError; }
    bool prefetching() const { return m_prefetching; }

    // Never fails: a failure lands in appsError.
    QFuture<void> loadApps(bool force);
    QFuture<void> installDashboard(DashboardPeriod period, const QByteArray &bytes);
    // Fails only when the request fails.
    QFuture<ViewAnswer> loadDashboard(DashboardPeriod period);
    QFuture<void> prefetchDashboards(DashboardPeriod current, std::stop_token stop = {});
    QFuture<ViewAnswer> overviewData(const QString &period);
    QFuture<ViewAnswer> scorecard(const QString &period);

    // ---- Page views and app briefs
    std::optional<double> cachedPageViews(const QString &appId, const QString &period);
    QFuture<std::optional<double>> pageViews(const QString &appId, const QString &period);
    std::optional<PageViewsTrend> pageViewsTrends(const QStringList &appIds, const QString &period);
    QFuture<void> prepareBriefs();
    bool askingBriefs() const { return m_askingBriefs; }
    const QHash<QString, QString> &briefsAsked() const { return m_briefsAsked; }

    // ---- Stage numbers (written by the main window's stage navigation)
    const QHash<QString, std::shared_ptr<const StageNumbers>> &stageFunnels() const { return m_stageFunnels; }
    void setStageFunnel(const QString &key, std::shared_ptr<const StageNumbers> numbers);

    // ---- Reload trigger and UI requests; setters notify only on a change
    qint64 generation() const { return m_generation; }
    bool refreshing() const { return m_refreshing; }
    const std::optional<PendingSearch> &pendingSearch() const { return m_pendingSearch; }
    void setPendingSearch(const std::optional<PendingSearch> &search);
    bool settingsOpen() const { return m_settingsOpen; }
    void setSettingsOpen(bool open);
    SettingsPane settingsPane() const { return m_settingsPane; }
    void setSettingsPane(SettingsPane pane);
    bool addAppRequested() const { return m_addAppRequested; }
    void setAddAppRequested(bool requested);
    // The raw value of the main window's page.
    const std::optional<QString> &openSectionRequested() const { return m_openSectionRequested; }
    void setOpenSectionRequested(const std::optional<QString> &section);
    qint64 quickOpenToggles() const { return m_quickOpenToggles; }
    void toggleQuickOpen();

signals:
    void appsChanged();
    void overviewChanged();
    void accountChanged();
    void dashboardsChanged();
    void stageFunnelsChanged();
    void loadingAppsChanged();
    void appsErrorChanged();
    void generationChanged(qint64 generation);
    void refreshingChanged();
    void pendingSearchChanged();
    void settingsOpenChanged();
    void settingsPaneChanged();
    void addAppRequestedChanged();
    void openSectionRequestedChanged();
    void quickOpenTogglesChanged();

private:
    struct Flight;
    struct BriefRun;

    // The store's own next step after future; dropped once the store is being destroyed.
    template<class T, class F>
    void whenDone(QFuture<T> future, F fn)
    {
        continueOn(std::move(future), m_steps.get(), std::move(fn));
    }
    bool closing() const { return m_lifetime.stop_requested(); }

    QDateTime now() const;
    std::optional<QString> currentToken() const;
    void markAllStale();
    void bumpGeneration();
    void setApps(const QList<TrackedApp> &apps);
    void setOverview(const std::optional<QByteArray> &bytes);
    void setAccount(const std::optional<MacAccount> &account);
    void setLoadingApps(bool loading);
    void setAppsError(const std::optional<QString> &error);
    void setRefreshing(bool refreshing);
    void finishFlight(const QString &key, const std::shared_ptr<Flight> &flight, ViewAnswer answer);
    // The call on the pool with the service as it is now.
    QFuture<ViewAnswer> startCall(ServiceCall call, std::stop_token stop);
    void actionSucceeded(const std::shared_ptr<Flight> &action, const AfterAction &after, const ActionAnswer &answer);
    void finishAction(const std::shared_ptr<Flight> &action, const ActionAnswer &answer);
    QFuture<void> fetchApps();
    void prefetchStep(std::shared_ptr<QPromise<void>> done, QList<DashboardPeriod> periods, DashboardPeriod current,
                      std::stop_token stop);
    void askNextBrief(std::shared_ptr<BriefRun> run);
    void askBrief(std::shared_ptr<BriefRun> run, bool mayWait);
    void finishBriefRun(std::shared_ptr<BriefRun> run);

    StoreContext m_context;
    // Decodes and disk reads and writes: short work the pages wait on.
    QThreadPool m_pool;
    // Requests to the service and the brief's wait: work that blocks for as long as the network does,
    // kept apart so that a stalled connection never holds a page's cached copy from being decoded.
    QThreadPool m_networkPool;
    std::stop_source m_lifetime;
    // The context of the store's own continuations. It goes first in the destructor, so that none of
    // them runs into a store that is half destroyed (Qt 6.4 asserts when a .then() context dies first).
    std::unique_ptr<QObject> m_steps = std::make_unique<QObject>();

    QHash<QString, ViewCache::Entry> m_memory;
    StaleMarks m_stale;
    QHash<QString, std::shared_ptr<Flight>> m_inflight;
    QList<std::shared_ptr<Flight>> m_actions; // running named actions, each with its one caller
    ViewCache m_disk;
    std::optional<QString> m_diskAccount;
    quint64 m_identityEpoch = 0;

    QList<TrackedApp> m_apps;
    std::optional<QByteArray> m_overview;
    std::optional<MacAccount> m_account;
    QHash<DashboardPeriod, std::shared_ptr<const overview::DashboardPayload>> m_dashboards;
    QHash<DashboardPeriod, quint64> m_dashboardIssued;
    QHash<DashboardPeriod, quint64> m_dashboardApplied;
    QHash<QString, std::shared_ptr<const StageNumbers>> m_stageFunnels;
    bool m_prefetching = false;
    QHash<QString, QString> m_briefsAsked;
    bool m_askingBriefs = false;
    bool m_loadingApps = false;
    std::optional<QString> m_appsError;
    qint64 m_generation = 0;
    bool m_refreshing = false;
    std::optional<PendingSearch> m_pendingSearch;
    bool m_settingsOpen = false;
    SettingsPane m_settingsPane = SettingsPane::Account;
    bool m_addAppRequested = false;
    std::optional<QString> m_openSectionRequested;
    qint64 m_quickOpenToggles = 0;
};

} // namespace velmora
