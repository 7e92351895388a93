#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace velmora {

// A plain-text label whose colour is a palette colour resolved at paint time. One-line labels elide
// (after shrinking down to minScale of their size, when allowed); wrapping labels grow in height and
// are never cut. A text past boundedText's length is held and shown cut there.
class TextLabel final : public QWidget
{
    Q_OBJECT

public:
    enum class Lines { one, wrap };

    TextLabel(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Another font for the same label (a figure that turns monospaced, say).
    void setTextFont(const QFont &font);
    void setColour(DynamicColor colour, double opacity = 1.0);
    DynamicColor colour() const { return m_colour; }
    void setLines(Lines lines);
    // A wrapping label shows at most this many lines, the last one cut with an ellipsis; 0 (the
    // default) shows every line.
    void setMaxLines(int lines);
    void setMinScale(qreal minScale);
    void setAlignment(Qt::Alignment alignment);
    // Never narrower than its text (a figure that must not be cut or wrapped).
    void setKeepsIdealWidth(bool keep);
    // A wrapping label that asks for its whole text on one line (a headline's figure), so it wraps only
    // where a layout gives it less than that.
    void setWholeLineHint(bool whole);
    // Assistive tools read the label as a heading (a page's, section's or card's title) rather than as
    // plain static text.
    void setHeading(bool heading) { m_heading = heading; }
    bool isHeading() const { return m_heading; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The font actually used at a given width (after shrinking), and the text drawn.
    QFont fittedFont(int width) const;
    QString shownText(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshPolicy();
    // The lines a capped wrapping label draws at a width, the last one elided.
    QStringList cappedLines(int width) const;
    // The text's width on one line in the label's font, measured once per text: layouts ask for size
    // hints many times, and shaping text (emoji above all) is the dear part of a label.
    qreal textAdvance() const;

    QString m_text;
    QFont m_font;
    DynamicColor m_colour;
    double m_opacity = 1.0;
    Lines m_lines = Lines::one;
    int m_maxLines = 0;
    qreal m_minScale = 1.0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_keepIdealWidth = false;
    bool m_wholeLineHint = false;
    bool m_heading = false;
    mutable std::optional<qreal> m_advance;
    // (width, height) of the last two widths worked out, the latest first: a layout asks at the width of
    // the label's hint and at its own in turn, and each answer lays the whole text out.
    mutable std::array<std::optional<std::pair<int, int>>, 2> m_wrappedHeights;
};

} // namespace velmora
