#pragma once

#include "design/Palette.h"

#include <QString>

namespace velmora {

// The kind of a finding: favourable, unfavourable, an observation, or a suggested action.
enum class InsightKind { good, bad, neutral, doThis };

DynamicColor insightBackground(InsightKind kind);
DynamicColor insightAccent(InsightKind kind);
DynamicColor insightBorder(InsightKind kind);
QString insightSymbol(InsightKind kind);

} // namespace velmora
