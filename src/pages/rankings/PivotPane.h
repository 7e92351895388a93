#pragma once

#include "pages/rankings/PivotPanePainter.h"

#include <QWidget>

namespace velmora::rankings {

// One of the grid's three panes, drawn by its painter: a header picks the sort, a term opens its deep
// dive, its context menu stars or removes it, a date header's marker opens its popover, and each part
// explains itself in a tooltip.
class PivotPane final : public QWidget
{
public:
    PivotPane(PivotGrid *grid, PaneKind kind, QWidget *parent);

    QSize sizeHint() const override { return QSize(paneWidth(), m_grid->gridHeight()); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The grid's input changed: what was worked out from the old one goes.
    void refresh();
    int paneWidth() const;
    // What the part of the pane under `pos` explains of itself; empty where nothing does.
    QString tooltipAt(const QPoint &pos) const;
    const QList<PivotColumn> &columns() const { return m_painter.columns(); }
    // Opens the popover of a date header's marker (of the date pane).
    enum class Marker { update, posts };
    void showMarker(qsizetype date, Marker marker);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void openPopover(const QPointF &pos);

    PivotGrid *m_grid;
    PaneKind m_kind;
    PivotPanePainter m_painter;
};

} // namespace velmora::rankings
