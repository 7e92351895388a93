#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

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
    Reviews(const Payload &data, const QList<TrackedApp> &apps, OverviewPeriod period, QWidget *parent = nullptr);
    std::optional<int> starFilter() const { return m_stars; }
    void setStarFilter(std::optional<int> stars);
    QList<ReviewRow *> rows() const;

private:
    void fillList();

    Payload m_data;
    QList<TrackedApp> m_apps;
    std::optional<int> m_stars;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QWidget *> m_starRows;
};

} // namespace velmora::ratings
