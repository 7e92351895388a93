#include "design/ApplicationIcon.h"

#include <QPainter>

namespace velmora {

QString bundledApplicationIconPath()
{
    return QStringLiteral(":/velmora/com.quenwick.velmora.svg");
}

QIcon applicationIcon()
{
    return QIcon::fromTheme(QString(kApplicationId), QIcon(bundledApplicationIconPath()));
}

ApplicationIconView::ApplicationIconView(QWidget *parent) : QWidget(parent), m_icon(bundledApplicationIconPath())
{
}

void ApplicationIconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_icon.paint(&p, rect());
}

} // namespace velmora
