/*
 * Draws an arc over a full ring and turns it with a timer. Showing the widget starts the timer and
 * hiding it stops it, so a hidden spinner causes no wake-ups; each tick advances the angle and
 * asks for a repaint.
 */
#include "design/ProgressSpinner.h"

#include "design/Motion.h"
#include "design/Palette.h"

#include <QPainter>
#include <QTimer>

namespace velmora {

namespace {
constexpr int kSide = 14;
// Twelve steps of 30 degrees, 80 ms apart, make a full turn in 960 ms.
constexpr int kStepDegrees = 30;
constexpr int kStepMs = 80;
} // namespace

ProgressSpinner::ProgressSpinner(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("In progress"));
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kStepDegrees) % 360;
        update();
    });
}

QSize ProgressSpinner::sizeHint() const
{
    return { kSide, kSide };
}

void ProgressSpinner::showEvent(QShowEvent *)
{
    // Read at each show, so a changed setting takes effect the next time the spinner appears.
    if (!reduceMotion())
        m_timer->start();
}

void ProgressSpinner::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel pen reaches one pixel to each side of its path; the inset keeps the stroke from
    // being clipped at the widget's edge.
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(RDColor::track.color(), 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(RDColor::secondary.color(), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(ring, (90 - m_angle) * 16, -100 * 16);
}

} // namespace velmora
