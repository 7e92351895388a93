/*
 * Asks the store for the dashboard of one period and draws the state that follows from what the
 * store then holds. Two paths meet here: startTask and load send requests and note failures, while
 * render reads the store, derives a state and passes it to showState. Store signals and recorded
 * failures only request a render, so answers are never drawn straight from a load's continuation.
 * The main area holds one widget at a time, and the body or lifetime pointer is set only when that
 * widget is real content.
 */
#include "pages/allappsoverview/OverviewSection.h"

#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/TextLabel.h"
#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/allappsoverview/LifetimeOverview.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "store/ErrorState.h"
#include "store/FutureHelpers.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"
#include "store/ProgressLine.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::allappsoverview {

using overview::DashboardPayload;
using overview::MoneyRow;
using overview::OverviewFunnelView;
using overview::YesterdayRow;

namespace {

constexpr int kColumnWidth = 1100;
constexpr int kSpacing = 22;

} // namespace

OverviewSection::OverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed,
                                 bool showsPeriods, QWidget *parent)
    : Page(context, target, feed, parent)
    , m_showsPeriods(showsPeriods)
    , m_column(new QWidget(this))
    , m_progress(new ProgressLine(m_column))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(0);
    m_column->setMaximumWidth(kColumnWidth);
    // The column takes all the width up to its maximum, and the empty stretches share the rest: a
    // page 1400 wide leaves 150 on each side.
    outer->addWidget(m_column, 1);
    outer->addStretch(0);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    if (!m_showsPeriods) {
        auto *header = new QVBoxLayout;
        header->setSpacing(4);
        header->addWidget(new TextLabel(QStringLiteral("All apps"), uiFont(26, QFont::Bold), RDColor::ink, m_column));
        header->addWidget(new TextLabel(overviewPeriodTitle(OverviewPeriod::week), uiFont(13), RDColor::secondary, m_column));
        column->addLayout(header);
    }
    m_progress->hide();
    column->addWidget(m_progress);
    // This stretch has to stay the last item, because showState inserts the main widget just
    // before it.
    column->addStretch(1);

    if (MainStore *store = context.store) {
        connect(store, &MainStore::dashboardsChanged, this, &OverviewSection::requestRender);
        connect(store, &MainStore::appsChanged, this, &OverviewSection::requestRender);
        connect(store, &MainStore::overviewChanged, this, &OverviewSection::requestRender);
        if (!m_showsPeriods) {
            // Nobody feeds the preview: it follows the store itself.
            connect(store, &MainStore::appsChanged, this, [this, store] { setOwnApps(store->ownApps()); });
            connect(store, &MainStore::generationChanged, this, [this](qint64 g) { setGeneration(g); });
        }
    }
    // Drawing first shows what the store already holds, before any load is asked for. Without a
    // store both calls do nothing and the main area stays empty.
    render();
    startTask();
}

OverviewSection::~OverviewSection()
{
    m_prefetchStop.request_stop();
}

// The preview is held to the week here, whatever period its feed carries; shownPeriod does the
// same for the body.
DashboardPeriod OverviewSection::requestPeriod() const
{
    return m_showsPeriods ? dashboardPeriod(period()) : DashboardPeriod::Week;
}

std::optional<QString> OverviewSection::error(DashboardPeriod p) const
{
    const auto found = m_errors.constFind(p);
    return found == m_errors.cend() ? std::nullopt : std::optional<QString>(*found);
}

YesterdayRow *OverviewSection::yesterdayRow() const
{
    return m_body ? m_body->yesterdayRow() : nullptr;
}

OverviewFunnelView *OverviewSection::funnelView() const
{
    return m_body ? m_body->funnelView() : nullptr;
}

MoneyRow *OverviewSection::moneyRow() const
{
    return m_body ? m_body->moneyRow() : nullptr;
}

allappsoverview::AllAppsOverviewBody *OverviewSection::body() const
{
    return m_body;
}

LifetimeOverview *OverviewSection::lifetimeOverview() const
{
    return m_lifetime;
}

