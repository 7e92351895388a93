#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

namespace velmora::ratings {

// "+7", "−3" (a true minus sign); empty for none or 0.
QString gainedText(std::optional<std::int64_t> gained);
// "since tracking began", or "in the last 30 days".
QString rivalsGainedPhrase(OverviewPeriod period);

// "Vs rivals": the app's ratings and average beside its rivals' in the store where they are tracked.
class Rivals final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rivals)

public:
    Rivals(const Payload &data, OverviewPeriod period, QWidget *parent = nullptr);
};

} // namespace velmora::ratings
