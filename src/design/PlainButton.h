#pragma once

#include <QAbstractButton>

class QKeyEvent;

namespace velmora {

// Whether the key presses a focused button: Return and Enter, besides the Space that every button takes.
bool isReturnKey(const QKeyEvent *event);
// Presses the button when the key is Return or Enter, as Space does, and says whether it did: a focused
// button's key handler calls this before its base class's.
bool pressOnReturn(QAbstractButton *button, const QKeyEvent *event);

// A button with no look of its own around what it shows (a screenshot, the header row of a card), in
// the layout its owner gives it: the pointing hand over it, a Tab stop that a click does not focus,
// Return, Enter and Space press it, and the kit's focus ring lies over its content while the keyboard
// focused it. Assistive tools read it by its name, or else by the texts it shows, with its tooltip as
// the description.
class PlainButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainButton)

public:
    // `ringRadius`: the corner radius of what it shows, which the ring follows.
    explicit PlainButton(qreal ringRadius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace velmora