// Until the page has been fed own apps, the store's list stands in; render makes the same check,
// so an empty feed alone doesn't lead to the no-apps state.
QList<TrackedApp> OverviewSection::bodyApps() const
{
    return ownApps().isEmpty() && context().store ? context().store->ownApps() : ownApps();
}

QString OverviewSection::subtitle() const
{
    return allAppsSubtitle(ownApps().size());
}

OverviewPeriod OverviewSection::shownPeriod() const
{
    return m_showsPeriods ? period() : OverviewPeriod::week;
}

void OverviewSection::periodChanged()
{
    requestRender();
    startTask();
}

void OverviewSection::generationChanged()
{
    // Loads still running carry the old generation, so their failures are no longer recorded; a
    // new load is needed for this one.
    startTask();
    if (m_body)
        m_body->setGeneration(generation());
}

void OverviewSection::ownAppsChanged()
{
    requestRender();
    if (m_body)
        m_body->setOwnApps(bodyApps());
}

void OverviewSection::startTask()
{
    if (!context().store)
        return;
    // A new key cancels the running task: its prefetch stops and its continuation finds itself stale.
    m_prefetchStop.request_stop();
    // A stop source can't be reset once stopped, so the new task needs a fresh one or its prefetch
    // would start already cancelled.
    m_prefetchStop = std::stop_source();
    const quint64 task = ++m_task;
    const DashboardPeriod p = requestPeriod();
    load(p, [this, task] {
        // If the period changes twice quickly, tasks 1 and 2 both get answers, but task 1 finds
        // the counter at 2 and leaves the prefetch to the other. The preview never prefetches.
        if (task != m_task || !m_showsPeriods)
            return;
        MainStore *store = context().store;
        store->prepareBriefs();
        store->prefetchDashboards(requestPeriod(), m_prefetchStop.get_token());
    });
}

// Reloads the period without a follow-up, so a retry starts no prefetch of its own and leaves the
// running task's number as it is.
void OverviewSection::retry()
{
    load(requestPeriod(), {});
}

void OverviewSection::load(DashboardPeriod p, std::function<void()> then)
{
    MainStore *store = context().store;
    if (!store)
        return;
    // The serial counts over all periods, and the map keeps the newest one for each. With loads 4
    // and 5 of the same week, answer 4 finds 5 in the map and records no failure.
    const LoadToken token { p, generation(), ++m_serial };
    m_latestLoad.insert(p, token.serial);
    // Dropping the old failure lets the error view give way to the loading state while the new
    // request runs.
    if (m_errors.remove(p) > 0)
        requestRender();
    continueOn(store->loadDashboard(p), this, [this, token, then = std::move(then)](const ViewAnswer &answer) {
        // A cancelled load is not a failure: it records nothing and skips the follow-up too.
        if (answer.error && answer.error->isCancelled())
            return;
        // Only the latest load of a period, of this generation, may record its failure.
        const bool current = m_latestLoad.value(token.period) == token.serial && token.generation == generation();
        MainStore *store = context().store;
        // A failure counts only while the store has nothing for the period; a failed reload leaves
        // the earlier answer in use. An answer without an error can still leave the store empty,
        // and then gets the missing-payload message.
        if (current && !store->dashboards().contains(token.period)) {
            m_errors.insert(token.period, answer.error ? userMessage(*answer.error)
                                                       : missingPayloadMessage(token.period, store->appsError()));
            requestRender();
        }
        // This runs for outdated and failed answers as well, so the follow-up has to check for
        // itself whether it still applies.
        if (then)
            then();
    });
}

void OverviewSection::render()
{
    MainStore *store = context().store;
    if (!store)
        return;
    const DashboardPeriod p = requestPeriod();
    // A period the store doesn't hold gives a null pointer, which overviewState reads as loading
    // or failed.
    const auto payload = store->dashboards().value(p);
    const OverviewState next = overviewState(store->overview().has_value(), !ownApps().isEmpty() || !store->ownApps().isEmpty(),
                                             payload.get(), m_errors.contains(p));
    showState(next, payload);
}

