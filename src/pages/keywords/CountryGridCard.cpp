/*
 * Paints the country grid as one widget and wraps it in a card that scrolls it sideways. Input
 * becomes a column list and sorted rows; paintEvent and makeTargets each lay these out from
 * columnLeft, the row height and the scroll offset, so the picture and the areas for pointer, keys
 * and screen readers must change together. A change of rows, columns, sorting, width or offset has
 * to be followed by remakeTargets. The vertical bar sits inside the view below the pinned titles,
 * while the sideways bar belongs to the card.
 */
#include "pages/keywords/CountryGridCard.h"

#include "design/LineText.h"
#include "design/StaticLines.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/FlagPicture.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "pages/keywords/RankText.h"
#include "service/CountryFlag.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace velmora::keywords {

CountryGridView::CountryGridView(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_countries(gridCountries(input.apps, input.all))
    , m_scroll(new QScrollBar(Qt::Vertical, this))
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) {
        // Titles are in row -1 and column 0 is the search title, so country columns start at 1 and
        // map to index column - 1.
        if (target.cell && target.cell->row < 0 && target.cell->column > 0)
            setSortBy(m_countries.at(target.cell->column - 1));
    }))
{
    m_rows = sortedGridRows(m_input.apps, m_input.all, sortColumn());
    setMinimumWidth(gridNaturalWidth(m_countries.size(), m_input.showIcons));
    // Must come before refreshScroll, which works out the overflow from the widget's current
    // height.
    setFixedHeight(gridHeight(m_rows.size()));
    m_scroll->setSingleStep(grid::rowHeight);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Countries"));
    m_targets->setWalk(PaintedTargets::Walk::grid);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
    connect(m_targets, &PaintedTargets::cursorMoved, this, &CountryGridView::bringIntoView);
    // Target rectangles include the scroll offset, so they are stale as soon as the bar moves.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
        remakeTargets();
        update();
    });
    refreshScroll();
    remakeTargets();
}

void CountryGridView::setInput(const Input &input)
{
    // Equal input leaves the rows, the targets and the scroll position untouched.
    if (input == m_input)
        return;
    m_input = input;
    m_countries = gridCountries(m_input.apps, m_input.all);
    // Needs the new m_countries, because sortColumn may fall back to its first entry. A column the
    // user picked lives in m_sortBy and survives new input.
    m_rows = sortedGridRows(m_input.apps, m_input.all, sortColumn());
    setMinimumWidth(gridNaturalWidth(m_countries.size(), m_input.showIcons));
    setFixedHeight(gridHeight(m_rows.size()));
    refreshScroll();
    remakeTargets();
    update();
}

QString CountryGridView::sortColumn() const
{
    return gridSortColumn(m_sortBy, m_input.apps, m_input.all, m_countries);
}

void CountryGridView::setSortBy(const QString &country)
{
    // Picking the column that is already the default still goes through while m_sortBy is empty.
    // From then on it stays picked, even if new input would change the default.
    if (m_sortBy == country)
        return;
    m_sortBy = country;
    m_rows = sortedGridRows(m_input.apps, m_input.all, sortColumn());
    remakeTargets();
    update();
}

qreal CountryGridView::columnLeft(int width, qsizetype columns, qsizetype index)
{
    // Columns are anchored to the right edge and the search column takes what is left. At width
    // 430 with 3 columns, column 0 starts at 430 - 210 = 220; an index equal to the count gives
    // the right edge.
    return width - grid::columnWidth * qreal(columns - index);
}

int CountryGridView::contentWidth() const
{
    return width() - (m_scroll->isVisible() ? m_scroll->width() : 0);
}

void CountryGridView::remakeTargets()
{
    // Made when the pointer, the keys or a reader first reach the grid, not on every refresh; the search
    // title is always there, so the grid is always a Tab stop.
    m_targets->setTargetsLater([this] { return makeTargets(); }, true);
}

