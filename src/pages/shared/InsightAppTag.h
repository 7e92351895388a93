#pragma once

#include "design/AppIdentity.h"

#include <optional>

namespace velmora {

class InsightCard;

// Puts the app an insight card names first under its texts, in place of the one it named before; no
// app takes the tag away. Callers call it only when the app changed, so a kept tag stays as it is.
void showInsightAppTag(InsightCard *card, const std::optional<AppIdentity> &app);

} // namespace velmora