void OverviewSection::clearMain()
{
    // Body and lifetime view are the same widget as the main one under their own types. A QPointer
    // empties itself only when its object is destroyed, so all three are reset here at once.
    retireWidget(m_main);
    m_main = nullptr;
    m_body = nullptr;
    m_lifetime = nullptr;
}

void OverviewSection::showState(OverviewState next, const std::shared_ptr<const DashboardPayload> &payload)
{
    const bool contentShown = m_body || m_lifetime;
    // Content on screen is fed in place: a newer answer of its period, or the answer of another one.
    if (next == OverviewState::ready && m_body) {
        m_state = next;
        m_progress->hide();
        m_body->setPeriod(shownPeriod(), payload);
        return;
    }
    // This state is chosen only for a payload with lifetime records, so both dereferences below
    // have something to read.
    if (next == OverviewState::sinceLaunch && m_lifetime) {
        m_state = next;
        m_progress->hide();
        m_lifetime->setLifetime(*payload->lifetime());
        return;
    }
    // Another period is on its way: the last content stays, with a thin line saying it is loading.
    if (next == OverviewState::loading && contentShown) {
        m_state = next;
        m_progress->show();
        return;
    }
    m_progress->hide();
    // A placeholder of the same state is kept, and only an error's text is renewed. The state
    // starts as loading before any widget exists, so without the check for a main widget the first
    // loading view would never be made.
    if (next == m_state && m_main && !contentShown) {
        if (auto *failed = qobject_cast<ErrorState *>(m_main))
            failed->setMessage(m_errors.value(requestPeriod()));
        return;
    }
    // The old widget goes first, since clearing resets the pointers that makeMain is about to set.
    clearMain();
    m_state = next;
    makeMain(next, payload);
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    column->insertWidget(column->count() - 1, m_main);
}

// The ready and since-launch cases need a payload. Widgets are made without a parent here and get
// one when showState inserts them in the column.
void OverviewSection::makeMain(OverviewState next, const std::shared_ptr<const DashboardPayload> &payload)
{
    switch (next) {
    case OverviewState::noApps:
        m_main = new EmptyState(QStringLiteral("No apps tracked yet"),
                                QStringLiteral("Add your first iOS app and start tracking how it ranks for the keywords that matter."),
                                QStringLiteral("app.dashed"));
        break;
    case OverviewState::loading:
        m_main = new LoadingState(320);
        break;
    case OverviewState::failed: {
        auto *failed = new ErrorState(m_errors.value(requestPeriod()));
        connect(failed, &ErrorState::retryRequested, this, &OverviewSection::retry);
        m_main = failed;
        break;
    }
    case OverviewState::sinceLaunch:
        m_lifetime = new LifetimeOverview(*payload->lifetime(), QStringLiteral("your apps"), context().openApp);
        m_main = m_lifetime;
        break;
    case OverviewState::incomplete:
        m_main = new EmptyState(QStringLiteral("The Overview couldn't load"),
                                QStringLiteral("Refresh to try again, or open it in the browser."), QStringLiteral("square.grid.2x2"));
        break;
    case OverviewState::ready:
        m_body = new allappsoverview::AllAppsOverviewBody(context(), payload, shownPeriod(), bodyApps(), generation());
        m_main = m_body;
        break;
    }
}

QWidget *makeOverviewPreview(MainStore &store, Settings *settings, QWidget *parent)
{
    PageContext context;
    context.store = &store;
    context.settings = settings;
    PageTarget target;
    target.section = AppSection::overview;
    // These lists are a snapshot for the start; the signal connections made in the constructor
    // keep the preview current.
    target.apps = store.ownApps();
    target.allApps = true;
    PageFeed feed;
    feed.period = OverviewPeriod::week;
    feed.ownApps = store.ownApps();
    feed.generation = store.generation();
    return new OverviewSection(context, target, feed, false, parent);
}

} // namespace velmora::allappsoverview
