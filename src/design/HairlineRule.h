#pragma once

class QWidget;

namespace velmora {

// A 1-point line across its width (less its contents margins) in the border colour, resolved when drawn.
QWidget *horizontalRule(QWidget *parent);

} // namespace velmora
