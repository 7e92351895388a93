#include "pages/shared/paying/RevenueTrendCard.h"

#include "design/FunnelStep.h"
#include "design/KeyedColumn.h"
#include "design/Headers.h"
#include "design/StepIcon.h"
#include "design/Tiles.h"
#include "design/chart/GrowthLegend.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::paying {

namespace {

bool drawAlike(const std::vector<GrowthTile> &a, const std::vector<GrowthTile> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GrowthTile &x, const GrowthTile &y) {
        return x.id == y.id && x.label == y.label && x.value == y.value && x.delta == y.delta && x.note == y.note && x.spark == y.spark
            && x.symbol == y.symbol && x.colour == y.colour && x.tint == y.tint && x.mono == y.mono && x.help == y.help
            && x.selectable == y.selectable && x.upDown.has_value() == y.upDown.has_value()
            && (!x.upDown || (x.upDown->up == y.upDown->up && x.upDown->down == y.upDown->down));
    });
}

} // namespace

RevenueTrendCard::RevenueTrendCard(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    auto *card = new GrowthCard(std::nullopt, std::nullopt, std::nullopt, this);
    m_header = new RDCardHeader(stepIconStyle(FunnelStep::paying, 26), trendTitle(m_picked), std::nullopt, nullptr, card);
    m_chart = new GrowthTimeChart({}, card);
    card->bodyLayout()->addWidget(m_header);
    card->bodyLayout()->addWidget(m_chart);
    m_layout->addWidget(card);
}

void RevenueTrendCard::setInput(const RevenueData &data, const RevRange &range, OverviewPeriod period)
{
    if (m_tiles && data == m_data && range == m_range && period == m_period)
        return;
    m_data = data;
    m_range = range;
    m_period = period;
    std::vector<GrowthTile> tiles = trendTiles(data, range, period);
    if (!m_tiles || !drawAlike(tiles, m_shownTiles)) {
        // The tile row draws its tiles once; it is the chart below that holds the pointer.
        retireWidget(m_tiles);
        m_tiles = new GrowthTileRow(tiles, m_picked, true, this);
        connect(m_tiles, &GrowthTileRow::selectedChanged, this, &RevenueTrendCard::pick);
        m_layout->insertWidget(0, m_tiles);
        m_shownTiles = std::move(tiles);
    }
    m_chart->setInput(trendChart(m_data, m_range, m_picked));
}

void RevenueTrendCard::pick(const QString &id)
{
    if (m_picked == id)
        return;
    m_picked = id;
    if (m_tiles && m_tiles->selected() != id)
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