std::vector<PaintedTarget> CountryGridView::makeTargets() const
{
    const int w = contentWidth();
    const qsizetype n = m_countries.size();
    const int offset = m_scroll->value();
    const QString sortCode = sortColumn();
    const auto left = [&](qsizetype c) { return int(columnLeft(w, n, c)); };
    const int searchRight = left(0);
    std::vector<PaintedTarget> targets;
    // One extra column and one extra row for the titles: 3 countries and 20 rows need 4 * 21 = 84
    // targets.
    targets.reserve(std::size_t(n + 1) * std::size_t(m_rows.size() + 1));

    PaintedTarget search;
    search.key = QStringLiteral("title/search");
    search.rect = QRect(0, 0, std::max(0, searchRight), grid::headerHeight);
    search.name = QStringLiteral("Search");
    search.role = QAccessible::ColumnHeader;
    // Only country titles lead to setSortBy; there is no sorting by the search text alone.
    search.pressable = false;
    search.cell = PaintedCell { -1, 0 };
    targets.push_back(std::move(search));
    for (qsizetype c = 0; c < n; ++c) {
        const QString &code = m_countries.at(c);
        PaintedTarget title;
        // Keyed by country code rather than by position, so a title keeps its key when the columns
        // change order.
        title.key = QStringLiteral("title/") + code;
        title.rect = QRect(left(c), 0, grid::columnWidth, grid::headerHeight);
        title.name = code.toUpper();
        title.toolTip = plainToolTip(regionName(code.toUpper()) + QStringLiteral(". Click a country to sort by it."));
        title.role = QAccessible::ColumnHeader;
        title.selected = code == sortCode;
        title.cell = PaintedCell { -1, int(c) + 1 };
        targets.push_back(std::move(title));
    }
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const GridRow &row = m_rows.at(r);
        // Same position as in paintEvent: row 3 at offset 54 starts at 32 + 81 - 54 = 59. The cap
        // on the row index keeps the product within an int.
        const int top = grid::headerHeight + int(std::min<qsizetype>(r, 1 << 20)) * grid::rowHeight - offset;
        // The row id holds the app and the keyword, so the same search of two apps gets different
        // keys.
        const QString rowKey = QStringLiteral("cell/") + row.id() + u'/';
        const QString tip = plainToolTip(row.row.term);
        PaintedTarget term;
        term.key = rowKey + QStringLiteral("search");
        term.rect = QRect(0, top, std::max(0, searchRight), grid::rowHeight);
        term.name = row.row.term;
        term.toolTip = tip;
        term.role = QAccessible::Cell;
        term.pressable = false;
        term.cell = PaintedCell { int(r), 0 };
        targets.push_back(std::move(term));
        const std::optional<std::int64_t> best = gridBestRank(row.row, m_countries);
        for (qsizetype c = 0; c < n; ++c) {
            const GridCell shown = gridCell(row.row, m_countries.at(c), best);
            PaintedTarget cell;
            cell.key = rowKey + m_countries.at(c);
            cell.rect = QRect(left(c), top, grid::columnWidth, grid::rowHeight);
            // Built with the same call as the painted text, so a screen reader announces what the
            // cell shows.
            cell.name = rankTextString(shown.rank, false, shown.empty);
            cell.toolTip = tip;
            cell.role = QAccessible::Cell;
            cell.pressable = false;
            cell.cell = PaintedCell { int(r), int(c) + 1 };
            targets.push_back(std::move(cell));
        }
    }
    return targets;
}

// A cell the keys move to is scrolled between the titles and the grid's foot, then into the card's
// sideways area and the page.
void CountryGridView::bringIntoView(const QString &key)
{
    const PaintedTarget *target = m_targets->find(key);
    // Cursor moves while the focus is elsewhere must not scroll the page.
    if (!hasFocus() || !target)
        return;
    // Copied, because moving the bar below remakes the targets at once and the pointer may not
    // outlive that.
    QRect rect = target->rect;
    // Titles are pinned at the top, so only body rows need the vertical bar.
    if (target->cell && target->cell->row >= 0) {
        const int visible = height() - grid::headerHeight;
        int value = m_scroll->value();
        // Moves by just the hidden part. In a grid 460 high, a top of 5 scrolls back by 27, and a
        // bottom of 470 scrolls on by 470 + 1 - 460 = 11; the 1 is there because QRect's bottom is
        // the last pixel inside.
        if (rect.top() < grid::headerHeight)
            value -= grid::headerHeight - rect.top();
        else if (rect.bottom() >= height())
            value += rect.bottom() + 1 - height();
        if (visible > 0 && value != m_scroll->value()) {
            const int before = m_scroll->value();
            m_scroll->setValue(value);
            // The bar clamps its value, so the rectangle follows the distance really moved, not
            // the one asked for.
            rect.translate(0, before - m_scroll->value());
        }
    }
    showInScrollAreas(this, rect);
}

QSize CountryGridView::sizeHint() const
{
    return { gridNaturalWidth(m_countries.size(), m_input.showIcons), gridHeight(m_rows.size()) };
}

QSize CountryGridView::minimumSizeHint() const
{
    return sizeHint();
}

