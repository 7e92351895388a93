#include "design/TextLabel.h"

#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/StaticLines.h"
#include "design/WrappedHeights.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Read out as a label is (a plain widget reads as a filler that readers pass over), or as a heading.
class TextLabelAccessible final : public QAccessibleWidget
{
public:
    explicit TextLabelAccessible(TextLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QAccessible::Role role() const override
    {
        return static_cast<const TextLabel *>(widget())->isHeading() ? QAccessible::Heading : QAccessible::StaticText;
    }
};

QAccessibleInterface *textLabelAccessible(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<TextLabel *>(object))
        return new TextLabelAccessible(label);
    return nullptr;
}

} // namespace

TextLabel::TextLabel(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
    : QWidget(parent), m_text(boundedText(text)), m_font(font), m_colour(colour)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(textLabelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(m_text);
    refreshPolicy();
}

void TextLabel::setText(const QString &text)
{
    const QString shown = boundedText(text);
    if (shown == m_text)
        return;
    m_text = shown;
    m_advance.reset();
    m_wrappedHeights = {};
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void TextLabel::setTextFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    setFont(font);
    m_advance.reset();
    m_wrappedHeights = {};
    updateGeometry();
    update();
}

void TextLabel::setColour(DynamicColor colour, double opacity)
{
    m_colour = colour;
    m_opacity = opacity;
    update();
}

void TextLabel::setLines(Lines lines)
{
    m_lines = lines;
    refreshPolicy();
    updateGeometry();
}

void TextLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 0);
    m_wrappedHeights = {};
    updateGeometry();
    update();
}

QStringList TextLabel::cappedLines(int width) const
{
    width = qMax(1, width);
    // A line break in the text starts a new line here too.
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString shown;
        if (lines.size() == m_maxLines - 1) {
            // The last line shown takes the rest of the text, cut to the width.
            shown = text.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(QFontMetricsF(m_font).elidedText(shown, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    layout.endLayout();
    return lines;
}

void TextLabel::setMinScale(qreal minScale)
{
    m_minScale = qBound<qreal>(0.1, minScale, 1.0);
    updateGeometry();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextLabel::setKeepsIdealWidth(bool keep)
{
    m_keepIdealWidth = keep;
    refreshPolicy();
    updateGeometry();
}

void TextLabel::setWholeLineHint(bool whole)
{
    m_wholeLineHint = whole;
    updateGeometry();
}

void TextLabel::refreshPolicy()
{
    // A fixed vertical policy would cap a wrapping label at the height of its preferred (widest) shape,
    // one line, so box layouts would cut the lines below; a wrapping label may grow to its text's height.
    const bool wraps = m_lines == Lines::wrap;
    QSizePolicy policy(m_keepIdealWidth ? QSizePolicy::Minimum : QSizePolicy::Preferred,
                       wraps ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
}

qreal TextLabel::textAdvance() const
{
    // Pages are made again with the same labels; shaping a text for its width is the larger part of
    // sizing a label (a flag's glyph costs a colour bitmap decoded each time), so widths are shared.
    if (!m_advance)
        m_advance = StaticLines::shared().advance(m_text, m_font);
    return *m_advance;
}

QSize TextLabel::sizeHint() const
{
    const int width = qRound(textAdvance()) + 2;
    if (m_lines == Lines::wrap) {
        const int asked = m_wholeLineHint ? width : qMin(width, 480);
        return QSize(asked, heightForWidth(asked));
    }
    return QSize(width, lineMetrics(m_font).height);
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_keepIdealWidth)
        return sizeHint();
    const LineMetrics metrics = lineMetrics(m_font);
    if (m_lines == Lines::wrap)
        return QSize(metrics.averageCharWidth * 4, metrics.height);
    return QSize(qMin(sizeHint().width(), metrics.averageCharWidth * 3), metrics.height);
}

bool TextLabel::hasHeightForWidth() const
{
    return m_lines == Lines::wrap;
}

int TextLabel::heightForWidth(int width) const
{
    if (m_lines == Lines::one)
        return lineMetrics(m_font).height;
    const QFontMetrics fm(m_font);
    for (const std::optional<std::pair<int, int>> &known : m_wrappedHeights) {
        if (known && known->first == width)
            return known->second;
    }
    const int height = WrappedHeights::shared().of(m_text, m_font, width, m_maxLines, [&] {
        if (m_maxLines > 0) {
            const qsizetype lines = cappedLines(width).size();
            return qMax(fm.height(), int(lines - 1) * fm.lineSpacing() + fm.height());
        }
        const QRect bounds = fm.boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap, m_text);
        return qMax(fm.height(), bounds.height());
    });
    m_wrappedHeights = { std::pair(width, height), m_wrappedHeights.front() };
    return height;
}

QFont TextLabel::fittedFont(int width) const
{
    if (m_lines == Lines::wrap || m_minScale >= 1.0)
        return m_font;
    return fittedLineFont(m_font, m_minScale, textAdvance(), width);
}

QString TextLabel::shownText(int width) const
{
    if (m_lines == Lines::wrap)
        return m_text;
    return shownLineText(m_text, m_font, m_minScale, textAdvance(), width);
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_colour.color(m_opacity));
    const int width = rect().width();
    // A wrapping text that fits on one line is that line, drawn as a one-line label draws it from the
    // glyphs shaped once for every label showing it, instead of laid out for wrapping on every paint.
    const Qt::Alignment top = (m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (m_lines == Lines::wrap && textAdvance() <= width && drawnFromShapedGlyphs(m_text, top)) {
        StaticLines::shared().draw(painter, rect(), top, m_text, m_font);
        return;
    }
    if (m_lines == Lines::wrap && m_maxLines > 0) {
        painter.setFont(m_font);
        const int lineSpacing = QFontMetrics(m_font).lineSpacing();
        int top = 0;
        for (const QString &line : cappedLines(width)) {
            painter.drawText(QRect(0, top, width, lineSpacing), int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine, line);
            top += lineSpacing;
        }
        return;
    }
    if (m_lines == Lines::wrap) {
        painter.setFont(m_font);
        painter.drawText(rect(), int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, m_text);
        return;
    }
    drawLineText(painter, rect(), m_alignment, m_text, m_font, m_minScale, textAdvance());
}

} // namespace velmora
