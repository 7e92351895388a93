#pragma once

#include <QString>

class QHelpEvent;
class QWidget;

namespace velmora {

// Answers the tooltip event of a painted widget whose parts carry their own tips: shows `text` (already
// made safe, e.g. through plainToolTip) at the pointer, or hides the tooltip over a part without one.
// The event counts as handled either way.
bool answerPointToolTip(QWidget *widget, QHelpEvent *help, const QString &text);

} // namespace velmora
