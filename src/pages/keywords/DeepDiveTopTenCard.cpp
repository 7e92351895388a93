#include "pages/keywords/DeepDiveTopTenCard.h"

#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

namespace velmora::keywords {

namespace {

// An outline drawn inside the square's edge, as the grid and the icon row mark their apps.
void topTenStrokeInside(QPainter &painter, const QRectF &square, double radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.restore();
}

// A legend swatch of the grid: outlined, or filled with the track colour.
class TopTenSwatch final : public QWidget
{
public:
    TopTenSwatch(std::optional<DynamicColor> outline, QWidget *parent) : QWidget(parent), m_outline(outline) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_outline)
            topTenStrokeInside(painter, QRectF(rect()), 3, m_outline->color());
        else
            chart::fillRect(painter, QRectF(rect()), RDColor::track.color(), 3);
    }

private:
    std::optional<DynamicColor> m_outline;
};

QWidget *topTenLegendItem(const QString &text, std::optional<DynamicColor> outline, QWidget *parent)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new TopTenSwatch(outline, item));
    row->addWidget(new TextLabel(text, uiFont(11.5), RDColor::muted, item));
    return item;
}

} // namespace

TopTenGridView::TopTenGridView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deepDiveTopTenGrid"));
    setMouseTracking(true);
    repaintOnAppIcons(this);
}

void TopTenGridView::setLayoutData(toptenbyday::Layout layout, const QString &toolTip)
{
    m_layout = std::move(layout);
    m_gridToolTip = toolTip;
    setFixedSize(m_layout.size.toSize());
    update();
}

QSize TopTenGridView::sizeHint() const
{
    return m_layout.size.toSize();
}

void TopTenGridView::paintEvent(QPaintEvent *event)
{
    // Ninety days of icons run far past the scroll area's edge; only the part in view is painted.
    const QRectF dirty = QRectF(event->rect()).adjusted(-2, -2, 2, 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont = uiFont(10, QFont::Normal, 0.0, true);
    for (int r = 0; r < m_layout.rowLabels.size(); ++r)
        chart::drawLabel(painter, m_layout.rowLabels.at(r), QString::number(r + 1), labelFont, RDColor::muted.color(), Qt::AlignCenter);
    for (const toptenbyday::Header &header : m_layout.headers) {
        if (dirty.intersects(header.rect))
            chart::drawLabel(painter, header.rect.adjusted(-2, 0, 2, 0), header.text, uiFont(9, header.today ? QFont::Bold : QFont::Normal),
                             (header.today ? RDColor::accent : RDColor::muted).color(), Qt::AlignCenter);
    }
    for (const toptenbyday::Cell &cell : m_layout.cells) {
        if (!dirty.intersects(cell.rect))
            continue;
        if (cell.kind == toptenbyday::CellKind::notChecked) {
            chart::fillRect(painter, cell.rect, RDColor::track.color(), 6);
            continue;
        }
        painter.setOpacity(cell.opacity);
        const QRectF icon = cell.rect.adjusted(1, 1, -1, -1);
        paintAppIcon(painter, icon, cell.icon);
        if (cell.own)
            topTenStrokeInside(painter, icon, 8, RDColor::accent.color());
        else if (cell.onChart)
            topTenStrokeInside(painter, icon, 8, RDColor::secondary.color());
        painter.setOpacity(1);
    }
}

bool TopTenGridView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<toptenbyday::Cell> cell = toptenbyday::cellAt(m_layout, help->pos());
        const QString text = cell && cell->kind == toptenbyday::CellKind::app ? cell->toolTip : m_gridToolTip;
        QToolTip::showText(help->globalPos(), plainToolTip(text), this);
        for (const toptenbyday::Header &header : m_layout.headers) {
            if (header.toolTip && header.rect.contains(help->pos()))
                QToolTip::showText(help->globalPos(), plainToolTip(*header.toolTip), this);
        }
        return true;
    }
    return QWidget::event(event);
}

void TopTenGridView::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<toptenbyday::Cell> cell = toptenbyday::cellAt(m_layout, event->position());
    setCursor(cell && cell->kind == toptenbyday::CellKind::app && !cell->own ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TopTenGridView::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<toptenbyday::Cell> cell = toptenbyday::cellAt(m_layout, event->position());
    if (event->button() == Qt::LeftButton && cell && cell->kind == toptenbyday::CellKind::app && !cell->own)
        emit toggleRequested(cell->appStoreId);
    QWidget::mouseReleaseEvent(event);
}

