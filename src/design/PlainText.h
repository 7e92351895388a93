#pragma once

#include <QString>

namespace velmora {

// Text from outside (app names, account names, country codes, help the service sends) shown as it stands.

// For a tooltip: Qt shows a tooltip that looks like markup as rich text, and "<b>Fit</b>" would lose its tags.
QString plainToolTip(const QString &text);

// For a button or menu entry: an '&' would otherwise mark the next letter as a keyboard shortcut and vanish.
QString plainButtonText(const QString &text);

} // namespace velmora
