// The floor for launch measurements: a Qt program that only shows a tray icon with a one-row menu,
// started and probed exactly like the application.
#include "app/LaunchProbe.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap image(22, 22);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(3, 3, 16, 16));
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);
    QSystemTrayIcon tray { QIcon(image) };
    tray.setContextMenu(&menu);
    tray.show();

    velmora::exitWhenReadyIfAsked();
    return QApplication::exec();
}
