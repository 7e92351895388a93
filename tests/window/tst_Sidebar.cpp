/*
 * Drives a real Sidebar widget with a series of models and checks what survives each change.
 * setModel is expected to reuse tiles, rows and headers rather than rebuild them, so the tests
 * hold on to widget pointers from before a change and compare them afterwards. Posted events must
 * be delivered before positions are read, and the window must be active before keyboard focus is
 * checked. The later tests follow the arrow keys through the accessibility tree and look at the
 * focus ring in grabbed pixels.
 */
#include "support/TestMain.h"
#include "design/Palette.h"
#include "window/Sidebar.h"
#include "window/StageViews.h"

#include <QAccessible>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace velmora;

namespace {

// "a b c" as the list of app ids a, b and c.
QStringList ids(const char *spaced)
{
    // Skipping empty parts makes ids("") an empty list; otherwise it would hold one empty id and
    // the rows without apps would test a nameless app.
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Without a name the app is called "App " plus its id, and the tile tests rebuild that same text
// to compare with the accessible names.
TrackedApp app(const QString &id, const QString &name = {})
{
    TrackedApp tracked;
    tracked.id = id;
    tracked.name = name.isEmpty() ? QStringLiteral("App ") + id : name;
    return tracked;
}

QList<TrackedApp> apps(const QStringList &ids)
{
    QList<TrackedApp> list;
    for (const QString &id : ids)
        list.append(app(id));
    return list;
}

// All-apps mode is on only from two apps up, and appId is the first app even then. An empty list
// leaves appId at its default.
SidebarModel modelOf(const QStringList &ids, std::optional<AppSection> selection = AppSection::overview)
{
    SidebarModel model;
    model.ownApps = apps(ids);
    model.allAppsMode = ids.size() > 1;
    if (!ids.isEmpty())
        model.appId = ids.first();
    model.selection = selection;
    return model;
}

// A sidebar short enough to scroll, shown so that its layouts run.
struct SidebarFixture
{
    // All five callbacks do nothing, so a model changes only when a test calls setModel itself.
    Sidebar sidebar { SidebarActions { [](AppSection) {}, [] {}, [](const QString &) {}, [] {}, [](int) {} } };

    SidebarFixture()
    {
        sidebar.resize(240, 260);
        sidebar.show();
    }

    // Delivers queued events, layout requests among them, so that geometry is up to date before it
    // is read. It repeats because one round of layout can lead to another.
    void settle() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    // The app tiles as the sidebar shows them, left to right and row by row.
    QList<SidebarTile *> appTiles() const
    {
        // Without this the sort below could work on positions from before the last setModel.
        settle();
        QList<SidebarTile *> tiles;
        for (SidebarTile *tile : sidebar.findChildren<SidebarTile *>()) {
            // isVisibleTo asks whether the tile is hidden within the sidebar, not whether it is in
            // view: a tile scrolled out of sight still counts, a hidden one does not.
            if (tile->objectName() == QStringLiteral("tile-app") && tile->isVisibleTo(&sidebar))
                tiles.append(tile);
        }
        // findChildren follows the object tree, which need not match the layout once tiles are
        // reused. Comparing y before x gives reading order: a tile at x 120, y 0 comes before one
        // at x 0, y 40.
        std::sort(tiles.begin(), tiles.end(), [this](const QWidget *a, const QWidget *b) {
            const QPoint pa = a->mapTo(&sidebar, QPoint());
            const QPoint pb = b->mapTo(&sidebar, QPoint());
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        return tiles;
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (const SidebarTile *tile : appTiles())
            names.append(tile->accessibleName());
        return names;
    }

    QScrollBar *scrollBar() const { return sidebar.findChild<QScrollArea *>()->verticalScrollBar(); }
};

} // namespace

class TestSidebar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new model finds each app's tile by id: the tiles of apps still listed stay the same widgets,
    // in the new order; the tiles of apps gone leave the sidebar; new apps get tiles where they belong.
    void appTilesAreKeptByAppId_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("app removed from the middle") << ids("a b c") << ids("a c");
        QTest::newRow("app added in the middle") << ids("a c") << ids("a b c");
        QTest::newRow("apps reordered") << ids("a b c") << ids("c a b");
        // Inserting x moves c, d and e along to later places, so tiles must be able to change
        // position in the grid and still be the same widgets.
        QTest::newRow("second row of tiles") << ids("a b c d e") << ids("a b x c d e f");
        // The all-apps tile has to go as well, since one app is left.
        QTest::newRow("down to one app") << ids("a b") << ids("b");
        QTest::newRow("all apps removed") << ids("a b") << ids("");
        QTest::newRow("first apps arrive") << ids("") << ids("a b");
    }

    void appTilesAreKeptByAppId()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        SidebarFixture f;
        f.sidebar.setModel(modelOf(before));
        // Guarded pointers, because the tile of a removed app may be deleted by the second
        // setModel; they then turn null instead of dangling.
        QHash<QString, QPointer<SidebarTile>> tileOf;
        const QList<SidebarTile *> first = f.appTiles();
        // The loop below pairs the i-th id with the i-th tile, which is valid only if there is
        // exactly one tile for each app.
        QCOMPARE(first.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            tileOf.insert(before.at(i), first.at(i));

        f.sidebar.setModel(modelOf(after));

        const QList<SidebarTile *> now = f.appTiles();
        QStringList expectedNames;
        for (const QString &id : after)
            expectedNames.append(QStringLiteral("App ") + id);
        // Comparing whole lists checks number and order together, and it guarantees that now.at(i)
        // below is in range.
        QCOMPARE(f.shownNames(), expectedNames);
        for (qsizetype i = 0; i < after.size(); ++i) {
            // Ids that are new have no earlier tile to compare with. Going from "a c" to "a b c",
            // only a and c are checked.
            if (tileOf.contains(after.at(i)))
                QVERIFY2(now.at(i) == tileOf.value(after.at(i)), qPrintable(after.at(i)));
        }
        for (const QString &id : before) {
            if (!after.contains(id)) {
                // A removed app's tile may be deleted or merely taken out of the sidebar; both
                // pass. One that is only hidden inside it fails.
                const QPointer<SidebarTile> gone = tileOf.value(id);
                QVERIFY2(!gone || !f.sidebar.isAncestorOf(gone), qPrintable(id));
            }
        }
        // The tile may be missing or hidden when it is not wanted, and both count as absent. Going
        // to "a c" expects it, going to "b" or to no apps does not.
        const auto *all = f.sidebar.findChild<SidebarTile *>(QStringLiteral("tile-all"));
        QCOMPARE(all != nullptr && all->isVisibleTo(&f.sidebar), after.size() > 1);
    }

    void changedAppIsUpdatedInPlace()
    {
        SidebarFixture f;
        f.sidebar.setModel(modelOf(ids("a b")));
        SidebarTile *tile = f.appTiles().at(1);
        SidebarModel model = modelOf(ids("a b"));
        // The angle brackets check that the name is passed on literally and not read as markup.
        model.ownApps[1].name = QStringLiteral("Renamed <b>");
        // Leaving all-apps mode with appId b moves the highlight to the second tile, so one model
        // changes both the name and the on state of an existing widget.
        model.allAppsMode = false;
        model.appId = QStringLiteral("b");
        f.sidebar.setModel(model);
        QCOMPARE(f.appTiles().at(1), tile);
        QCOMPARE(tile->accessibleName(), QStringLiteral("Renamed <b>"));
        QVERIFY(tile->isOn());
        QVERIFY(!f.appTiles().at(0)->isOn());
    }

    // The store signals often; the sidebar must not lose where the user scrolled, the keyboard focus
    // or the rows themselves (hover and pressed state live on the widgets).
    void newModelKeepsRowsScrollAndFocus()
    {
        SidebarFixture f;
        f.sidebar.setModel(modelOf(ids("a b c"), AppSection::overview));
        f.settle();
        // The range must exceed 100, or setValue would clamp and the later comparison would prove
        // nothing.
        QVERIFY(f.scrollBar()->maximum() > 100);
        f.scrollBar()->setValue(100);
        // A widget has keyboard focus only in an active window, so hasFocus would be false without
        // this wait.
        f.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.sidebar));
        f.sidebar.setFocus();
        QVERIFY(f.sidebar.hasFocus());
        const QList<SidebarRow *> rows = f.sidebar.findChildren<SidebarRow *>();
        const QList<StageHeader *> heads = f.sidebar.findChildren<StageHeader *>();
        QVERIFY(rows.size() > 2);
        QVERIFY(!heads.isEmpty());

