#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"

#include <QString>

#include <optional>

namespace velmora::ratings {

// The period the cards draw: the payload's own, else one made from its 30-day fields.
PeriodRange periodRangeOf(const Payload &payload);
// "4.0" for a whole average, "4.67" otherwise; "–" when absent.
QString ratingsAverageText(std::optional<double> value);
// "4.6★", "4★"; "–" when absent.
QString starsAverageText(std::optional<double> value);
// A country code's English region name, the upper-cased code when there is none.
QString ratingsCountryName(const QString &code);

// "in the last 30 days"; "so far" for the whole history.
QString ratingsPeriodPhrase(OverviewPeriod period);
// Grouped whole count; "–" when absent.
QString ratingsCountText(std::optional<std::int64_t> value);
// Stars filled for an average: rounded half away from zero, kept within 0...5.
int filledStars(double value);

} // namespace velmora::ratings
