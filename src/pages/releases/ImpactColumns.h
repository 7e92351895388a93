#pragma once

#include "design/ItemListLayout.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace velmora::releases {

// Where the impact strip's columns and the dividers between them go in a strip `width` wide. The
// columns stand side by side while their ideal widths fit, sharing the width evenly; those that do
// not fit go on to the next line, so no header or figure is cut. A divider stands between neighbours
// on a line, never before a line's first column.
struct ImpactPlaces
{
    std::vector<QRect> columns;
    std::vector<QRect> dividers; // one per column after the first; empty when it starts a line
    int height = 0;
};

inline constexpr int kImpactDividerRoom = 14; // the space each side of a divider
inline constexpr int kImpactLineGap = 14;

ImpactPlaces impactPlaces(const std::vector<QSize> &ideal, int width);

// Lays the strip's columns out by impactPlaces; its height follows its width.
class ImpactColumnsLayout final : public ItemListLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImpactColumnsLayout)

public:
    explicit ImpactColumnsLayout(QWidget *parent);

    // A column, and the divider to stand before it (none before the first).
    void addColumn(QWidget *column, QWidget *divider);

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    std::vector<QSize> idealSizes() const;

    std::vector<QWidget *> m_dividers;
};

} // namespace velmora::releases
