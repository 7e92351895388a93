#pragma once

#include "design/Palette.h"

#include <QPainter>
#include <QWidget>

namespace velmora::appoverview {

// A 1-point line across the width in the track colour, resolved when painted.
class OverviewHairline final : public QWidget
{
public:
    explicit OverviewHairline(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), RDColor::track.color()); }
};

} // namespace velmora::appoverview
