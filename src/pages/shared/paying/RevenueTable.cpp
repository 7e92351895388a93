/*
 * Lays out and paints a table whose cells can hold icons, a flag, a dot, text, a second line, a
 * bar or custom art. Setting rows measures the natural column widths and cell heights once; a
 * placement for a given width is then derived from them, either side by side or with the columns
 * wrapped onto several lines. Height queries, hit-testing for tool tips and painting all read that
 * one placement, which is cached for the last width asked. Any change to columns or rows has to go
 * through measure() again, since it refreshes the measures and drops the cached placement.
 */
#include "pages/shared/paying/RevenueTable.h"

#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/FlagPicture.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/StaticLines.h"
#include "pages/shared/paying/RevenueColors.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::paying {

namespace {

// Measuring, painting and hit-testing share these sizes, so a changed value moves all three
// together.
constexpr qreal kColumnGap = 16;
constexpr qreal kLineGap = 4; // between the lines of a wrapped row
constexpr qreal kIconSize = 16;
constexpr qreal kIconGap = 6;
constexpr qreal kBarWidth = 64;
constexpr qreal kBarHeight = 4;
constexpr qreal kDotSize = 9;

QFont calloutFont(bool semibold = false)
{
    return uiFont(12.5, semibold ? QFont::DemiBold : QFont::Normal);
}

QFont captionFont()
{
    return uiFont(11);
}

QFont subFont()
{
    return uiFont(10);
}

QFont cellFont(const TableCell &cell)
{
    // A caption cell ignores its semibold flag.
    return cell.caption ? captionFont() : calloutFont(cell.semibold);
}

// The space taken to the left of a cell's text: icon stack, icon, flag and dot, each with its gap.
// paintEvent() advances by the same steps in the same order; if the two differ, text is elided too
// early or columns come out too wide. An icon and a dot give 16 + 6 + 9 + 6 = 37.
qreal leadWidth(const TableCell &cell)
{
    qreal width = 0;
    if (!cell.iconStack.empty())
        width += AppIconStack::totalWidth(cell.iconStack.size(), kIconSize) + kIconGap;
    if (cell.icon)
        width += kIconSize + kIconGap;
    // The flag is sized with the callout font even in a caption cell, as it is when painted.
    if (!cell.flag.isEmpty())
        width += flagWidth(cell.flag, calloutFont()) + kIconGap;
    if (cell.dot)
        width += kDotSize + kIconGap;
    return width;
}

// Text, second line, bar and art share one horizontal space, so the widest of them counts, not
// their sum. With text 80 wide, a second line of 120 capped at 90 and a bar of 64, the cell needs
// 90 plus its lead.
qreal cellWidth(const TableCell &cell)
{
    // Tables of one page repeat their figures and names; each is shaped once.
    const qreal text = StaticLines::shared().advance(cell.text, cellFont(cell));
    const qreal sub = cell.sub.isEmpty() ? 0 : std::min(StaticLines::shared().advance(cell.sub, subFont()), cell.subMaxWidth.value_or(std::numeric_limits<qreal>::infinity()));
    const qreal bar = cell.bar ? kBarWidth : 0;
    const qreal art = cell.art ? cell.artSize.width() : 0;
    return leadWidth(cell) + std::max({ text, sub, bar, art });
}

} // namespace

qreal proceedsBarFill(double fraction, qreal width)
{
    // Written as a negated comparison so that NaN gives an empty bar too. A fraction of 0.25 fills
    // 16 of 64; 1.5 is cut to the full 64.
    if (!(fraction > 0))
        return 0;
    return width * std::min(fraction, 1.0);
}

RevenueTable::RevenueTable(std::vector<TableColumn> columns, qreal rowSpacing, QWidget *parent)
    : QWidget(parent)
    , m_columns(std::move(columns))
    , m_rowSpacing(rowSpacing)
{
    // Not fixed in height: a fixed policy would cap the table at its one-line height where its columns wrap.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Without this flag layouts would not ask heightForWidth(), and a table whose columns wrap
    // would not get its extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    // Measured even before there are rows: heightForWidth() reads the last row top, which must
    // exist for an empty table as well.
    measure();
}

