#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// The pieces the bodies of the setup guide's steps share.

// The opacity of the soft tint behind the sign-in code and a found key file.
inline constexpr double kStepTintOpacity = 20.0 / 255;

// The title a step body starts with.
QLabel *stepTitle(const QString &text, QWidget *parent);
// One of the guide's own sentences in the secondary colour, with **bold** words, wrapping.
QLabel *secondaryText(const QString &text, QWidget *parent);
// Shows `label` exactly when `text` is not empty, with that text.
void showText(QLabel *label, const QString &text);

} // namespace velmora
