/*
 * Turns one week against a competitor into measured texts, then into rectangles, then into paint.
 * The constructor prepares the texts and their widths, `layout` places them and shortens what does
 * not fit, and `paint` and `toolTipAt` only read the result. So `layout` has to run before either
 * of them and again whenever the width changes. `height` and `layout` add up the same parts and
 * gaps separately, and a change to one must be made in the other or the last part is cut off.
 */
#include "pages/competitors/WeekDrawing.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/InsightKind.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "pages/competitors/CompetitorsModel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace velmora::competitors {

namespace {

constexpr int kWeekSpacing = 6;
constexpr int kChipSpacing = 4;
// Applied separately to each direction, so a week shows at most four chips.
constexpr int kChipsEachWay = 2;
constexpr int kBadgeDot = 13;
constexpr int kWeekBarHeight = 6;

// Grids measure and paint many weeks: one set of fonts for all of them spares a font lookup for each.
struct WeekFonts
{
    QFont badge = uiFont(11, QFont::Medium);
    QFont caption = uiFont(11);
    QFont figure = uiFont(11, QFont::Bold);
};

// The fonts are created on the first call and kept until the program ends, so references and
// pointers to them stay valid.
const WeekFonts &weekFonts()
{
    static const WeekFonts fonts;
    return fonts;
}

// A chip: 7 of padding, the term (at most 160 wide), a gap of 2, a 10-wide arrow, 7 of padding.
QSize passChipSize(const QString &term)
{
    // A term 50.3 wide gives 7 + 50.3 + 2 + 10 + 7 = 76.3, rounded up to 77; a term of 200 counts
    // as 160 and gives 186. The height does not depend on the term, which is why callers pass an
    // empty string to get it.
    const QFontMetricsF metrics(weekFonts().caption);
    return QSize(qCeil(7 + std::min(metrics.horizontalAdvance(term), 160.0) + 2 + 10 + 7), qCeil(metrics.height() + 4));
}

// Takes off the same 26 that passChipSize adds, so a chip of 186 leaves 160 for its term. Layout
// shortens the term to this width and painting draws it here, so both must use this function.
QRectF passChipTextRect(const QRectF &r)
{
    return QRectF(r.left() + 7, r.top(), r.width() - 7 - 2 - 10 - 7, r.height());
}

void paintPassChip(QPainter &painter, const QRectF &r, const QString &shown, bool up)
{
    paintCapsule(painter, r, insightBackground(up ? InsightKind::good : InsightKind::bad).color());
    const QColor colour = (up ? RDColor::good : RDColor::bad).color();
    painter.setPen(colour);
    painter.setFont(weekFonts().caption);
    const QRectF text = passChipTextRect(r);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    drawSymbol(painter, up ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), QRectF(text.right() + 2, r.top(), 10, r.height()), 10,
               colour);
}

// A capsule in the accent colour with the competitor's lead, `fraction` of it, over its leading part.
void paintAheadBar(QPainter &painter, const QRectF &r, qreal fraction)
{
    // The whole capsule is painted first and the lead over it from the left: a fraction of 0.25 on
    // a bar 200 wide covers 50. The radius of 3 is half of kWeekBarHeight, which makes the ends
    // fully round.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::accent.color());
    painter.drawRoundedRect(r, 3, 3);
    if (fraction > 0) {
        painter.setBrush(RDColor::muted.color(0.45));
        painter.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * fraction, r.height()), 3, 3);
    }
    painter.restore();
}

