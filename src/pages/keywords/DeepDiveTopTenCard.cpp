/*
 * Shows which apps held the top places on each day as a scrolling grid of icons, and offers a
 * separate row of icons that switches apps on and off the chart. Both widgets paint their icons
 * themselves and describe them to a PaintedTargets object, which reports presses, and both answer
 * a press with a signal carrying the app's id rather than changing their own state. The new state
 * comes back through their setters, which remake the targets. The card passes the grid's signal
 * on, sizes the scroll area to the grid and keeps the newest day in view.
 */
#include "pages/keywords/DeepDiveTopTenCard.h"

#include "design/AppViews.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"

#include <QHBoxLayout>
#include <QHelpEvent>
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
    // Saved and restored so the caller's pen, brush and hints survive. The caller's opacity still
    // applies inside, so the outline of a faded cell fades with its icon.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide covers 1 pixel on either side of its path, so the path is drawn 1 pixel in and
    // its radius is 1 smaller: for a radius of 8 the path uses 7 and the outer edge comes out at
    // 8.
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
        // Without an outline it is filled like a day that was not checked, in the same colour as
        // that cell in the grid.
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

TopTenGridView::TopTenGridView(QWidget *parent)
    : QWidget(parent)
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) {
        // The id is the third part of the key: "app/3/12345" gives 12345. "day/3" has no third
        // part and fails to parse, but "blank/3/4" would give 4, which is why the prefix is tested
        // as well.
        bool ok = false;
        const qint64 id = target.key.section(u'/', 2).toLongLong(&ok);
        if (ok && target.key.startsWith(QStringLiteral("app/")))
            emit toggleRequested(id);
    }))
{
    setObjectName(QStringLiteral("deepDiveTopTenGrid"));
    setAccessibleName(QStringLiteral("Top ten by day"));
    repaintOnAppIcons(this);
    m_targets->setWalk(PaintedTargets::Walk::grid);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
    connect(m_targets, &PaintedTargets::cursorMoved, this, [this](const QString &key) {
        // Scrolls only while the grid has the focus, so a cursor that moves for another reason
        // doesn't shift the page under the user. The key may no longer have a target, hence the
        // test for null.
        if (const PaintedTarget *target = m_targets->find(key); target && hasFocus())
            showInScrollAreas(this, target->rect);
    });
}

void TopTenGridView::setLayoutData(toptenbyday::Layout layout, const QString &toolTip)
{
    m_layout = std::move(layout);
    m_gridToolTip = toolTip;
    // The scroll area does not resize its content, so the grid has to take its full size itself.
    setFixedSize(m_layout.size.toSize());
    // The thousand cells are made when the pointer, the keyboard or a reader first needs them: each
    // choice of apps lays the grid out again, and most are never walked.
    m_targets->setTargetsLater([this] { return cellTargets(); }, !m_layout.headers.isEmpty());
    update();
}

