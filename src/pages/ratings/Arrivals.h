#pragma once

#include "pages/ratings/ArrivalsModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

namespace velmora::ratings {

// "When ratings came in": a row per day on which the rating count changed, with its stars, the
// countries it came from (when `flags`), and the day's release and posts.
class Arrivals final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Arrivals)

public:
    Arrivals(const std::vector<Arrival> &arrivals, bool flags, const QList<TrackedApp> &apps, OverviewPeriod period,
             QWidget *parent = nullptr);
};

} // namespace velmora::ratings