void RevenueTable::setRows(std::vector<TableRow> rows)
{
    m_rows = std::move(rows);
    for (TableRow &row : m_rows) {
        // Short rows are padded with default cells and surplus cells dropped, so the rest of the
        // class can index a row by any column.
        row.resize(m_columns.size());
        // Names and country codes come from outside (plans, countries, channels): measured and drawn up to
        // the kit's bound.
        for (TableCell &cell : row) {
            cell.text = boundedText(cell.text);
            cell.sub = boundedText(cell.sub);
            cell.flag = boundedText(cell.flag);
        }
    }
    // Has to follow the resize and the bounding of the texts, and precede updateGeometry(), which
    // makes the layout ask for hints computed from these measures.
    measure();
    updateGeometry();
    update();
}

// Computes what does not depend on the widget's width: each column's natural width (the wider of
// its header and its widest cell), each cell's height, and the row tops for the side-by-side
// layout.
void RevenueTable::measure()
{
    m_natural.assign(m_columns.size(), 0);
    // The headers are the same few words in every table: their widths come from the shared cache of
    // shaped lines rather than being shaped again for every table made.
    const QFont header = captionFont();
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_natural[c] = StaticLines::shared().advance(m_columns[c].header, header);
    m_captionHeight = QFontMetricsF(header).height();
    const qreal lineHeight = QFontMetricsF(calloutFont()).height();
    const qreal subHeight = QFontMetricsF(subFont()).height();
    m_cellHeights.clear();
    m_cellHeights.reserve(m_rows.size());
    for (const TableRow &row : m_rows) {
        std::vector<qreal> heights;
        heights.reserve(m_columns.size());
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const TableCell &cell = row[c];
            m_natural[c] = std::max(m_natural[c], cellWidth(cell));
            // A caption cell still counts as a full callout line, so rows do not shrink for
            // smaller type.
            qreal height = std::max(lineHeight, QFontMetricsF(cellFont(cell)).height());
            // The 1 above the second line and the 3 above the bar are the same offsets
            // paintEvent() uses; change them in both places.
            if (!cell.sub.isEmpty())
                height += 1 + subHeight;
            if (cell.bar)
                height += 3 + kBarHeight;
            // Art is drawn instead of the text, so it competes with the text's height rather than
            // adding to it.
            if (cell.art)
                height = std::max(height, cell.artSize.height());
            heights.push_back(height);
        }
        m_cellHeights.push_back(std::move(heights));
    }
    m_oneLineTops.clear();
    m_oneLineTops.reserve(m_rows.size() + 1);
    // With a header of 14, a row spacing of 6 and two rows of 20, the first top is 14 + 13 = 27,
    // the second 47 + 13 = 60, and the closing entry 80.
    qreal y = m_captionHeight;
    for (const std::vector<qreal> &heights : m_cellHeights) {
        y += m_rowSpacing * 2 + 1; // the gap around the divider
        m_oneLineTops.push_back(y);
        y += std::max(lineHeight, heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end()));
    }
    // One entry more than there are rows: the last is the table's bottom edge.
    m_oneLineTops.push_back(y);
    // The cached frames and tops came from the old measures, so they must not outlive them.
    m_placement = {};
}

