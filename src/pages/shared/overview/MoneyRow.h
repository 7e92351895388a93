#pragma once

#include "pages/shared/overview/MoneyRowModel.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class LeadBlockLayout;
class PaintedTargets;
class TextLabel;
}

namespace velmora::overview {

// The period's earnings as small bars with a dashed reference line; hovering a bar names it, and
// readers hear each bar's period and amount.
class MoneyBarsChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyBarsChart)

public:
    explicit MoneyBarsChart(QWidget *parent = nullptr);
    void setBars(QList<MoneyBar> bars, std::optional<double> reference);
    const std::optional<QString> &hovered() const { return m_hovered; }
    // Hovers the bar under x (chart coordinates); none clears.
    void hoverAt(std::optional<double> x);
    QSize sizeHint() const override { return { 200, 62 }; }

signals:
    void hoveredChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshTargets();

    PaintedTargets *m_targets;
    QList<MoneyBar> m_bars;
    std::optional<double> m_reference;
    std::optional<QString> m_hovered;
};

// One card with the period's money: MRR with paying and trial customers, what the period earned with
// its change, and the earnings as bars. With an open action the whole card is a button.
class MoneyRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyRow)

public:
    MoneyRow(const OverviewMoney &money, OverviewPeriod period, std::function<void()> open = {}, QWidget *parent = nullptr);
    void setMoney(const OverviewMoney &money, OverviewPeriod period);
    MoneyBarsChart *chart() const { return m_chart; }
    QString caption() const;
    // Whether the Earned tile sits beside MRR, and the bars beside the tiles, at the row's width.
    bool earnedBesideMrr() const;
    bool barsBesideTiles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeDividers(int width);
    void refreshCaption();
    void fill();

    OverviewMoney m_money;
    OverviewPeriod m_period;
    QWidget *m_body = nullptr;
    LeadBlockLayout *m_row = nullptr;
    LeadBlockLayout *m_tiles = nullptr;
    QWidget *m_earnedSide = nullptr;
    QWidget *m_firstDivider = nullptr;
    QWidget *m_barsSide = nullptr;
    MoneyBarsChart *m_chart = nullptr;
    QWidget *m_barsBlock = nullptr;
    QWidget *m_secondDivider = nullptr;
    TextLabel *m_mrrValue = nullptr;
    TextLabel *m_mrrCaption = nullptr;
    TextLabel *m_earnedLabel = nullptr;
    TextLabel *m_earnedValue = nullptr;
    TextLabel *m_earnedCaption = nullptr;
    TextLabel *m_hoverCaption = nullptr;
    TextLabel *m_firstEnd = nullptr;
    TextLabel *m_lastEnd = nullptr;
    QWidget *m_ends = nullptr;
};

} // namespace velmora::overview
