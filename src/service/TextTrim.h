#pragma once

#include <QString>

namespace velmora {

// Trims blanks (tabs and space separators, the no-break space among them) from both ends; line breaks
// and other vertical space stay, so text the user or a peer broke over lines keeps its breaks.
QString trimBlanks(const QString &text);

} // namespace velmora
