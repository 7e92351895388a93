#pragma once

#include <QAbstractButton>

namespace velmora {

// A button that is one pick among several (a tally row, a kind's tile, a filter chip). Assistive tools
// read it as a selectable button, selected while it is the picked one, and hear when that changes.
// A button that cannot be picked (a tally without a table to filter) reads as a plain widget.
class PickButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickButton)

public:
    explicit PickButton(bool pickable = true, QWidget *parent = nullptr);

    bool isPickable() const { return m_pickable; }
    bool isPicked() const { return m_picked; }
    void setPicked(bool picked);

private:
    bool m_pickable;
    bool m_picked = false;
};

} // namespace velmora
