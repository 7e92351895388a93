#include "design/BareBoxes.h"

#include <QBoxLayout>
#include <QWidget>

namespace velmora {

QHBoxLayout *bareRow(QWidget *owner, int spacing)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout *bareColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget *topPadded(QWidget *inner, int top, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    inner->setParent(box);
    layout->addWidget(inner);
    return box;
}

void showWhile(QWidget *widget, bool shown)
{
    // A widget nobody showed or hid yet reads as hidden until its parent shows, and then shows with it.
    if (widget->isHidden() == shown || !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
        widget->setVisible(shown);
}

} // namespace velmora
