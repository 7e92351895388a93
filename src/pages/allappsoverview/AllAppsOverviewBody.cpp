#include "pages/allappsoverview/AllAppsOverviewBody.h"

#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/DataSourcesFooter.h"
#include "pages/allappsoverview/AllAppsSections.h"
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
#include <QVBoxLayout>

namespace velmora::allapps {

using overview::OverviewData;

namespace {

constexpr int kBodySpacing = 24;

bool moneyWorthShowing(const overview::OverviewMoney &money)
{
    return money.mrr > 0 || money.proceeds > 0 || money.before.value_or(0) > 0 || money.last30.value_or(0) > 0 || money.paying > 0
        || money.inTrial > 0;
}

bool showsMilestones(const OverviewData &data, OverviewPeriod period)
{
    if (period != OverviewPeriod::all || !data.lifetime)
        return false;
    return std::any_of(data.lifetime->cbegin(), data.lifetime->cend(), [](const home::LifetimeEntry &e) { return e.lifetime.has_value(); });
}

} // namespace

AllAppsOverviewBody::AllAppsOverviewBody(const PageContext &context, std::shared_ptr<const overview::DashboardPayload> payload,
                                         OverviewPeriod period, QList<TrackedApp> ownApps, qint64 generation, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_payload(std::move(payload))
    , m_period(period)
    , m_ownApps(std::move(ownApps))
    , m_generation(generation)
    , m_column(bareColumn(this, kBodySpacing))
{
    setObjectName(QStringLiteral("allAppsOverviewBody"));
    rebuild();
    startPageViews();
}

void AllAppsOverviewBody::setPayload(std::shared_ptr<const overview::DashboardPayload> payload)
{
    if (!payload || !payload->home() || payload == m_payload)
        return;
    m_payload = std::move(payload);
    rebuild();
}

void AllAppsOverviewBody::setOwnApps(QList<TrackedApp> apps)
{
    m_ownApps = std::move(apps);
    rebuild();
}

void AllAppsOverviewBody::setGeneration(qint64 generation)
{
    if (generation == m_generation)
        return;
    m_generation = generation;
    startPageViews();
}

QString AllAppsOverviewBody::funnelMode() const
{
    const std::optional<QString> stored = m_context.settings ? m_context.settings->string(SettingKey::funnelViewMode) : std::nullopt;
    const auto mode = home::funnelViewModeFromRaw(stored.value_or(QString()));
    return home::funnelViewModeRawValue(mode.value_or(home::FunnelViewMode::snapshot));
}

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
    in.openApp = m_context.openApp;
    return in;
}

void AllAppsOverviewBody::rebuild()
{
    if (!m_payload || !m_payload->home() || !data().home)
        return;
    const AllAppsInputs in = inputs();

    // The yesterday row, the funnel and the money row stay when they are still shown and are fed again,
    // so that their hover and open details survive; the other blocks keep no state and are built anew.
    const auto days = overview::glanceDays(data().days, data().yesterday);
    if (days.isEmpty()) {
        delete m_yesterday;
    } else if (m_yesterday) {
        m_yesterday->setDays(days, in.shortNames);
    } else {
        m_yesterday = new overview::YesterdayRow(days, in.shortNames, m_context.settings, this);
        m_column->insertWidget(0, m_yesterday);
    }

    fillFunnelCard(in);

    if (!data().money || !moneyWorthShowing(*data().money)) {
        delete m_money;
    } else if (m_money) {
        m_money->setMoney(*data().money, m_period);
    } else {
        m_money = new overview::MoneyRow(*data().money, m_period, {}, this);
        m_column->insertWidget(int(m_yesterday ? 1 : 0) + int(m_funnelCard ? 1 : 0), m_money);
    }

    rebuildRest(in);
}

void AllAppsOverviewBody::fillFunnelCard(const AllAppsInputs &in)
{
    const auto model = allAppsFunnelModel(data(), m_period, m_pageViews, m_trend);
    if (!model) {
        delete m_funnelCard;
        return;
    }
    if (!m_funnelCard) {
        auto *card = new Card(16, 16, this);
        card->setObjectName(QStringLiteral("funnelCard"));
        card->contentLayout()->setSpacing(16);
        m_funnelHolder = new QWidget(card);
        bareColumn(m_funnelHolder, 0);
        card->contentLayout()->addWidget(m_funnelHolder);
        m_funnelCard = card;
        m_column->insertWidget(m_yesterday ? 1 : 0, card);
    }
    auto *card = static_cast<Card *>(m_funnelCard.data());

    const auto metrics = allAppsOverTimeMetrics(data(), m_period);
    const QString mode = funnelMode();
    auto *legend = new overview::FunnelAppLegend(model->apps, in.icons);
    delete m_header;
    m_header = new home::FunnelCardHeader(mode, [this](const QString &raw) { writeFunnelMode(raw); }, metrics.has_value(), legend, card);
    card->contentLayout()->insertWidget(0, m_header);

    const bool overTime = mode == home::funnelViewModeRawValue(home::FunnelViewMode::overTime) && metrics;
    auto *holder = m_funnelHolder->layout();
    if (overTime) {
        delete m_funnel;
        delete m_overTime;
        m_overTime = new home::FunnelOverTimeGrid(metrics->counts, metrics->rates, m_funnelHolder);
        holder->addWidget(m_overTime);
    } else if (m_funnel) {
        m_funnel->setModel(*model);
    } else {
        delete m_overTime;
        m_funnel = new overview::OverviewFunnelView(*model, true, in.icons, m_context.openApp, m_funnelHolder);
        holder->addWidget(m_funnel);
    }
}

void AllAppsOverviewBody::writeFunnelMode(const QString &mode)
{
    if (m_context.settings)
        m_context.settings->setValue(SettingKey::funnelViewMode, mode);
    // The header's picker is mid-signal: the card is refilled once it returns.
    QMetaObject::invokeMethod(this, [this] { fillFunnelCard(inputs()); }, Qt::QueuedConnection);
}

void AllAppsOverviewBody::rebuildRest(const AllAppsInputs &in)
{
    delete m_rest;
    m_rest = new QWidget(this);
    auto *column = bareColumn(m_rest, kBodySpacing);
    column->addWidget(makeAllAppsInsights(in, m_rest));
    if (showsMilestones(data(), m_period))
        column->addWidget(new home::MilestonesCard(*data().lifetime, m_context.openApp, m_rest));
    for (QWidget *block : { makeByAppSection(in, m_rest), makeWhatMovedSection(in, m_rest), makeSearchRanksCard(in, m_rest) }) {
        if (block)
            column->addWidget(block);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<QDateTime> updated = m_context.settings ? m_context.settings->date(SettingKey::lastSuccessfulSync) : std::nullopt;
    auto *footer = new DataSourcesFooter(allAppsSourceItems(data(), *in.home, m_period, now), updated,
                                         [store = QPointer<MainStore>(m_context.store)] {
                                             if (store)
                                                 store->refresh();
                                         },
                                         m_rest);
    column->addWidget(footer);
    m_column->addWidget(m_rest);
}

void AllAppsOverviewBody::startPageViews()
{
    MainStore *store = m_context.store;
    if (!store)
        return;
    const quint64 run = ++m_run;
    const QStringList ids = appIdsOf(m_ownApps);
    const QString period = overviewPeriodRawValue(m_period);
    QHash<QString, double> cached;
    for (const QString &id : ids) {
        const std::optional<QByteArray> bytes = store->cachedData(viewKey(id, QStringLiteral("downloads")));
        if (!bytes)
            continue;
        if (const auto views = sumPeriodPageViews(*bytes, period))
            cached.insert(id, *views);
    }
    // The blocks are redrawn only when the figures change, so open details stay put.
    auto trend = store->pageViewsTrends(ids, period);
    if (cached != m_pageViews || trend != m_trend) {
        m_pageViews = std::move(cached);
        m_trend = std::move(trend);
        rebuild();
    }
    loadPageViews(run, ids, 0);
}

void AllAppsOverviewBody::loadPageViews(quint64 run, QStringList ids, qsizetype index)
{
    MainStore *store = m_context.store;
    if (run != m_run || !store)
        return;
    const QString period = overviewPeriodRawValue(m_period);
    if (index >= ids.size()) {
        if (auto trend = store->pageViewsTrends(ids, period); trend != m_trend) {
            m_trend = std::move(trend);
            rebuild();
        }
        emit pageViewsSettled();
        return;
    }
    const QString id = ids.at(index);
    continueOn(store->pageViews(id, period), this, [this, run, ids = std::move(ids), index, id](const std::optional<double> &views) mutable {
        if (run != m_run)
            return;
        if (views && m_pageViews.value(id, std::nan("")) != *views) {
            m_pageViews.insert(id, *views);
            rebuild();
        }
        loadPageViews(run, std::move(ids), index + 1);
    });
}

} // namespace velmora::allapps
