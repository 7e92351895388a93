#include "pages/rankings/PivotGrid.h"

#include "design/Palette.h"
#include "design/TrailingScroll.h"
#include "pages/rankings/PivotGridTargets.h"
#include "pages/rankings/PivotPane.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace velmora::rankings {

PivotGrid::PivotGrid(PivotInput input, RowActions actions, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_actions(std::move(actions))
    , m_scroll(new QScrollArea(this))
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) { pressTarget(target); }))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    m_left = new PivotPane(this, PaneKind::left, this);
    m_right = new PivotPane(this, PaneKind::right, this);
    m_days = new PivotPane(this, PaneKind::days, nullptr);
    // Put in quietly: told of the ranges the days bring, the bars would each queue a layout of the area
    // that its first showing does anyway.
    {
        const QSignalBlocker across(m_scroll->horizontalScrollBar());
        const QSignalBlocker down(m_scroll->verticalScrollBar());
        m_scroll->setWidget(m_days);
    }
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid is the one Tab stop: its cursor scrolls the date area.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Transparent by its fill alone: a style sheet would restyle the days and their scroll bar on every
    // grid made.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_days->setAutoFillBackground(false);
    row->addWidget(m_left);
    row->addWidget(m_scroll, 1);
    row->addWidget(m_right);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Rankings"));
    m_targets->setWalk(PaintedTargets::Walk::grid);
    m_targets->hideChildWidgets();
    m_targets->setPick([this](const PaintedTarget &target, const QString &entry) { pickTarget(target, entry); });
    connect(m_targets, &PaintedTargets::changed, this, [this] {
        for (QWidget *pane : { m_left, m_days, m_right })
            pane->update();
    });
    connect(m_targets, &PaintedTargets::cursorMoved, this, &PivotGrid::bringIntoView);
    // The date area opens at its newest column and keeps it in view until the user scrolls back.
    keepAtTheEnd(*m_scroll->horizontalScrollBar());
    remakeTargets();
}

// A focused grid loses the focus while QWidget's destructor runs, when its panes are being destroyed:
// the targets' changes reach it no more.
PivotGrid::~PivotGrid()
{
    disconnect(m_targets, nullptr, this, nullptr);
}

void PivotGrid::setActions(RowActions actions)
{
    m_actions = std::move(actions);
    remakeTargets();
}

void PivotGrid::remakeTargets()
{
    m_targetsColumnWidth = columnWidth();
    // A cell per row and column: made when the pointer, the keys or a reader first reach the grid, not
    // on every refresh. The headers are always there, so the grid is always a Tab stop.
    m_targets->setTargetsLater(
        [this] { return pivotTargets(*this, static_cast<PivotPane *>(m_left)->columns(), static_cast<PivotPane *>(m_right)->columns()); }, true);
}

// Return on a header sorts by it or opens its date's first marker; on a term it opens the search.
void PivotGrid::pressTarget(const PaintedTarget &target)
{
    if (!target.cell)
        return;
    if (target.cell->row < 0) {
        const PivotPlace place = pivotPlace(*this, static_cast<PivotPane *>(m_left)->columns(), static_cast<PivotPane *>(m_right)->columns(),
                                            target.cell->column);
        if (place.fixed)
            emit sortPicked(place.fixed->key);
        else if (!target.menu.isEmpty())
            pickTarget(target, target.menu.first());
        return;
    }
    if (target.cell->row < m_input.rows.size() && m_actions.open) {
        // The action may replace the grid's rows: it works on a copy.
        const RankingsData::Row row = m_input.rows.at(target.cell->row);
        m_actions.open(row);
    }
}

void PivotGrid::pickTarget(const PaintedTarget &target, const QString &entry)
{
    if (!target.cell)
        return;
    if (target.cell->row < 0) {
        const PivotPlace place = pivotPlace(*this, static_cast<PivotPane *>(m_left)->columns(), static_cast<PivotPane *>(m_right)->columns(),
                                            target.cell->column);
        if (place.date >= 0)
            static_cast<PivotPane *>(m_days)->showMarker(place.date, entry == pivotUpdateMarkerText() ? PivotPane::Marker::update
                                                                                                    : PivotPane::Marker::posts);
        return;
    }
    if (target.cell->row >= m_input.rows.size())
        return;
    const RankingsData::Row row = m_input.rows.at(target.cell->row);
    if (entry == QStringLiteral("Open details")) {
        if (m_actions.open)
            m_actions.open(row);
    } else if (entry == QStringLiteral("Remove search\u2026")) {
        if (m_actions.remove)
            m_actions.remove(row);
    } else if ((entry == QStringLiteral("Star") || entry == QStringLiteral("Unstar")) && m_actions.star) {
        m_actions.star(row);
    }
}

