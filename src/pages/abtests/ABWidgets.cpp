/*
 * Builds the small pieces that larger views are put together from: text labels, a symbol label, a
 * dot, a capsule with text and a thin progress bar. The functions return new objects without a
 * parent, so the caller must put them in a layout or give them an owner. The painted widgets hold
 * plain values and resolve their colours in paintEvent, at each repaint. Capsule measures and
 * draws with one private font, which keeps its size hint and its text in step.
 */
#include "pages/abtests/ABWidgets.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABTexts.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velmora::abtests {

TextLabel *makeText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, bool mono)
{
    return new TextLabel(text, uiFont(size, weight, 0, mono), colour);
}

TextLabel *makeWrappedText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour)
{
    TextLabel *label = makeText(text, size, weight, colour);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

QWidget *makeSymbol(const QString &name, int size, DynamicColor colour)
{
    auto *label = new QLabel;
    // The colour is resolved once, here: the pixmap keeps it, whereas Dot and Capsule ask for
    // theirs again at each paint.
    label->setPixmap(symbolIcon(name, size, colour.color()).pixmap(size, size));
    return label;
}

Dot::Dot(DynamicColor colour, int size, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_size(size)
{
    setFixedSize(size, size);
}

void Dot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour.color());
    painter.drawEllipse(QRectF(rect()));
}

Capsule::Capsule(Kind kind, const QString &text, DynamicColor dotColour, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_text(text)
    , m_dot(dotColour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Capsule::setText(const QString &text, DynamicColor dotColour)
{
    m_text = text;
    m_dot = dotColour;
    setAccessibleName(text);
    // Both size policies are fixed, so the width follows sizeHint(). Without this call the layout
    // would keep the old width and a longer text would be cut off.
    updateGeometry();
    update();
}

QFont Capsule::font() const
{
    switch (m_kind) {
    case Kind::phase:
        return uiFont(11.5, QFont::DemiBold);
    case Kind::chip:
        return uiFont(12, QFont::Medium);
    case Kind::searchBadge:
        return uiFont(10.5, QFont::DemiBold);
    }
    return uiFont(12);
}

// The sums mirror the left offsets in paintEvent and must change with them. A phase text 60.2 wide
// gives 9 + 7 + 6 + 60.2 + 9 = 91.2, rounded up to 92 so that the last letter isn't cut.
QSize Capsule::sizeHint() const
{
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    switch (m_kind) {
    case Kind::phase:
        return QSize(int(std::ceil(9 + 7 + 6 + textWidth + 9)), 22);
    case Kind::chip:
        return QSize(int(std::ceil(9 + textWidth + 9)), 24);
    case Kind::searchBadge:
        return QSize(int(std::ceil(6 + textWidth + 6)), 18);
    }
    return {};
}

void Capsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards: a pen 1 wide is centred on the path, and its outer half would
    // otherwise fall outside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = capsulePath(box);
    double x = 0;
    QColor ink = RDColor::ink.color();
    switch (m_kind) {
    case Kind::phase:
        painter.fillPath(path, RDColor::card.color());
        painter.strokePath(path, QPen(RDColor::border.color(), 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_dot.color());
        painter.drawEllipse(QRectF(9, (height() - 7) / 2.0, 7, 7));
        x = 9 + 7 + 6;
        break;
    case Kind::chip:
        painter.strokePath(path, QPen(RDColor::border.color(), 1));
        ink = RDColor::secondary.color();
        x = 9;
        break;
    case Kind::searchBadge:
        painter.fillPath(path, RDColor::accentSoft.color());
        ink = RDColor::accent.color();
        x = 6;
        break;
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

DayProgressBar::DayProgressBar(qint64 day, qint64 plannedDays, QWidget *parent)
    : QWidget(parent)
    , m_day(day)
    , m_planned(plannedDays)
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DayProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, QRectF(rect()), RDColor::track.color());
    // Drawn after the track, so that it covers the part already run.
    paintCapsule(painter, QRectF(0, 0, dayProgressFill(width(), m_day, m_planned), height()), RDColor::accent.color());
}

} // namespace velmora::abtests
