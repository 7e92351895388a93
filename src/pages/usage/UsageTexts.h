#pragma once

#include "design/TextFormat.h"

#include <QString>

#include <optional>

namespace velmora::usage {

// A count rounded half away from zero and grouped ("12,345"); "–" when absent or beyond 64 bits.
QString usageCountText(std::optional<double> value);
// One fraction digit below 10, none from 10 up ("4.2", "12"); "–" when absent.
QString usageDecimalText(std::optional<double> value);
// Seconds as minutes and seconds ("45s", "2m", "1m 15s"; never hours); "–" when absent.
QString usageDurationText(std::optional<double> seconds);
// "▲ 12%" (good), "▼ 8%" (bad) or "Same" (no tone) of a fraction; nothing when absent or unprintable.
std::optional<ChangeResult> usageChangeText(std::optional<double> fraction);
// The display name of a posting platform key; an unknown key as it is.
QString usagePlatformName(const QString &key);

} // namespace velmora::usage
