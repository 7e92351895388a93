/*
 * Defines the funnel steps and the lookups that turn a step into its title, symbol and colours.
 * Stored numbers come in through funnelStepFromRaw and go out through rawValue.
 */
#pragma once

#include "design/Palette.h"

#include <QString>

#include <array>
#include <optional>

namespace velmora {

// The six steps of the dashboard's funnel; the raw values are stable identifiers.
enum class FunnelStep { posts = 0, impressions = 1, pageViews = 2, downloads = 3, retained = 4, paying = 5 };

// Its size is the upper bound in funnelStepFromRaw, so a step added to the enum must be added here
// too.
inline constexpr std::array<FunnelStep, 6> allFunnelSteps{FunnelStep::posts,     FunnelStep::impressions,
                                                          FunnelStep::pageViews, FunnelStep::downloads,
                                                          FunnelStep::retained,  FunnelStep::paying};

std::optional<FunnelStep> funnelStepFromRaw(int raw);
constexpr int rawValue(FunnelStep step) { return static_cast<int>(step); }

QString funnelStepTitle(FunnelStep step);
QString funnelStepSymbol(FunnelStep step);
DynamicColor funnelStepColor(FunnelStep step);
DynamicColor funnelStepTint(FunnelStep step);

} // namespace velmora
