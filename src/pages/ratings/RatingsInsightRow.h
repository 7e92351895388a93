#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsInsights.h"

#include <QWidget>

namespace velmora::ratings {

// The ratings findings side by side, each an insight card with its bars or word chips. Fed again, it
// keeps a card per finding and changes its texts in place; bars and chips are drawn again only when
// they change.
class RatingsInsightRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsInsightRow)

public:
    using Input = std::vector<RatingsInsight>;

    explicit RatingsInsightRow(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    KeyedWidgets m_cards;
};

} // namespace velmora::ratings
