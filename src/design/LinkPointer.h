#pragma once

class QWidget;

namespace velmora {

// Gives a clickable element drawn as text, an image or a card the pointing hand of a link while the
// pointer is over it. Nothing else about the element changes.
void linkPointer(QWidget *widget);

} // namespace velmora
