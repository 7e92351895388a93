/*
 * Loads the dashboard of the chosen period and shows one body at a time: a notice, a loading or
 * error state, the lifetime figures, or the ready blocks. Requests run from startTask through load
 * to the store; the store's change signals lead back to refresh, which works out the state and
 * passes it to showState. A body is kept while state and period stay the same, and fillReady then
 * feeds its blocks in place. Failures are stored per period, and a task counter, load serials and
 * the generation keep late answers from acting on a newer request.
 */
#include "pages/overview/OverviewSection.h"

#include "design/Card.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/overview/LifetimeOverview.h"
#include "pages/overview/MoneyRow.h"
#include "pages/overview/OverviewFunnelView.h"
#include "pages/overview/YesterdayRow.h"
#include "pages/shared/SmallViews.h"
#include "store/ErrorState.h"
#include "store/FutureHelpers.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

constexpr int kColumnWidth = 1100;
constexpr int kSpacing = 22;

// If an id occurs twice, the last name wins, whereas appIcons keeps the first address.
QHash<QString, QString> appNames(const QList<TrackedApp> &apps)
{
    QHash<QString, QString> names;
    for (const auto &app : apps)
        names.insert(app.id, app.name);
    return names;
}

QHash<QString, QUrl> appIcons(const QList<TrackedApp> &apps, const std::optional<FunnelData> &funnel)
{
    QHash<QString, QUrl> icons;
    auto add = [&icons](const QString &id, const std::optional<QString> &url) {
        const QUrl address(url.value_or(QString()));
        if (address.isValid() && !address.isEmpty() && !icons.contains(id))
            icons.insert(id, address);
    };
    // The tracked apps go first because add never replaces an entry; the funnel's apps only fill
    // in icons that are still lacking.
    for (const auto &app : apps)
        add(app.id, app.iconUrl);
    if (funnel) {
        for (const auto &entry : funnel->apps)
            add(entry.app.id, entry.app.iconUrl);
    }
    return icons;
}

std::optional<OverviewFunnelModel> readyFunnelModel(const OverviewData &data, const QHash<QString, QString> &names)
{
    // Without a home funnel there is no model and so no funnel card. The server funnel is optional
    // and only adds to it.
    if (!data.home || !data.home->funnel)
        return std::nullopt;
    const std::optional<Funnel> server = data.funnel ? data.funnel->all : std::nullopt;
    return buildFunnelModel(*data.home->funnel, server, data.funnel ? data.funnel->apps : QList<FunnelData::Entry>(),
                            std::nullopt, {}, server ? server->byMonth : std::nullopt, names);
}

} // namespace

OverviewSection::OverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed,
                                 bool showsPeriods, QWidget *parent)
    : Page(context, target, feed, parent)
    , m_showsPeriods(showsPeriods)
    , m_column(new QWidget(this))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The side stretches have factor 0, so the column takes the width first, up to its maximum,
    // and they share the rest. On a page 1300 wide that leaves 100 on each side.
    outer->addStretch(0);
    m_column->setMaximumWidth(kColumnWidth);
    outer->addWidget(m_column, 1);
    outer->addStretch(0);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    // Without a choice of period the section brings its own heading and stays on the week.
    if (!m_showsPeriods) {
        auto *header = new QVBoxLayout;
        header->setSpacing(4);
        header->addWidget(new TextLabel(QStringLiteral("All apps"), uiFont(26, QFont::Bold), RDColor::ink, m_column));
        header->addWidget(new TextLabel(overviewPeriodTitle(OverviewPeriod::week), uiFont(13), RDColor::secondary, m_column));
        column->addLayout(header);
    }
    // This stretch must remain the last item, since showState inserts the body just before it.
    column->addStretch(1);

    if (MainStore *store = context.store) {
        connect(store, &MainStore::dashboardsChanged, this, &OverviewSection::refresh);
        connect(store, &MainStore::appsChanged, this, &OverviewSection::refresh);
        connect(store, &MainStore::overviewChanged, this, &OverviewSection::refresh);
        if (!m_showsPeriods) {
            // Nobody feeds the preview: it follows the store itself.
            connect(store, &MainStore::appsChanged, this, [this, store] { setOwnApps(store->ownApps()); });
            connect(store, &MainStore::generationChanged, this, [this](qint64 g) { setGeneration(g); });
        }
    }
    // What the store already holds is shown first, and only then is a new load requested.
    refresh();
    startTask();
}

OverviewSection::~OverviewSection()
{
    // A prefetch started by this page may still be running, and its token tells it to stop.
    m_prefetchStop.request_stop();
}

DashboardPeriod OverviewSection::requestPeriod() const
{
    return m_showsPeriods ? dashboardPeriod(period()) : DashboardPeriod::Week;
}