// The chips' widths in `available`: each its natural width while they fit; otherwise the narrow ones keep
// theirs and the wide ones share what is left equally, as a row of shrinking widgets would.
std::vector<int> fittedChipWidths(std::vector<int> natural, int available)
{
    // The empty case is separate because size() is unsigned, and subtracting 1 from zero would
    // wrap around.
    const int spacing = natural.empty() ? 0 : int(natural.size() - 1) * kChipSpacing;
    int room = std::max(available - spacing, 0);
    if (std::accumulate(natural.begin(), natural.end(), 0) <= room)
        return natural;
    // Indices are sorted instead of widths, so the result keeps the chips' own order. Widths of
    // 100, 40 and 90 in 188 leave 180 after two gaps. The 40 is below its share of 60 and stays,
    // leaving 140 for two, so the others get 70 each: 70, 40, 70.
    std::vector<std::size_t> order(natural.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
    std::size_t left = natural.size();
    for (const std::size_t i : order) {
        // The share is recomputed for each chip, so what a narrow chip leaves over, and the
        // remainder of the division, pass to the wider ones: 101 for two wide chips becomes 50 and
        // 51.
        const int share = room / int(left);
        natural[i] = std::min(natural[i], share);
        room -= natural[i];
        --left;
    }
    return natural;
}

// The taller of dot and text, with 2 above and 2 below.
int badgeHeight()
{
    return std::max(kBadgeDot, QFontMetrics(weekFonts().badge).height()) + 4;
}

// Where the release badge's text goes: 3 of padding, the dot, a gap of 5, the text, 8 of padding.
QRectF badgeTextRect(const QRectF &badge)
{
    return QRectF(badge.left() + 3 + kBadgeDot + 5, badge.top(), badge.width() - (3 + kBadgeDot + 5 + 8), badge.height());
}

} // namespace

WeekDrawing::WeekDrawing(const OverviewRivals::Rival &week) : m_week(week)
{
    const WeekFonts &fonts = weekFonts();
    // Without an update m_shipped stays empty, and that emptiness is how the other methods know
    // there is no badge.
    if (week.update) {
        m_shipped = shippedText(*week.update);
        m_shippedWidth = QFontMetrics(fonts.badge).horizontalAdvance(m_shipped);
    }
    // The spaces belong to the outer runs, so the three can be drawn end to end. Each run is
    // measured in the font it is painted with, since the bold figure is wider than the same digits
    // in the caption font.
    m_ahead = { QStringLiteral("Ahead of you on "), plainIntegerText(week.ahead),
                QStringLiteral(" of ") + plainIntegerText(week.shared) + QStringLiteral(" shared searches") };
    const QFontMetrics plain(fonts.caption);
    m_aheadWidths = { plain.horizontalAdvance(m_ahead[0]), QFontMetrics(fonts.figure).horizontalAdvance(m_ahead[1]),
                      plain.horizontalAdvance(m_ahead[2]) };
    // Terms on which the competitor passed you come first, then those on which you passed them. A
    // direction without a list is skipped.
    for (const auto &[movers, up] : { std::pair { week.passedYou, false }, std::pair { week.youPassed, true } }) {
        if (!movers)
            continue;
        for (qsizetype i = 0; i < std::min<qsizetype>(movers->size(), kChipsEachWay); ++i) {
            const QString &term = movers->at(i).term;
            m_chips.push_back(Chip { term, up, plainToolTip(passHelp(movers->at(i), up)), passChipSize(term).width(), term });
        }
    }
}

// Works from the content and not from the placed parts, so it can be asked before `layout`. With a
// caption 14 high, shared searches, no badge and no chips it is 6 + 6 + 14 = 26.
int WeekDrawing::height() const
{
    const int caption = QFontMetrics(weekFonts().caption).height();
    int height = m_week.shared < 1 ? caption : kWeekBarHeight + kWeekSpacing + caption;
    if (!m_shipped.isEmpty())
        height += badgeHeight() + kWeekSpacing;
    if (!m_chips.empty())
        height += kWeekSpacing + passChipSize(QString()).height();
    return height;
}

void WeekDrawing::layout(const QRect &rect)
{
    const int caption = QFontMetrics(weekFonts().caption).height();
    const int left = rect.left();
    const int width = std::max(rect.width(), 0);
    int y = rect.top();
    // Parts left from an earlier layout are cleared first, because `paint` takes a null rectangle
    // to mean that the part is not shown and the chips are appended.
    m_parts = {};
    if (!m_shipped.isEmpty()) {
        // The extra 2 is slack for the text. A text 120 wide makes a badge of 151, from which
        // badgeTextRect takes 29 and leaves 122, so it is not shortened unless `width` is the
        // smaller value.
        m_parts.badge = QRect(left, y, std::min(3 + kBadgeDot + 5 + m_shippedWidth + 2 + 8, width), badgeHeight());
        m_shownShipped = elidedLine(QFontMetrics(weekFonts().badge), m_shipped, int(badgeTextRect(QRectF(m_parts.badge)).width()));
        y += m_parts.badge.height() + kWeekSpacing;
    }
    if (m_week.shared < 1) {
        m_parts.quiet = QRect(left, y, width, caption);
        y += caption;
    } else {
        m_parts.bar = QRect(left, y, width, kWeekBarHeight);
        y += kWeekBarHeight + kWeekSpacing;
        m_parts.line = QRect(left, y, width, caption);
        y += caption;
    }
    if (m_chips.empty())
        return;
    y += kWeekSpacing;
    std::vector<int> natural;
    for (const Chip &chip : m_chips)
        natural.push_back(chip.natural);
    const int height = passChipSize(QString()).height();
    int x = left;
    // The widths come back in the order of m_chips, so one index serves the chip, its width and
    // its rectangle. Widths of 70, 40 and 70 from the left edge start at 0, 74 and 118 and end at
    // 188.
    const std::vector<int> widths = fittedChipWidths(std::move(natural), width);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        m_parts.chips.emplace_back(x, y, widths[i], height);
        m_chips[i].shown = elidedLine(QFontMetricsF(weekFonts().caption), m_chips[i].term, passChipTextRect(QRectF(m_parts.chips[i])).width());
        x += widths[i] + kChipSpacing;
    }
}

