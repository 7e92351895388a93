#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace velmora {

// A font's line height and average character width, worked out once per font (GUI thread only): labels
// ask for them at every size question, and Qt may have dropped the font's engines in between, so that
// asking Qt again loads the font anew.
struct LineMetrics
{
    int height = 0;
    int averageCharWidth = 0;
};
LineMetrics lineMetrics(const QFont &font);

// The font a line of text is drawn in at `width`: shrunk towards minScale of its size when the text
// (`advance` wide in `font`) does not fit, else the font itself.
QFont fittedLineFont(const QFont &font, qreal minScale, qreal advance, int width);
// The text drawn at `width`: whole when it fits, else elided in the fitted font.
QString shownLineText(const QString &text, const QFont &font, qreal minScale, qreal advance, int width);
// Draws the text (`advance` wide in `font`) on one line in `rect`, in the pen's colour, fitted to the
// rectangle's width as a one-line TextLabel draws it.
void drawLineText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text, const QFont &font,
                  qreal minScale, qreal advance);
// The same at the font's own size, measured here: for a painted piece that places a text in a rectangle
// of its own and has not measured it.
void drawLineText(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text, const QFont &font);
// Whether the text is drawn from the glyphs StaticLines keeps: a plain line (no breaks, tabs or other
// controls, which single-line drawing would rework) in an alignment that lays out nothing of its own.
bool drawnFromShapedGlyphs(const QString &text, Qt::Alignment alignment);

// A line drawn shorter than its text, as drawLineText and LineText tell an observer of them.
struct ShortenedLine
{
    QString text;                   // the text asked for
    QString shown;                  // what was drawn of it
    const QWidget *owner = nullptr; // the widget painted on; none for a picture drawn off screen
    QRect rect;                     // where, in the owner's coordinates
};
using ShortenedLineObserver = std::function<void(const ShortenedLine &)>;
// Hands every line drawn shortened from now on to `observer` (none stops it): for tests that read what a
// window shows. GUI thread only; costs a drawn line nothing while unset.
void setShortenedLineObserver(ShortenedLineObserver observer);

// One line of plain text that a widget paints itself instead of holding a one-line TextLabel for it:
// measured, shrunk, elided and drawn as that label would be. Where many small texts sit in one painted
// piece (the columns of a chart), it spares a widget for each. Holds the text as boundedText cuts it.
class LineText
{
public:
    LineText() = default;
    LineText(const QString &text, const QFont &font, DynamicColor colour);

    const QString &text() const { return m_text; }
    void setMinScale(qreal minScale);
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    // What a one-line label of the text would ask of its layout.
    QSize sizeHint() const;
    QSize minimumSizeHint() const;
    void paint(QPainter &painter, const QRect &rect) const;

private:
    qreal advance() const;

    QString m_text;
    QFont m_font;
    DynamicColor m_colour;
    qreal m_minScale = 1.0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    mutable std::optional<qreal> m_advance;
};

} // namespace velmora
