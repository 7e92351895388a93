/*
 * Gives a vertical scroll bar a thin look in two parts: a style sheet sets the geometry, and an
 * event filter takes over the paint events to draw the handle. At each paint the filter reads the
 * bar's present range and position and asks the bar's own style where the handle lies, so what is
 * painted matches what the mouse can grab.
 */
#include "design/SlimScrollBar.h"

#include "design/Palette.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace velmora {

namespace {

// The style sheet gives the bar its size, margins and the handle's least height, and hides the
// arrows; the handle itself is painted from the kit's palette, so it follows the appearance.
QString slimGeometry(int endInset)
{
    // The width of 10 less 2 on either side leaves a handle 6 wide, which the corner radius of 3
    // in paintHandle rounds off fully.
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px %1px 2px; }"
                          "QScrollBar::handle:vertical { min-height: 28px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(endInset);
}

class SlimBarPainter final : public QObject
{
public:
    explicit SlimBarPainter(QScrollBar *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_bar || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        paintHandle();
        // Returning true keeps the event from the bar, which would otherwise paint its own handle
        // over this one.
        return true;
    }

private:
    void paintHandle() const
    {
        // Filled in by hand because QScrollBar's initStyleOption is protected.
        QStyleOptionSlider option;
        option.initFrom(m_bar);
        option.subControls = QStyle::SC_All;
        option.orientation = m_bar->orientation();
        option.minimum = m_bar->minimum();
        option.maximum = m_bar->maximum();
        option.sliderPosition = m_bar->sliderPosition();
        option.sliderValue = m_bar->value();
        option.singleStep = m_bar->singleStep();
        option.pageStep = m_bar->pageStep();
        option.upsideDown = m_bar->invertedAppearance();
        if (option.minimum == option.maximum)
            return;
        const QRect handle = m_bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, m_bar);
        // A dragged handle stays strong even when the pointer strays off it.
        const bool hovered = m_bar->isSliderDown() || handle.contains(m_bar->mapFromGlobal(QCursor::pos()));
        QPainter painter(m_bar);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::muted.color(hovered ? 0.7 : 0.45));
        painter.drawRoundedRect(QRectF(handle), 3, 3);
    }

    QScrollBar *m_bar;
};

} // namespace

void useSlimScrollBar(QAbstractScrollArea *area, int endInset)
{
    QScrollBar *bar = area->verticalScrollBar();
    bar->setStyleSheet(slimGeometry(endInset));
    // Has Qt repaint the bar as the pointer enters or leaves it, so the handle's strength is
    // worked out again.
    bar->setAttribute(Qt::WA_Hover);
    // The bar is the filter's parent and deletes it, so no pointer is kept here.
    new SlimBarPainter(bar);
}

} // namespace velmora