void CountryGridView::refreshScroll()
{
    const int content = int(std::min<qsizetype>(m_rows.size(), 1 << 20)) * grid::rowHeight;
    const int visible = height() - grid::headerHeight;
    // 20 rows need 540 and a full-height grid shows 460 - 32 = 428 of them, which leaves 112 to
    // scroll. Setting the range also pulls back an offset that has become too large after rows
    // were removed.
    const int overflow = std::max(0, content - visible);
    m_scroll->setRange(0, overflow);
    m_scroll->setPageStep(std::max(visible, 1));
    m_scroll->setVisible(overflow > 0);
    const int barWidth = m_scroll->sizeHint().width();
    m_scroll->setGeometry(width() - barWidth, grid::headerHeight, barWidth, std::max(visible, 0));
}

void CountryGridView::resizeEvent(QResizeEvent *)
{
    refreshScroll();
    // Columns hang on the right edge, so a new width moves each of them.
    remakeTargets();
}

void CountryGridView::wheelEvent(QWheelEvent *event)
{
    // With nothing to scroll here, the event is left to the surrounding areas.
    if (!m_scroll->isVisible()) {
        event->ignore();
        return;
    }
    const int before = m_scroll->value();
    // One wheel notch is 120 units and moves three rows, 81 pixels.
    m_scroll->setValue(before - event->angleDelta().y() / 120 * grid::rowHeight * 3);
    // At either end the value does not change, and passing the event on lets the page continue
    // scrolling.
    if (m_scroll->value() == before)
        event->ignore();
}

void CountryGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int scrollWidth = m_scroll->isVisible() ? m_scroll->width() : 0;
    const int w = width() - scrollWidth;
    const qsizetype n = m_countries.size();
    const qreal searchLeft = m_input.showIcons ? grid::iconBox : 0;
    const qreal searchRight = columnLeft(w, n, 0);
    const QString sortCode = sortColumn();

    // Rows first, clipped under the header, so the pinned header covers what scrolls beneath it.
    painter.save();
    painter.setClipRect(QRect(0, grid::headerHeight, w, height() - grid::headerHeight));
    const int offset = m_scroll->value();
    // Starts at the first row that is at least partly visible: offset 60 gives row 2, whose top is
    // 32 + 54 - 60 = 26, partly under the header.
    const qsizetype first = std::max<qsizetype>(0, offset / grid::rowHeight);
    const QFont termFont = uiFont(13);
    StaticLines &lines = StaticLines::shared();
    // A rank's look depends on its band alone: the few fonts are made once per paint.
    QHash<int, QFont> rankFonts;
    // The returned reference is good only until the next insertion into the hash, so each cell
    // finishes with its font before the next one is requested.
    const auto rankFont = [&rankFonts](QFont::Weight weight) -> const QFont & {
        auto found = rankFonts.find(int(weight));
        if (found == rankFonts.end())
            found = rankFonts.insert(int(weight), uiFont(13, weight, 0.0, true));
        return *found;
    };
    // Measured once in the normal weight, so the pills have one height whatever the weight of
    // their text.
    const qreal rankLineHeight = QFontMetricsF(rankFont(QFont::Normal)).height();
    for (qsizetype i = first; i < m_rows.size(); ++i) {
        const qreal top = grid::headerHeight + qreal(i) * grid::rowHeight - offset;
        // Rows run downwards, so the first one below the widget ends the loop.
        if (top > height())
            break;
        const GridRow &row = m_rows.at(i);
        // One pixel less than the row, which leaves room for the border line drawn at its foot.
        const QRectF band(0, top, w, grid::rowHeight - 1);
        if (m_input.showIcons)
            paintAppIcon(painter, QRectF(0, band.center().y() - 8, 16, 16), appIconUrl(row.app.iconUrl));
        // Set again for each row, since the rank cells leave their own colour in the painter.
        painter.setPen(RDColor::ink.color());
        const QRectF termRect(searchLeft, top, std::max<qreal>(0, searchRight - searchLeft - 4), band.height());
        drawLineText(painter, termRect, Qt::AlignLeft | Qt::AlignVCenter, row.row.term, termFont);
        const std::optional<std::int64_t> best = gridBestRank(row.row, m_countries);
        for (qsizetype c = 0; c < n; ++c) {
            const GridCell cell = gridCell(row.row, m_countries.at(c), best);
            const QString text = rankTextString(cell.rank, false, cell.empty);
            const RankStyle style = rankStyle(cell.rank);
            const QFont &font = rankFont(style.weight);
            const qreal right = columnLeft(w, n, c) + grid::columnWidth;
            if (cell.best) {
                const qreal textWidth = lines.advance(text, font);
                // Drawn before the text so that it lies behind it. The text ends 6 left of the
                // column's edge and the pill is 12 wider than the text, which gives 6 of padding
                // on both sides.
                const QRectF pill(right - textWidth - 12, band.center().y() - rankLineHeight / 2 - 2, textWidth + 12, rankLineHeight + 4);
                painter.setPen(Qt::NoPen);
                painter.setBrush(RDColor::accentSoft.color());
                painter.drawRoundedRect(pill, 4, 4);
            }
            painter.setPen(style.colour.color());
            lines.draw(painter, QRectF(right - grid::columnWidth, top, grid::columnWidth - 6, band.height()), Qt::AlignRight | Qt::AlignVCenter,
                         text, font);
        }
        painter.fillRect(QRectF(0, top + grid::rowHeight - 1, w, 1), RDColor::border.color());
    }
    // Drops the clip, which would otherwise cut away the whole header.
    painter.restore();

    // The header.
    painter.fillRect(QRectF(0, 0, w, grid::headerHeight), RDColor::card.color());
    painter.setFont(uiFont(11, QFont::Medium));
    painter.setPen(RDColor::muted.color());
    painter.drawText(QRectF(searchLeft, 0, searchRight - searchLeft, grid::headerHeight - 1), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Search"));
    const QFont titleFont = uiFont(11.5, QFont::Medium);
    for (qsizetype c = 0; c < n; ++c) {
        const QString &code = m_countries.at(c);
        const QColor colour = (code == sortCode ? RDColor::accent : RDColor::muted).color();
        // The flag is drawn from its picture, the code after it as the one line "flag code" would be.
        const QString flag = countryFlag(code);
        const QString rest = QLatin1Char(' ') + code.toUpper();
        const QRectF title(columnLeft(w, n, c), 0, grid::columnWidth - 6, grid::headerHeight - 1);
        const qreal flagAdvance = flagWidth(flag, titleFont);
        // Flag and code are right-aligned as one piece: advances of 16 and 20 start 36 left of the
        // title's right edge.
        const qreal left = title.right() - flagAdvance - lines.advance(rest, titleFont);
        drawFlag(painter, QRectF(left, title.top(), flagAdvance, title.height()), flag, titleFont, colour);
        painter.setPen(colour);
        lines.draw(painter, QRectF(left + flagAdvance, title.top(), title.right() - left - flagAdvance, title.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, rest, titleFont);
    }
    painter.fillRect(QRectF(0, grid::headerHeight - 1, w, 1), RDColor::border.color());
    // A cell scrolled part way under the titles keeps its ring below them.
    const std::optional<QString> ring = m_targets->focusRing();
    const PaintedTarget *ringed = ring ? m_targets->find(*ring) : nullptr;
    if (ringed && ringed->cell && ringed->cell->row >= 0)
        painter.setClipRect(QRect(0, grid::headerHeight, w, height() - grid::headerHeight));
    // Painted last, so neither rows nor header cover the ring.
    m_targets->paintFocusRing(painter);
}

CountryGridCard::CountryGridCard(const Input &input, QWidget *parent)
    : Card(16, 16, parent)
    , m_grid(new CountryGridView(input))
{
    contentLayout()->setSpacing(10);
    auto *header = new RDCardHeader(std::nullopt, QStringLiteral("Search by country"), std::nullopt, nullptr, this);
    header->setToolTip(QStringLiteral("Median rank over the last 7 days. Click a country to sort by it."));
    contentLayout()->addWidget(header);
    m_sideways = new QScrollArea(this);
    m_sideways->setFrameShape(QFrame::NoFrame);
    // The grid stretches with the card but not below its minimum width; the sideways bar appears
    // once the card is narrower than that.
    m_sideways->setWidgetResizable(true);
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid was created without a parent; the scroll area takes ownership of it here.
    m_sideways->setWidget(m_grid);
    // Has to follow setWidget, which switches the widget's background filling on.
    m_grid->setAutoFillBackground(false);
    m_sideways->viewport()->setAutoFillBackground(false);
    m_sideways->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The grid is the one Tab stop: its cursor scrolls the area.
    m_sideways->setFocusPolicy(Qt::NoFocus);
    fitSideways();
    contentLayout()->addWidget(m_sideways);
}

void CountryGridCard::setInput(const Input &input)
{
    m_grid->setInput(input);
    // New input can change the grid's fixed height, so the area is fitted after it.
    fitSideways();
}

void CountryGridCard::fitSideways()
{
    const int scrollBar = m_sideways->horizontalScrollBar()->sizeHint().height();
    m_sideways->setMinimumHeight(m_grid->height());
    // Vertical scrolling is off in this area, so it must never be lower than the grid. The extra
    // height lets the sideways bar sit beneath the last row instead of over it.
    m_sideways->setMaximumHeight(m_grid->height() + scrollBar);
}

} // namespace velmora::keywords
