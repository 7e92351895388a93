#pragma once

#include "design/RowMerge.h"
#include "pages/recommendations/RecommendationsPayload.h"
#include "store/TrackedApp.h"

#include <optional>
#include <vector>

namespace velmora::recommendations {

using RecommendationsPart = AppPart<TrackedApp, RecommendationsPayload>;

// One app's card on the all-apps listing page: the app, its payload and the angle shown for it.
struct ListingPlan
{
    TrackedApp app;
    RecommendationsPayload data;
    std::optional<RecommendationsPayload::Angle> angle;
};

// The cards in order: apps whose shown angle changes a field first, then those with more distinct
// rising searches; otherwise the apps keep their order.
std::vector<ListingPlan> listingPlans(const std::vector<RecommendationsPart> &parts);

} // namespace velmora::recommendations
