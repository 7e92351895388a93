#pragma once

#include "design/DrawnBlock.h"
#include "pages/shared/overview/AppOverviewData.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class TextLabel;
}

namespace velmora::ranks {
class RankMovesChart;
}
namespace velmora::appoverview {

using overview::AppOverviewData;
using ranks::RankMovesChart;

struct AppMovesInput
{
    AppOverviewData::Moves moves;
    // Why the searches moved; only for a week with the service's brief.
    std::optional<AppOverviewData::Why> why;
    QString emptyText; // shown when nothing climbed or slipped
    friend bool operator==(const AppMovesInput &, const AppMovesInput &) = default;
};

// "What moved": the section title, then a card with the rank moves chart (or a sentence when nothing
// moved), the reasons and a link to Rankings. The chart is kept and fed, so the complete lists the
// user asked for stay shown through reloads.
class WhatMovedBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WhatMovedBlock)

public:
    explicit WhatMovedBlock(QWidget *openRankings, QWidget *parent = nullptr);

    void setInput(const AppMovesInput &input);
    RankMovesChart *chart() const { return m_chart; }

private:
    std::optional<AppMovesInput> m_input;
    DrawnBlock<QString> *m_title;
    QWidget *m_moves;
    QPointer<RankMovesChart> m_chart;
    TextLabel *m_empty;
    DrawnBlock<AppMovesInput> *m_why;
};

} // namespace velmora::appoverview
