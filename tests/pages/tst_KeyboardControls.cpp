/*
 * Drives the growth tiles, an A/B test card and the version strip in one real window through key
 * presses, then checks which actions ran and where the focus went. Each test builds its own
 * KeyboardRig, which must be shown and active before a key is sent, since focus depends on an
 * active window. Callbacks of the three controls append short strings to the rig's `done` list,
 * and outcome() joins that list with the focused widget's accessible name into one comparable
 * line. Controls are looked up by the same accessible names, so a changed label fails the lookup
 * too. Further tests walk the Tab order, read the accessibility nodes and feed a row new figures
 * while a tile has focus.
 */
#include "ABTestFixture.h"
#include "ReleasesFixture.h"
#include "pages/releases/VersionStrip.h"
#include "support/GrowthTiles.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::abtests;
using namespace velmora::test;

namespace {

// A null widget, or one without an accessibility node, gives "(nothing)", so a lost focus shows up
// as "focus (nothing)" in a failed comparison.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return node ? node->text(QAccessible::Name) : QStringLiteral("(nothing)");
}

// A window with a row of growth tiles (the third not selectable), an A/B test's card and the Releases
// page's strip of three versions (the newest picked), as their pages show them; what the controls do is
// written down in `done`.
struct KeyboardRig
{
    // The window owns the three controls: the layout reparents them to it, so the raw pointers
    // below must not be deleted by hand.
    QWidget window;
    GrowthTileRow *tiles = nullptr;
    ABTestCard *card = nullptr;
    releases::VersionStrip *strip = nullptr;
    QStringList done;

    KeyboardRig()
    {
        auto *column = new QVBoxLayout(&window);
        GrowthTile retained = stepTile("ret", "Retained", "61%", FunnelStep::retained);
        // This tile sits between Downloads and Impressions, so moving from one to the other has to
        // cross it.
        retained.selectable = false;
        tiles = new GrowthTileRow({ stepTile("pay", "Paying", "1,204", FunnelStep::paying),
                                    stepTile("dl", "Downloads", "880", FunnelStep::downloads), retained,
                                    stepTile("imp", "Impressions", "12,000", FunnelStep::impressions) },
                                  QStringLiteral("pay"), true);
        // The window is the context object, so the connection ends when either the row or the
        // window is destroyed.
        QObject::connect(tiles, &GrowthTileRow::selectedChanged, &window, [this](const QString &id) { done.append(u"select " + id); });
        column->addWidget(tiles);
        // The position counts from 0, so "screenshot 2" is logged as "zoom 1". The test passed
        // along with it is left out of the log.
        const CardActions actions { [this](const ABTest &test) { done.append(u"open " + test.name); },
                                    [this](const ABTest &, int position) { done.append(QStringLiteral("zoom %1").arg(position)); } };
        card = new ABTestCard(actions, nullptr);
        // A fixed moment keeps the header text the same on whatever day the test runs: counting
        // Mar 5 as day 1, Mar 10 is the "Day 6" in kHeaderName.
        card->setInput(runningTestCard(QDateTime(QDate(2024, 3, 10), QTime(20, 0), Qt::UTC)));
        column->addWidget(card);
        // Newest first, so the indexes the strip reports are 0 for v2.3, 1 for v2.2 and 2 for
        // v2.1.
        const QJsonArray versions { releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")),
                                    releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2")),
                                    releaseEventJson(QStringLiteral("2024-12-01"), QStringLiteral("2.1")) };
        // The callback reads `strip` through `this` when it runs, so it must not be called before
        // the constructor has returned and the pointer is assigned.
        strip = new releases::VersionStrip(decodedReleases(releasesPayloadJson(versions)), std::size_t(0), [this](std::size_t index) {
            done.append(QStringLiteral("pick %1").arg(index));
            // The choice is handed back to the strip, so a key press is followed by the change of
            // selection before outcome() reads the focus. The rows expect one "pick" per press, so
            // setSelected() must not report a pick of its own.
            strip->setSelected(index);
        });
        column->addWidget(strip);
        window.resize(1000, 1300);
    }

    // Returns false if the window does not become active in time. Callers must check it, because
    // hasFocus() stays false in an inactive window.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // The control a row of the table starts on, by what assistive tools call it.
    QWidget *control(const QString &name) const
    {
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            // The focus policy check skips widgets that share a name but cannot take the focus.
            // The first match wins, and no match gives null.
            if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus && accessibleName(widget) == name)
                return widget;
        }
        return nullptr;
    }

    // What the last key did: the actions it ran, then where the focus is.
    QString outcome() const { return (done + QStringList { u"focus " + accessibleName(QApplication::focusWidget()) }).join(u"; "); }
};

