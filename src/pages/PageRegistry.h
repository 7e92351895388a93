#pragma once

#include "pages/shared/Page.h"

namespace velmora {

// Builds the page of a target; none where this version has no page for the section (the window then
// shows the section's placeholder). Each page folder adds its section here.
Page *makePage(const PageContext &context, const PageTarget &target, const PageFeed &feed);

} // namespace velmora
