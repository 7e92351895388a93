/*
 * Paints one pane of the rankings grid from the grid's current input, limited to the rows and
 * columns that the exposed rectangle touches. paint() draws the stripes, then hands over to
 * paintDays() for the date pane or paintColumns() for the others; both go column by column, header
 * before cells. Date headers, elided terms and difficulty pictures are worked out on first use and
 * reused by later paints. The first two are stored by position, so refresh() must follow a change
 * of input before the next paint. Painter state is not restored between steps, so each sets the
 * pen, brush and font it needs.
 */
#include "pages/rankings/PivotPanePainter.h"

#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "pages/rankings/RankCells.h"
#include "pages/shared/search/DemandDots.h"

#include <QPainter>

#include <algorithm>

namespace velmora::rankings {

namespace {

using GridRow = RankingsData::Row;

// Difficulty pictures kept at once: the service speaks of a handful of difficulties.
constexpr std::size_t kKeptTagImages = 16;

// The capsule hugs its text with 8 px of padding on each side but never grows wider than the cell.
// A 40 px text in a 100 px cell gives a 56 px capsule; in a 44 px cell the capsule is 44 px and
// the text is elided to 28 px. The radius of 11 is half the height, which makes the ends round.
void paintPill(QPainter &painter, const QRectF &cell, const QString &text, PillStyle style, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text);
    const QRectF capsule(cell.left(), cell.center().y() - 11, std::min(textWidth + 16, cell.width()), 22);
    const PillFill fill = pillBackground(style);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill.color.color(fill.opacity));
    painter.drawRoundedRect(capsule, 11, 11);
    painter.setFont(font);
    painter.setPen(pillForeground(style).color());
    painter.drawText(capsule.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                     elidedLine(metrics, text, capsule.width() - 16));
}

void paintChevron(QPainter &painter, const QPointF &centre, const QColor &colour)
{
    QPen pen(colour, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF { centre + QPointF(-3, -1.5), centre + QPointF(0, 1.5), centre + QPointF(3, -1.5) });
}

// The missing delta has to be ruled out first, because the later tests dereference it. A row that
// isn't counted gets the neutral colour even with a delta of +5; good and bad are kept for
// counted, non-zero changes.
QColor changeColour(const GridRow &row)
{
    if (!row.delta)
        return RDColor::muted.color(0.7);
    if (*row.delta == 0 || !row.isCounted())
        return RDColor::secondary.color();
    return (*row.delta > 0 ? RDColor::good : RDColor::bad).color();
}

} // namespace

// Built afresh by each paint() and passed down by reference. The header only declares it, so fonts
// can be added here without touching the class definition.
struct PivotPanePainter::Fonts
{
    QFont term = uiFont(12.5);
    QFont star = uiFont(10, QFont::Bold);
    QFont rank = uiFont(12.5, QFont::Normal, 0, true);
    QFont rankBold = uiFont(12.5, QFont::DemiBold, 0, true);
    QFont rankMedium = uiFont(12.5, QFont::Medium, 0, true);
    QFont pill = uiFont(11, QFont::DemiBold);
    QFont title = uiFont(11, QFont::DemiBold);
    QFont subtitle = uiFont(10);
    QFont dayLabel = uiFont(10.5, QFont::DemiBold, 0, true);
    QFont recentLabel = uiFont(10.5, QFont::Bold, 0, true);
    QFont vsVerdict = uiFont(12, QFont::DemiBold, 0, true);
    QFont vsVerdictSmall = uiFont(10.5, QFont::DemiBold, 0, true);
    QFont vsRanks = uiFont(9.5, QFont::DemiBold, 0, true);
    QFont vsNeither = uiFont(12.5);
};