ComparedIconRow::ComparedIconRow(QList<Item> items, QWidget *parent) : QWidget(parent), m_items(std::move(items))
{
    setObjectName(QStringLiteral("deepDiveAboveIcons"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    repaintOnAppIcons(this);
}

void ComparedIconRow::setItems(const QList<Item> &items)
{
    if (items == m_items)
        return;
    m_items = items;
    setFixedSize(sizeHint());
    update();
}

void ComparedIconRow::setCompared(const QList<qint64> &compared)
{
    m_compared = compared;
    update();
}

QRectF ComparedIconRow::iconRect(int index)
{
    return QRectF(index * (26 + 6), 4, 26, 26);
}

QSize ComparedIconRow::sizeHint() const
{
    return m_items.isEmpty() ? QSize(0, 30) : QSize(int(iconRect(int(m_items.size()) - 1).right()), 30);
}

int ComparedIconRow::itemAt(QPointF point) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (iconRect(i).contains(point))
            return i;
    }
    return -1;
}

void ComparedIconRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_items.size(); ++i) {
        paintAppIcon(painter, iconRect(i), m_items.at(i).icon);
        if (m_compared.contains(m_items.at(i).appStoreId))
            topTenStrokeInside(painter, iconRect(i), 7, RDColor::secondary.color());
    }
}

bool ComparedIconRow::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = itemAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            return true;
        }
        const Item &item = m_items.at(index);
        const bool on = m_compared.contains(item.appStoreId);
        QToolTip::showText(help->globalPos(),
                           plainToolTip(item.name + QStringLiteral(". Click to ") + (on ? QStringLiteral("take it off") : QStringLiteral("show it on"))
                                        + QStringLiteral(" the chart")),
                           this);
        return true;
    }
    return QWidget::event(event);
}

void ComparedIconRow::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = itemAt(event->position());
    if (event->button() == Qt::LeftButton && index >= 0)
        emit toggleRequested(m_items.at(index).appStoreId);
    QWidget::mouseReleaseEvent(event);
}

DeepDiveTopTenCard::DeepDiveTopTenCard(QWidget *parent) : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("deepDiveTopTenCard"));
    contentLayout()->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(new TextLabel(QStringLiteral("Top 10 by day"), uiFont(14, QFont::DemiBold), RDColor::ink, this));
    header->addStretch(1);
    auto *legend = new QHBoxLayout;
    legend->setSpacing(12);
    legend->addWidget(topTenLegendItem(QStringLiteral("You"), RDColor::accent, this));
    legend->addWidget(topTenLegendItem(QStringLiteral("On the chart"), RDColor::secondary, this));
    legend->addWidget(topTenLegendItem(QStringLiteral("Not checked"), std::nullopt, this));
    header->addLayout(legend);
    contentLayout()->addLayout(header);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new TopTenGridView(m_scroll);
    m_scroll->setWidget(m_grid);
    m_grid->setAutoFillBackground(false);
    connect(m_grid, &TopTenGridView::toggleRequested, this, &DeepDiveTopTenCard::toggleRequested);
    contentLayout()->addWidget(m_scroll);
}

void DeepDiveTopTenCard::setLayoutData(toptenbyday::Layout layout, const QString &toolTip)
{
    // Other days (another window, or a day more) bring the newest one into view again; the same days
    // with other apps on the chart leave the scroll where the user put it.
    const auto days = [](const toptenbyday::Layout &grid) {
        QStringList texts;
        for (const toptenbyday::Header &header : grid.headers)
            texts.append(header.text);
        return texts;
    };
    const bool otherDays = days(layout) != days(m_grid->layoutData());
    m_grid->setLayoutData(std::move(layout), toolTip);
    m_scroll->setFixedHeight(m_grid->height() + m_scroll->horizontalScrollBar()->sizeHint().height());
    if (otherDays && isVisible()) {
        scrollToNewest();
        // The card's layout may still give the scroll area another width.
        QTimer::singleShot(0, this, &DeepDiveTopTenCard::scrollToNewest);
    }
}

QWidget *DeepDiveTopTenCard::gridViewport() const
{
    return m_scroll->viewport();
}

void DeepDiveTopTenCard::showEvent(QShowEvent *event)
{
    Card::showEvent(event);
    // Once the scroll area knows its width, bring the newest day into view.
    QTimer::singleShot(0, this, &DeepDiveTopTenCard::scrollToNewest);
}

void DeepDiveTopTenCard::scrollToNewest()
{
    if (!m_grid->layoutData().headers.isEmpty())
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}

} // namespace velmora::keywords
