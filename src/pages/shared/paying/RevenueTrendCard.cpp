#include "pages/shared/paying/RevenueTrendCard.h"

#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/StepIcon.h"
#include "design/Tiles.h"
#include "design/chart/GrowthLegend.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"

#include <QVBoxLayout>

namespace velmora::paying {

RevenueTrendCard::RevenueTrendCard(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // The tiles are made once and fed every new input, so a tile under the pointer or with the focus
    // stays the same widget.
    m_tiles = new GrowthTileRow(GrowthTileRow::Input { {}, m_picked, true }, this);
    connect(m_tiles, &GrowthTileRow::selectedChanged, this, &RevenueTrendCard::pick);
    m_layout->addWidget(m_tiles);
    auto *card = new GrowthCard(std::nullopt, std::nullopt, std::nullopt, this);
    m_header = new RDCardHeader(stepIconStyle(FunnelStep::paying, 26), trendTitle(m_picked), std::nullopt, nullptr, card);
    m_chart = new GrowthTimeChart({}, card);
    card->bodyLayout()->addWidget(m_header);
    card->bodyLayout()->addWidget(m_chart);
    m_layout->addWidget(card);
}

void RevenueTrendCard::setInput(const RevenueData &data, const RevRange &range, OverviewPeriod period)
{
    if (m_fed && data == m_data && range == m_range && period == m_period)
        return;
    m_fed = true;
    m_data = data;
    m_range = range;
    m_period = period;
    m_tiles->setInput(GrowthTileRow::Input { trendTiles(data, range, period), m_picked, true });
    m_chart->setInput(trendChart(m_data, m_range, m_picked));
}

void RevenueTrendCard::pick(const QString &id)
{
    if (m_picked == id)
        return;
    m_picked = id;
    if (m_tiles->selected() != id)
        m_tiles->setSelected(id);
    m_chart->setInput(trendChart(m_data, m_range, m_picked));
    refreshHeader();
}

void RevenueTrendCard::refreshHeader()
{
    auto *fresh = new RDCardHeader(stepIconStyle(FunnelStep::paying, 26), trendTitle(m_picked), std::nullopt, nullptr, this);
    if (m_picked == QLatin1String("flow")) {
        fresh->setTrailing(new GrowthLegend({ GrowthLegendItem { QStringLiteral("s"), QStringLiteral("Started"), revenueGold, std::nullopt, false },
                                              GrowthLegendItem { QStringLiteral("x"), QStringLiteral("Stopped"), RDColor::bad.withAlpha(0.7),
                                                                 std::nullopt, false } }));
    }
    m_header->parentWidget()->layout()->replaceWidget(m_header, fresh);
    delete m_header;
    m_header = fresh;
}

} // namespace velmora::paying
