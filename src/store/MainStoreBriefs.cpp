/*
 * Asks the service for the briefs that own apps still lack, and reads page views out of the
 * downloads view. prepareBriefs picks the apps and starts a run; askNextBrief and askBrief then
 * call each other, one app at a time, until finishBriefRun reloads the overview if a brief became
 * ready. The run's state lives in a shared BriefRun held by each callback, while m_askingBriefs
 * keeps a second run from starting before the first has fully ended. The page-view methods stand
 * apart from this chain.
 */
#include "store/MainStore.h"

#include "platform/Json.h"
#include "store/FutureHelpers.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace velmora {

namespace {

const QString kDownloads = QStringLiteral("downloads");
constexpr std::chrono::seconds kBriefWait { 20 };

struct BriefAnswer
{
    std::optional<QString> status;
    static BriefAnswer fromJson(const JsonReader &in)
    {
        BriefAnswer answer;
        if (!in.expectObject())
            return answer;
        const JsonReader state = in["state"];
        // An answer without a state leaves status unset, which askBrief treats as neither ready
        // nor pending.
        if (state.isAbsent())
            return answer;
        if (state.expectObject())
            answer.status = state["status"].required<QString>();
        return answer;
    }
};

bool isOverviewPeriodName(const QString &period)
{
    // The same five words that overviewPeriodRawValue gives. pageViews turns away any other text,
    // such as "day", before it starts a load.
    static const QStringList names { QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("quarter"),
                                     QStringLiteral("year"), QStringLiteral("all") };
    return names.contains(period);
}

} // namespace

struct MainStore::BriefRun
{
    QStringList appIds;
    // Position of the app being asked about; the run is over when it reaches appIds.size().
    qsizetype index = 0;
    QString stamp;
    bool changed = false;
    std::shared_ptr<QPromise<void>> done;
};

std::optional<double> MainStore::cachedPageViews(const QString &appId, const QString &period)
{
    // Freshness is not checked: an old copy counts too, which lets pageViews fall back on it when
    // a load fails.
    const auto bytes = cachedData(viewKey(appId, kDownloads));
    if (!bytes)
        return std::nullopt;
    return sumPeriodPageViews(*bytes, period);
}

QFuture<std::optional<double>> MainStore::pageViews(const QString &appId, const QString &period)
{
    if (!isOverviewPeriodName(period))
        return readyFuture(std::optional<double>());
    auto done = startedPromise<std::optional<double>>();
    whenDone(loadView(appId, kDownloads), [this, appId, period, done](const ViewAnswer &answer) {
        fulfil(*done, answer ? sumPeriodPageViews(answer.data, period) : cachedPageViews(appId, period));
    });
    return done->future();
}

std::optional<PageViewsTrend> MainStore::pageViewsTrends(const QStringList &appIds, const QString &period)
{
    QList<std::optional<PageViewsTrend>> trends;
    for (const QString &appId : appIds) {
        const auto bytes = cachedData(viewKey(appId, kDownloads));
        // A missing copy is kept as an empty entry, so combine gives none rather than a total that
        // leaves an app out.
        trends.append(bytes ? periodPageViewsTrend(*bytes, period) : std::nullopt);
    }
    return PageViewsTrend::combine(trends);
}

QFuture<void> MainStore::prepareBriefs()
{
    if (m_askingBriefs || closing() || !currentToken() || !m_context.dashboards.briefHome)
        return readyFuture();

    std::optional<BriefHome> home;
    // Day is tried before Week, and the search stops at the first payload that yields a home.
    for (DashboardPeriod period : { DashboardPeriod::Day, DashboardPeriod::Week }) {
        if (const auto payload = m_dashboards.value(period)) {
            home = m_context.dashboards.briefHome(*payload);
            if (home)
                break;
        }
    }
    if (!home)
        return readyFuture();

    // The stamp joins the local date and the anchor, so an app can be asked about again on another
    // day or once the anchor changes.
    const QString stamp = now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('|')
        + home->anchor.value_or(QString());
    QSet<QString> haveBrief;
    for (const BriefHome::Action &action : std::as_const(home->actions)) {
        if (action.appId && action.source == QStringLiteral("brief"))
            haveBrief.insert(*action.appId);
    }
    auto run = std::make_shared<BriefRun>();
    run->stamp = stamp;
    for (const TrackedApp &app : ownApps()) {
        if (!haveBrief.contains(app.id) && m_briefsAsked.value(app.id) != stamp)
            run->appIds.append(app.id);
    }
    if (run->appIds.isEmpty())
        return readyFuture();

    m_askingBriefs = true;
    run->done = startedPromise<void>();
    QFuture<void> result = run->done->future();
    askNextBrief(run);
    return result;
}

void MainStore::askNextBrief(std::shared_ptr<BriefRun> run)
{
    if (run->index >= run->appIds.size()) {
        finishBriefRun(run);
        return;
    }
    // Recorded before asking: a failed ask is not repeated under the same stamp.
    m_briefsAsked.insert(run->appIds.at(run->index), run->stamp);
    askBrief(run, true);
}

void MainStore::askBrief(std::shared_ptr<BriefRun> run, bool mayWait)
{
    const QString appId = run->appIds.at(run->index);
    // The brief never enters the cache and is never shared with other loads.
    const ServiceCall call = macViewCall(appId, QStringLiteral("brief"), {});
    const ServiceAccess access = serviceAccess();
    const std::stop_token stop = m_lifetime.get_token();
    // The call runs on a pool thread with its own copies of the access and the stop token, so it
    // reads nothing from the store there.
    whenDone(QtConcurrent::run(&m_networkPool, [call, access, stop] { return call(access, stop); }),
        [this, run, mayWait](const ViewAnswer &answer) {
            std::optional<QString> status;
            if (answer) {
                if (auto decoded = decodeJson<BriefAnswer>(answer.data))
                    status = decoded->status;
            }
            if (status == QStringLiteral("ready"))
                run->changed = true;
            // A pending brief gets one wait of 20 seconds and a second ask; with mayWait false,
            // another "pending" falls through to the next app. Three apps that all stay pending
            // thus take six asks and three waits, 60 seconds in all.
            if (status == QStringLiteral("pending") && mayWait) {
                auto sleeper = m_context.sleeper;
                const std::stop_token stop = m_lifetime.get_token();
                whenDone(QtConcurrent::run(&m_networkPool, [sleeper, stop] { sleeper->sleepFor(kBriefWait, stop); }),
                         [this, run] { askBrief(run, false); });
                return;
            }
            // Failed and undecodable answers arrive here as well, so one app without a brief does
            // not end the run.
            ++run->index;
            askNextBrief(run);
        });
}

void MainStore::finishBriefRun(std::shared_ptr<BriefRun> run)
{
    if (!run->changed) {
        m_askingBriefs = false;
        run->done->finish();
        return;
    }
    // Entries are backdated, not removed, so their bytes stay in m_memory. This comes before the
    // generation is bumped, so whatever reloads because of it meets the old times.
    for (auto it = m_memory.begin(); it != m_memory.end(); ++it) {
        if (it.key().startsWith(QStringLiteral("overview")) || it.key().contains(QStringLiteral("|overview")))
            it->at = distantPast();
    }
    bumpGeneration();
    // The run counts as going on until this reload has ended, so no new run starts from the
    // dashboards it is about to replace.
    whenDone(loadApps(true), [this, run] {
        m_askingBriefs = false;
        run->done->finish();
    });
}

} // namespace velmora
