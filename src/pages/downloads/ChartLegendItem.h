#pragma once

#include "design/Palette.h"

#include <QWidget>

namespace velmora::downloads {

// A legend entry of the downloads charts: a bar square, a line capsule or a release diamond, then the label.
class ChartLegendItem final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartLegendItem)

public:
    enum class Kind { bar, line, release };

    ChartLegendItem(Kind kind, DynamicColor colour, const QString &label, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    DynamicColor m_colour;
    QString m_label;
};

} // namespace velmora::downloads