        // Changes the apps and the selected page at once. The number of apps stays at three, so
        // the tiles need no more room and the scroll position has no cause to move.
        f.sidebar.setModel(modelOf(ids("a c d"), AppSection::releases));
        f.settle();

        // These lists hold pointers, so equality means the same widgets in the same order, not
        // just rows that look alike.
        QCOMPARE(f.sidebar.findChildren<SidebarRow *>(), rows);
        QCOMPARE(f.sidebar.findChildren<StageHeader *>(), heads);
        QCOMPARE(f.scrollBar()->value(), 100);
        QVERIFY(f.sidebar.hasFocus());
        for (const SidebarRow *row : rows)
            QCOMPARE(row->isOn(), row->page() == AppSection::releases);
    }

    // A reader finds the sidebar by its name, and reads each row, header or tile the arrows reach as
    // focused; the items that are on read as selected.
    void arrowsAnnounceEachItem()
    {
        SidebarModel model = modelOf(ids("a b"), AppSection::overview);
        // The arrow callback needs the sidebar, but the sidebar needs the callbacks to be
        // constructed. The pointer breaks that circle: it is captured by reference and filled in
        // before any key is sent.
        QPointer<Sidebar> sidebar;
        const QList<AppSection> &order = sidebarOrder();
        SidebarActions actions { [](AppSection) {}, [] {}, [](const QString &) {}, [] {}, [&](int delta) {
                                    const qsizetype at = order.indexOf(model.selection.value_or(AppSection::overview));
                                    // Plays the part of the window: it moves the selection by
                                    // delta and feeds the model back. Clamping keeps it in the
                                    // list, so a step up from the first page stays there and does
                                    // not wrap round.
                                    model.selection = order.value(std::clamp<qsizetype>(at + delta, 0, order.size() - 1));
                                    sidebar->setModel(model);
                                } };
        Sidebar owned(actions);
        sidebar = &owned;
        owned.setModel(model);
        owned.resize(240, 900);
        owned.show();
        owned.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owned));
        QCOMPARE(QAccessible::queryAccessibleInterface(&owned)->text(QAccessible::Name), QStringLiteral("Sidebar"));

        // The item a reader reads as focused, after each key.
        const auto focusedItem = [&owned] {
            for (QAbstractButton *item : owned.findChildren<QAbstractButton *>()) {
                QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
                if (node && node->state().focused)
                    return item->objectName();
            }
            return QString();
        };
        QStringList focused;
        // The first entry is recorded before any key: taking focus must already announce the
        // selected row.
        owned.setFocus(Qt::TabFocusReason);
        focused.append(focusedItem());
        for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up }) {
            QTest::keyClick(&owned, key);
            focused.append(focusedItem());
        }
        const QString first = QStringLiteral("row-overview");
        const QString second = QStringLiteral("row-") + rawValue(order.at(1));
        const QString third = QStringLiteral("row-") + rawValue(order.at(2));
        // Six entries, one for taking focus and five for the keys. Two steps down and two up
        // return to the overview row, and the last Up leaves the rows for the all-apps tile. Names
        // come from sidebarOrder, so only overview's place at the top is fixed.
        QCOMPARE(focused, (QStringList { first, second, third, second, first, QStringLiteral("tile-all") }));
        // This row is neither focused nor selected any more, but it must still tell a reader that
        // it can be.
        QVERIFY(QAccessible::queryAccessibleInterface(owned.findChild<QAbstractButton *>(third))->state().selectable);

        QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(owned.findChild<SidebarTile *>(QStringLiteral("tile-all")));
        QVERIFY(tile->state().selected && tile->state().focused);
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("All apps"));
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(owned.findChild<SidebarRow *>(QStringLiteral("row-overview")));
        // Selection and focus are separate: overview is still the chosen page while the keyboard
        // has moved on to the tile.
        QVERIFY(row->state().selected && !row->state().focused);
        QCOMPARE(row->role(), QAccessible::Button);
        QVERIFY(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QAccessibleInterface *appTile = QAccessible::queryAccessibleInterface(owned.findChild<SidebarTile *>(QStringLiteral("tile-app")));
        // In all-apps mode no single app is chosen, even though the model's appId names the first
        // one.
        QVERIFY(!appTile->state().selected);
        QAccessibleInterface *head = QAccessible::queryAccessibleInterface(owned.findChild<StageHeader *>());
        QCOMPARE(head->role(), QAccessible::Heading);
    }

    // On the chosen tile, which already draws a line at its edge, the focus ring goes round outside
    // that line: the band just outside the tile takes the accent only while the keyboard is on it.
    void theChosenTilesRingIsASecondRing()
    {
        Sidebar owned(SidebarActions { [](AppSection) {}, [] {}, [](const QString &) {}, [] {}, [](int) {} });
        owned.setModel(modelOf(ids("a b"), AppSection::overview));
        owned.resize(240, 900);
        owned.show();
        owned.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owned));
        auto *tile = owned.findChild<SidebarTile *>(QStringLiteral("tile-all"));
        QVERIFY(tile && tile->isOn());
        const auto accentOutside = [tile] {
            QCoreApplication::processEvents();
            // Grabs from the parent, three pixels beyond the tile on each side, because a grab of
            // the tile itself would cut off whatever is drawn around it.
            const QImage image = tile->parentWidget()->grab(tile->geometry().adjusted(-3, -3, 3, 3)).toImage();
            const qreal ratio = image.devicePixelRatio();
            const QColor accent = RDColor::accent.color();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // The image is in device pixels, so the band is scaled: two of the three
                    // margin pixels count, which is x below 2 at ratio 1 and below 4 at ratio 2.
                    // The pixel next to the tile is left out.
                    const bool outside = x < 2 * ratio || y < 2 * ratio || x >= image.width() - 2 * ratio || y >= image.height() - 2 * ratio;
                    const QColor pixel = image.pixelColor(x, y);
                    // The summed channel difference allows for blended edges: differences of 30,
                    // 30 and 20 make 80 and count as accent, three times 30 make 90 and do not.
                    if (outside && std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green()) + std::abs(pixel.blue() - accent.blue()) < 90)
                        ++count;
                }
            }
            return count;
        };
        owned.setFocus(Qt::TabFocusReason);
        // The baseline is taken with the tile chosen but the keyboard on the overview row, so
        // accent pixels that do not depend on focus are already included.
        const int away = accentOutside();
        QTest::keyClick(&owned, Qt::Key_Up);
        QVERIFY(QAccessible::queryAccessibleInterface(tile)->state().focused);
        // The gain must exceed the tile's width in pixels, so a one-pixel line along a single edge
        // is not enough to pass. On failure the baseline count is printed.
        QVERIFY2(accentOutside() > away + tile->width(), qPrintable(QString::number(away)));
    }
};

VELMORA_TEST_MAIN(TestSidebar)
#include "tst_Sidebar.moc"