// Keeps a reference to the grid, which therefore has to outlive the painter. The header and term
// caches start with one empty slot per date and per row, and are filled while painting.
PivotPanePainter::PivotPanePainter(const PivotGrid &grid, PaneKind kind)
    : m_grid(grid)
    , m_kind(kind)
    , m_columns(pivotColumns(grid, kind))
    , m_headers(grid.input().dates.size())
    , m_elidedTerms(grid.input().rows.size())
{
}

// The cache vectors are indexed without a bounds check, so they must be resized here whenever the
// number of dates or rows changes. The difficulty pictures stay, since they depend on the word and
// the look, not on the rows.
void PivotPanePainter::refresh()
{
    m_columns = pivotColumns(m_grid, m_kind);
    m_headers.assign(m_grid.input().dates.size(), std::nullopt);
    m_elidedTerms.assign(m_grid.input().rows.size(), ElidedTerm());
}

// Fills the slot on first request, which is why the cache is mutable. The result also depends on
// the input's current time, so a new time shows only after refresh(). The reference holds until
// refresh(), and the index must lie within the input's dates.
const DateHeaderInfo &PivotPanePainter::headerOf(qsizetype index) const
{
    std::optional<DateHeaderInfo> &header = m_headers[std::size_t(index)];
    if (!header) {
        const PivotInput &in = m_grid.input();
        header = pivotDateHeader(in.dates.at(index), index == in.dates.size() - 1, in.group, in.missed,
                                 in.beforeTracking, in.marks, in.now, in.zone);
    }
    return *header;
}

void PivotPanePainter::paint(QPainter &painter, const QRect &exposed, const QSize &size, qreal pixelRatio)
{
    // Stripes go down first so that column tints and cells lie over them, and the rule under the
    // header goes last so that no header fill covers it.
    const PivotRowSpan rows = pivotRowsWithin(m_grid, exposed);
    const int rowHeight = m_grid.rowHeight();
    const QColor stripe = RDColor::ink.color(0.03);
    // Setting the lowest bit gives the first odd row at or after the first exposed one: 4 becomes
    // 5, while 7 stays 7. Stripes thus stick to the same rows however small the repainted part is.
    for (qsizetype i = rows.first | 1; i < rows.end; i += 2)
        painter.fillRect(QRectF(0, PivotGrid::headerHeight + rowHeight * i, size.width(), rowHeight), stripe);
    const Fonts fonts;
    if (m_kind == PaneKind::days)
        paintDays(painter, exposed, size.height(), rows, fonts);
    else
        paintColumns(painter, exposed, rows, fonts, pixelRatio);
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawLine(QPointF(0, PivotGrid::headerHeight - 0.5), QPointF(size.width(), PivotGrid::headerHeight - 0.5));
}

// The columns have their own widths, so the left edge is summed up along the way, also past
// columns that are not drawn.
void PivotPanePainter::paintColumns(QPainter &painter, const QRect &exposed, PivotRowSpan rows, const Fonts &fonts, qreal pixelRatio)
{
    const PivotInput &in = m_grid.input();
    const int rowHeight = m_grid.rowHeight();
    int left = 0;
    for (const PivotColumn &column : m_columns) {
        const int right = left + column.width;
        // QRect::right() is the last pixel inside the rectangle, while the column's right is one
        // past its end, hence the differing comparisons. With 100 to 199 exposed, a column
        // covering 40 to 99 is skipped and one starting at 199 is drawn.
        if (right > exposed.left() && left <= exposed.right()) {
            if (exposed.top() < PivotGrid::headerHeight)
                paintHeader(painter, QRectF(left, 0, column.width, PivotGrid::headerHeight), column,
                            in.sort == column.key, fonts);
            for (qsizetype i = rows.first; i < rows.end; ++i) {
                const QRectF cell(left, PivotGrid::headerHeight + rowHeight * i, column.width, rowHeight);
                paintCell(painter, cell, column.cell, i, fonts, pixelRatio);
            }
        }
        left = right;
    }
}

