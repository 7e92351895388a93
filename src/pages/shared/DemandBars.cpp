/*
 * Maps a typed percentage to a level from 1 to 5 and builds the dots from it.
 */
#include "pages/shared/DemandBars.h"

#include "pages/shared/search/DemandDots.h"

namespace velmora {

qint64 demandBarsLevel(std::optional<qint64> typedPct)
{
    if (!typedPct)
        return 1;
    // Bounds are inclusive: 40 gives 5, 41 gives 4.
    if (*typedPct <= 40)
        return 5;
    if (*typedPct <= 60)
        return 4;
    if (*typedPct <= 80)
        return 3;
    return 2;
}

QWidget *makeDemandBars(std::optional<qint64> typedPct, QWidget *parent)
{
    return new search::DemandDots(demandBarsLevel(typedPct), parent);
}

} // namespace velmora
