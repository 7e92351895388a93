#pragma once

#include "pages/competitors/CompetitorsModel.h"

#include "design/Card.h"

#include <functional>

namespace velmora::competitors {

// The competitors ranked by shared searches, each with a split bar of who ranks higher. `chips` (the
// app filter, on pages of several apps) goes into the header row.
class HeadToHeadCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeadToHeadCard)

public:
    HeadToHeadCard(const HeadToHead &rows, bool severalApps, QWidget *chips, QWidget *parent = nullptr);
};

// The two segments of one row's bar, drawn to the model's widths.
class SplitBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplitBar)

public:
    SplitBar(const HeadToHeadRow &row, qint64 scale, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HeadToHeadRow m_row;
    qint64 m_scale;
};

} // namespace velmora::competitors
