#include "pages/revenue/RevenueContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/DataSourcesFooter.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/NewPayingSection.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "pages/shared/paying/RevenueTrendCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::revenue {

namespace {

QWidget *sectionTitle(const QString &title, const std::optional<QString> &sentence, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(new RDSectionTitle(title, sentence, box));
    return box;
}

QWidget *sideBySide(QWidget *left, QWidget *right, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1, Qt::AlignTop);
    if (right)
        layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

QWidget *appProceedsChart(const RevenueData &data, const RevenueParts &parts, QWidget *parent)
{
    GrowthMainCardInput input;
    input.step = FunnelStep::paying;
    input.title = QStringLiteral("Proceeds by month");
    input.style = GrowthChartStyle::bars;
    input.unit = chart::TimeUnit::month;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TrackedApp &app = parts[i].app;
        GrowthSeries series { app.id, shortAppName(app.name), std::nullopt, appShade(i), {} };
        if (app.iconUrl) {
            const QUrl url(*app.iconUrl);
            if (url.isValid() && !url.scheme().isEmpty())
                series.icon = url;
        }
        for (const RevMonth &month : parts[i].data.months) {
            if (const std::optional<QDateTime> date = parseDayString(month.month))
                series.points.append(GrowthPoint { *date, month.total });
        }
        input.series.append(series);
    }
    for (const RevRelease &release : data.releases) {
        if (const std::optional<QDateTime> date = parseDayString(release.date))
            input.markers.append(GrowthMarker { *date, release.version });
    }
    input.height = 210;
    input.format = [](double value) { return fixedMoneyText(0, value); };
    return new GrowthMainCard(input, nullptr, parent);
}

} // namespace

RevenueContent::RevenueContent(std::function<void()> openChurn, QWidget *parent)
    : QWidget(parent)
    , m_openChurn(std::move(openChurn))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_upper = new QVBoxLayout;
    m_upper->setSpacing(16);
    m_lower = new QVBoxLayout;
    m_lower->setSpacing(16);
    layout->addLayout(m_upper);
    layout->addLayout(m_lower);
    layout->addStretch();
    m_trend = new RevenueTrendCard(this);
    m_newPaying = new NewPayingSection(this);
    m_mix = new subscribers::CustomerMixSection(this);
    m_customers = new TableCard(QStringLiteral("Customers"), customerColumns(), true, 6, this);
    // Placed by the layouts when their sections show.
    m_trend->hide();
    m_newPaying->hide();
    m_mix->hide();
    m_customers->hide();
}

void RevenueContent::setPage(const RevenuePage &page, OverviewPeriod period)
{
    m_page = page;
    m_period = period;
    rebuildUpper();
    rebuildLower();
}

void RevenueContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_appFilter == appId)
        return;
    m_appFilter = appId;
    rebuildLower();
}

void RevenueContent::clearTransient(QVBoxLayout *layout, const QList<QWidget *> &keep)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            if (keep.contains(widget))
                widget->hide();
            else
                delete widget;
        }
        delete item;
    }
}

