#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

namespace velmora::ratings {

// The top of the page: title with period and country, the star average with its stars, what it rests
// on, and how the period's new ratings compare with the period before.
class RatingsHeadline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsHeadline)

public:
    RatingsHeadline(const Payload &data, std::size_t appCount, OverviewPeriod period, QWidget *parent = nullptr);
};

} // namespace velmora::ratings
