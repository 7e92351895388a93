#pragma once

#include "design/Tiles.h"
#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

class QVBoxLayout;

namespace velmora {
class GrowthTileRow;
class GrowthTimeChart;
class RDCardHeader;
}

namespace velmora::paying {

// Four tiles (MRR, paying, started and stopped, proceeds) over a chart of the picked one. The pick
// survives new input; an equal input changes nothing, and the chart is fed in place.
class RevenueTrendCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueTrendCard)

public:
    struct Input
    {
        RevenueData data;
        RevRange range;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit RevenueTrendCard(QWidget *parent = nullptr);

    void setInput(const Input &input);
    QString picked() const { return m_picked; }
    void pick(const QString &id);
    GrowthTimeChart *chart() const { return m_chart; }
    GrowthTileRow *tiles() const { return m_tiles; }

private:
    void refreshHeader();

    Input m_input;
    QString m_picked = QStringLiteral("mrr");
    bool m_fed = false;
    QVBoxLayout *m_layout;
    GrowthTileRow *m_tiles;
    RDCardHeader *m_header;
    GrowthTimeChart *m_chart;
};

} // namespace velmora::paying