void RevenueContent::rebuildUpper()
{
    const QList<QWidget *> kept { m_trend, m_newPaying, m_mix };
    clearTransient(m_upper, kept);
    delete m_empty;
    m_empty = nullptr;
    const RevenueData &data = m_page.data;
    if (data.plans.empty()) {
        m_empty = new EmptyState(QStringLiteral("No revenue data yet"),
                                 QStringLiteral("Purchases, subscribers and how each buyer found the app arrive from App Store "
                                                "Connect after the first sync, subscribers with up to a year of history."),
                                 QStringLiteral("dollarsign.circle"), std::nullopt, this);
        m_upper->addWidget(m_empty);
        return;
    }
    const RevenueParts &parts = m_page.parts;
    const bool activity = hasSubscriptionActivity(data);

    auto *headlineRow = new QWidget(this);
    auto *row = new QHBoxLayout(headlineRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const RevenueHeadline headline = revenueHeadline(data, parts.size(), m_period);
    row->addWidget(new GrowthHeadline(QStringLiteral("Revenue"), headline.caption, headline.metric, std::nullopt, headline.sentence,
                                      headline.change, headlineRow),
                   1, Qt::AlignTop);
    if (activity) {
        row->addWidget(new MrrCard(data, m_period, headlineRow), 0, Qt::AlignTop);
    }
    m_upper->addWidget(headlineRow);

    if (data.range && activity) {
        m_trend->setInput(data, *data.range, m_period);
        m_upper->addWidget(m_trend);
        m_trend->show();
        m_upper->addWidget(new StoppedPayingCard(data, *data.range, m_period, m_openChurn, this));
    } else {
        m_upper->addWidget(new GrowthTileRow(summaryTiles(data), std::nullopt, false, this));
    }

    if (const RevMix mix = data.mixOrFromCustomers(); subscribers::mixTotal(mix) >= 1) {
        m_mix->setInput(mix, data.customers, m_period, appsOf(parts));
        m_upper->addWidget(m_mix);
        m_mix->show();
    }

    if (data.range && !data.range->newCustomers.empty()) {
        m_newPaying->setInput(*data.range, m_period, appsOf(parts));
        m_upper->addWidget(m_newPaying);
        m_newPaying->show();
    }

    m_upper->addWidget(sectionTitle(QStringLiteral("Over time"), std::nullopt, this));
    if (!parts.empty()) {
        m_upper->addWidget(appProceedsChart(data, parts, this));
    } else {
        auto *months = new MonthChart(this);
        const std::vector<RevPlan> paying = payingPlans(data.plans);
        months->setInput(data, paying, planColors(data.plans));
        m_upper->addWidget(months);
    }
    m_upper->addWidget(makeInsightRow(revenueInsights(data, parts), this));
    m_upper->addWidget(new AllTimeCard(data, this));
}

void RevenueContent::rebuildLower()
{
    clearTransient(m_lower, { m_customers });
    const RevenueData &data = m_page.data;
    if (data.plans.empty())
        return;
    const RevenueParts &parts = m_page.parts;
    const QList<TrackedApp> apps = appsOf(parts);
    const RevenueData section = sectionData(data, parts, m_appFilter);

    m_lower->addWidget(sectionTitle(QStringLiteral("How they pay"), topChannelSentence(section.sources), this));
    if (!parts.empty()) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_appFilter, this);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            // The chips are rebuilt with the lower half; let their click finish first.
            QMetaObject::invokeMethod(this, [this, picked] { setAppFilter(picked); }, Qt::QueuedConnection);
        });
        m_lower->addWidget(chips);
    }

    auto *plans = new TableCard(QStringLiteral("Plans"), planColumns(), false, 7, this);
    const auto planRowsOf = planRows(section.plans, planColors(section.plans), apps);
    plans->setContent(planRowsOf.size(), [planRowsOf](std::size_t) { return planRowsOf; });
    auto *channels = new TableCard(QStringLiteral("Channels"), sourceColumns(), false, 7, this);
    const auto sourceRowsOf = sourceRows(section.sources);
    channels->setContent(sourceRowsOf.size(), [sourceRowsOf](std::size_t) { return sourceRowsOf; });
    m_lower->addWidget(sideBySide(plans, channels, this));

    auto *countries = new TableCard(QStringLiteral("Countries"), countryColumns(), false, 6, this);
    const auto countryRowsOf = countryRows(section.countries, section.homeCountry);
    countries->setContent(countryRowsOf.size(), [countryRowsOf](std::size_t) { return countryRowsOf; });
    m_lower->addWidget(sideBySide(countries, section.trials.started >= 1 ? new TrialsCard(section.trials, this) : nullptr, this));

    if (!section.giveaways.empty()) {
        auto *giveaways = new TableCard(QStringLiteral("Giveaways and free unlocks"), giveawayColumns(), false, 7, this);
        const auto giveawayRowsOf = giveawayRows(section.giveaways, apps);
        giveaways->setContent(giveawayRowsOf.size(), [giveawayRowsOf](std::size_t) { return giveawayRowsOf; });
        m_lower->addWidget(giveaways);
    }
    if (!section.customers.empty()) {
        const std::vector<RevCustomer> customers = section.customers;
        m_customers->setContent(customers.size(), [customers, apps](std::size_t limit) {
            return customerRows(shownRows(customers, false, limit), apps);
        });
        m_lower->addWidget(m_customers);
        m_customers->show();
    }

    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 12, 0, 0);
    footerLayout->addWidget(new DataSourcesFooter(
        { DataSourceItem { QStringLiteral("Sales reports"), QStringLiteral("dollarsign.circle"), QStringLiteral("App Store Connect, daily"), true },
          DataSourceItem { QStringLiteral("Subscriptions"), QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Trials and renewals"), true },
          DataSourceItem { QStringLiteral("Downloads"), QStringLiteral("arrow.down.circle"), QStringLiteral("By source"), true } },
        std::nullopt, nullptr, footer));
    m_lower->addWidget(footer);
}

} // namespace velmora::revenue