void PivotPanePainter::paintHeader(QPainter &painter, const QRectF &cell, const PivotColumn &column, bool current, const Fonts &fonts)
{
    const QRectF inner = cell.adjusted(8, 0, -8, 0);
    const QFont &titleFont = fonts.title;
    const QFontMetricsF metrics(titleFont);
    // The sorted column's title reserves 10 px more for the chevron, so that title and chevron are
    // centred together. The chevron is 6 px wide and ends exactly at the reserved width.
    const qreal titleWidth = metrics.horizontalAdvance(column.title) + (current ? 10 : 0);
    const qreal x = column.align == Qt::AlignLeft ? inner.left() : inner.center().x() - titleWidth / 2;
    // A title with a subtitle starts higher, as its 14 px line and the 13 px line below are
    // centred as a pair; a lone title is centred by itself.
    const qreal titleTop = column.subtitle ? cell.center().y() - 13 : cell.center().y() - 7;
    painter.setFont(titleFont);
    painter.setPen((current ? RDColor::ink : RDColor::muted).color());
    painter.drawText(QRectF(x, titleTop, titleWidth + 2, 14), Qt::AlignLeft | Qt::AlignVCenter, column.title);
    if (current)
        paintChevron(painter, QPointF(x + titleWidth - 3, titleTop + 7.5), RDColor::ink.color());
    if (column.subtitle) {
        const QFont &subFont = fonts.subtitle;
        painter.setFont(subFont);
        painter.setPen(RDColor::muted.color());
        const QString text = elidedLine(QFontMetricsF(subFont), *column.subtitle, inner.width());
        painter.drawText(QRectF(inner.left(), titleTop + 14, inner.width(), 13),
                         (column.align == Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
    }
}

void PivotPanePainter::paintCell(QPainter &painter, const QRectF &cell, PivotColumn::Cell kind, qsizetype index, const Fonts &fonts,
                                 qreal pixelRatio)
{
    const PivotInput &in = m_grid.input();
    const GridRow &row = in.rows.at(index);
    switch (kind) {
    case PivotColumn::term: {
        // The running left edge of the term: an icon moves it by 24 px (18 and a gap of 6), a star
        // by 16 px (12 and a gap of 4). In a 200 px column with both, the term gets 200 - 8 - 48 =
        // 144 px.
        qreal x = cell.left() + 8;
        if (row.appId && in.icons.contains(*row.appId)) {
            paintAppIcon(painter, QRectF(x, cell.center().y() - 9, 18, 18), in.icons.value(*row.appId));
            x += 24;
        }
        if (row.isStarred()) {
            painter.setFont(fonts.star);
            painter.setPen(RDColor::accent.color());
            painter.drawText(QRectF(x, cell.top(), 12, cell.height()), Qt::AlignCenter, QStringLiteral("\u2605"));
            x += 16;
        }
        painter.setFont(fonts.term);
        painter.setPen(RDColor::ink.color());
        const qreal available = cell.right() - 8 - x;
        painter.drawText(QRectF(x, cell.top(), available, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         elidedTerm(index, fonts.term, available));
        break;
    }
    case PivotColumn::demand: {
        const QSize dots = search::DemandDots::rowSize();
        search::DemandDots::paint(painter, QPointF(cell.left() + 8, cell.center().y() - dots.height() / 2.0),
                                   row.score ? row.score->demand : std::nullopt);
        break;
    }
    case PivotColumn::difficulty: {
        // Drawn as an image so that the pane's scroll translation places it; QWidget::render would
        // ignore that and draw the tag rows away from its cell.
        const QPixmap &image = difficultyImage(row.score ? row.score->difficulty : std::nullopt, pixelRatio);
        // The size in logical pixels, because the pixmap holds more physical pixels than that on a
        // high-density screen and would otherwise be centred wrongly.
        const QSizeF size = image.deviceIndependentSize();
        painter.drawPixmap(QPointF(cell.left() + 8, cell.center().y() - size.height() / 2.0), image);
        break;
    }
    case PivotColumn::now:
        painter.setFont(row.currentRank ? fonts.rankBold : fonts.rank);
        painter.setPen(rankColor(row.currentRank).color());
        painter.drawText(cell, Qt::AlignCenter, rankText(row.currentRank));
        break;
    case PivotColumn::change:
        // The heavier font follows the same condition as the good and bad colours in
        // changeColour().
        painter.setFont(row.delta && row.isCounted() && *row.delta != 0 ? fonts.rankMedium : fonts.rank);
        painter.setPen(changeColour(row));
        painter.drawText(cell, Qt::AlignCenter, changeText(row.delta));
        break;
    case PivotColumn::trend: {
        const QRectF inner = cell.adjusted(8, 0, -8, 0);
        // The gap to a rival takes the place of the trend; a row without a gap falls back to its
        // trend even while a rival is chosen.
        if (in.rival && row.gap)
            paintPill(painter, inner, *row.gap, leadPillStyle(*row.gap), fonts.pill);
        else if (row.trend)
            paintPill(painter, inner, *row.trend, trendPillStyle(*row.trend), fonts.pill);
        break;
    }
    }
}

void PivotPanePainter::paintDays(QPainter &painter, const QRect &exposed, int paneHeight, PivotRowSpan rows, const Fonts &fonts)
{
    const PivotInput &in = m_grid.input();
    const int columnWidth = m_grid.columnWidth();
    const int rowHeight = m_grid.rowHeight();
    const bool dark = isDarkAppearance();
    // Equal widths let the exposed columns be computed directly. With 54 px columns and 100 to 299
    // exposed, the first is 100 / 54 = 1 and the end is 299 / 54 + 1 = 6, so columns 1 to 5 are
    // drawn. The column width must not be zero.
    const qsizetype firstColumn = std::max(exposed.left(), 0) / columnWidth;
    const qsizetype endColumn = std::min(qsizetype(exposed.right() / columnWidth) + 1, in.dates.size());
    const QColor blank = RDColor::ink.color(0.03);
    for (qsizetype c = firstColumn; c < endColumn; ++c) {
        const QString &date = in.dates.at(c);
        const DateHeaderInfo &header = headerOf(c);
        const QRectF column(c * columnWidth, 0, columnWidth, paneHeight);
        // The tint spans the full pane height and is translucent, so the stripes below show
        // through. It must precede the header and the cells.
        if (header.tinted)
            painter.fillRect(column, RDColor::accent.color(dark ? 0.16 : 0.08));
        if (exposed.top() < PivotGrid::headerHeight)
            paintDateHeader(painter, QRectF(column.left(), 0, columnWidth, PivotGrid::headerHeight), date, header, fonts);
        const bool before = header.beforeTracking;
        const bool missed = header.missed;
        for (qsizetype r = rows.first; r < rows.end; ++r) {
            const QRectF cell(column.left(), PivotGrid::headerHeight + rowHeight * r, columnWidth, rowHeight);
            // This comes before the missed test, so a date in both sets is shaded as before
            // tracking. A missed date keeps its cells blank without shading.
            if (before) {
                painter.fillRect(cell, blank);
                continue;
            }
            if (missed)
                continue;
            const GridRow &row = in.rows.at(r);
            const auto found = row.ranksByDate.constFind(date);
            // A date absent from the row draws nothing, whereas a date present with an empty rank
            // goes on to be drawn as unranked.
            if (found == row.ranksByDate.constEnd())
                continue;
            if (in.rival)
                paintVsCell(painter, cell, row, date, *found, fonts);
            else
                paintRankCell(painter, cell, *found, fonts);
        }
    }
}

void PivotPanePainter::paintDateHeader(QPainter &painter, const QRectF &cell, const QString &date, const DateHeaderInfo &header,
                                       const Fonts &fonts)
{
    const PivotInput &in = m_grid.input();
    const bool hasEvent = in.events.contains(date);
    if (hasEvent) {
        painter.fillRect(cell, releaseMarkerColor.color(0.12));
        painter.fillRect(QRectF(cell.left(), cell.top(), cell.width(), 2), releaseMarkerColor.color());
        paintMarkerDot(painter, pivotMarkerRect(cell, 0), QStringLiteral("sparkle"), releaseMarkerColor.color(), RDColor::card.color());
    }
    // The post marker takes the second slot only when a release marker holds the first, so a lone
    // marker sits in slot 0.
    if (!in.posts.value(date).isEmpty())
        paintMarkerDot(painter, pivotMarkerRect(cell, hasEvent ? 1 : 0), QStringLiteral("megaphone.fill"),
                       postMarkerColor.color(), QColor(Qt::white));
    const QRectF labelRect(cell.left(), cell.top() + 19, cell.width(), 16);
    const DateLabelStyle style = dateLabelStyle(header);
    QFont font = style.bold ? fonts.recentLabel : fonts.dayLabel;
    font.setStrikeOut(style.struck);
    // The latest column's name shrinks to three quarters before it is cut.
    const qreal minScale = style.bold ? 0.75 : 1.0;
    // A column's name can come from outside (a post's title): it is measured up to the kit's bound.
    const QString text = boundedText(style.text);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    const int room = int(labelRect.width()) - 2;
    // The font fit and the text cut are given the same scale, advance and room, so that the text
    // is cut to suit the font it is drawn in.
    painter.setFont(fittedLineFont(font, minScale, advance, room));
    painter.setPen(style.colour.color(style.opacity));
    painter.drawText(labelRect, Qt::AlignCenter, shownLineText(text, font, minScale, advance, room));
    if (header.spanned)
        painter.fillRect(QRectF(cell.left(), cell.bottom() - 2, cell.width(), 2), RDColor::accent.color(0.35));
    // Both ticks end 1 px above the header's bottom: the recent one is a solid bar 2 px high, the
    // other an outline 4 px high. A header that is both gets the solid one.
    const QRectF tick(cell.center().x() - 11, cell.bottom() - 1 - (header.recent ? 2 : 4), 22, header.recent ? 2 : 4);
    if (header.recent) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accent.color());
        painter.drawRoundedRect(tick, 1, 1);
    } else if (header.then) {
        painter.setPen(QPen(RDColor::accent.color(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tick.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
    }
}

void PivotPanePainter::paintRankCell(QPainter &painter, const QRectF &cell, std::optional<qint64> rank, const Fonts &fonts)
{
    // Ranks 1 to 3 get the strong fill, 4 to 10 the faint one, and the rest none: 3 gives 0.30, 7
    // gives 0.14, 11 gives 0. An empty rank gets no fill either.
    const double fill = rank && *rank >= 1 && *rank <= 3 ? 0.30 : (rank && *rank >= 1 && *rank <= 10 ? 0.14 : 0.0);
    if (fill > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::good.color(fill));
        painter.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 6, 6);
    }
    painter.setFont(rank && *rank < 4 ? fonts.rankBold : fonts.rank);
    painter.setPen(rankColor(rank).color());
    painter.drawText(cell, Qt::AlignCenter, rankText(rank));
}

void PivotPanePainter::paintVsCell(QPainter &painter, const QRectF &cell, const GridRow &row, const QString &date,
                                   std::optional<qint64> you, const Fonts &fonts)
{
    // Separates a rival that was checked and found unranked from one with no check on this date,
    // since both leave its rank empty. vsCellTexts() needs the flag to tell them apart.
    const bool checked = row.competitorRanksByDate && row.competitorRanksByDate->contains(date);
    const std::optional<qint64> them = checked ? row.competitorRanksByDate->value(date) : std::nullopt;
    const VsCellTexts texts = vsCellTexts(you, them, checked);
    if (texts.empty)
        return;
    if (texts.neither) {
        painter.setFont(fonts.vsNeither);
        painter.setPen(RDColor::muted.color(0.7));
        painter.drawText(cell, Qt::AlignCenter, texts.verdict);
        return;
    }
    // A verdict with only one side ranked is set in the smaller font.
    const bool small = !you || !them;
    painter.setFont(small ? fonts.vsVerdictSmall : fonts.vsVerdict);
    const DynamicColor tone = texts.tone == VsCellTexts::Tone::good ? RDColor::good
        : texts.tone == VsCellTexts::Tone::bad                      ? RDColor::bad
                                                                    : RDColor::secondary;
    painter.setPen(tone.color());
    painter.drawText(QRectF(cell.left(), cell.top() + 3, cell.width(), 18), Qt::AlignCenter, texts.verdict);
    painter.setFont(fonts.vsRanks);
    const QFontMetricsF metrics(painter.font());
    const QString mine = rankText(you);
    const QString dot = QStringLiteral(" \u00B7 ");
    const QString theirs = rankText(them);
    // The three parts have different colours and so are drawn one by one. Their joined width fixes
    // the start that centres the whole line, and each part then moves x on by its own width.
    qreal x = cell.center().x() - metrics.horizontalAdvance(mine + dot + theirs) / 2;
    const QRectF line(0, cell.top() + 20, 0, 14);
    const auto part = [&](const QString &text, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(QRectF(x, line.top(), metrics.horizontalAdvance(text) + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += metrics.horizontalAdvance(text);
    };
    part(mine, you ? RDColor::ink.color() : RDColor::muted.color(0.7));
    part(dot, RDColor::muted.color(0.7));
    part(theirs, them ? RDColor::accent.color() : RDColor::muted.color(0.7));
}

const QPixmap &PivotPanePainter::difficultyImage(const std::optional<QString> &difficulty, qreal pixelRatio)
{
    const TagLook look { isDarkAppearance(), pixelRatio };
    // The initial look has a pixel ratio of 0, so the first real one always differs. Later a
    // change of appearance or screen density drops pictures rendered for the old look.
    if (look != m_tagLook) {
        m_tagImages.clear();
        m_tagLook = look;
    }
    // A missing difficulty gets a key of its own, so its picture is cached like that of a word.
    const QString key = difficulty.value_or(QStringLiteral("\u0001"));
    auto found = m_tagImages.find(key);
    if (found == m_tagImages.end()) {
        // The cache is emptied before the seventeenth picture goes in. Earlier references die with
        // it, so a caller should draw the picture before asking for another.
        if (m_tagImages.size() >= kKeptTagImages)
            m_tagImages.clear();
        if (!m_tag)
            m_tag = std::make_unique<search::DifficultyTag>(difficulty, 12);
        else
            m_tag->setDifficulty(difficulty);
        // The tag is never shown, so it has to be given its size here, after each change of word.
        m_tag->resize(m_tag->sizeHint());
        // Rendered onto transparency: grabbing the unshown tag would paint a window's background.
        QPixmap image((QSizeF(m_tag->size()) * pixelRatio).toSize());
        // Set before rendering so that the tag is scaled up to the physical pixels: a 60 by 18 tag
        // at ratio 2 fills 120 by 36 pixels and still measures 60 by 18 when drawn.
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        m_tag->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        found = m_tagImages.emplace(key, image).first;
    }
    return found->second;
}

const QString &PivotPanePainter::elidedTerm(qsizetype index, const QFont &font, qreal available)
{
    ElidedTerm &term = m_elidedTerms[std::size_t(index)];
    // Fonts are rebuilt for each paint but compared by value, so an equal font keeps the cached
    // text. The room differs between rows because an icon or a star takes some of it.
    if (!term.text || term.available != available || term.font != font) {
        term.text = elidedLine(QFontMetricsF(font), m_grid.input().rows.at(index).term, available);
        term.available = available;
        term.font = font;
    }
    return *term.text;
}

} // namespace velmora::rankings