// A cell the keys move to is scrolled into the date area and into the page.
void PivotGrid::bringIntoView(const QString &key)
{
    const PaintedTarget *target = m_targets->find(key);
    if (!hasFocus() || !target || !target->in)
        return;
    if (target->in == m_days)
        m_scroll->ensureVisible(target->rect.center().x(), target->rect.center().y(), target->rect.width() / 2 + 1, 0);
    // Every area around the grid follows: the page, and in a narrow window the frame it scrolls in.
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(above); area && area->widget() && area->widget()->isAncestorOf(this)) {
            const QRect rect = m_targets->hostRect(*target).translated(mapTo(area->widget(), QPoint()));
            area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
        }
    }
}

void PivotGrid::setInput(PivotInput input)
{
    if (input == m_input)
        return;
    m_input = std::move(input);
    for (QWidget *pane : { m_left, m_days, m_right })
        static_cast<PivotPane *>(pane)->refresh();
    auto *days = static_cast<PivotPane *>(m_days);
    days->resize(days->paneWidth(), gridHeight());
    const int fitted = heightAtWidth(width());
    if (testAttribute(Qt::WA_Resized) && height() != fitted)
        setFixedHeight(fitted);
    updateGeometry();
    update();
    remakeTargets();
}

bool PivotGrid::hasScores() const
{
    return std::any_of(m_input.rows.cbegin(), m_input.rows.cend(), [](const RankingsData::Row &row) { return row.score.has_value(); });
}

int PivotGrid::columnWidth() const
{
    return pivotColumnWidth(m_input.dates.size(), daysViewWidth(width()), m_input.group, m_input.rival.has_value());
}

int PivotGrid::fixedPanesWidth() const
{
    return static_cast<PivotPane *>(m_left)->paneWidth() + static_cast<PivotPane *>(m_right)->paneWidth();
}

// What the fixed panes and the outline leave of a grid width for the date columns. Worked out from the
// grid's own width: the scroll area's viewport lags behind it until the area is shown and laid out.
int PivotGrid::daysViewWidth(int gridWidth) const
{
    return std::max(0, gridWidth - 2 - fixedPanesWidth());
}

int PivotGrid::heightAtWidth(int gridWidth) const
{
    const int visible = daysViewWidth(gridWidth);
    const int days = pivotColumnWidth(m_input.dates.size(), visible, m_input.group, m_input.rival.has_value()) * int(m_input.dates.size());
    const int bar = days > visible ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    return gridHeight() + bar + 2;
}

QStringList PivotGrid::menuEntries(const RankingsData::Row &row) const
{
    QStringList entries { QStringLiteral("Open details") };
    if (m_actions.star)
        entries.append(row.isStarred() ? QStringLiteral("Unstar") : QStringLiteral("Star"));
    if (m_actions.remove)
        entries << QString() << QStringLiteral("Remove search\u2026");
    return entries;
}

void PivotGrid::showRowMenu(const RankingsData::Row &row, const QPoint &globalPos)
{
    // Popped up on the window: a refresh that replaces the grid leaves the menu open, and what is picked
    // then does nothing, its connections gone with the grid.
    m_targets->openMenu(pivotTermKey(row), globalPos);
}

QSize PivotGrid::sizeHint() const
{
    const int days = pivotColumnWidth(m_input.dates.size(), 0, m_input.group, m_input.rival.has_value()) * int(m_input.dates.size());
    const int width = fixedPanesWidth() + days + 2;
    // Once a layout has placed the grid, its height is the one for the width it was given.
    return QSize(width, heightAtWidth(testAttribute(Qt::WA_Resized) ? this->width() : width));
}

QSize PivotGrid::minimumSizeHint() const
{
    return QSize(fixedPanesWidth() + 120, sizeHint().height());
}

void PivotGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(RDColor::card.color());
    painter.drawRoundedRect(outline, 10, 10);
    // Hairlines along both edges of the scrolled area.
    painter.drawLine(QPointF(m_scroll->x() - 0.5, 1), QPointF(m_scroll->x() - 0.5, height() - 1));
    painter.drawLine(QPointF(m_scroll->geometry().right() + 0.5, 1), QPointF(m_scroll->geometry().right() + 0.5, height() - 1));
}

void PivotGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    auto *days = static_cast<PivotPane *>(m_days);
    days->resize(days->paneWidth(), gridHeight());
    const int fitted = heightAtWidth(width());
    if (height() != fitted) {
        setFixedHeight(fitted);
        // A grid placed before it was shown does not pass its new height on: its layout is told here.
        if (QWidget *parent = parentWidget(); parent && parent->layout())
            parent->layout()->invalidate();
        // The panes were laid out for the old height before this handler ran: the scroll bar would
        // cover the last row.
        layout()->setGeometry(rect());
    }
    if (columnWidth() != m_targetsColumnWidth)
        remakeTargets();
}

} // namespace velmora::rankings
