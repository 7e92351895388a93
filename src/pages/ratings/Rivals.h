#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::ratings {

// "+7", "−3" (a true minus sign); empty for none or 0.
QString gainedText(std::optional<std::int64_t> gained);
// "since tracking began", or "in the last 30 days".
QString rivalsGainedPhrase(OverviewPeriod period);

// "Vs rivals": the app's ratings and average beside its rivals' in the store where they are tracked.
// Fed again, it keeps a row per rival and changes their figures in place.
class Rivals final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rivals)

public:
    // What the card draws: the rivals, the store they are tracked in and the period.
    struct Input
    {
        std::vector<RivalRating> rivals;
        QString country;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const Payload &data, OverviewPeriod period);

    explicit Rivals(const Input &input, QWidget *parent = nullptr);
    Rivals(const Payload &data, OverviewPeriod period, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    QWidget *m_rows;
    KeyedWidgets m_keyedRows;
    TextLabel *m_footnote;
};

} // namespace velmora::ratings
