#pragma once

#include "pages/usage/UsageModel.h"

#include <QWidget>

namespace velmora::usage {

// The hovered day's numbers on a small panel, 240 points wide.
class DayTooltip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayTooltip)

public:
    DayTooltip(const DayTooltipText &text, QWidget *parent = nullptr);
    const DayTooltipText &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DayTooltipText m_text;
};

} // namespace velmora::usage