// Returns a reference to the single cached placement. A call with another width overwrites it, so
// a caller must not hold the reference across one; columnFrames() and columnLines() return copies
// for that reason of lifetime.
const RevenueTable::Placement &RevenueTable::placementAt(qreal width) const
{
    if (m_placement.width == width)
        return m_placement;
    Placement placed;
    placed.width = width;
    const std::size_t count = m_columns.size();
    placed.lineOf.assign(count, 0);
    qreal natural = 0;
    for (qreal w : m_natural)
        natural += w;
    // Raising the count to at least 1 keeps the unsigned subtraction from wrapping round when
    // there are no columns.
    natural += kColumnGap * qreal(std::max<std::size_t>(count, 1) - 1);
    const qreal shortfall = std::max<qreal>(0, natural - width);
    qreal stretchGives = 0;
    for (std::size_t c = 0; c < count; ++c) {
        // A stretching column may give up to half its natural width before the table turns to
        // wrapping.
        if (m_columns[c].stretch)
            stretchGives += m_natural[c] / 2;
    }
    std::vector<qreal> widths(m_natural);
    // With a stretching column of 160 in a table 400 wide by nature, 80 can be given: at width 330
    // the shortfall of 70 stays on one line, at 300 the shortfall of 100 wraps. The half pixel
    // absorbs rounding, and a single column has nothing to wrap.
    if (count > 1 && shortfall > stretchGives + 0.5) {
        // Far too narrow to squeeze: the columns go onto lines, as many on each as fit at their widths;
        // a line's spare width goes to its stretching column, or else to its last, so that figures keep
        // to the right edge.
        std::vector<std::vector<std::size_t>> lines(1);
        qreal x = 0;
        for (std::size_t c = 0; c < count; ++c) {
            // The check for an empty line lets a column wider than the whole table take a line of
            // its own instead of leaving a blank one before it.
            if (!lines.back().empty() && x + m_natural[c] > width) {
                lines.emplace_back();
                x = 0;
            }
            lines.back().push_back(c);
            placed.lineOf[c] = lines.size() - 1;
            x += m_natural[c] + kColumnGap;
        }
        placed.lines = lines.size();
        placed.frames.resize(count);
        for (const std::vector<std::size_t> &line : lines) {
            qreal used = kColumnGap * qreal(line.size() - 1);
            for (const std::size_t c : line)
                used += m_natural[c];
            const auto stretching = std::find_if(line.begin(), line.end(), [this](std::size_t c) { return m_columns[c].stretch; });
            const std::size_t receiver = stretching != line.end() ? *stretching : line.back();
            qreal left = 0;
            for (const std::size_t c : line) {
                // At width 200, columns of 80 and 60 use 156 with their gap, so the receiver gains
                // 44. For a lone column wider than the table, the difference is negative and cuts
                // it to the table's width, though not below 24.
                const qreal w = c == receiver ? std::max<qreal>(24, m_natural[c] + width - used) : m_natural[c];
                placed.frames[c] = { left, w };
                left += w + kColumnGap;
            }
        }
    } else {
        const qreal spare = std::max<qreal>(0, width - natural);
        const auto stretchCount = std::count_if(m_columns.begin(), m_columns.end(), [](const TableColumn &c) { return c.stretch; });
        // A narrow card takes the shortfall out of the stretching column, whose text is then elided.
        qreal left = shortfall; // what the stretching columns could not give
        for (std::size_t c = 0; c < count; ++c) {
            if (m_columns[c].stretch && stretchCount > 0) {
                // At most one of spare and shortfall is above zero, so the same sum either widens
                // or narrows, in equal parts. A spare of 60 over two stretching columns adds 30 to
                // each.
                const qreal wanted = widths[c] + spare / qreal(stretchCount) - shortfall / qreal(stretchCount);
                const qreal w = std::max<qreal>(24, wanted);
                // The floor of 24 can make a column give less than its part. Stretching columns of
                // 200 and 30 with a shortfall of 100 become 150 and 24, giving 56 and leaving 44
                // for the step below.
                if (shortfall > 0)
                    left -= m_natural[c] - w;
                widths[c] = w;
            }
        }
        // Where that is not enough, the other text columns give the rest in proportion to their widths,
        // each cut with an ellipsis, rather than the last columns running past the card's edge; number
        // columns keep their figures whole.
        if (left > 0.5) {
            qreal squeezable = 0;
            for (std::size_t c = 0; c < count; ++c) {
                if (!m_columns[c].stretch && !m_columns[c].trailing)
                    squeezable += widths[c];
            }
            // Guards the division: with only stretching and number columns there is nothing left
            // to squeeze.
            if (squeezable > 0) {
                // With 44 still to find and 176 of text columns, 0.75 is kept, so a column of 176
                // becomes 132. The floor of 24 applies here as well.
                const qreal keep = std::max<qreal>(0, 1 - left / squeezable);
                for (std::size_t c = 0; c < count; ++c) {
                    if (!m_columns[c].stretch && !m_columns[c].trailing)
                        widths[c] = std::max<qreal>(24, widths[c] * keep);
                }
            }
        }
        qreal x = 0;
        for (const qreal w : widths) {
            placed.frames.emplace_back(x, w);
            x += w + kColumnGap;
        }
    }
    // Gaps lie between header lines and not after the last: two lines of 14 take 14 * 2 + 4 = 32.
    placed.headerHeight = m_captionHeight * qreal(placed.lines) + kLineGap * qreal(placed.lines - 1);
    if (placed.lines == 1) {
        // Side by side the rows stand where they stand at every width: measured once with the rows.
        placed.rowTops = m_oneLineTops;
        m_placement = std::move(placed);
        return m_placement;
    }
    qreal y = placed.headerHeight;
    placed.rowTops.reserve(m_rows.size() + 1);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        y += m_rowSpacing * 2 + 1; // the gap around the divider
        placed.rowTops.push_back(y);
        // Passes the placement being built, since the cached one still belongs to another width.
        // Its line count and column lines are already set, which is all rowLines() reads.
        const auto lines = rowLines(r, placed);
        y += lines.back().first + lines.back().second;
    }
    placed.rowTops.push_back(y);
    m_placement = std::move(placed);
    return m_placement;
}

