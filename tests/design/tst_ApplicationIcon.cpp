#include "design/ApplicationIcon.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace velmora;

namespace {

// The bundled drawing at 64 px: a white V on a purple tile with rounded corners.
QImage drawnIcon(const QIcon &icon)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, image.rect());
    return image;
}

bool isPurple(QColor c)
{
    return c.alpha() == 255 && c.blue() > c.green() + 60 && c.red() > c.green();
}

} // namespace

class TestApplicationIcon : public QObject
{
    Q_OBJECT

private slots:
    // The launch shows only the tray: the icon is looked up when a window or dialog first shows, and
    // that window's frame carries it. A menu (the tray's) or a tooltip is no window for it.
    void theWindowIconWaitsForTheFirstWindow()
    {
        QApplication::setWindowIcon(QIcon());
        setApplicationIconWithFirstWindow();
        QVERIFY(QApplication::windowIcon().isNull());

        QMenu menu;
        menu.addAction(QStringLiteral("Quit"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(QApplication::windowIcon().isNull());
        menu.hide();

        QWidget unmanaged(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        unmanaged.resize(22, 22);
        unmanaged.show();
        QVERIFY(QTest::qWaitForWindowExposed(&unmanaged));
        QVERIFY(QApplication::windowIcon().isNull());
        unmanaged.hide();

        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(isPurple(drawnIcon(QApplication::windowIcon()).pixelColor(10, 40)));
        QVERIFY(window.windowHandle());
        QVERIFY(!window.windowHandle()->icon().isNull());
    }

    // Without the resource, windows and the setup card would show no icon at all.
    void theDrawingIsBundledAndPaints()
    {
        QVERIFY(QFile::exists(bundledApplicationIconPath()));
        const QImage image = drawnIcon(QIcon(bundledApplicationIconPath()));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // a rounded corner
        QVERIFY2(isPurple(image.pixelColor(10, 40)), qPrintable(image.pixelColor(10, 40).name()));
        QCOMPARE(image.pixelColor(20, 25), QColor(Qt::white)); // on the V's left arm
    }

    // Where no icon theme holds the application's icon (the program is not installed), the bundled
    // one stands in; the view in the setup card draws it too.
    void windowsAndTheSetupCardShowTheDrawing()
    {
        QVERIFY(!applicationIcon().isNull());
        QVERIFY(isPurple(drawnIcon(applicationIcon()).pixelColor(10, 40)));

        ApplicationIconView view;
        view.resize(64, 64);
        QImage grabbed(64, 64, QImage::Format_ARGB32_Premultiplied);
        grabbed.fill(Qt::transparent);
        view.render(&grabbed, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(isPurple(grabbed.pixelColor(10, 40)));
        QCOMPARE(grabbed.pixelColor(20, 25), QColor(Qt::white));
    }
};

VELMORA_TEST_MAIN(TestApplicationIcon)
#include "tst_ApplicationIcon.moc"