std::optional<QString> OverviewSection::error(DashboardPeriod p) const
{
    const auto found = m_errors.constFind(p);
    return found == m_errors.cend() ? std::nullopt : std::optional<QString>(*found);
}

// Null while no ready body with this block is showing; the same goes for the two accessors below.
YesterdayRow *OverviewSection::yesterdayRow() const
{
    return m_yesterday;
}

OverviewFunnelView *OverviewSection::funnelView() const
{
    return m_funnel;
}

MoneyRow *OverviewSection::moneyRow() const
{
    return m_money;
}

QString OverviewSection::subtitle() const
{
    return allAppsSubtitle(ownApps().size());
}

// The new period is drawn at once from what the store has, without waiting for the load that
// follows.
void OverviewSection::periodChanged()
{
    refresh();
    startTask();
}

void OverviewSection::generationChanged()
{
    startTask();
}

// Only the state is worked out again; a changed list of apps requests no dashboard.
void OverviewSection::ownAppsChanged()
{
    refresh();
}

void OverviewSection::startTask()
{
    if (!context().store)
        return;
    // A new key cancels the running task: its prefetch stops and its continuation finds itself stale.
    m_prefetchStop.request_stop();
    // A stop source that has been stopped stays so, and a token taken from it would end the next
    // prefetch at once.
    m_prefetchStop = std::stop_source();
    const quint64 task = ++m_task;
    const DashboardPeriod p = requestPeriod();
    // Briefs and prefetching wait for the page's own load. If the period changes while task 4 is
    // loading, m_task becomes 5 and the answer to 4 ends here. The preview stops here as well.
    load(p, [this, task] {
        if (task != m_task || !m_showsPeriods)
            return;
        MainStore *store = context().store;
        store->prepareBriefs();
        store->prefetchDashboards(requestPeriod(), m_prefetchStop.get_token());
    });
}

// Passes no continuation, so trying again reloads this period but starts no new prefetch.
void OverviewSection::retry()
{
    load(requestPeriod(), {});
}

void OverviewSection::load(DashboardPeriod p, std::function<void()> then)
{
    MainStore *store = context().store;
    if (!store)
        return;
    // The token fixes period, generation and serial at the time of the request. If loads 7 and 8
    // both ask for the week, m_latestLoad holds 8, and a late failure of 7 is not recorded.
    const LoadToken token { p, generation(), ++m_serial };
    m_latestLoad.insert(p, token.serial);
    // An earlier failure is cleared before the new attempt, and the page is redrawn only if there
    // was one, so that the error can give way.
    if (m_errors.remove(p) > 0)
        refresh();
    // A cancelled load returns without running the continuation. Success needs no step here,
    // because refresh is connected to the store's signals.
    continueOn(store->loadDashboard(p), this, [this, token, then = std::move(then)](const ViewAnswer &answer) {
        if (answer.error && answer.error->isCancelled())
            return;
        // Only the latest load of a period, of this generation, may record its failure.
        const bool current = m_latestLoad.value(token.period) == token.serial && token.generation == generation();
        MainStore *store = context().store;
        // A failure is recorded only when the store has no payload for the period, so figures
        // already held are not replaced by an error. An answer with neither error nor payload gets
        // a message of its own.
        if (current && !store->dashboards().contains(token.period)) {
            m_errors.insert(token.period, answer.error ? userMessage(*answer.error)
                                                       : missingPayloadMessage(token.period, store->appsError()));
            refresh();
        }
        // This also runs after a failed or outdated load; startTask's continuation checks for
        // itself whether it is still wanted.
        if (then)
            then();
    });
}

void OverviewSection::refresh()
{
    MainStore *store = context().store;
    if (!store)
        return;
    const DashboardPeriod p = requestPeriod();
    // A period that has not been loaded yields a null pointer, which is passed on as such to the
    // choice of state.
    const auto payload = store->dashboards().value(p);
    // The store's own apps count too, so the page does not claim there are none while its own list
    // is still empty.
    const OverviewState next = overviewState(store->overview().has_value(), !ownApps().isEmpty() || !store->ownApps().isEmpty(),
                                             payload.get(), m_errors.contains(p));
    showState(next, payload);
}

void OverviewSection::clearMain()
{
    // The call may come from a signal of a widget inside this body, such as the retry button's
    // path through load and refresh, so the body must outlive it. Hiding it first keeps it from
    // showing beside its successor.
    if (m_main) {
        m_main->hide();
        m_main->deleteLater();
    }
    m_main = nullptr;
    m_bodyPeriod.reset();
    // The blocks go with the old body; a new body builds its own.
    m_yesterday = nullptr;
    m_funnel = nullptr;
    m_money = nullptr;
}

