#pragma once

#include <QWidget>

#include <optional>

namespace velmora {

// The demand level of a search from how much of it must be typed before Apple suggests it: the less,
// the more it is searched; never suggested reads as the lowest level.
qint64 demandBarsLevel(std::optional<qint64> typedPct);

// The demand dots for that level.
QWidget *makeDemandBars(std::optional<qint64> typedPct, QWidget *parent = nullptr);

} // namespace velmora
