#pragma once

#include "pages/shared/overview/FunnelData.h"

#include <QWidget>

namespace velmora::overview {

// One funnel step month by month: its title with the service's verdict, the rate of the past three
// months, the month bars and a footnote. `compact` drops the outer padding (for popovers).
class StepMonthsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepMonthsView)

public:
    StepMonthsView(const overview::Funnel::StepMonths &step, bool compact, QWidget *parent = nullptr);
};

// The bars of a step's months, drawn in a 300 × 112 space scaled to the width (at most 330 wide):
// earlier months pale, the past three in the brand colour, the month in progress striped.
class MonthBars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBars)

public:
    explicit MonthBars(overview::Funnel::StepMonths step, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    overview::Funnel::StepMonths m_step;
};

} // namespace velmora::overview
