#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace velmora {

// Box layouts without margins, installed on owner: what most rows and columns of cards need.
QHBoxLayout *bareRow(QWidget *owner, int spacing);
QVBoxLayout *bareColumn(QWidget *owner, int spacing);
// The widget in a box of its own with `top` points of room above it.
QWidget *topPadded(QWidget *inner, int top, QWidget *parent = nullptr);
// Shows or hides the widget, touching it only when that changes (a block fed again leaves a line that
// stays as it is).
void showWhile(QWidget *widget, bool shown);

} // namespace velmora
