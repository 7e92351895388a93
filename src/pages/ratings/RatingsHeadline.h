#pragma once

#include "pages/ratings/RatingsModel.h"

#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::ratings {

class Stars;

// The top of the page: title with period and country, the star average with its stars, what it rests
// on, and how the period's new ratings compare with the period before. Fed new texts, it changes its
// lines in place.
class RatingsHeadline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsHeadline)

public:
    using Input = RatingsHeadlineTexts;

    explicit RatingsHeadline(const Input &input, QWidget *parent = nullptr);
    RatingsHeadline(const Payload &data, std::size_t appCount, OverviewPeriod period, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    TextLabel *m_title;
    TextLabel *m_average;
    Stars *m_stars;
    TextLabel *m_basis;
    QWidget *m_changeRow;
    TextLabel *m_change;
    TextLabel *m_changeTail;
};

} // namespace velmora::ratings
