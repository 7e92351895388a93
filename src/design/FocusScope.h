#pragma once

class QWidget;

namespace velmora {

// Moves the keyboard focus to the next (or previous) Tab stop inside `scope`, wrapping at its ends, so
// that Tab never walks out of a card or a layer laid over other content. Widgets inside `skip` (the
// content behind, when it is a child of the scope) are passed over. False when the scope holds no stop.
// Meant for a focusNextPrevChild override of the scope.
bool focusNextInside(QWidget *scope, bool next, const QWidget *skip = nullptr);

} // namespace velmora
