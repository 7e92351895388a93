#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The rows of the "When ratings came in" card, worked out without any widget.
namespace velmora::ratings {

struct ArrivalChip
{
    QString text; // the flag, and its change when the day lists several countries
    QString help; // "Germany +2"
};

struct ArrivalRowModel
{
    enum class StarsKind { removed, unknown, exact, average };

    std::optional<TrackedApp> app;
    QString date;
    QString count; // "+3", "−2"
    bool countMuted = false; // ratings were removed
    StarsKind starsKind = StarsKind::unknown;
    double stars = 0;
    bool each = false; // "each" after the stars of an exact day of several ratings
    QString starsText; // "removed by Apple", "stars unknown", "avg 4.3★"; empty for exact stars
    std::vector<ArrivalChip> chips;
    std::optional<QString> moreCountries; // "2 more"
    std::optional<QString> release; // "v2.4"
    std::vector<QString> posts; // the first two
};

inline constexpr std::size_t kArrivalChips = 4;
inline constexpr std::size_t kArrivalPosts = 2;

QString arrivalsEmptyText(OverviewPeriod period);
ArrivalRowModel arrivalRow(const Arrival &arrival, bool flags, const QList<TrackedApp> &apps);
// "+2" for a gain, "−2" (a true minus) otherwise, "−0" for no change.
QString arrivalCountText(std::int64_t added);

} // namespace velmora::ratings
