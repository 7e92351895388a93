#pragma once

#include "design/ItemListLayout.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {

// One line of a flow: the positions of its children, their widths plus the gaps, the tallest height.
struct FlowRow
{
    std::vector<int> items;
    qreal width = 0;
    qreal height = 0;

    friend bool operator==(const FlowRow &, const FlowRow &) = default;
};

// Breaks children of the given ideal sizes into lines no wider than `width`, like words in a paragraph.
// A child wider than the line is clamped to it and sits alone; an exact fit stays on the line.
std::vector<FlowRow> flowRows(const std::vector<QSizeF> &ideal, qreal width, qreal spacing);
// The size the flow needs: the proposed width when there is one (all children on one line without),
// and the lines' heights with `spacing` between them.
QSizeF flowSize(const std::vector<QSizeF> &ideal, std::optional<qreal> width, qreal spacing);
// Where each child goes inside `bounds`: lines from the top, every child at its line's top edge.
std::vector<QRectF> flowPlacements(const std::vector<QSizeF> &ideal, const QRectF &bounds, qreal spacing);

// Lays its widgets left to right and wraps onto as many lines as the width needs; `spacing` is both the
// gap between neighbours and the gap between lines. Each child keeps its preferred size (narrowed to
// the line when wider, and then as high as it needs there when its height follows its width);
// children are not stretched and lines are not justified. Its height follows its width
// (heightForWidth); its size hint is its narrowest width and the height there.
class FlowLayout final : public ItemListLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)

public:
    explicit FlowLayout(int spacing, QWidget *parent = nullptr);

    int spacing() const override { return m_spacing; }
    void setSpacing(int spacing) override;
    // The width that holds every shown child on one line, margins included.
    int oneLineWidth() const;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The children's sizes on lines `line` wide (none: one line without end).
    static std::vector<QSizeF> idealSizes(const std::vector<QLayoutItem *> &items, std::optional<int> line);

    int m_spacing;
};

// A row of entries (a legend) that asks for the width of one line and wraps onto further lines when
// given less: beside a title it takes one line where there is room, below it in a narrow card it wraps.
// Its entries go into flow(); its height follows its width.
class OneLineFlow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OneLineFlow)

public:
    explicit OneLineFlow(int spacing, QWidget *parent = nullptr);

    FlowLayout *flow() const { return m_flow; }
    QSize sizeHint() const override;

private:
    FlowLayout *m_flow;
};

} // namespace velmora