// Expects the painter in the coordinates of the rectangle given to `layout`. Font, pen and brush
// changes are undone by the final restore.
void WeekDrawing::paint(QPainter &painter) const
{
    const WeekFonts &fonts = weekFonts();
    painter.save();
    if (!m_parts.badge.isNull()) {
        const QRectF badge(m_parts.badge);
        paintCapsule(painter, badge, RDColor::track.color());
        paintMarkerDot(painter, QRectF(badge.left() + 3, badge.top() + (badge.height() - kBadgeDot) / 2, kBadgeDot, kBadgeDot),
                       QStringLiteral("sparkles"), RDColor::muted.color(), RDColor::card.color());
        painter.setFont(fonts.badge);
        painter.setPen(RDColor::secondary.color());
        painter.drawText(badgeTextRect(badge), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shownShipped);
    }
    if (!m_parts.quiet.isNull()) {
        painter.setFont(fonts.caption);
        painter.setPen(RDColor::muted.color());
        painter.drawText(m_parts.quiet, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("No shared searches this week"));
    }
    if (!m_parts.bar.isNull()) {
        paintAheadBar(painter, QRectF(m_parts.bar), aheadFraction(m_week));
        // The competitor's count in the text colour and bold, the rest of the line secondary.
        const std::array<const QFont *, 3> runFonts { &fonts.caption, &fonts.figure, &fonts.caption };
        const std::array<QColor, 3> colours { RDColor::secondary.color(), RDColor::ink.color(), RDColor::secondary.color() };
        // Each run's rectangle is 1 wider than its text to avoid clipping, but x advances by the
        // measured width alone, so the sentence has no extra gaps.
        qreal x = m_parts.line.left();
        for (std::size_t i = 0; i < m_ahead.size(); ++i) {
            painter.setFont(*runFonts[i]);
            painter.setPen(colours[i]);
            painter.drawText(QRectF(x, m_parts.line.top(), m_aheadWidths[i] + 1, m_parts.line.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_ahead[i]);
            x += m_aheadWidths[i];
        }
    }
    // Both sizes are checked because chips have no rectangles until `layout` has run.
    for (std::size_t i = 0; i < m_chips.size() && i < m_parts.chips.size(); ++i)
        paintPassChip(painter, QRectF(m_parts.chips[i]), m_chips[i].shown, m_chips[i].up);
    painter.restore();
}

// The bar and the chips have help; the badge, the line below the bar and the quiet line return an
// empty string.
QString WeekDrawing::toolTipAt(const QPoint &pos) const
{
    if (m_parts.bar.contains(pos))
        return aheadBarHelp(m_week);
    for (std::size_t i = 0; i < m_parts.chips.size() && i < m_chips.size(); ++i) {
        if (m_parts.chips[i].contains(pos))
            return m_chips[i].help;
    }
    return {};
}

// Uses the whole texts and not the shortened ones, so what is read out does not change with the
// width and needs no layout.
QStringList WeekDrawing::lines() const
{
    QStringList lines;
    if (!m_shipped.isEmpty())
        lines.append(m_shipped);
    lines.append(m_week.shared < 1 ? QStringLiteral("No shared searches this week") : m_ahead[0] + m_ahead[1] + m_ahead[2]);
    for (const Chip &chip : m_chips)
        lines.append(chip.term);
    return lines;
}

} // namespace velmora::competitors
