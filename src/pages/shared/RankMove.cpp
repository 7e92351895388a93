/*
 * Writes a rank move as text and judges its direction, a lower number being better.
 */
#include "pages/shared/RankMove.h"

namespace velmora {

QString rankMoveText(std::optional<qint64> before, std::optional<qint64> after, MissingRank missing)
{
    const auto part = [missing](std::optional<qint64> rank) -> QString {
        if (rank)
            return QLatin1Char('#') + QString::number(*rank);
        return missing == MissingRank::NotRanked ? QStringLiteral("200+") : QStringLiteral("\u2013");
    };
    return part(before) + QStringLiteral(" \u2192 ") + part(after);
}

bool rankMoveIsGood(std::optional<qint64> before, std::optional<qint64> after)
{
    // Tested first, so no rank on either side counts as bad. None to 40, 12 to 5 and 5 to 5 are
    // good; 5 to 12 is not.
    if (!after)
        return false;
    return !before || *before >= *after;
}

} // namespace velmora
