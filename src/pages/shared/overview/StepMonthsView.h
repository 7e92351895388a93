#pragma once

#include "pages/shared/overview/FunnelData.h"

#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::overview {

class MonthBars;
class VerdictChip;

// One funnel step month by month: its title with the service's verdict, the rate of the past three
// months, the month bars and a footnote. `compact` drops the outer padding (for popovers). New
// figures are shown in place.
class StepMonthsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepMonthsView)

public:
    using Input = overview::Funnel::StepMonths;

    StepMonthsView(const Input &step, bool compact, QWidget *parent = nullptr);
    void setInput(const Input &step);

private:
    void showStep();

    Input m_step;
    TextLabel *m_name;
    VerdictChip *m_verdict;
    TextLabel *m_recent;
    TextLabel *m_before;
    MonthBars *m_bars;
    TextLabel *m_footnote;
};

// The bars of a step's months, drawn in a 300 × 112 space scaled to the width (at most 330 wide):
// earlier months pale, the past three in the brand colour, the month in progress striped.
class MonthBars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBars)

public:
    explicit MonthBars(overview::Funnel::StepMonths step, QWidget *parent = nullptr);
    void setStep(overview::Funnel::StepMonths step);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    overview::Funnel::StepMonths m_step;
};

} // namespace velmora::overview
