#include "desktop/AppWindows.h"
#include "desktop/WindowFit.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace velmora;

namespace {

// Two screens side by side: a large one (first, so the primary) and the logical size of a 1440 by 900
// panel at twice the scale.
constexpr QRect kLarge { 0, 0, 1920, 1080 };
constexpr QRect kSmall { 1920, 0, 720, 450 };

QScreen *screenAt(const QRect &geometry)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry() == geometry)
            return screen;
    }
    return nullptr;
}

} // namespace

class WindowFitTest final : public QObject
{
    Q_OBJECT
public:
    // Runs before the application object is made: the offscreen platform reads its screens from a file.
    static void initMain()
    {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screens.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the screen layout");
        file.write(R"({ "windowFrameMargins": true, "screens": [
            { "name": "large", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96 },
            { "name": "small", "x": 1920, "y": 0, "width": 720, "height": 450, "logicalDpi": 96 } ] })");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(screenAt(kLarge) && screenAt(kSmall), "the offscreen platform did not take the two screens");
    }

    void sizeFitsTheRoom_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("fitted");
        QTest::addRow("room for all") << QSize(1120, 560) << QSize(1920, 1050) << QSize(1120, 560);
        QTest::addRow("exactly the room") << QSize(1120, 560) << QSize(1120, 560) << QSize(1120, 560);
        QTest::addRow("too wide") << QSize(1120, 560) << QSize(716, 1000) << QSize(716, 560);
        QTest::addRow("too tall") << QSize(1180, 780) << QSize(1366, 700) << QSize(1180, 700);
        QTest::addRow("2x on 1440x900, under a panel") << QSize(1120, 560) << QSize(720, 390) << QSize(720, 390);
        QTest::addRow("no room") << QSize(1120, 560) << QSize(0, 0) << QSize(0, 0);
        QTest::addRow("frame larger than the screen") << QSize(1120, 560) << QSize(-10, -4) << QSize(0, 0);
    }

    void sizeFitsTheRoom()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, room);
        QFETCH(QSize, fitted);
        QCOMPARE(fittedSize(wanted, room), fitted);
    }

    void roomLeavesTheFrame()
    {
        QCOMPARE(roomFor(QRect(0, 30, 720, 420), QMargins(1, 28, 1, 1)), QSize(718, 391));
        QCOMPARE(roomFor(QRect(0, 0, 20, 20), QMargins(15, 15, 15, 15)), QSize(0, 0));
    }

    void frameIsKeptInside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("kept");
        const QRect available(100, 30, 720, 420); // below a 30 pixel panel, on a screen that starts at x 100
        QTest::addRow("already inside") << QRect(150, 60, 400, 300) << QRect(150, 60, 400, 300);
        QTest::addRow("the whole area") << available << available;
        QTest::addRow("title bar above the screen") << QRect(150, -40, 400, 300) << QRect(150, 30, 400, 300);
        QTest::addRow("off the right edge") << QRect(700, 60, 400, 300) << QRect(420, 60, 400, 300);
        QTest::addRow("off the left edge") << QRect(-500, 60, 400, 300) << QRect(100, 60, 400, 300);
        QTest::addRow("below the bottom") << QRect(150, 400, 400, 300) << QRect(150, 150, 400, 300);
        QTest::addRow("saved on a larger screen") << QRect(2000, 100, 1180, 780) << QRect(100, 30, 720, 420);
        QTest::addRow("too wide, title bar on screen") << QRect(40, 80, 1180, 300) << QRect(100, 80, 720, 300);
    }

    void frameIsKeptInside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, kept);
        QCOMPARE(keptInside(frame, QRect(100, 30, 720, 420)), kept);
    }

    // On a screen with room the window keeps its sizes; moved to one without, its minimum gives way so
    // the frame can fit, and back on the large screen the full minimum holds again.
    void minimumFollowsTheScreen()
    {
        MainWindow window;
        QCOMPARE(window.minimumSize(), MainWindow::kMinimumSize);
        QCOMPARE(window.size(), MainWindow::kContentSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), MainWindow::kMinimumSize);
        const QMargins frame = window.windowHandle()->frameMargins();

        window.windowHandle()->setScreen(screenAt(kSmall));
        QTRY_COMPARE(window.screen(), screenAt(kSmall));
        QCOMPARE(window.minimumSize(), kSmall.size().shrunkBy(frame));
        window.resize(window.minimumSize());
        QCOMPARE(window.frameGeometry().size(), kSmall.size());

        window.windowHandle()->setScreen(screenAt(kLarge));
        QTRY_COMPARE(window.screen(), screenAt(kLarge));
        QCOMPARE(window.minimumSize(), MainWindow::kMinimumSize);
    }

    // A window first shown on the small screen (a saved frame from a larger one, say) opens with its whole
    // frame on that screen and can still be made smaller.
    void opensWhollyOnASmallScreen()
    {
        MainWindow window;
        window.setScreen(screenAt(kSmall));
        window.setGeometry(QRect(QPoint(2100, -20), MainWindow::kContentSize));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), screenAt(kSmall));
        QVERIFY2(kSmall.contains(window.frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
            .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
            .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
        QVERIFY(window.minimumWidth() + window.windowHandle()->frameMargins().left()
                    + window.windowHandle()->frameMargins().right() <= kSmall.width());
    }

    // The fixed-size windows take their size where the screen has room for it; on a screen without, they
    // take the room, keep their whole frame on it, and their content scrolls at its own size.
    void fixedWindowsFitTheirScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("small");
        QTest::addRow("setup, large screen") << QStringLiteral("setup") << false;
        QTest::addRow("setup, small screen") << QStringLiteral("setup") << true;
        QTest::addRow("keyring, small screen") << QStringLiteral("keyring") << true;
    }

    void fixedWindowsFitTheirScreen()
    {
        QFETCH(QString, window);
        QFETCH(bool, small);
        std::unique_ptr<FixedWindow> fixed;
        if (window == QLatin1String("setup"))
            fixed = std::make_unique<SetupWindow>();
        else
            fixed = std::make_unique<KeyringWindow>();
        auto *content = new QWidget;
        fixed->setContent(content);
        const QRect screen = small ? kSmall : kLarge;
        fixed->setScreen(screenAt(screen));
        fixed->move(screen.topLeft() + QPoint(300, -40));
        fixed->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixed.get()));
        QCOMPARE(fixed->screen(), screenAt(screen));
        QVERIFY(screen.contains(fixed->frameGeometry()));
        const QSize natural = fixed->naturalSize();
        QTRY_COMPARE(content->size(), natural);
        auto *scroll = fixed->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const bool fits = natural.width() <= kSmall.width() && natural.height() + 40 <= kSmall.height();
        if (!small || fits) {
            QCOMPARE(fixed->size(), natural);
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(fixed->width() <= natural.width() && fixed->height() < natural.height());
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        }
    }
};

VELMORA_TEST_MAIN(WindowFitTest)
#include "tst_WindowFit.moc"
