#include "store/MainStore.h"

#include "platform/Log.h"
#include "store/FutureHelpers.h"

#include <QtConcurrent/QtConcurrentRun>

namespace velmora {

// A running fetch (shared by every caller of its key) or named action (with its one caller).
struct MainStore::Flight
{
    std::stop_source stop;
    QList<std::shared_ptr<QPromise<ViewAnswer>>> waiters;

    QFuture<ViewAnswer> addWaiter()
    {
        auto promise = startedPromise<ViewAnswer>();
        waiters.append(promise);
        return promise->future();
    }
    void answerAll(const ViewAnswer &answer)
    {
        const auto all = std::exchange(waiters, {});
        for (const auto &promise : all)
            fulfil(*promise, answer);
    }
};

namespace {

constexpr int kIdleWorkerMs = 1000;

// What the answers kept in memory may weigh together: past it, the ones stored longest ago leave (the
// disk still has them). The newest answer stays even when it alone weighs more.
constexpr qint64 kMemoryBytes = 24 * 1024 * 1024;

void remember(QHash<QString, ViewCache::Entry> &memory, const QString &key, const ViewCache::Entry &entry)
{
    memory.insert(key, entry);
    qint64 total = 0;
    for (const ViewCache::Entry &kept : std::as_const(memory))
        total += kept.data.size();
    while (total > kMemoryBytes) {
        auto oldest = memory.end();
        for (auto it = memory.begin(); it != memory.end(); ++it) {
            if (it.key() != key && (oldest == memory.end() || it->at < oldest->at))
                oldest = it;
        }
        if (oldest == memory.end())
            break;
        total -= oldest->data.size();
        memory.erase(oldest);
    }
}

} // namespace

MainStore::MainStore(StoreContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    if (!m_context.clock)
        m_context.clock = std::make_shared<SystemClock>();
    if (!m_context.sleeper)
        m_context.sleeper = std::make_shared<RealSleeper>();
    m_pool.setMaxThreadCount(std::max(1, m_context.maxThreads));
    m_networkPool.setMaxThreadCount(std::max(1, m_context.maxThreads));
    // Each worker keeps the JSON parser's buffers of the largest answer it decoded; an idle worker
    // leaves soon, and those megabytes with it, rather than after Qt's half a minute.
    m_pool.setExpiryTimeout(kIdleWorkerMs);
    m_networkPool.setExpiryTimeout(kIdleWorkerMs);
}

MainStore::~MainStore()
{
    m_lifetime.request_stop();
    for (const auto &flight : std::as_const(m_inflight))
        flight->stop.request_stop();
    // Requests, decodes and waits all end promptly on the stop; none of them touches the store.
    m_networkPool.waitForDone();
    m_pool.waitForDone();
    // From here on no step of the store's own runs: a step still queued or yet to come is dropped, and
    // the promises it held end as cancelled for whoever waits on them.
    m_steps.reset();
    const auto flights = std::exchange(m_inflight, {});
    for (const auto &flight : flights)
        flight->answerAll(ViewAnswer::failed(VelmoraFailure::cancelled()));
    const auto actions = std::exchange(m_actions, {});
    for (const auto &action : actions)
        action->answerAll(ActionAnswer::failed(VelmoraFailure::cancelled()));
}

QDateTime MainStore::now() const
{
    return m_context.clock->now();
}

std::optional<QString> MainStore::currentToken() const
{
    if (!m_context.token)
        return std::nullopt;
    auto token = m_context.token();
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

ServiceAccess MainStore::serviceAccess() const
{
    return ServiceAccess { m_context.baseURL ? m_context.baseURL() : QUrl(), currentToken(), m_context.transport, m_context.clientHeader };
}

bool MainStore::isFresh(const QString &key) const
{
    const auto it = m_memory.constFind(key);
    if (it == m_memory.cend())
        return false;
    const std::optional<QDateTime> sent = m_context.sentDataAt ? m_context.sentDataAt() : std::nullopt;
    return isFreshEntry(it->at, now(), sent);
}

std::optional<ViewCache::Entry> MainStore::memoryEntry(const QString &key) const
{
    const auto it = m_memory.constFind(key);
    if (it == m_memory.cend())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> MainStore::cachedData(const QString &key)
{
    syncDiskAccount();
    if (const auto it = m_memory.constFind(key); it != m_memory.cend())
        return it->data;
    auto entry = m_disk.read(key);
    if (!entry)
        return std::nullopt;
    // The file's date would make a copy from before a stale mark look fresh again.
    if (m_stale.isStale(key))
        entry->at = distantPast();
    remember(m_memory, key, *entry);
    return entry->data;
}

QFuture<ViewAnswer> MainStore::loadView(const QString &appId, const QString &view, const ViewQuery &query)
{
    const QString key = viewKey(appId, view, query);
    // Freshness first: a copy that is only on disk is not looked at here.
    if (isFresh(key)) {
        if (auto bytes = cachedData(key))
            return readyFuture(ViewAnswer::ok(*bytes));
    }
    return sharedFetch(key, macViewCall(appId, view, query));
}

QFuture<ViewAnswer> MainStore::sharedFetch(const QString &key, ServiceCall call)
{
    // A caller answered during destruction gets nothing new started behind it.
    if (closing())
        return readyFuture(ViewAnswer::failed(VelmoraFailure::cancelled()));
    syncDiskAccount();
    if (const auto running = m_inflight.value(key))
        return running->addWaiter();

    auto flight = std::make_shared<Flight>();
    m_inflight.insert(key, flight);
    QFuture<ViewAnswer> mine = flight->addWaiter();
    whenDone(startCall(std::move(call), flight->stop.get_token()),
             [this, key, flight](ViewAnswer answer) { finishFlight(key, flight, std::move(answer)); });
    return mine;
}

QFuture<ViewAnswer> MainStore::startCall(ServiceCall call, std::stop_token stop)
{
    const ServiceAccess access = serviceAccess();
    return QtConcurrent::run(&m_networkPool, [call = std::move(call), access, stop] { return call(access, stop); });
}

QFuture<ActionAnswer> MainStore::performAction(const ActionRequest &request)
{
    if (closing())
        return readyFuture(ActionAnswer::failed(VelmoraFailure::cancelled()));
    auto action = std::make_shared<Flight>();
    m_actions.append(action);
    QFuture<ActionAnswer> mine = action->addWaiter();
    // Only the store's end stops an action; an identity change does not, since the service may have done it.
    whenDone(startCall(macActionCall(request.action, request.appId, request.args), m_lifetime.get_token()),
             [this, action, after = request.after](const ActionAnswer &answer) {
                 if (answer)
                     actionSucceeded(action, after, answer);
                 else
                     finishAction(action, answer);
             });
    return mine;
}

void MainStore::actionSucceeded(const std::shared_ptr<Flight> &action, const AfterAction &after, const ActionAnswer &answer)
{
    switch (after.kind) {
    case AfterAction::Kind::RefreshAll:
        whenDone(refresh(), [this, action, answer] { finishAction(action, answer); });
        return;
    case AfterAction::Kind::MarkViewsStale:
        for (const ViewOfApp &view : after.views)
            invalidate(view.appId, view.view);
        break;
    }
    finishAction(action, answer);
}

void MainStore::finishAction(const std::shared_ptr<Flight> &action, const ActionAnswer &answer)
{
    m_actions.removeOne(action);
    action->answerAll(answer);
}

void MainStore::finishFlight(const QString &key, const std::shared_ptr<Flight> &flight, ViewAnswer answer)
{
    // A fetch cancelled by an identity change must not fill the new identity's cache.
    if (flight->stop.stop_requested()) {
        answer = ViewAnswer::failed(VelmoraFailure::cancelled());
    } else if (answer) {
        remember(m_memory, key, ViewCache::Entry { now(), answer.data });
        m_stale.fetched(key);
        m_disk.write(answer.data, key);
    }
    if (m_inflight.value(key) == flight)
        m_inflight.remove(key);
    flight->answerAll(answer);
}

void MainStore::syncDiskAccount()
{
    std::optional<QString> identity;
    if (const auto token = currentToken())
        identity = cacheIdentity(m_context.baseURL ? m_context.baseURL() : QUrl(), *token);
    if (identity == m_diskAccount)
        return;

    m_diskAccount = identity;
    m_disk = ViewCache(identity, m_context.dataFolder, m_context.isRunningTests, now(), &m_pool);
    m_memory.clear();
    m_stale.clear();
    ++m_identityEpoch;
    if (!m_dashboards.isEmpty()) {
        m_dashboards.clear();
        emit dashboardsChanged();
    }
    if (!m_stageFunnels.isEmpty()) {
        m_stageFunnels.clear();
        emit stageFunnelsChanged();
    }
    const auto flights = std::exchange(m_inflight, {});
    for (const auto &flight : flights) {
        flight->stop.request_stop();
        flight->answerAll(ViewAnswer::failed(VelmoraFailure::cancelled()));
    }
}

void MainStore::invalidate(const QString &appId, const QString &view)
{
    const QString prefix = appId + QLatin1Char('|') + view;
    m_stale.mark(prefix);
    for (auto it = m_memory.begin(); it != m_memory.end(); ++it) {
        if (it.key().startsWith(prefix))
            it->at = distantPast();
    }
}

void MainStore::markAllStale()
{
    m_stale.markAll();
    for (auto it = m_memory.begin(); it != m_memory.end(); ++it)
        it->at = distantPast();
}

void MainStore::bumpGeneration()
{
    ++m_generation;
    emit generationChanged(m_generation);
}

QFuture<void> MainStore::invalidateAll()
{
    markAllStale();
    bumpGeneration();
    return loadApps(false);
}

QFuture<void> MainStore::refresh()
{
    setRefreshing(true);
    markAllStale();
    bumpGeneration();
    auto done = startedPromise<void>();
    whenDone(loadApps(true), [this, done] {
        setRefreshing(false);
        done->finish();
    });
    return done->future();
}

void MainStore::setStageFunnel(const QString &key, std::shared_ptr<const StageNumbers> numbers)
{
    m_stageFunnels.insert(key, std::move(numbers));
    emit stageFunnelsChanged();
}

void MainStore::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

void MainStore::setPendingSearch(const std::optional<PendingSearch> &search)
{
    if (m_pendingSearch == search)
        return;
    m_pendingSearch = search;
    emit pendingSearchChanged();
}

void MainStore::setSettingsOpen(bool open)
{
    if (m_settingsOpen == open)
        return;
    m_settingsOpen = open;
    emit settingsOpenChanged();
}

void MainStore::setSettingsPane(SettingsPane pane)
{
    if (m_settingsPane == pane)
        return;
    m_settingsPane = pane;
    emit settingsPaneChanged();
}

void MainStore::setAddAppRequested(bool requested)
{
    if (m_addAppRequested == requested)
        return;
    m_addAppRequested = requested;
    emit addAppRequestedChanged();
}

void MainStore::setOpenSectionRequested(const std::optional<QString> &section)
{
    if (m_openSectionRequested == section)
        return;
    m_openSectionRequested = section;
    emit openSectionRequestedChanged();
}

void MainStore::toggleQuickOpen()
{
    ++m_quickOpenToggles;
    emit quickOpenTogglesChanged();
}

} // namespace velmora
