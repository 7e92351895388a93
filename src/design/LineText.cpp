/*
 * Fits one line of text to a width and paints it. The advance measured in the unshrunk font drives
 * two steps: fittedLineFont scales the font down towards a floor, then shownLineText elides what
 * is still too wide at that size. drawLineText and LineText::paint both take these steps and tell
 * the observer when words were lost; the first can then draw through StaticLines, the second calls
 * drawText itself.
 */
#include "design/LineText.h"

#include "design/PlainText.h"
#include "design/StaticLines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {

// Returns a copy, so a caller's metrics outlast the clearing of the list. Each thread searches a
// list of its own, by font equality.
LineMetrics lineMetrics(const QFont &font)
{
    // Few fonts are in use at once; shrunk fonts of any size may join them, so the list starts over
    // past a bound.
    thread_local std::vector<std::pair<QFont, LineMetrics>> known;
    for (const auto &[seen, metrics] : known) {
        if (seen == font)
            return metrics;
    }
    if (known.size() >= 256)
        known.clear();
    const QFontMetrics fm(font);
    const LineMetrics metrics{fm.height(), fm.averageCharWidth()};
    known.emplace_back(font, metrics);
    return metrics;
}

namespace {

ShortenedLineObserver &shortenedLineObserver()
{
    static ShortenedLineObserver observer;
    return observer;
}

void tellShortened(const QPainter &painter, const QRect &rect, const QString &text, const QString &shown)
{
    const ShortenedLineObserver &observer = shortenedLineObserver();
    if (!observer || shown == text)
        return;
    const QPaintDevice *device = painter.device();
    // The cast holds only for a widget; a pixmap or image being painted on leaves the owner null.
    const QWidget *owner = device && device->devType() == QInternal::Widget ? static_cast<const QWidget *>(device) : nullptr;
    observer(ShortenedLine { text, shown, owner, painter.worldTransform().mapRect(rect) });
}

} // namespace

void setShortenedLineObserver(ShortenedLineObserver observer)
{
    shortenedLineObserver() = std::move(observer);
}

QFont fittedLineFont(const QFont &font, qreal minScale, qreal advance, int width)
{
    QFont fitted = font;
    if (minScale >= 1.0)
        return fitted;
    // Rounded, so an advance of 100.4 counts as fitting 100 and keeps the full font. The test for
    // zero below also guards the division.
    const int full = qRound(advance);
    if (full <= width || full <= 0)
        return fitted;
    // With an advance of 200, a width of 150 and a minScale of 0.5, a 20 pixel font becomes 15. At
    // a width of 50 the ratio 0.25 is raised to 0.5, giving 10 pixels, and eliding does the rest.
    // The font must be sized in pixels, as pixelSize() is -1 for one sized in points.
    const qreal scale = qMax(minScale, qreal(width) / qreal(full));
    fitted.setPixelSize(qMax(1, int(font.pixelSize() * scale)));
    return fitted;
}

QString shownLineText(const QString &text, const QFont &font, qreal minScale, qreal advance, int width)
{
    // A text that fits is drawn whole, as eliding it would give it back unchanged.
    if (advance <= width)
        return text;
    return QFontMetrics(fittedLineFont(font, minScale, advance, width)).elidedText(oneLineForm(text), Qt::ElideRight, width);
}

void drawLineText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text, const QFont &font,
                  qreal minScale, qreal advance)
{
    const QFont fitted = fittedLineFont(font, minScale, advance, rect.width());
    const QString shown = shownLineText(text, font, minScale, advance, rect.width());
    // A text too wide at full size comes back in its one-line form even when shrinking made it
    // fit. Comparing against that form keeps such a line from being reported as shortened.
    tellShortened(painter, rect, shown == text ? text : oneLineForm(text), shown);
    // A plain line is drawn from the glyphs shaped once for every label showing it; a text that
    // single-line drawing would rework (breaks, tabs, controls) is drawn as such.
    if (drawnFromShapedGlyphs(shown, alignment)) {
        StaticLines::shared().draw(painter, rect, alignment, shown, fitted);
        return;
    }
    painter.setFont(fitted);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
}

bool drawnFromShapedGlyphs(const QString &text, Qt::Alignment alignment)
{
    // An empty text passes, as it holds no character to object to.
    return !(alignment & (Qt::AlignJustify | Qt::AlignAbsolute)) && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

void drawLineText(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text, const QFont &font)
{
    // The same cut text is measured and drawn, so the advance matches it. A minScale of 1.0 means
    // the line is elided but never shrunk.
    const QString bounded = boundedText(text);
    drawLineText(painter, rect.toRect(), alignment, bounded, font, 1.0, StaticLines::shared().advance(bounded, font));
}

LineText::LineText(const QString &text, const QFont &font, DynamicColor colour) : m_text(boundedText(text)), m_font(font), m_colour(colour) {}

void LineText::setMinScale(qreal minScale)
{
    m_minScale = qBound<qreal>(0.1, minScale, 1.0);
}

qreal LineText::advance() const
{
    // Measured at the first question and kept: text and font are set only at construction, and
    // minScale does not enter into the unshrunk advance.
    if (!m_advance)
        m_advance = StaticLines::shared().advance(m_text, m_font);
    return *m_advance;
}

QSize LineText::sizeHint() const
{
    // An advance of 80.4 asks for 82: rounded to 80, plus 2 of slack.
    return QSize(qRound(advance()) + 2, lineMetrics(m_font).height);
}

QSize LineText::minimumSizeHint() const
{
    const LineMetrics metrics = lineMetrics(m_font);
    // Three average characters at most, less for a text whose own hint is narrower.
    return QSize(qMin(sizeHint().width(), metrics.averageCharWidth * 3), metrics.height);
}

void LineText::paint(QPainter &painter, const QRect &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_colour.color(1.0));
    painter.setFont(fittedLineFont(m_font, m_minScale, advance(), rect.width()));
    const QString shown = shownLineText(m_text, m_font, m_minScale, advance(), rect.width());
    tellShortened(painter, rect, shown == m_text ? m_text : oneLineForm(m_text), shown);
    painter.drawText(rect, int(m_alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace velmora
