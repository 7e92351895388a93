/*
 * Paints one of the grid's three panes and turns mouse events on it into sorting, opening a term,
 * the row menu, marker popovers and tooltips. There are no child widgets to receive the events, so
 * each handler works out the column, date or row from the position and then reads the grid's
 * current input. Positions are in the pane's own coordinates, with the header strip on top and the
 * rows below. The columns come from the painter, so refresh() has to run after the grid's input
 * changes.
 */
#include "pages/rankings/PivotPane.h"

#include "design/PlainText.h"
#include "pages/rankings/PivotGridTargets.h"
#include "pages/rankings/RankCells.h"
#include "pages/rankings/RankPopovers.h"
#include "pages/shared/search/SearchScore.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace velmora::rankings {

// The pane keeps a plain pointer to the grid and uses it at every event, so the grid must outlive
// it.
PivotPane::PivotPane(PivotGrid *grid, PaneKind kind, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_kind(kind)
    , m_painter(*grid, kind)
{
    setMouseTracking(true);
}

void PivotPane::refresh()
{
    // Goes first, because the width of a fixed pane is taken from the painter's columns.
    m_painter.refresh();
    updateGeometry();
    update();
}

int PivotPane::paneWidth() const
{
    // The full width of the dates, scrolled away or not: 30 dates at 40 make 1200.
    if (m_kind == PaneKind::days)
        return m_grid->columnWidth() * int(m_grid->input().dates.size());
    return pivotColumnsWidth(m_painter.columns());
}

void PivotPane::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter.paint(painter, event->rect(), size(), devicePixelRatioF());
    // Painted last, or the cells would cover the ring.
    m_grid->targets().paintFocusRing(painter, this);
}

bool PivotPane::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tooltipAt(help->pos());
        // Hides a tip still showing from the cell the pointer has left.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), this);
        // Ends the event here, so QWidget does not go on to handle a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void PivotPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    // The header strip is dealt with completely in this block: dates may open a marker and fixed
    // columns sort, so a press there does not reach the row code below.
    if (pos.y() < PivotGrid::headerHeight) {
        if (m_kind == PaneKind::days) {
            openPopover(pos);
            return;
        }
        // Null when the press hits no column; nothing is sorted then.
        if (const PivotColumn *column = pivotColumnAt(m_painter.columns(), pos.x()))
            emit m_grid->sortPicked(column->key);
        return;
    }
    const RankingsData::Row *row = pivotRowAt(*m_grid, pos.y());
    // Among the rows only the term cell of the left pane reacts, and only while an open action is
    // set.
    if (row && m_kind == PaneKind::left && m_grid->actions().open) {
        const PivotColumn *column = pivotColumnAt(m_painter.columns(), pos.x());
        if (column && column->cell == PivotColumn::term)
            m_grid->actions().open(*row);
    }
}

void PivotPane::contextMenuEvent(QContextMenuEvent *event)
{
    // The row menu belongs to the whole left pane, its demand and difficulty cells included; in
    // the other panes row stays null and nothing opens.
    const RankingsData::Row *row = m_kind == PaneKind::left ? pivotRowAt(*m_grid, event->pos().y()) : nullptr;
    if (row)
        m_grid->showRowMenu(*row, event->globalPos());
}

