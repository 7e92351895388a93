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
        const Qt::WindowType type = static_cast<QWidget *>(watched)->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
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
