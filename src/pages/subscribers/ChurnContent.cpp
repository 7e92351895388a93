#include "pages/subscribers/ChurnContent.h"

#include "design/DataSourcesFooter.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueTableRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::subscribers {

namespace {

QWidget *churnTrendCards(const RevRange &range, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    GrowthMainCardInput flow;
    flow.step = FunnelStep::paying;
    flow.title = QStringLiteral("Started and stopped paying");
    flow.style = GrowthChartStyle::bars;
    flow.unit = churnTrendUnit(range);
    flow.height = 180;
    flow.series = { GrowthSeries { QStringLiteral("started"), QStringLiteral("Started"), std::nullopt, payingGold(),
                                   churnTrendPoints(range, TrendCount::started) },
                    GrowthSeries { QStringLiteral("stopped"), QStringLiteral("Stopped"), std::nullopt, RDColor::bad.withAlpha(0.7),
                                   churnTrendPoints(range, TrendCount::stopped) } };
    GrowthMainCardInput paying = flow;
    paying.title = QStringLiteral("Paying subscribers");
    paying.style = GrowthChartStyle::line;
    paying.series = { GrowthSeries { QStringLiteral("paying"), QStringLiteral("Paying"), std::nullopt, payingGold(),
                                     churnTrendPoints(range, TrendCount::paying) } };
    layout->addWidget(new GrowthMainCard(flow, nullptr, row), 1, Qt::AlignTop);
    layout->addWidget(new GrowthMainCard(paying, nullptr, row), 1, Qt::AlignTop);
    return row;
}

} // namespace

ChurnContent::ChurnContent(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(16);
    outer->addLayout(m_layout);
    outer->addStretch();
    m_whoStopped = new revenue::TableCard(QStringLiteral("Who stopped"), revenue::peopleColumns(revenue::PeopleKind::stopped), true, 7, this);
    m_whoStopped->hide();
}

void ChurnContent::setPage(const revenue::RevenuePage &page, OverviewPeriod period)
{
    m_page = page;
    m_period = period;
    rebuild();
}

void ChurnContent::rebuild()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            if (widget == m_whoStopped)
                widget->hide();
            else
                delete widget;
        }
        delete item;
    }
    const RevenueData &data = m_page.data;
    const QString symbol = QStringLiteral("person.crop.circle.badge.minus");
    switch (churnState(data)) {
    case ChurnState::needsUpdate:
        m_layout->addWidget(new EmptyState(QStringLiteral("Churn needs the latest Velmora"),
                                           QStringLiteral("Open Revenue after the next update to see who stopped paying."), symbol,
                                           std::nullopt, this));
        return;
    case ChurnState::noSubscribers:
        m_layout->addWidget(new EmptyState(QStringLiteral("No subscribers yet"),
                                           QStringLiteral("Churn shows who stopped paying a subscription. This app has no subscribers in "
                                                          "App Store Connect yet."),
                                           symbol, std::nullopt, this));
        return;
    case ChurnState::content:
        break;
    }
    const RevRange &range = *data.range;
    const ChurnFigures figures = ChurnFigures::of(revenue::ChurnMath { range, data.recurring });
    const ChurnHeadline headline = churnHeadline(range, figures, m_period);
    m_layout->addWidget(new GrowthHeadline(QStringLiteral("Churn"), headline.caption, headline.metric, QStringLiteral("stopped paying"),
                                           headline.sentence, headline.delta, this));
    m_layout->addWidget(new GrowthTileRow(churnTiles(figures), std::nullopt, false, this));
    m_layout->addWidget(churnTrendCards(range, this));
    m_layout->addWidget(revenue::makeInsightRow(churnInsights(data, range, figures), this));
    if (figures.stopped > 0) {
        const std::vector<RevCustomer> churned = range.churned;
        const QList<TrackedApp> apps = revenue::appsOf(m_page.parts);
        m_whoStopped->setContent(churned.size(), [churned, apps](std::size_t limit) {
            const std::vector<RevCustomer> shown(churned.begin(), churned.begin() + std::ptrdiff_t(std::min(limit, churned.size())));
            return revenue::peopleRows(shown, revenue::PeopleKind::stopped, apps);
        });
        m_layout->addWidget(m_whoStopped);
        m_whoStopped->show();
    }
    if (const std::optional<std::vector<ChurnStat>> stats = sinceLaunchStats(data))
        m_layout->addWidget(revenue::makeFiguresCard(QStringLiteral("Since launch"), std::nullopt, *stats, this));
    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 12, 0, 0);
    footerLayout->addWidget(new DataSourcesFooter({ DataSourceItem { QStringLiteral("Subscriptions"), QStringLiteral("arrow.triangle.2.circlepath"),
                                                                     QStringLiteral("Payments and renewals"), true } },
                                                  std::nullopt, nullptr, footer));
    m_layout->addWidget(footer);
}

} // namespace velmora::subscribers
