#include "design/Appearance.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "window/LoopbackWindow.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray kKeyboardOverview = R"({"apps":[
    {"id":"a1","name":"Alpha","app_store_id":11,"country":"us","is_competitor":false},
    {"id":"a2","name":"Beta","app_store_id":12,"country":"us","is_competitor":false}],
    "account":{"firstName":"Ann","email":"ann@example.com"}})";

// A page with a field of its own and a country menu in the toolbar.
class KeyboardFieldPage final : public Page
{
public:
    KeyboardFieldPage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
        : Page(context, target, feed)
    {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("pageField"));
    }
    void publishCountry() { setToolbarCountry(ToolbarCountry { QStringLiteral("us"), { QStringLiteral("us"), QStringLiteral("gb") }, {} }); }
};

struct KeyboardWindow : LoopbackWindow
{
    KeyboardWindow()
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(kKeyboardOverview));
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        open([](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
            return new KeyboardFieldPage(context, target, feed);
        });
    }

    // Shows the window, active, with its apps loaded.
    bool showActive()
    {
        if (!showAndLoad(2))
            return false;
        QApplication::setActiveWindow(view.get());
        if (!QTest::qWaitForWindowActive(view.get()))
            return false;
        // Tiles made by the last render show and take their places over the next turns.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        return true;
    }

    QString focusedName() const
    {
        const QWidget *focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QStringLiteral("(none)");
    }

    // What the sidebar's ring stands around, or "(none)" while no ring shows.
    QString ringed() const
    {
        for (const FocusRingOverlay *ring : view->sidebar()->findChildren<FocusRingOverlay *>()) {
            if (ring->isVisibleTo(view.get()) && ring->target())
                return ring->target()->objectName();
        }
        return QStringLiteral("(none)");
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), key, modifiers);
    }

    // Tab from the sidebar until the focus is back on it: the names of the stops on the way.
    QStringList tabWalk()
    {
        view->sidebar()->setFocus(Qt::OtherFocusReason);
        QStringList stops;
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() == view->sidebar())
                return stops;
            stops.append(focusedName());
        }
        stops.append(QStringLiteral("(never back)"));
        return stops;
    }
};

QString keyboardRowName(AppSection page)
{
    return QStringLiteral("row-") + rawValue(page);
}

} // namespace

class TestWindowKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installDesignFonts(); }

    // The sidebar, tiles and account bar included, is one stop; after it come the toolbar's period
    // segments, its country menu and the Search pill, then the page.
    void tabStopsOnTheSidebarOnceThenTheToolbar()
    {
        KeyboardWindow w;
        QVERIFY(w.showActive());
        QTRY_VERIFY(dynamic_cast<KeyboardFieldPage *>(w.view->page()));
        static_cast<KeyboardFieldPage *>(w.view->page())->publishCountry();
        QTRY_VERIFY(w.view->findChild<QWidget *>(QStringLiteral("countryMenu"))->isVisible());

        const QStringList walk = w.tabWalk();
        QCOMPARE(walk.mid(0, 5), (QStringList { QStringLiteral("periodSegments"), QStringLiteral("countryMenu"),
                                                QStringLiteral("searchPill"), QStringLiteral("pageArea"),
                                                QStringLiteral("pageField") }));
        QVERIFY2(!walk.contains(QStringLiteral("(never back)")), qPrintable(walk.join(u' ')));
        // Nothing inside the sidebar takes the focus itself.
        for (const QWidget *inside : w.view->sidebar()->findChildren<QWidget *>())
            QVERIFY2(!walk.contains(inside->objectName()) || inside->objectName().isEmpty(), qPrintable(inside->objectName()));

        // Backtab from the Search pill goes back the same way.
        w.view->findChild<QWidget *>(QStringLiteral("searchPill"))->setFocus(Qt::OtherFocusReason);
        w.press(Qt::Key_Backtab);
        QCOMPARE(w.focusedName(), QStringLiteral("countryMenu"));
        w.press(Qt::Key_Backtab);
        w.press(Qt::Key_Backtab);
        QCOMPARE(w.focusedName(), QStringLiteral("sidebar"));
        QCOMPARE(w.ringed(), keyboardRowName(AppSection::overview));
    }

    // Down walks the selection through every row and stage header in the sidebar order, the ring with
    // it; past the last page it reaches the account bar, whose items Left and Right walk.
    void arrowsWalkEveryRowThenTheAccountBar()
    {
        KeyboardWindow w;
        QVERIFY(w.showActive());
        w.view->findChild<QWidget *>(QStringLiteral("searchPill"))->setFocus(Qt::OtherFocusReason);
        w.press(Qt::Key_Backtab);
        w.press(Qt::Key_Backtab);
        QCOMPARE(w.focusedName(), QStringLiteral("sidebar"));

        QStringList walked { w.ringed() };
        QStringList expected;
        for (AppSection page : sidebarOrder())
            expected.append(keyboardRowName(page));
        for (qsizetype i = 1; i < expected.size(); ++i) {
            w.press(Qt::Key_Down);
            QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(sidebarOrder().at(i)));
            walked.append(w.ringed());
        }
        QCOMPARE(walked, expected);

        w.press(Qt::Key_Down);
        QCOMPARE(w.ringed(), QStringLiteral("accountRow"));
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::churn));
        w.press(Qt::Key_Right);
        QCOMPARE(w.ringed(), QStringLiteral("syncButton"));
        w.press(Qt::Key_Right);
        w.press(Qt::Key_Right); // the last item stays
        QCOMPARE(w.ringed(), QStringLiteral("settingsButton"));
        w.press(Qt::Key_Down); // nothing below
        QCOMPARE(w.ringed(), QStringLiteral("settingsButton"));
        w.press(Qt::Key_Space);
        QCOMPARE(w.presented, (QList<bool> { true }));
        QCOMPARE(w.focusedName(), QStringLiteral("sidebar"));

        w.press(Qt::Key_Up);
        QCOMPARE(w.ringed(), keyboardRowName(AppSection::churn));
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::churn));
        w.press(Qt::Key_Up);
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::revenue));
    }

    // Up from the first page reaches the app tiles, on the tile that is on; Return presses the ringed tile.
    void arrowsReachTheTilesAndReturnPressesThem()
    {
        KeyboardWindow w;
        QVERIFY(w.showActive());
        QSignalSpy adding(w.view.get(), &MainWindowView::addAppSheetRequested);
        w.view->findChild<QWidget *>(QStringLiteral("searchPill"))->setFocus(Qt::OtherFocusReason);
        w.view->sidebar()->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.ringed(), keyboardRowName(AppSection::overview));
        w.press(Qt::Key_Up);
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::overview));
        QCOMPARE(w.ringed(), QStringLiteral("tile-all"));
        w.press(Qt::Key_Up); // the only row of tiles
        QCOMPARE(w.ringed(), QStringLiteral("tile-all"));
        w.press(Qt::Key_Right);
        QCOMPARE(w.ringed(), QStringLiteral("tile-app"));
        w.press(Qt::Key_Return);
        QCOMPARE(w.view->navigation().appId, std::optional<QString>(QStringLiteral("a1")));
        QCOMPARE(w.view->navigation().allApps, false);
        w.press(Qt::Key_Right);
        w.press(Qt::Key_Right);
        QCOMPARE(w.ringed(), QStringLiteral("tile-add"));
        w.press(Qt::Key_Enter);
        QCOMPARE(adding.count(), 1);

        w.press(Qt::Key_Down);
        QCOMPARE(w.ringed(), keyboardRowName(AppSection::overview));
        w.press(Qt::Key_Down);
        QCOMPARE(w.view->navigation().selection, std::optional<AppSection>(AppSection::releases));
    }

    // A click focuses the sidebar for the arrow keys without a ring; the first key brings the ring.
    void aClickedRowShowsNoRingUntilAKey()
    {
        KeyboardWindow w;
        QVERIFY(w.showActive());
        auto *releases = w.view->sidebar()->findChild<QWidget *>(keyboardRowName(AppSection::releases));
        QTest::mouseClick(releases, Qt::LeftButton);
        QCOMPARE(w.focusedName(), QStringLiteral("sidebar"));
        QCOMPARE(w.ringed(), QStringLiteral("(none)"));
        w.press(Qt::Key_Down);
        QCOMPARE(w.ringed(), QStringLiteral("row-stage-posts"));
        w.view->findChild<QWidget *>(QStringLiteral("searchPill"))->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.ringed(), QStringLiteral("(none)"));
    }

    // The tray menu's keys work in the window: Ctrl+, opens the settings, Ctrl+Q asks to quit.
    void trayMenuKeysWorkInTheWindow()
    {
        KeyboardWindow w;
        QVERIFY(w.showActive());
        QSignalSpy quits(w.view.get(), &MainWindowView::quitRequested);
        w.press(Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(w.presented, (QList<bool> { true }));
        QCOMPARE(quits.count(), 0);
        w.press(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits.count(), 1);
    }

    void galleryFocusedSidebarRow()
    {
        for (const bool dark : { false, true }) {
            const QString suffix = useAppearance(dark);
            KeyboardWindow w;
            QVERIFY(w.showActive());
            w.view->sidebar()->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 3; ++i)
                w.press(Qt::Key_Down);
            QCOMPARE(w.ringed(), keyboardRowName(AppSection::marketing));
            saveToGallery(*w.view->sidebar(), QStringLiteral("window-sidebar-focused-row") + suffix);
            w.view->openPage(AppSection::overview);
            w.press(Qt::Key_Up);
            w.press(Qt::Key_Right);
            QCOMPARE(w.ringed(), QStringLiteral("tile-app"));
            saveToGallery(*w.view->sidebar(), QStringLiteral("window-sidebar-focused-tile") + suffix);
        }
        useAppearance(false);
    }
};

VELMORA_TEST_MAIN(TestWindowKeyboard)
#include "tst_WindowKeyboard.moc"