// The header reads as it shows: the test's name, its dates, its phase and its day.
const QString kHeaderName = QStringLiteral("Icons, Mar 5 to \u2013, Running, Day 6/90");

} // namespace

// QTest runs each private slot as a test, and once per row where a slot with the same name plus
// `_data` supplies rows.
class tst_KeyboardControls final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots, so month names such as "Mar" in the expected header do not
    // follow the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every control a click works works from the keyboard: Return, Enter and Space do what the click
    // does, and the arrow keys walk a row of tiles (passing over a tile that takes no clicks and
    // stopping at either end), a row of thumbnails and the version cards.
    void keysDoWhatAClickDoes_data()
    {
        QTest::addColumn<QString>("start");
        // The key travels as an int and is cast back when it is sent. Column types here must match
        // the QFETCH types exactly, or the fetch aborts the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        const QString paying = QStringLiteral("Paying, 1,204");
        const QString downloads = QStringLiteral("Downloads, 880");
        const QString impressions = QStringLiteral("Impressions, 12,000");
        const QString shot = QStringLiteral("Bold, screenshot 2");
        // Return on Downloads logs "select dl" and leaves the focus alone, so outcome() gives
        // "select dl; focus Downloads, 880".
        QTest::newRow("tile, Return") << downloads << int(Qt::Key_Return) << u"select dl; focus " + downloads;
        QTest::newRow("tile, Enter") << downloads << int(Qt::Key_Enter) << u"select dl; focus " + downloads;
        QTest::newRow("tile, Space") << downloads << int(Qt::Key_Space) << u"select dl; focus " + downloads;
        // Pressing the tile that is already selected still reports it, so listeners can receive
        // the same id again.
        QTest::newRow("selected tile, Return") << paying << int(Qt::Key_Return) << u"select pay; focus " + paying;
        // No "select" is expected here: arrows, Home and End move the focus only, and selection
        // waits for Return, Enter or Space.
        QTest::newRow("tile, Right passes the tile without clicks") << downloads << int(Qt::Key_Right) << u"focus " + impressions;
        QTest::newRow("tile, Left") << downloads << int(Qt::Key_Left) << u"focus " + paying;
        QTest::newRow("first tile, Left stays") << paying << int(Qt::Key_Left) << u"focus " + paying;
        QTest::newRow("last tile, Right stays") << impressions << int(Qt::Key_Right) << u"focus " + impressions;
        QTest::newRow("tile, End") << paying << int(Qt::Key_End) << u"focus " + impressions;
        QTest::newRow("tile, Home") << impressions << int(Qt::Key_Home) << u"focus " + paying;
        QTest::newRow("thumbnail, Return") << shot << int(Qt::Key_Return) << u"zoom 1; focus " + shot;
        QTest::newRow("thumbnail, Space") << QStringLiteral("Original, screenshot 1") << int(Qt::Key_Space)
                                          << QStringLiteral("zoom 0; focus Original, screenshot 1");
        QTest::newRow("thumbnail, Escape does nothing") << shot << int(Qt::Key_Escape) << u"focus " + shot;
        // Thumbnails are ordered by screenshot number first, so the neighbour of the Original's
        // second screenshot is Bold's second one.
        QTest::newRow("thumbnail, Right to its neighbour") << QStringLiteral("Original, screenshot 2") << int(Qt::Key_Right)
                                                           << u"focus " + shot;
        QTest::newRow("thumbnail, Left to its neighbour") << shot << int(Qt::Key_Left) << QStringLiteral("focus Original, screenshot 2");
        QTest::newRow("card header, Return") << kHeaderName << int(Qt::Key_Return) << u"open Icons; focus " + kHeaderName;
        QTest::newRow("card header, Space") << kHeaderName << int(Qt::Key_Space) << u"open Icons; focus " + kHeaderName;
        QTest::newRow("version card, Return") << QStringLiteral("v2.2") << int(Qt::Key_Return) << QStringLiteral("pick 1; focus v2.2");
        QTest::newRow("version card, Enter") << QStringLiteral("v2.1") << int(Qt::Key_Enter) << QStringLiteral("pick 2; focus v2.1");
        QTest::newRow("version card, Space") << QStringLiteral("v2.2") << int(Qt::Key_Space) << QStringLiteral("pick 1; focus v2.2");
        QTest::newRow("picked version card, Return") << QStringLiteral("v2.3") << int(Qt::Key_Return) << QStringLiteral("pick 0; focus v2.3");
        QTest::newRow("version card, Right to the older one") << QStringLiteral("v2.3") << int(Qt::Key_Right) << QStringLiteral("focus v2.2");
        QTest::newRow("version card, Left to the newer one") << QStringLiteral("v2.2") << int(Qt::Key_Left) << QStringLiteral("focus v2.3");
        QTest::newRow("newest card, Left stays") << QStringLiteral("v2.3") << int(Qt::Key_Left) << QStringLiteral("focus v2.3");
        QTest::newRow("oldest card, Right stays") << QStringLiteral("v2.1") << int(Qt::Key_Right) << QStringLiteral("focus v2.1");
        QTest::newRow("version card, End") << QStringLiteral("v2.3") << int(Qt::Key_End) << QStringLiteral("focus v2.1");
        QTest::newRow("version card, Home") << QStringLiteral("v2.1") << int(Qt::Key_Home) << QStringLiteral("focus v2.3");
        // One step older than index 0 is index 1. v2.1 is still older than that, so the chevron
        // has somewhere left to go and is expected to keep the focus.
        QTest::newRow("older chevron, Return") << QStringLiteral("Older") << int(Qt::Key_Return) << QStringLiteral("pick 1; focus Older");
        QTest::newRow("older chevron, Space") << QStringLiteral("Older") << int(Qt::Key_Space) << QStringLiteral("pick 1; focus Older");
    }

    void keysDoWhatAClickDoes()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        // A new rig for each row starts with an empty `done` and the first selections, so rows
        // cannot affect one another.
        KeyboardRig rig;
        QVERIFY(rig.show());
        QWidget *control = rig.control(start);
        QVERIFY2(control, qPrintable(start));
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        // Qt::Key_Enter is the key on the numeric keypad, and real presses of it carry the keypad
        // modifier. Sending it keeps the row true to what a handler that checks modifiers would
        // see.
        QTest::keyClick(control, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(rig.outcome(), outcome);
    }

    // Tab reaches the tiles that take clicks, then the card's header and its thumbnails, then the strip's
    // enabled chevron and its cards, in reading order; a click focuses none of them, and the tile or
    // version card Tab is on draws the focus ring.
    void tabReachesEveryClickableControl()
    {
        KeyboardRig rig;
        QVERIFY(rig.show());
        GrowthTileView *first = rig.tiles->views().front();
        GrowthTileView *clicked = rig.tiles->views()[1];
        // Puts the focus on the window itself, so the click starts with no tile focused and the
        // first Tab enters at the first control.
        rig.window.setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(60, 60));
        QVERIFY(!clicked->hasFocus());
        QCOMPARE(rig.done, QStringList { QStringLiteral("select dl") });
        // Grabbed after the click, so a change the click makes to this tile is not mistaken for
        // the ring.
        const QImage resting = first->grab().toImage();
        // Index 1 is v2.2, which is not the picked card, so its focused look is not mixed up with
        // the picked one.
        releases::StripCard *version = rig.strip->cards()[1];
        const QImage restingVersion = version->grab().toImage();

        QStringList stops;
        QImage focusedVersion;
        // There are 12 stops: three tiles, the header, four thumbnails, one chevron and three
        // cards. The 13th Tab shows that the order wraps round to the first tile.
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops.append(accessibleName(QApplication::focusWidget()));
            // The picture has to be taken during the walk, because the next Tab moves the focus
            // on.
            if (version->hasFocus())
                focusedVersion = version->grab().toImage();
        }
        const QStringList expected { QStringLiteral("Paying, 1,204"), QStringLiteral("Downloads, 880"), QStringLiteral("Impressions, 12,000"),
                                     kHeaderName, QStringLiteral("Original, screenshot 1"), QStringLiteral("Bold, screenshot 1"),
                                     QStringLiteral("Original, screenshot 2"), QStringLiteral("Bold, screenshot 2"),
                                     QStringLiteral("Older"), QStringLiteral("v2.3"), QStringLiteral("v2.2"), QStringLiteral("v2.1"),
                                     QStringLiteral("Paying, 1,204") };
        QCOMPARE(stops, expected);
        // The wrap has brought the focus back here, which the image comparison below relies on.
        QVERIFY(first->hasFocus());
        QVERIFY2(first->grab().toImage() != resting, "the focused tile draws its ring");
        // Without the null check, a card that Tab never reached would pass, since an empty image
        // also differs from the resting one.
        QVERIFY2(!focusedVersion.isNull() && focusedVersion != restingVersion, "the focused version card draws its ring");
    }

    // What assistive tools read of the tiles, the thumbnails and the version cards: a clickable tile is
    // a button that is selected while it is on, with its figure as the value; a tile without clicks is
    // text; a version card is a button that is selected while the page shows its change.
    void nodesSayWhatTheControlsAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("description");
        QTest::newRow("the selected tile") << QStringLiteral("Paying, 1,204") << int(QAccessible::Button) << QStringLiteral("1,204") << true
                                           << QString();
        QTest::newRow("another tile") << QStringLiteral("Downloads, 880") << int(QAccessible::Button) << QStringLiteral("880") << false
                                      << QString();
        QTest::newRow("a tile without clicks") << QStringLiteral("Retained, 61%") << int(QAccessible::StaticText) << QStringLiteral("61%")
                                               << false << QString();
        QTest::newRow("a thumbnail") << QStringLiteral("Bold, screenshot 1") << int(QAccessible::Button) << QString() << false
                                     << QStringLiteral("Zoom in");
        QTest::newRow("the card's header") << kHeaderName << int(QAccessible::Button) << QString() << false
                                           << QStringLiteral("Open in App Store Connect");
        QTest::newRow("the picked version card") << QStringLiteral("v2.3") << int(QAccessible::Button) << QString() << true
                                                 << QStringLiteral("Top 10: 3 \u2192 5.");
        QTest::newRow("another version card") << QStringLiteral("v2.2") << int(QAccessible::Button) << QString() << false
                                              << QStringLiteral("Top 10: 3 \u2192 5.");
    }

    void nodesSayWhatTheControlsAre()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, value);
        QFETCH(bool, selected);
        QFETCH(QString, description);
        KeyboardRig rig;
        QVERIFY(rig.show());
        QWidget *widget = nullptr;
        for (QWidget *candidate : rig.window.findChildren<QWidget *>()) {
            // Unlike control(), this does not filter on focus policy, because the tile without
            // clicks is looked up as well. If several widgets match, the last one is kept.
            if (candidate->isVisible() && accessibleName(candidate) == name)
                widget = candidate;
        }
        QVERIFY2(widget, qPrintable(name));
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Value), value);
        // The state flags are bit fields, so the cast gives QCOMPARE two values of the same type.
        QCOMPARE(bool(node->state().selected), selected);
        QCOMPARE(node->text(QAccessible::Description), description);
        // The static text tile skips these checks; a button must be focusable and offer the press
        // action, so that assistive tools can trigger it.
        if (role == QAccessible::Button) {
            QVERIFY(node->state().focusable);
            QAccessibleActionInterface *actions = node->actionInterface();
            QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }

    // A tile's figures changing, or its row being fed again, keeps the focus on the tile and says the
    // new selection to assistive tools.
    void aFedRowKeepsTheFocusedTile()
    {
        KeyboardRig rig;
        QVERIFY(rig.show());
        GrowthTileView *downloads = rig.tiles->views()[1];
        downloads->setFocus(Qt::TabFocusReason);
        // Starting from a copy of the current input means only the figure and the selection
        // differ, as in a refresh of the same tiles.
        GrowthTileRow::Input next = rig.tiles->input();
        next.tiles[1].value = QStringLiteral("912");
        next.selected = QStringLiteral("dl");
        rig.tiles->setInput(next);
        // The same pointer shows that the view was updated in place; a replaced view would take
        // the focus away with it. A mismatch ends the test here, before `downloads` is used again.
        QCOMPARE(rig.tiles->views()[1], downloads);
        QVERIFY(downloads->hasFocus());
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(downloads);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Downloads, 912"));
        QVERIFY(node->state().selected);
        // Paying was selected at the start, so its node has to drop the state as Downloads gains
        // it.
        QVERIFY(!QAccessible::queryAccessibleInterface(rig.tiles->views()[0])->state().selected);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it, or the
// meta-object code is missing at link time.
VELMORA_TEST_MAIN(tst_KeyboardControls)
#include "tst_KeyboardControls.moc"
