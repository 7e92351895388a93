/*
 * Fades a widget from its old look to its new one by laying a picture of the old look over it. The
 * caller takes swapSnapshot before changing the content and hands the picture to
 * crossFadeFromSnapshot afterwards. The overlay is a child of the host, owns its animation and
 * goes away when the fade ends.
 */
#include "design/SwapCrossFade.h"

#include <QPainter>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

namespace velmora {

namespace {

QString swapFadeOverlayName()
{
    return QStringLiteral("swapFadeOverlay");
}

// The old picture on top of the new content, drawn more faintly as the fade runs.
class SwapFadeOverlay final : public QWidget
{
public:
    SwapFadeOverlay(const QPixmap &before, QWidget *host) : QWidget(host), m_before(before)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(swapFadeOverlayName());
        // The pixmap counts device pixels, the widget logical ones: 400 x 200 at a ratio of 2
        // covers 200 x 100.
        setGeometry(QRect(QPoint(0, 0), (QSizeF(before.size()) / before.devicePixelRatio()).toSize()));
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(QPointF(0, 0), m_before);
    }

private:
    QPixmap m_before;
    qreal m_opacity = 1.0;
};

} // namespace

QEasingCurve swapEaseInOut()
{
    // The common ease-in-out cubic Bézier (0.42, 0) – (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QPixmap swapSnapshot(QWidget *widget)
{
    // The null pixmap returned here makes crossFadeFromSnapshot do nothing, so callers can pass it
    // on unchecked.
    if (!widget || !widget->isVisible() || widget->size().isEmpty())
        return {};
    return widget->grab();
}

void crossFadeFromSnapshot(QWidget *host, const QPixmap &before, int durationMs)
{
    if (!host || before.isNull() || !host->isVisible() || durationMs <= 0)
        return;
    // A new fade replaces one still running. Only direct children are searched, so fades inside
    // nested widgets go on.
    for (QWidget *running : host->findChildren<QWidget *>(swapFadeOverlayName(), Qt::FindDirectChildrenOnly))
        delete running;
    auto *overlay = new SwapFadeOverlay(before, host);
    overlay->show();
    overlay->raise();
    auto *fade = new QVariantAnimation(overlay);
    fade->setDuration(durationMs);
    fade->setEasingCurve(swapEaseInOut());
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, overlay,
                     [overlay](const QVariant &value) { overlay->setOpacity(value.toReal()); });
    // Deferred, because the animation sending this signal is the overlay's child and would be
    // destroyed in the middle of it.
    QObject::connect(fade, &QVariantAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
}

} // namespace velmora
