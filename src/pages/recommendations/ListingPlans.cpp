/*
 * Turns the parts into cards in display order: each part gets its angle from planAngle and two
 * sort values, which are thrown away after sorting.
 */
#include "pages/recommendations/ListingPlans.h"

#include "pages/recommendations/ListingWording.h"

#include <algorithm>

namespace velmora::recommendations {

std::vector<ListingPlan> listingPlans(const std::vector<RecommendationsPart> &parts)
{
    struct Ranked
    {
        ListingPlan plan;
        bool changes = false;
        qsizetype rising = 0;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(parts.size());
    for (const RecommendationsPart &part : parts) {
        Ranked entry{{part.app, part.data, std::nullopt}};
        // A part without angles keeps the defaults, no change and 0 rising, so it sorts last,
        // level with others that have neither.
        if (const RecommendationsPayload::Angle *angle = planAngle(part.data)) {
            entry.plan.angle = *angle;
            entry.changes = !changedFields(*angle).isEmpty();
            entry.rising = reasonTerms(*angle, true).size();
        }
        ranked.push_back(std::move(entry));
    }
    // With A unchanged and 5 rising, B changed and 1 rising, C changed and 3 rising, the order is
    // C, B, A. The stable sort keeps ties in the order of parts.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.changes != b.changes)
            return a.changes;
        return a.rising > b.rising;
    });
    std::vector<ListingPlan> plans;
    plans.reserve(ranked.size());
    for (Ranked &entry : ranked)
        plans.push_back(std::move(entry.plan));
    return plans;
}

} // namespace velmora::recommendations
