#include "design/ApplicationIcon.h"

#include <QApplication>
#include <QEvent>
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

namespace {

class IconOnFirstWindow final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        // A window outside the window manager (the X11 tray's own icon window) shows no icon anywhere.
        const auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowType type = window->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            return false;
        // The window's own frame takes the new icon from the application's change event.
        QApplication::setWindowIcon(applicationIcon());
        qApp->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

} // namespace

void setApplicationIconWithFirstWindow()
{
    qApp->installEventFilter(new IconOnFirstWindow(qApp));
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