// Gives, for each line of a row, its offset from the row's top and its height, which is that of
// the tallest cell on it but at least one callout line. Heights of 20 and 33 give (0, 20) and (24,
// 33), so the row is 57 high.
std::vector<std::pair<qreal, qreal>> RevenueTable::rowLines(std::size_t row, const Placement &placement) const
{
    std::vector<qreal> heights(placement.lines, QFontMetricsF(calloutFont()).height());
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        heights[placement.lineOf[c]] = std::max(heights[placement.lineOf[c]], m_cellHeights[row][c]);
    std::vector<std::pair<qreal, qreal>> lines;
    qreal top = 0;
    for (const qreal height : heights) {
        lines.emplace_back(top, height);
        top += height + kLineGap;
    }
    return lines;
}

std::vector<std::pair<qreal, qreal>> RevenueTable::columnFrames(qreal width) const
{
    return placementAt(width).frames;
}

std::vector<std::size_t> RevenueTable::columnLines(qreal width) const
{
    return placementAt(width).lineOf;
}

QSize RevenueTable::sizeHint() const
{
    qreal natural = kColumnGap * qreal(std::max<std::size_t>(m_columns.size(), 1) - 1);
    for (qreal w : m_natural)
        natural += w;
    // Rounded up, so that a table given its hinted width has no shortfall and cuts no text.
    const int width = int(std::ceil(natural));
    return QSize(width, heightForWidth(width));
}

QSize RevenueTable::minimumSizeHint() const
{
    const int width = std::min(sizeHint().width(), 240);
    // The height is taken at the natural width, not at the reduced one: it is the height of the
    // side-by-side table, and the greater height of a wrapped one comes through heightForWidth().
    return QSize(width, heightForWidth(sizeHint().width()));
}

int RevenueTable::heightForWidth(int width) const
{
    return int(std::ceil(placementAt(width).rowTops.back()));
}

// Finds the cell under a point as (row, column), with row -1 for the header. Points in the gap
// between two columns, between the header and the first row, or below the table give nothing.
std::optional<std::pair<int, int>> RevenueTable::cellAt(const QPointF &point) const
{
    const Placement &placed = placementAt(width());
    int row = -1;
    std::size_t line = 0;
    if (point.y() < placed.headerHeight) {
        line = std::min(std::size_t(std::max<qreal>(0, point.y()) / (m_captionHeight + kLineGap)), placed.lines - 1);
    } else {
        // The first top beyond the point belongs to the next row, so one less is the row hit. With
        // tops 27, 60 and 80, y = 30 gives row 0, y = 20 gives -1, and y = 85 gives 2, which is
        // past the two rows. The spacing below a row counts to that row.
        const auto next = std::upper_bound(placed.rowTops.begin(), placed.rowTops.end(), point.y());
        row = int(next - placed.rowTops.begin()) - 1;
        if (row < 0 || row >= int(m_rows.size()))
            return std::nullopt;
        const qreal within = point.y() - placed.rowTops[std::size_t(row)];
        const auto lines = rowLines(std::size_t(row), placed);
        for (std::size_t l = 1; l < lines.size(); ++l) {
            // The gap between two lines is split in half: a second line starting at 24 is hit from
            // 22 on.
            if (within >= lines[l].first - kLineGap / 2)
                line = l;
        }
    }
    for (std::size_t c = 0; c < placed.frames.size(); ++c) {
        const auto &[left, w] = placed.frames[c];
        if (placed.lineOf[c] == line && point.x() >= left && point.x() < left + w)
            return std::pair { row, int(c) };
    }
    return std::nullopt;
}