// Fills one flat list, column by column: a day's header, then its rows from the top. A column
// takes rows + 1 entries, so a cell is found at column * (rows + 1) + 1 + row: with ten rows,
// column 2 and row 3 sit at 26. First come headers and blanks, then the cells overwrite their
// blanks, and last the blanks still without a key get one.
std::vector<PaintedTarget> TopTenGridView::cellTargets() const
{
    // Every day has a cell at each position, blank where the day has no app there. Ninety days of ten
    // cells make a thousand keys: each is made once, joined from numbers rather than formatted by
    // QString::arg.
    std::vector<PaintedTarget> targets;
    const int rows = int(m_layout.rowLabels.size());
    targets.reserve(std::size_t(m_layout.headers.size()) * std::size_t(rows + 1));
    for (qsizetype c = 0; c < m_layout.headers.size(); ++c) {
        const toptenbyday::Header &header = m_layout.headers.at(c);
        PaintedTarget day;
        day.key = QStringLiteral("day/") + QString::number(c);
        day.rect = header.rect.toAlignedRect();
        day.name = header.text;
        day.toolTip = header.toolTip ? plainToolTip(*header.toolTip) : QString();
        day.role = QAccessible::ColumnHeader;
        day.pressable = false;
        // Row -1 places the header above row 0 of its column.
        day.cell = PaintedCell { -1, int(c) };
        targets.push_back(std::move(day));
        for (int r = 0; r < rows; ++r) {
            PaintedTarget blank;
            // The column gives x and the row label gives y, so a position without an app still has
            // a place to stand on.
            blank.rect = QRectF(header.rect.x(), m_layout.rowLabels.at(r).y(), toptenbyday::cellSide, toptenbyday::cellSide).toAlignedRect();
            blank.role = QAccessible::Cell;
            blank.pressable = false;
            blank.cell = PaintedCell { r, int(c) };
            targets.push_back(std::move(blank));
        }
    }
    for (const toptenbyday::Cell &cell : std::as_const(m_layout.cells)) {
        // A row past the end would land in the next column: with ten rows, column 2 and row 10
        // come to 33, which is the header of column 3.
        if (cell.column >= m_layout.headers.size() || cell.row >= rows)
            continue;
        PaintedTarget &target = targets[std::size_t(cell.column) * std::size_t(rows + 1) + 1 + std::size_t(cell.row)];
        // Gets a name to be read out but no key, so the last loop keys it as a blank and pressing
        // it asks for nothing.
        if (cell.kind == toptenbyday::CellKind::notChecked) {
            target.name = QStringLiteral("Not checked");
            continue;
        }
        // The key names the day and the app, so the cursor stays on the app when others go on the chart.
        target.key = QStringLiteral("app/") + QString::number(cell.column) + QLatin1Char('/') + QString::number(cell.appStoreId);
        target.name = cell.name;
        target.toolTip = plainToolTip(cell.toolTip);
        // The user's own app is on the chart anyway and can't be toggled.
        target.pressable = !cell.own;
        target.selected = cell.onChart;
    }
    // The positions no app took are keyed blank; most are taken, so their keys are made only now.
    for (qsizetype c = 0; c < m_layout.headers.size(); ++c) {
        // Runs after the cells because an empty key is what tells an untaken position from a taken
        // one.
        for (int r = 0; r < rows; ++r) {
            PaintedTarget &target = targets[std::size_t(c) * std::size_t(rows + 1) + 1 + std::size_t(r)];
            if (target.key.isEmpty())
                target.key = QStringLiteral("blank/") + QString::number(c) + QLatin1Char('/') + QString::number(r);
        }
    }
    return targets;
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
        // Cells out of view are skipped before their icons are painted, which is the costly part.
        if (!dirty.intersects(cell.rect))
            continue;
        if (cell.kind == toptenbyday::CellKind::notChecked) {
            chart::fillRect(painter, cell.rect, RDColor::track.color(), 6);
            continue;
        }
        painter.setOpacity(cell.opacity);
        const QRectF icon = cell.rect.adjusted(1, 1, -1, -1);
        paintAppIcon(painter, icon, cell.icon);
        // The user's own outline goes first, so its app keeps the accent colour even when it is
        // marked as on the chart.
        if (cell.own)
            topTenStrokeInside(painter, icon, 8, RDColor::accent.color());
        else if (cell.onChart)
            topTenStrokeInside(painter, icon, 8, RDColor::secondary.color());
        // Put back for the cells that follow and for the focus ring, which are to be drawn at full
        // strength.
        painter.setOpacity(1);
    }
    m_targets->paintFocusRing(painter, nullptr, 8);
}

bool TopTenGridView::event(QEvent *event)
{
    // Where no day or app has a tip of its own, the grid's help.
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(m_gridToolTip), this);
        return true;
    }
    return QWidget::event(event);
}

ComparedIconRow::ComparedIconRow(QList<Item> items, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) {
        // Targets are made one per item in the same order, so a target's index is also the item's.
        // remakeTargets() must keep it that way.
        const qsizetype index = m_targets->indexOf(target.key);
        if (index >= 0 && index < m_items.size())
            emit toggleRequested(m_items.at(index).appStoreId);
    }))
{
    setObjectName(QStringLiteral("deepDiveAboveIcons"));
    setAccessibleName(QStringLiteral("Who is above you"));
    setFixedSize(sizeHint());
    repaintOnAppIcons(this);
    m_targets->setWalk(PaintedTargets::Walk::arrows);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
    // Needs both the items and the targets object, so it comes once they are set up.
    remakeTargets();
}

