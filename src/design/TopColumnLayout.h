#pragma once

#include <QVBoxLayout>

namespace velmora {

// A column that keeps its items at the top of the room it is given, at their height for its width.
// QLayout's own top alignment holds a column to the height of its size hint, which for a wrapped text
// is its height at the hint's (widest) width: a card narrower than that would cut the lower lines.
// Give it no alignment of its own; a column with an item that grows vertically takes all the room.
class TopColumnLayout final : public QVBoxLayout
{
public:
    explicit TopColumnLayout(QWidget *parent = nullptr) : QVBoxLayout(parent) { }

    void setGeometry(const QRect &rect) override;
};

} // namespace velmora
