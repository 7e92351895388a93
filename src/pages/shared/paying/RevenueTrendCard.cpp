/*
 * Shows a row of metric tiles over a card whose header and chart follow the picked tile. New data
 * enters through setInput, which feeds the tiles and chart in place; a click on a tile enters
 * through pick, which feeds the chart again from the stored input. The header depends on the pick
 * alone, so only pick rebuilds it.
 */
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
    // The first header needs no legend, because the initial pick is "mrr" and only "flow" has one.
    m_header = new RDCardHeader(stepIconStyle(FunnelStep::paying, 26), trendTitle(m_picked), std::nullopt, nullptr, card);
    m_chart = new GrowthTimeChart({}, card);
    card->bodyLayout()->addWidget(m_header);
    card->bodyLayout()->addWidget(m_chart);
    m_layout->addWidget(card);
}

void RevenueTrendCard::setInput(const Input &input)
{
    // The flag lets the first input through even when it equals the default one.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    m_tiles->setInput(GrowthTileRow::Input { trendTiles(input.data, input.range, input.period), m_picked, true });
    m_chart->setInput(trendChart(m_input.data, m_input.range, m_picked));
}

void RevenueTrendCard::pick(const QString &id)
{
    if (m_picked == id)
        return;
    // Stored before the tiles are told, so that if they report the selection back, the nested call
    // ends at the check above.
    m_picked = id;
    if (m_tiles->selected() != id)
        m_tiles->setSelected(id);
    m_chart->setInput(trendChart(m_input.data, m_input.range, m_picked));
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
    // Replacing a widget in a layout does not delete it; left alone, the old header would remain a
    // child of the card.
    delete m_header;
    m_header = fresh;
}

} // namespace velmora::paying