QString PivotPane::tooltipAt(const QPoint &pos) const
{
    const PivotInput &in = m_grid->input();
    if (m_kind == PaneKind::days) {
        const std::optional<qsizetype> index = pivotDateAt(*m_grid, pos.x());
        if (!index)
            return {};
        const QString &date = in.dates.at(*index);
        if (pos.y() < PivotGrid::headerHeight) {
            // The header cell of this date in pane coordinates, from which the marker places are
            // worked out: date 2 at a width of 40 spans 80 to 120. openPopover() has to build it
            // the same way, or tips and clicks would disagree.
            const QRectF cell(*index * m_grid->columnWidth(), 0, m_grid->columnWidth(), PivotGrid::headerHeight);
            if (in.events.contains(date) && pivotMarkerRect(cell, 0).contains(pos))
                return pivotUpdateMarkerText();
            const qsizetype posts = in.posts.value(date).size();
            // The posts marker takes the first place on a date without an update and the second
            // place beside one.
            if (posts > 0 && pivotMarkerRect(cell, in.events.contains(date) ? 1 : 0).contains(pos))
                return pivotPostsMarkerText(posts);
            return m_painter.headerOf(*index).help;
        }
        const RankingsData::Row *row = pivotRowAt(*m_grid, pos.y());
        // Cells that show no rank get no tip. An absent entry is ruled out here because value()
        // below would return a default for it.
        if (!row || in.missed.contains(date) || in.beforeTracking.contains(date) || !row->ranksByDate.contains(date))
            return {};
        const std::optional<qint64> rank = row->ranksByDate.value(date);
        if (in.rival) {
            // Separates a rival not checked on this date from one checked without a rank.
            const bool checked = row->competitorRanksByDate && row->competitorRanksByDate->contains(date);
            const std::optional<qint64> them = checked ? row->competitorRanksByDate->value(date) : std::nullopt;
            return vsCellTexts(rank, them, checked).tooltip;
        }
        return pivotRankTooltip(rank, pivotPeriodText(date, in.group, false, false));
    }
    const PivotColumn *column = pivotColumnAt(m_painter.columns(), pos.x());
    if (!column)
        return {};
    if (pos.y() < PivotGrid::headerHeight)
        return column->tooltip;
    const RankingsData::Row *row = pivotRowAt(*m_grid, pos.y());
    if (!row)
        return {};
    switch (column->cell) {
    case PivotColumn::term:
        return row->term + QStringLiteral(": click for its rank chart and top 10 by day");
    case PivotColumn::demand:
        return search::demandHelpText(row->score ? row->score->demand : std::nullopt);
    case PivotColumn::difficulty:
        return search::difficultyHelpText(row->score ? row->score->difficulty : std::nullopt);
    case PivotColumn::change:
        // There may be no tip for a change; an empty text then hides the tooltip.
        return changeTooltip(row->delta, in.changeSince, row->isCounted()).value_or(QString());
    // These two cells have no tip and fall through to the empty text.
    case PivotColumn::now:
    case PivotColumn::trend:
        break;
    }
    return {};
}

// Finds the marker under the pointer. The posts place is tried even on a date without posts;
// showMarker() then opens nothing.
void PivotPane::openPopover(const QPointF &pos)
{
    const std::optional<qsizetype> index = pivotDateAt(*m_grid, pos.x());
    if (!index)
        return;
    const PivotInput &in = m_grid->input();
    const QString &date = in.dates.at(*index);
    const QRectF cell(*index * m_grid->columnWidth(), 0, m_grid->columnWidth(), PivotGrid::headerHeight);
    const bool hasEvent = in.events.contains(date);
    if (hasEvent && pivotMarkerRect(cell, 0).contains(pos))
        showMarker(*index, Marker::update);
    else if (pivotMarkerRect(cell, hasEvent ? 1 : 0).contains(pos))
        showMarker(*index, Marker::posts);
}

// Checks the pane, the index and the marker itself, so a call for a date without that marker does
// nothing.
void PivotPane::showMarker(qsizetype index, Marker marker)
{
    const PivotInput &in = m_grid->input();
    if (m_kind != PaneKind::days || index < 0 || index >= in.dates.size())
        return;
    const QString &date = in.dates.at(index);
    // The lower left corner of the date's header on the screen: for date 2 at a width of 40, the
    // pane's point (80, 40).
    const QPoint below = mapToGlobal(QPoint(int(index * m_grid->columnWidth()), PivotGrid::headerHeight));
    if (marker == Marker::update && in.events.contains(date))
        showEventPopover(in.events.value(date), below, this);
    else if (marker == Marker::posts && !in.posts.value(date).isEmpty())
        showPostsPopover(m_painter.headerOf(index).label, in.posts.value(date), below, this);
}

} // namespace velmora::rankings