void OverviewSection::showState(OverviewState next, const std::shared_ptr<const DashboardPayload> &payload)
{
    // After clearMain the stored period is empty and equals no period, which forces a new body.
    const bool samePeriod = m_bodyPeriod == period();
    if (next == m_state && m_main && samePeriod) {
        if (next == OverviewState::failed) {
            if (auto *failed = qobject_cast<ErrorState *>(m_main))
                failed->setMessage(m_errors.value(requestPeriod()));
            return;
        }
        // Payloads are compared by pointer, so a refresh that brings the same object does not fill
        // the blocks again.
        if (next != OverviewState::ready || payload == m_shownPayload)
            return;
        m_shownPayload = payload;
        fillReady(*payload->home());
        return;
    }
    clearMain();
    m_state = next;
    m_shownPayload = payload;
    m_bodyPeriod = period();
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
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
    // The lifetime figures are dereferenced unchecked, so this state may only be chosen for a
    // payload that has them; the same holds for home in the ready state.
    case OverviewState::sinceLaunch:
        m_main = new LifetimeOverview(*payload->lifetime(), QStringLiteral("your apps"), context().openApp);
        break;
    case OverviewState::incomplete:
        m_main = new EmptyState(QStringLiteral("The Overview couldn't load"),
                                QStringLiteral("Refresh to try again, or open it in the browser."), QStringLiteral("square.grid.2x2"));
        break;
    // The body and its layout must exist before fillReady, which takes both from m_main.
    case OverviewState::ready: {
        m_main = new QWidget;
        auto *body = new QVBoxLayout(m_main);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(kSpacing);
        fillReady(*payload->home());
        break;
    }
    }
    // The last item is the closing stretch. In the preview, heading and stretch make a count of 2,
    // so the body goes in at 1, between them.
    column->insertWidget(column->count() - 1, m_main);
}

void OverviewSection::fillReady(const OverviewData &data)
{
    auto *body = static_cast<QVBoxLayout *>(m_main->layout());
    // While the page has not been given its apps, the store's list supplies the names and icons.
    const QList<TrackedApp> apps = ownApps().isEmpty() && context().store ? context().store->ownApps() : ownApps();
    const auto names = appNames(apps);
    const auto icons = appIcons(apps, data.funnel);

    // Each block is fed again when it stays, so hover, the open detail and its step survive a refresh.
    const auto days = glanceDays(data.days, data.yesterday);
    if (days.isEmpty()) {
        delete m_yesterday;
    } else if (m_yesterday) {
        m_yesterday->setDays(days, names);
    } else {
        m_yesterday = new YesterdayRow(days, names, context().settings, m_main);
        body->insertWidget(0, m_yesterday);
    }

    const auto model = readyFunnelModel(data, names);
    if (!model) {
        // The view sits in a holder and the holder in the card, so two steps up is the card.
        // Deleting that removes the heading and legend along with the view.
        if (m_funnel)
            delete m_funnel->parentWidget()->parentWidget();
    } else if (m_funnel) {
        m_funnel->setModel(*model);
    } else {
        auto *card = new Card(18, 16, m_main);
        auto *header = new QHBoxLayout;
        header->addWidget(new TextLabel(QStringLiteral("Funnel"), uiFont(15, QFont::DemiBold), RDColor::ink, card));
        header->addStretch(1);
        // With a single app there are no shades to tell apart, so the legend is left out.
        if (model->apps.size() >= 2)
            header->addWidget(new FunnelAppLegend(model->apps, icons, card));
        card->contentLayout()->addLayout(header);
        card->contentLayout()->addSpacing(12);
        auto *holder = new QWidget(card);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        m_funnel = new OverviewFunnelView(*model, true, icons, context().openApp, holder);
        holderLayout->addWidget(m_funnel);
        card->contentLayout()->addWidget(holder);
        // The order is yesterday, funnel, money, even when a block appears late: the card goes to
        // 1 below the yesterday row or to 0 without it, ahead of a money row already there.
        body->insertWidget(m_yesterday ? 1 : 0, card);
    }

    if (!data.money) {
        delete m_money;
    } else if (m_money) {
        m_money->setMoney(*data.money, period());
    } else {
        m_money = new MoneyRow(*data.money, period(), {}, m_main);
        body->addWidget(m_money);
    }
}

// Builds the section fixed to the week, with apps and generation read from the store as a start.
// The page keeps a plain pointer to the store, which must therefore outlive it.
QWidget *makeOverviewPreview(MainStore &store, Settings *settings, QWidget *parent)
{
    PageContext context;
    context.store = &store;
    context.settings = settings;
    PageTarget target;
    target.section = AppSection::overview;
    target.apps = store.ownApps();
    target.allApps = true;
    PageFeed feed;
    feed.period = OverviewPeriod::week;
    feed.ownApps = store.ownApps();
    feed.generation = store.generation();
    return new OverviewSection(context, target, feed, false, parent);
}

} // namespace velmora::overview
