/*
 * Reads demand and difficulty separately from a JSON object; anything but an object gives a score
 * with both missing.
 */
#include "pages/rankings/SearchScore.h"

namespace velmora::rankings {

SearchScore SearchScore::fromJson(const JsonReader &in)
{
    SearchScore score;
    if (!in.expectObject())
        return score;
    score.demand = in["demand"].optional<qint64>();
    score.difficulty = in["difficulty"].optional<QString>();
    return score;
}

} // namespace velmora::rankings
