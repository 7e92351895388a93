#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsData.h"
#include "pages/ratings/RatingsModel.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class TextLabel;
}

namespace velmora::ratings {

class ReviewRow;

// The reviews shown under a star filter: in the order received, at most 100.
std::vector<Review> shownReviews(const std::vector<Review> &reviews, std::optional<int> stars);
// "1,234 written reviews in the last 30 days"
QString reviewsCountText(std::int64_t total, OverviewPeriod period);

// How many written reviews, their spread over the stars (a filter of the list), their words, the
// newest reviews and where they come from.
class Reviews final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Reviews)

public:
    using Input = RatingsShownInput;

    explicit Reviews(const Input &input, QWidget *parent = nullptr);
    // New data keeps the star filter and every review row that stays shown (open or folded); an equal
    // input does nothing.
    void setInput(const Input &input);
    std::optional<int> starFilter() const { return m_stars; }
    void setStarFilter(std::optional<int> stars);
    // The review rows shown, in order.
    QList<ReviewRow *> rows() const;
    // The five star rows, 5 stars first.
    QList<QAbstractButton *> starRows() const;

private:
    // What the header, the star bars and the words draw.
    struct TopInput
    {
        std::vector<std::int64_t> reviewStars;
        std::vector<RatingsReviewWord> words;
        OverviewPeriod period;
        friend bool operator==(const TopInput &, const TopInput &) = default;
    };

    QWidget *makeTop(const TopInput &input);
    void fillList();

    Input m_input;
    bool m_fed = false;
    std::optional<int> m_stars;
    DrawnBlock<TopInput> *m_top;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    KeyedColumn<ReviewRow> m_rows;
    TextLabel *m_source;
    QList<QPointer<QAbstractButton>> m_starRows;
};

} // namespace velmora::ratings
