/*
 * A frameless popup that holds one content widget, places itself beside an anchor and paints its
 * own rounded card, which needs the translucent window background. It lives for one showing:
 * hiding it emits the dismissal and then closes it, which deletes it, so holders need a guarded
 * pointer.
 */
#include "pages/shared/overview/OverviewPopover.h"

#include "design/KeyedColumn.h"
#include "design/Palette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora::overview {

OverviewPopover::OverviewPopover(QWidget *content, QWidget *anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
}

void OverviewPopover::showAt(QWidget *anchor, Edge edge)
{
    showAt(anchor, anchor->rect(), edge);
}

void OverviewPopover::showAt(QWidget *anchor, const QRect &area, Edge edge)
{
    // The size must be settled first, as centring and the screen limits below use it.
    adjustSize();
    // QRect's right and bottom lie one pixel inside the edge, hence the 1 before the gap of 6: an
    // area 100 wide from 0 puts the popover at 106.
    QPoint at = edge == Edge::trailing ? anchor->mapToGlobal(QPoint(area.right() + 1 + 6, area.top()))
                                       : anchor->mapToGlobal(QPoint(area.left() + (area.width() - width()) / 2, area.bottom() + 1 + 6));
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper limit from falling below the lower one, which clamp
        // forbids, when the popover is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}

void OverviewPopover::setContent(QWidget *content)
{
    retireWidget(m_content);
    m_content = content;
    layout()->addWidget(content);
    adjustSize();
}

void OverviewPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
}

void OverviewPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit dismissed();
    // Deletion hangs on closing, so a plain hide must close too.
    close();
}

} // namespace velmora::overview
