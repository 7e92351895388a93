#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/allappsoverview/AllAppsBlockInputs.h"

#include <optional>

namespace velmora {
class RDCardHeader;
class RanksBar;
class RanksLegend;
class TextLabel;
class TrendChart;
} // namespace velmora

namespace velmora::overview {
class HomeDivider;
}

namespace velmora::allappsoverview {

// The search ranks of the own apps: the totals' bar and legend, a row per app that opens its
// rankings, and the top-10 trend of all apps. Made once and fed: each app's row is kept for its id.
class SearchRanksCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchRanksCard)

public:
    using Input = SearchRanksInput;

    SearchRanksCard(const Input &input, overview::OpenAppPage open, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    void showTrend(const std::optional<overview::HomeData::Search> &search);

    overview::OpenAppPage m_open;
    std::optional<Input> m_input;
    RDCardHeader *m_header;
    RanksBar *m_totals;
    RanksLegend *m_legend;
    QWidget *m_list;
    KeyedWidgets m_rows;
    overview::HomeDivider *m_trendRule;
    TextLabel *m_trendTitle;
    TrendChart *m_trend = nullptr;
};

} // namespace velmora::allappsoverview