bool RevenueTable::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto cell = cellAt(help->pos());
        std::optional<QString> tip;
        if (cell && cell->first < 0) {
            tip = m_columns[std::size_t(cell->second)].help;
        } else if (cell) {
            const TableCell &c = m_rows[std::size_t(cell->first)][std::size_t(cell->second)];
            // Follows the cell's lead from left to right as paintEvent() draws it, so that the tip
            // matches the icon under the pointer.
            qreal left = columnFrames(width())[std::size_t(cell->second)].first;
            tip = c.tooltip;
            if (!c.iconStack.empty()) {
                const std::vector<qreal> offsets = AppIconStack::iconOffsets(c.iconStack.size(), kIconSize);
                const qreal x = help->pos().x() - left;
                // Later icons lie on top, so look from the last one back.
                for (std::size_t i = offsets.size(); i-- > 0;) {
                    if (x >= offsets[i] && x < offsets[i] + kIconSize) {
                        // Replaces the cell's own tip; a pointer beside the stack keeps that one.
                        tip = c.iconStack[i].second;
                        break;
                    }
                }
                left += AppIconStack::totalWidth(c.iconStack.size(), kIconSize) + kIconGap;
            }
            if (c.icon && help->pos().x() >= left && help->pos().x() < left + kIconSize + kIconGap)
                tip = c.iconTooltip;
        }
        // A cell without a tip hides the one still showing, which would otherwise linger from the
        // cell before.
        if (tip && !tip->isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(*tip), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void RevenueTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The reference stays good for the whole paint because nothing below asks for a placement at
    // another width.
    const Placement &placed = placementAt(width());
    const auto &frames = placed.frames;
    const QRectF exposed = event->rect();

    painter.setFont(captionFont());
    painter.setPen(RDColor::secondary.color());
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        // The same line step as in cellAt(), so header tips match the headers drawn.
        const QRectF box(frames[c].first, qreal(placed.lineOf[c]) * (m_captionHeight + kLineGap), frames[c].second, m_captionHeight);
        painter.drawText(box, Qt::AlignVCenter | (m_columns[c].trailing ? Qt::AlignRight : Qt::AlignLeft),
                         elidedLine(QFontMetricsF(captionFont()), m_columns[c].header, box.width()));
    }

    // Only the rows inside the exposed area are drawn.
    const auto &rowTops = placed.rowTops;
    const auto first = std::upper_bound(rowTops.begin(), rowTops.end(), exposed.top()) - rowTops.begin();
    // Starts one row before the first top beyond the exposed edge, as that row may reach into the
    // area; the clamp covers an exposed area that begins in the header.
    for (std::size_t r = std::size_t(std::max<qsizetype>(first - 1, 0)); r < m_rows.size(); ++r) {
        const qreal rowTop = rowTops[r];
        // Tops ascend, so once a row's divider lies below the exposed area all later rows do too.
        if (rowTop - m_rowSpacing > exposed.bottom())
            break;
        painter.setPen(QPen(RDColor::border.color(), 1));
        // The gap between rows is the spacing, one pixel for the divider, and the spacing again;
        // the half centres the pen on that pixel. A top of 27 with spacing 6 puts it at 20.5.
        const qreal dividerY = rowTop - m_rowSpacing - 0.5;
        painter.drawLine(QPointF(0, dividerY), QPointF(width(), dividerY));

        const auto lines = rowLines(r, placed);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const qreal top = rowTop + lines[placed.lineOf[c]].first;
            const qreal height = lines[placed.lineOf[c]].second;
            const TableCell &cell = m_rows[r][c];
            const bool trailing = m_columns[c].trailing;
            qreal x = frames[c].first;
            qreal w = frames[c].second;
            const QFont font = cellFont(cell);
            const QFontMetricsF metrics(font);
            const qreal lineHeight = metrics.height();
            // A lone line of text is centred in its line of the row; text with a second line or a
            // bar starts at the top, leaving room for what follows below.
            const qreal y = top + (cell.sub.isEmpty() && !cell.bar ? (height - lineHeight) / 2 : 0);
            if (!cell.iconStack.empty()) {
                const std::vector<qreal> offsets = AppIconStack::iconOffsets(cell.iconStack.size(), kIconSize);
                for (std::size_t i = 0; i < offsets.size(); ++i) {
                    const QRectF square(x + offsets[i], top + (height - kIconSize) / 2, kIconSize, kIconSize);
                    paintAppIcon(painter, square, cell.iconStack[i].first);
                    const qreal radius = kIconSize * 0.225;
                    // An outline in the card's colour separates icons that overlap.
                    painter.setPen(QPen(RDColor::card.color(), 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
                }
                const qreal stack = AppIconStack::totalWidth(cell.iconStack.size(), kIconSize) + kIconGap;
                // Each lead item moves x and shrinks w by the same amount, so the right edge stays
                // put and trailing text still lines up with it.
                x += stack;
                w -= stack;
            }
            if (cell.icon) {
                paintAppIcon(painter, QRectF(x, top + (height - kIconSize) / 2, kIconSize, kIconSize), cell.iconUrl);
                x += kIconSize + kIconGap;
                w -= kIconSize + kIconGap;
            }
            if (!cell.flag.isEmpty()) {
                const qreal flag = flagWidth(cell.flag, calloutFont());
                drawFlag(painter, QRectF(x, y, flag, lineHeight), cell.flag, calloutFont(), RDColor::ink.color());
                x += flag + kIconGap;
                w -= flag + kIconGap;
            }
            if (cell.dot) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(cell.dot->color());
                painter.drawEllipse(QRectF(x, y + (lineHeight - kDotSize) / 2, kDotSize, kDotSize));
                // Clears the dot's brush so that it does not fill shapes drawn later.
                painter.setBrush(Qt::NoBrush);
                x += kDotSize + kIconGap;
                w -= kDotSize + kIconGap;
            }
            if (cell.art) {
                const QRectF frame(trailing ? x + w - cell.artSize.width() : x, top + (height - cell.artSize.height()) / 2,
                                   cell.artSize.width(), cell.artSize.height());
                // Custom art may change the pen, font or transform, so the painter's state is kept
                // around the call. The cell ends there: its text, second line and bar are not
                // drawn.
                painter.save();
                cell.art(painter, frame);
                painter.restore();
                continue;
            }
            const Qt::Alignment align = Qt::AlignVCenter | (trailing ? Qt::AlignRight : Qt::AlignLeft);
            painter.setFont(font);
            painter.setPen(cell.colour.color());
            // In a squeezed column the lead can exceed the frame: an icon and a dot take 37 of 24,
            // leaving w at -13, hence the clamp before eliding.
            painter.drawText(QRectF(x, y, w, lineHeight), align, elidedLine(metrics, cell.text, std::max<qreal>(w, 0)));
            qreal below = y + lineHeight;
            if (!cell.sub.isEmpty()) {
                const QFontMetricsF subMetrics(subFont());
                painter.setFont(subFont());
                painter.setPen(tertiaryText.color());
                // Limited by both the cell's own cap and the space left after the lead.
                const qreal subWidth = std::max<qreal>(std::min(w, cell.subMaxWidth.value_or(w)), 0);
                painter.drawText(QRectF(trailing ? x + w - subWidth : x, below + 1, subWidth, subMetrics.height()), align,
                                 elidedLine(subMetrics, cell.sub, subWidth));
                below += 1 + subMetrics.height();
            }
            if (cell.bar) {
                // A trailing column sets the track against its right edge, but the fill grows from
                // the track's left end in either case.
                const QRectF track(trailing ? x + w - kBarWidth : x, below + 3, kBarWidth, kBarHeight);
                paintCapsule(painter, track, RDColor::ink.color(0.08));
                const qreal fill = proceedsBarFill(*cell.bar, kBarWidth);
                if (fill > 0)
                    paintCapsule(painter, QRectF(track.left(), track.top(), fill, kBarHeight), cell.barColour.color());
            }
        }
    }
}

} // namespace velmora::paying
