#include "store/ProgressLine.h"

#include <QPainter>
#include <QTimer>

namespace velmora {

namespace {
constexpr int kStepMs = 30;
constexpr int kStepsPerSweep = 50;
// The stroke's length as a share of the width.
constexpr double kStrokeShare = 0.3;
} // namespace

ProgressLine::ProgressLine(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Updating"));
    setFixedHeight(kThickness);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kStepsPerSweep;
        update();
    });
}

void ProgressLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void ProgressLine::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    // The stroke enters at the left edge and leaves at the right one.
    const double travel = width() * (1 + kStrokeShare);
    const double left = travel * m_phase / kStepsPerSweep - width() * kStrokeShare;
    painter.fillRect(QRectF(left, 0, width() * kStrokeShare, height()), palette().color(QPalette::Highlight));
}

} // namespace velmora
