#pragma once

#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInputs.h"

#include <optional>

namespace velmora::stages {

// The funnel a stage page draws its stage from. One app: its own overview's funnel, with the server
// funnel of the period borrowed from the store's overview. Several apps: the store's overview of the
// period, kept to the page's apps. None when the funnel it starts from is missing. The rows the builder
// leaves without days or parts are filled from the data at hand.
std::optional<overview::OverviewFunnelModel> stageFunnelModel(const StageInputs &in);

// The server funnel of the period for the title's dates: the all-apps funnel, else the first app's.
const overview::Funnel *periodServerFunnel(const overview::OverviewData *dashboard);

} // namespace velmora::stages