void ComparedIconRow::setItems(const QList<Item> &items)
{
    // The same items again leave the targets and the size untouched.
    if (items == m_items)
        return;
    m_items = items;
    setFixedSize(sizeHint());
    remakeTargets();
    update();
}

void ComparedIconRow::setCompared(const QList<qint64> &compared)
{
    m_compared = compared;
    // The checked state and the wording of the tips depend on this list, so the targets are
    // remade. The size depends on the items alone.
    remakeTargets();
    update();
}

void ComparedIconRow::remakeTargets()
{
    std::vector<PaintedTarget> targets;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        const bool on = m_compared.contains(item.appStoreId);
        PaintedTarget icon;
        // Keyed by app rather than by place, so an app keeps its key when the row changes around
        // it.
        icon.key = QStringLiteral("app/%1").arg(item.appStoreId);
        icon.rect = iconRect(i).toAlignedRect();
        icon.name = item.name;
        icon.toolTip = plainToolTip(item.name + QStringLiteral(". Click to ") + (on ? QStringLiteral("take it off") : QStringLiteral("show it on"))
                                    + QStringLiteral(" the chart"));
        icon.role = QAccessible::CheckBox;
        icon.checked = on;
        targets.push_back(std::move(icon));
    }
    m_targets->setTargets(std::move(targets));
}

QRectF ComparedIconRow::iconRect(int index)
{
    // Icons of 26 with gaps of 6: index 2 starts at x 64. The 4 pixels on top and the icon add up
    // to the row's height of 30.
    return QRectF(index * (26 + 6), 4, 26, 26);
}

QSize ComparedIconRow::sizeHint() const
{
    // Ends at the right edge of the last icon with no gap after it: three icons give 64 + 26 = 90.
    // An empty row keeps its height but has no width; computed from index -1 the width would be
    // negative.
    return m_items.isEmpty() ? QSize(0, 30) : QSize(int(iconRect(int(m_items.size()) - 1).right()), 30);
}

void ComparedIconRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_items.size(); ++i) {
        paintAppIcon(painter, iconRect(i), m_items.at(i).icon);
        if (m_compared.contains(m_items.at(i).appStoreId))
            topTenStrokeInside(painter, iconRect(i), 7, RDColor::secondary.color());
    }
    m_targets->paintFocusRing(painter, nullptr, 7);
}

bool ComparedIconRow::event(QEvent *event)
{
    // Between the icons no tip.
    if (event->type() == QEvent::ToolTip) {
        QToolTip::hideText();
        // Handled here, so the event does not travel on to a parent that might show a tip of its
        // own.
        return true;
    }
    return QWidget::event(event);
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
    // The area is made as tall as the grid in setLayoutData(), so it scrolls sideways only.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAccessibleName(QStringLiteral("Days"));
    FocusRingOverlay::whileFocused(m_scroll, 6);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new TopTenGridView(m_scroll);
    m_scroll->setWidget(m_grid);
    // Has to follow setWidget(), which turns background filling on for the widget it is given; set
    // earlier, the grid would cover the card's colour.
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
    // Compared before the grid takes the new layout, while it still holds the old days. The header
    // texts stand for the days, so a change of apps alone leaves this false.
    const bool otherDays = days(layout) != days(m_grid->layoutData());
    m_grid->setLayoutData(std::move(layout), toolTip);
    // Uses the height the grid has just taken and adds room for the scroll bar, which would
    // otherwise cover the bottom row when it appears.
    m_scroll->setFixedHeight(m_grid->height() + m_scroll->horizontalScrollBar()->sizeHint().height());
    // A hidden card is left alone, since showing it scrolls to the newest day anyway.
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
    // This happens each time the card is shown, so a position the user scrolled to earlier is not
    // kept once the card has been hidden.
    Card::showEvent(event);
    // Once the scroll area knows its width, bring the newest day into view.
    QTimer::singleShot(0, this, &DeepDiveTopTenCard::scrollToNewest);
}

void DeepDiveTopTenCard::scrollToNewest()
{
    // The newest day is taken to be the last column, at the right end. When the whole grid fits,
    // the maximum equals the minimum and nothing moves.
    if (!m_grid->layoutData().headers.isEmpty())
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}

} // namespace velmora::keywords
