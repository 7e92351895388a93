/*
 * Feeds one dashboard answer, together with page-view figures that arrive later, into a column of
 * blocks kept by key. An accepted change ends in redraw, which gathers one set of inputs and lets
 * the draw functions append their keys in page order; the reconcile at the end retires blocks
 * whose key is absent. Page views load one app at a time, and each step carries the number of its
 * run. A new run raises that number, so late answers to an older one are dropped.
 */
#include "pages/allappsoverview/AllAppsOverviewBody.h"

#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "pages/allappsoverview/AllAppsInsights.h"
#include "pages/allappsoverview/AllAppsSections.h"
#include "pages/allappsoverview/ByAppSection.h"
#include "pages/allappsoverview/SearchRanksCard.h"
#include "pages/allappsoverview/WhatMovedSection.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/FunnelViewMode.h"
#include "pages/shared/overview/MilestonesCard.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "platform/Settings.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"
#include "store/PageViews.h"
#include "store/ViewKeys.h"

#include <QDateTime>

#include <cmath>
#include <utility>
#include <QVBoxLayout>

namespace velmora::allappsoverview {

using overview::showsMilestones;

using overview::OverviewData;

namespace {

constexpr int kBodySpacing = 24;

// True as soon as one figure is above zero. Missing before and last30 figures count as zero, so
// money data made up of zeros gives no money row.
bool moneyWorthShowing(const overview::OverviewMoney &money)
{
    return money.mrr > 0 || money.proceeds > 0 || money.before.value_or(0) > 0 || money.last30.value_or(0) > 0 || money.paying > 0
        || money.inTrial > 0;
}

bool showsMilestones(const OverviewData &data, OverviewPeriod period)
{
    if (period != OverviewPeriod::all || !data.lifetime)
        return false;
    return std::any_of(data.lifetime->cbegin(), data.lifetime->cend(), [](const overview::LifetimeEntry &e) { return e.lifetime.has_value(); });
}

// A block made once in a holder kept for its key and then fed its input, so that what the user left on
// it survives new figures. A block without an input leaves the page.
template<class Block, class Make>
void feedKeptBlock(KeyedWidgets &blocks, QWidget *parent, const QString &key, const std::optional<typename Block::Input> &input,
                   Make make, QStringList &keys)
{
    // Returning before the key is appended is what makes the block leave: the reconcile in redraw
    // keeps only blocks whose key is in the list.
    if (!input)
        return;
    using Holder = DrawnBlock<typename Block::Input>;
    // feed is a member template of a type that depends on Block, so the template keyword is needed
    // for the call to parse.
    keyedBlock<Holder>(parent, blocks, keys, key, [] { return new Holder; })->template feed<Block>(*input, make);
}

} // namespace

// m_column has to be initialised before m_blocks, whose placer takes it; the declaration order in
// the class ensures that. The body draws the answer at once, and startPageViews then draws again
// with the cached page views and begins loading.
AllAppsOverviewBody::AllAppsOverviewBody(const PageContext &context, std::shared_ptr<const overview::DashboardPayload> payload,
                                         OverviewPeriod period, QList<TrackedApp> ownApps, qint64 generation, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_payload(std::move(payload))
    , m_period(period)
    , m_ownApps(std::move(ownApps))
    , m_generation(generation)
    , m_column(bareColumn(this, kBodySpacing))
    , m_blocks(boxPlacer(m_column))
{
    setObjectName(QStringLiteral("allAppsOverviewBody"));
    redraw();
    startPageViews();
}

void AllAppsOverviewBody::setPayload(std::shared_ptr<const overview::DashboardPayload> payload)
{
    // An answer without a home block must not be stored, because data() dereferences home()
    // unchecked. The shown answer stays instead.
    if (!payload || !payload->home() || overview::sameAnswer(payload, m_payload))
        return;
    m_payload = std::move(payload);
    redraw();
}

// Period and answer change together or not at all: another period without a usable answer leaves
// both as they were, so one period's figures are not drawn as the other's.
void AllAppsOverviewBody::setPeriod(OverviewPeriod period, std::shared_ptr<const overview::DashboardPayload> payload)
{
    if (period == m_period) {
        setPayload(std::move(payload));
        return;
    }
    if (!payload || !payload->home())
        return;
    m_period = period;
    m_payload = std::move(payload);
    // The page views belong to the old period: the new one's load from its cache, then app by app.
    m_pageViews.clear();
    // Without a store, startPageViews only redraws, so it is this reset and the clear above that
    // keep the old period's figures out.
    m_trend.reset();
    startPageViews();
}

void AllAppsOverviewBody::setOwnApps(QList<TrackedApp> apps)
{
    if (apps == m_ownApps)
        return;
    // Worked out before the list is replaced. When the ids are the same, only other details of the
    // apps differ, and a redraw picks those up without asking for page views again.
    const bool otherIds = appIdsOf(apps) != appIdsOf(m_ownApps);
    m_ownApps = std::move(apps);
    if (!otherIds) {
        redraw();
        return;
    }
    // The running load asks for the apps it started with: an app added would never get its views and
    // a removed one would still be asked for.
    startPageViews();
}

void AllAppsOverviewBody::setGeneration(qint64 generation)
{
    // Any different number starts a new run, a smaller one too; the value serves only to notice a
    // refresh.
    if (generation == m_generation)
        return;
    m_generation = generation;
    startPageViews();
}

// The stored text goes through the enum and back, so missing settings, a missing value and a text
// that names no mode all end as the snapshot mode.
QString AllAppsOverviewBody::funnelMode() const
{
    const std::optional<QString> stored = m_context.settings ? m_context.settings->string(SettingKey::funnelViewMode) : std::nullopt;
    const auto mode = overview::funnelViewModeFromRaw(stored.value_or(QString()));
    return overview::funnelViewModeRawValue(mode.value_or(overview::FunnelViewMode::snapshot));
}

// data and home point into the held payload instead of copying it, so the result is good only
// while m_payload stays in place. Needs data().home to be set, which redraw checks first.
AllAppsInputs AllAppsOverviewBody::inputs() const
{
    AllAppsInputs in;
    in.data = &data();
    in.home = &*data().home;
    in.period = m_period;
    in.shortNames = allAppsShortNames(*in.home);
    in.icons = allAppsIconUrls(*in.home, m_ownApps);
    in.pageViews = m_pageViews;
    in.ownApps = m_ownApps;
    return in;
}

void AllAppsOverviewBody::redraw()
{
    if (!m_payload || !m_payload->home() || !data().home)
        return;
    const AllAppsInputs in = inputs();
    QStringList keys;
    // The order of these calls is the order of the blocks on the page, since each one appends its
    // keys to the same list.
    drawYesterday(in, keys);
    drawFunnelCard(in, keys);
    drawMoney(keys);
    drawRest(in, keys);
    // Must come last, when all keys are known; any earlier it would retire blocks that are still
    // wanted.
    m_blocks.reconcile(keys);
}

void AllAppsOverviewBody::drawYesterday(const AllAppsInputs &in, QStringList &keys)
{
    const auto days = overview::glanceDays(data().days, data().yesterday);
    if (days.isEmpty()) {
        // Cleared together with the missing key, so that when days return a new row is made
        // instead of a retired one being fed.
        m_yesterday = nullptr; // retired by the reconcile
        return;
    }
    keys.append(QStringLiteral("yesterday"));
    if (m_yesterday) {
        m_yesterday->setDays(days, in.shortNames);
        return;
    }
    // The maker sets m_yesterday itself, so the pointer and the block kept under this key are the
    // same widget.
    m_blocks.ensure(keys.last(), [&] {
        m_yesterday = new overview::YesterdayRow(days, in.shortNames, m_context.settings, this);
        return m_yesterday.data();
    });
}

void AllAppsOverviewBody::drawFunnelCard(const AllAppsInputs &in, QStringList &keys)
{
    const auto model = allAppsFunnelModel(data(), m_period, m_pageViews, m_trend);
    if (!model) {
        m_funnel = nullptr; // the card leaves with everything in it, retired by the reconcile
        return;
    }
    keys.append(QStringLiteral("funnel"));
    // The card is made without figures, unlike the yesterday and money rows, so new and kept cards
    // are both fed by the one setInput below.
    m_funnel = static_cast<overview::FunnelCard *>(m_blocks.ensure(keys.last(), [this] {
        auto *made = new overview::FunnelCard(true, m_context.openApp, [this](const QString &raw) { writeFunnelMode(raw); }, this);
        made->setObjectName(QStringLiteral("funnelCard"));
        return made;
    }));
    // The mode is read from the settings on each redraw, which is how a choice stored by
    // writeFunnelMode reaches the card.
    m_funnel->setInput({ *model, in.icons, overview::FunnelCard::Legend { model->apps, in.icons }, allAppsOverTimeMetrics(data(), m_period),
                         funnelMode() });
}

void AllAppsOverviewBody::drawMoney(QStringList &keys)
{
    if (!data().money || !moneyWorthShowing(*data().money)) {
        m_money = nullptr; // retired by the reconcile
        return;
    }
    keys.append(QStringLiteral("money"));
    if (m_money) {
        m_money->setMoney(*data().money, m_period);
        return;
    }
    m_blocks.ensure(keys.last(), [this] {
        m_money = new overview::MoneyRow(*data().money, m_period, {}, this);
        return m_money.data();
    });
}

// Stores first and redraws second, because the redraw reads the mode back through funnelMode().
// Without settings nothing is stored and the card stays on the snapshot.
void AllAppsOverviewBody::writeFunnelMode(const QString &mode)
{
    if (m_context.settings)
        m_context.settings->setValue(SettingKey::funnelViewMode, mode);
    // The header that sent this stays; only the content below it changes.
    redraw();
}

// The insights and the footer always have an input and so stay on the page; the blocks between
// them leave when their input is none.
void AllAppsOverviewBody::drawRest(const AllAppsInputs &in, QStringList &keys)
{
    feedKeptBlock<AllAppsInsights>(m_blocks, this, QStringLiteral("insights"), std::optional(insightsInput(in)),
                                   [this](const InsightsInput &input, QWidget *parent) { return new AllAppsInsights(input, m_context.openApp, parent); },
                                   keys);
    std::optional<QList<overview::LifetimeEntry>> milestones;
    if (showsMilestones(data(), m_period))
        milestones = *data().lifetime;
    feedKeptBlock<overview::MilestonesCard>(m_blocks, this, QStringLiteral("milestones"), milestones,
                                            [this](const QList<overview::LifetimeEntry> &entries, QWidget *parent) {
                                                return new overview::MilestonesCard(entries, m_context.openApp, parent);
                                            },
                                            keys);
    feedKeptBlock<ByAppSection>(m_blocks, this, QStringLiteral("byApp"), byAppInput(in),
                                [this](const ByAppInput &input, QWidget *parent) { return new ByAppSection(input, m_context.openApp, parent); },
                                keys);
    feedKeptBlock<WhatMovedSection>(m_blocks, this, QStringLiteral("whatMoved"), whatMovedInput(in),
                                    [](const WhatMovedInput &input, QWidget *parent) { return new WhatMovedSection(input, parent); }, keys);
    feedKeptBlock<SearchRanksCard>(m_blocks, this, QStringLiteral("searchRanks"), searchRanksInput(in),
                                   [this](const SearchRanksInput &input, QWidget *parent) { return new SearchRanksCard(input, m_context.openApp, parent); },
                                   keys);

    DataSourcesFooter::Input footer;
    // The current time is taken at each redraw, so how recent the sources are is judged anew each
    // time.
    footer.items = allAppsSourceItems(data(), *in.home, m_period, QDateTime::currentDateTimeUtc());
    footer.updated = m_context.settings ? m_context.settings->date(SettingKey::lastSuccessfulSync) : std::nullopt;
    feedKeptBlock<DataSourcesFooter>(m_blocks, this, QStringLiteral("footer"), std::optional(footer),
                                     [this](const DataSourcesFooter::Input &input, QWidget *parent) {
                                         // The footer can outlive the store, so the lambda holds a
                                         // weak pointer and a click after the store is gone does
                                         // nothing.
                                         return new DataSourcesFooter(input.items, input.updated,
                                                                      [store = QPointer<MainStore>(m_context.store)] {
                                                                          if (store)
                                                                              store->refresh();
                                                                      },
                                                                      parent);
                                     },
                                     keys);
}

// Fills the figures from the cache in one go, draws them, then asks for each app in turn. Raising
// m_run ends the previous run, and until m_settledRun catches up pageViewsLoading() reports true.
// Without a store no run begins.
void AllAppsOverviewBody::startPageViews()
{
    MainStore *store = m_context.store;
    if (!store) {
        redraw();
        return;
    }
    const quint64 run = ++m_run;
    const QStringList ids = appIdsOf(m_ownApps);
    const QString period = overviewPeriodRawValue(m_period);
    QHash<QString, double> cached;
    for (const QString &id : ids) {
        // An app with no cached data, or with data that gives no sum for the period, is left out
        // instead of counted as 0, so that the total over all apps can tell it is incomplete.
        const std::optional<QByteArray> bytes = store->cachedData(viewKey(id, QStringLiteral("downloads")));
        if (!bytes)
            continue;
        if (const auto views = sumPeriodPageViews(*bytes, period))
            cached.insert(id, *views);
    }
    // Replaces the whole hash, so apps no longer in the list lose their figures too.
    m_pageViews = std::move(cached);
    m_trend = store->pageViewsTrends(ids, period);
    // Only the blocks whose figures changed are drawn again, so open details stay put.
    redraw();
    loadPageViews(run, ids, 0);
}

// One step of a run: asks for the app at index and, once answered, calls itself for the next, so a
// run waits for one request at a time. An answer without a value leaves the app's present figure
// alone and the run goes on.
void AllAppsOverviewBody::loadPageViews(quint64 run, QStringList ids, qsizetype index)
{
    MainStore *store = m_context.store;
    if (run != m_run || !store)
        return;
    const QString period = overviewPeriodRawValue(m_period);
    if (index >= ids.size()) {
        // The trends are read once more after the last app, and a redraw follows only when they
        // differ from those held.
        if (auto trend = store->pageViewsTrends(ids, period); trend != m_trend) {
            m_trend = std::move(trend);
            redraw();
        }
        // Set before the signal, so a slot that asks pageViewsLoading() already gets false. With
        // no own apps the run settles at once, inside startPageViews.
        m_settledRun = run;
        emit pageViewsSettled();
        return;
    }
    // Copied out first, because ids is moved into the continuation below.
    const QString id = ids.at(index);
    continueOn(store->pageViews(id, period), this, [this, run, ids = std::move(ids), index, id](const std::optional<double> &views) mutable {
        if (run != m_run)
            return;
        // NaN is unequal to every number, so an app without a figure passes this test even when
        // the answer is 0. A cached 120 answered by 120 causes no redraw.
        if (views && m_pageViews.value(id, std::nan("")) != *views) {
            m_pageViews.insert(id, *views);
            redraw();
        }
        loadPageViews(run, std::move(ids), index + 1);
    });
}

} // namespace velmora::allappsoverview
