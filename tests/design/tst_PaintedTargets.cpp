#include "design/PaintedTargets.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace velmora;

namespace {

// A row of three painted controls between two line edits: an app's icon (named, not pressable), a link
// and an options button, 40 wide each.
struct PaintedRow
{
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    QWidget *host = new QWidget(&window);
    QLineEdit *after = new QLineEdit(&window);
    QStringList pressed;
    PaintedTargets *targets = new PaintedTargets(host, [this](const PaintedTarget &target, QPoint) { pressed.append(target.key); });

    PaintedRow()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(before);
        row->addWidget(host);
        row->addWidget(after);
        host->setFixedSize(120, 30);
        targets->setTargets(rowTargets({ QStringLiteral("icon"), QStringLiteral("link"), QStringLiteral("more") }));
        window.show();
        window.activateWindow();
    }

    static std::vector<PaintedTarget> rowTargets(const QStringList &keys)
    {
        std::vector<PaintedTarget> out;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const bool icon = keys.at(i) == QStringLiteral("icon");
            out.push_back({ keys.at(i), QRect(int(i) * 40, 0, 40, 30), keys.at(i) + QStringLiteral(" name"), keys.at(i) + QStringLiteral(" tip"),
                            icon ? QAccessible::Graphic : QAccessible::Button, !icon });
        }
        return out;
    }

    QPoint centreOf(const QString &key) const { return targets->find(key)->rect.center(); }
};

// A host that paints a white ground and, over it, the ring on its cursor.
class RingedHost final : public QWidget
{
public:
    using QWidget::QWidget;
    PaintedTargets *targets = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (targets)
            targets->paintFocusRing(painter);
    }
};

// A grid of four columns 30 wide: a header row ("A" to "D", each sorting) over three rows of cells
// 20 high, named "r<row>c<column>". The first cell of a row opens it and has a menu; the others are
// only read. The grid's host shows 80 points, four rows of 20: a page moves by three.
struct PaintedGrid
{
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    RingedHost *host = new RingedHost(&window);
    QStringList pressed;
    QStringList picked;
    PaintedTargets *targets = new PaintedTargets(host, [this](const PaintedTarget &target, QPoint) { pressed.append(target.key); });

    PaintedGrid()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(before);
        row->addWidget(host);
        host->setFixedSize(120, 80);
        host->targets = targets;
        targets->setWalk(PaintedTargets::Walk::grid);
        targets->setPick([this](const PaintedTarget &target, const QString &entry) { picked.append(target.key + u':' + entry); });
        std::vector<PaintedTarget> cells;
        for (int r = -1; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                PaintedTarget cell;
                cell.key = r < 0 ? QStringLiteral("h%1").arg(c) : QStringLiteral("r%1c%2").arg(r).arg(c);
                cell.name = r < 0 ? QString(QChar(u'A' + c)) : cell.key;
                cell.rect = QRect(c * 30, (r + 1) * 20, 30, 20);
                cell.role = r < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
                cell.cell = PaintedCell { r, c };
                cell.pressable = r < 0 || c == 0;
                if (r >= 0 && c == 0)
                    cell.menu = QStringList { QStringLiteral("Star"), QString(), QStringLiteral("Remove") };
                cell.selected = r == 1 && c == 1;
                if (r == 2 && c == 0)
                    cell.checked = true;
                cells.push_back(cell);
            }
        }
        targets->setTargets(cells);
        window.show();
        window.activateWindow();
    }

    std::optional<QString> after(const QString &from, int key, Qt::KeyboardModifiers modifiers = {})
    {
        targets->focus(from);
        QTest::keyClick(host, Qt::Key(key), modifiers);
        return targets->focused();
    }
};

// The menu a key opened, closed again once its entries are read.
QStringList openMenuEntries()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return { QStringLiteral("(no menu)") };
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->isSeparator() ? QString() : action->text());
    return entries;
}

} // namespace

class tst_PaintedTargets final : public QObject
{
    Q_OBJECT

private slots:
    // Tab enters the host at its first pressable control, walks them and leaves after the last;
    // Shift+Tab walks back the same way. The ring shows for keyboard focus, not for a click.
    void tabWalksTheControls()
    {
        PaintedRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.before->setFocus(Qt::OtherFocusReason);
        const auto focusAfterTab = [&](Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            return row.targets->focused();
        };
        QCOMPARE(focusAfterTab({}), std::optional<QString>(QStringLiteral("link")));
        QCOMPARE(row.targets->focusRing(), std::optional<QString>(QStringLiteral("link")));
        QCOMPARE(focusAfterTab({}), std::optional<QString>(QStringLiteral("more")));
        QCOMPARE(focusAfterTab({}), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), row.after);
        QCOMPARE(focusAfterTab(Qt::ShiftModifier), std::optional<QString>(QStringLiteral("more")));
        QCOMPARE(focusAfterTab(Qt::ShiftModifier), std::optional<QString>(QStringLiteral("link")));
        QCOMPARE(focusAfterTab(Qt::ShiftModifier), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), row.before);

        QTest::mouseClick(row.host, Qt::LeftButton, {}, row.centreOf(QStringLiteral("more")));
        QCOMPARE(row.targets->focused(), std::optional<QString>(QStringLiteral("more")));
        QCOMPARE(row.targets->focusRing(), std::nullopt);
    }

    // Walked by the arrows, the host is one Tab stop: Tab comes in at the first control and goes out at
    // once, the arrows go from control to control and stop at either end, and Shift+Tab comes back to
    // the control left. Tab alone never walks the controls then.
    void arrowsWalkTheControls()
    {
        PaintedRow row;
        row.targets->setWalk(PaintedTargets::Walk::arrows);
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(row.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.host);
        QCOMPARE(row.targets->focused(), std::optional<QString>(QStringLiteral("link")));
        const QList<std::pair<Qt::Key, QString>> walk { { Qt::Key_Right, QStringLiteral("more") }, { Qt::Key_Down, QStringLiteral("more") },
                                                        { Qt::Key_Left, QStringLiteral("link") }, { Qt::Key_Up, QStringLiteral("link") },
                                                        { Qt::Key_Right, QStringLiteral("more") } };
        for (const auto &[key, expected] : walk) {
            QTest::keyClick(row.host, key);
            QCOMPARE(row.targets->focused(), std::optional<QString>(expected));
        }
        QCOMPARE(row.targets->focusRing(), std::optional<QString>(QStringLiteral("more")));
        QTest::keyClick(row.host, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.after);
        QTest::keyClick(row.after, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), row.host);
        QCOMPARE(row.targets->focused(), std::optional<QString>(QStringLiteral("more")));
        QTest::keyClick(row.host, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), row.before);
    }

    // A click or Return presses a control; the icon, empty space and other buttons press nothing.
    void pressesByClickAndKey()
    {
        PaintedRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        QTest::mouseClick(row.host, Qt::LeftButton, {}, row.centreOf(QStringLiteral("icon")));
        QTest::mouseClick(row.host, Qt::RightButton, {}, row.centreOf(QStringLiteral("link")));
        QTest::mouseClick(row.host, Qt::LeftButton, {}, QPoint(125, 15));
        QCOMPARE(row.pressed, QStringList());
        QTest::mouseClick(row.host, Qt::LeftButton, {}, row.centreOf(QStringLiteral("link")));
        QCOMPARE(row.pressed, QStringList { QStringLiteral("link") });
        row.targets->focus(QStringLiteral("more"));
        QTest::keyClick(row.host, Qt::Key_Return);
        QTest::keyClick(row.host, Qt::Key_Space);
        QCOMPARE(row.pressed, (QStringList { QStringLiteral("link"), QStringLiteral("more"), QStringLiteral("more") }));
    }

    // New targets keep the focus on its key wherever it moved; a focused control that left hands the
    // focus to the one now at its place, or the one before when it was the last.
    void focusFollowsItsKey_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("focused");
        QTest::newRow("same") << QStringList { QStringLiteral("icon"), QStringLiteral("link"), QStringLiteral("more") } << QStringLiteral("link");
        QTest::newRow("moved") << QStringList { QStringLiteral("more"), QStringLiteral("icon"), QStringLiteral("link") } << QStringLiteral("link");
        QTest::newRow("left, the next takes it") << QStringList { QStringLiteral("icon"), QStringLiteral("more"), QStringLiteral("new") }
                                                 << QStringLiteral("more");
        QTest::newRow("left, another at its place") << QStringList { QStringLiteral("icon"), QStringLiteral("other") } << QStringLiteral("other");
    }
    void focusFollowsItsKey()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, focused);
        PaintedRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.targets->focus(QStringLiteral("link"));
        row.targets->setTargets(PaintedRow::rowTargets(keys));
        QCOMPARE(QApplication::focusWidget(), row.host);
        QCOMPARE(row.targets->focused(), std::optional<QString>(focused));
    }

    // Targets left for later are made once, from the latest input, when the keys, the pointer or a
    // caller first need them; the host is a Tab stop before that. While the host has the focus they
    // are made at once, and the focus follows its key.
    void targetsMadeWhenFirstNeeded()
    {
        PaintedRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        QStringList made;
        const auto later = [&](const QStringList &keys) {
            row.targets->setTargetsLater(
                [&made, keys] {
                    made.append(keys.join(u','));
                    return PaintedRow::rowTargets(keys);
                },
                true);
        };
        row.targets->setTargets({});
        QCOMPARE(row.host->focusPolicy(), Qt::NoFocus);
        later({ QStringLiteral("old") });
        later({ QStringLiteral("icon"), QStringLiteral("more"), QStringLiteral("link") });
        QCOMPARE(made, QStringList());
        QCOMPARE(row.host->focusPolicy(), Qt::StrongFocus);
        QTest::mouseClick(row.host, Qt::LeftButton, {}, QPoint(100, 15));
        QCOMPARE(row.pressed, QStringList { QStringLiteral("link") });
        QCOMPARE(made, QStringList { QStringLiteral("icon,more,link") });

        later({ QStringLiteral("icon"), QStringLiteral("link") });
        QCOMPARE(made.size(), 2);
        QCOMPARE(row.targets->focused(), std::optional<QString>(QStringLiteral("link")));
        QCOMPARE(row.targets->find(QStringLiteral("link"))->rect.x(), 40);
        QCOMPARE(made.size(), 2);

        PaintedRow idle;
        QVERIFY(QTest::qWaitForWindowActive(&idle.window));
        idle.targets->setTargetsLater([] { return PaintedRow::rowTargets({ QStringLiteral("icon"), QStringLiteral("more") }); }, true);
        idle.before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(idle.before, Qt::Key_Tab);
        QCOMPARE(idle.targets->focused(), std::optional<QString>(QStringLiteral("more")));
    }

    // Controls made only when asked for are the ones given: Tab stops on them, a click and an assistive
    // tool press them, and targets given after them take their place. While the cursor is in the host
    // they are made at once, so the focus follows its key as with targets given at once.
    void targetsMadeLater()
    {
        const auto later = [](PaintedRow &row, const QStringList &keys) {
            row.targets->setTargetsLater([keys] { return PaintedRow::rowTargets(keys); }, true);
        };
        const QString icon = QStringLiteral("icon"), link = QStringLiteral("link"), more = QStringLiteral("more"), next = QStringLiteral("next");

        PaintedRow clicked;
        QVERIFY(QTest::qWaitForWindowActive(&clicked.window));
        later(clicked, { icon, next, more });
        QTest::mouseClick(clicked.host, Qt::LeftButton, {}, QPoint(60, 15));
        QCOMPARE(clicked.pressed, QStringList { next });

        PaintedRow read;
        QVERIFY(QTest::qWaitForWindowActive(&read.window));
        later(read, { icon, next });
        QAccessibleInterface *host = QAccessible::queryAccessibleInterface(read.host);
        QCOMPARE(host->childCount(), 2);
        host->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(read.pressed, QStringList { next });

        PaintedRow replaced;
        QVERIFY(QTest::qWaitForWindowActive(&replaced.window));
        later(replaced, { icon, next, more });
        replaced.targets->setTargets(PaintedRow::rowTargets({ icon, link }));
        QVERIFY(!replaced.targets->find(next));
        QCOMPARE(replaced.targets->targets().size(), std::size_t(2));

        PaintedRow walked;
        QVERIFY(QTest::qWaitForWindowActive(&walked.window));
        later(walked, { icon, next, more });
        walked.before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(walked.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), walked.host);
        QCOMPARE(walked.targets->focused(), std::optional<QString>(next));
        later(walked, { next, icon, more });
        QCOMPARE(walked.targets->focused(), std::optional<QString>(next));
        QCOMPARE(walked.targets->find(next)->rect.x(), 0);
        QTest::keyClick(walked.host, Qt::Key_Return);
        QCOMPARE(walked.pressed, QStringList { next });
    }

    // Assistive tools see one child per control, with its name, tip, role and state; pressing it
    // through them presses the control.
    void accessibleChildren()
    {
        PaintedRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.targets->focus(QStringLiteral("more"));
        QAccessibleInterface *host = QAccessible::queryAccessibleInterface(row.host);
        QVERIFY(host);
        QCOMPARE(host->childCount(), 3);
        QAccessibleInterface *icon = host->child(0);
        QAccessibleInterface *more = host->child(2);
        QCOMPARE(icon->text(QAccessible::Name), QStringLiteral("icon name"));
        QCOMPARE(icon->role(), QAccessible::Graphic);
        QVERIFY(!icon->state().focusable);
        QVERIFY(!icon->actionInterface());
        QCOMPARE(more->text(QAccessible::Description), QStringLiteral("more tip"));
        QCOMPARE(more->text(QAccessible::Value), QString());
        QVERIFY(more->state().focused);
        QCOMPARE(host->focusChild(), more);
        QCOMPARE(host->indexOfChild(more), 2);
        QCOMPARE(more->rect(), QRect(row.host->mapToGlobal(QPoint(80, 0)), QSize(40, 30)));
        QCOMPARE(host->childAt(more->rect().center().x(), more->rect().center().y()), more);
        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(row.pressed, QStringList { QStringLiteral("more") });

        // A control that shows a figure gives it as its value.
        std::vector<PaintedTarget> withFigure = PaintedRow::rowTargets({ QStringLiteral("icon"), QStringLiteral("link"), QStringLiteral("more") });
        withFigure[2].value = QStringLiteral("24%");
        row.targets->setTargets(withFigure);
        QCOMPARE(more->text(QAccessible::Value), QStringLiteral("24%"));

        // A control whose key left is no longer valid.
        row.targets->setTargets(PaintedRow::rowTargets({ QStringLiteral("icon") }));
        QVERIFY(!more->isValid());
        QCOMPARE(host->childCount(), 1);
    }

    // In a grid the arrows move by row and column and stop at the edges, Home and End go to the ends of
    // the row and Page Up and Page Down by the rows the host shows, headers included.
    void gridKeysMoveTheCursor_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("down from a header") << QStringLiteral("h1") << int(Qt::Key_Down) << QStringLiteral("r0c1");
        QTest::newRow("up to the header") << QStringLiteral("r0c1") << int(Qt::Key_Up) << QStringLiteral("h1");
        QTest::newRow("up at the top") << QStringLiteral("h1") << int(Qt::Key_Up) << QStringLiteral("h1");
        QTest::newRow("down at the bottom") << QStringLiteral("r2c1") << int(Qt::Key_Down) << QStringLiteral("r2c1");
        QTest::newRow("right") << QStringLiteral("r1c0") << int(Qt::Key_Right) << QStringLiteral("r1c1");
        QTest::newRow("right at the edge") << QStringLiteral("r1c3") << int(Qt::Key_Right) << QStringLiteral("r1c3");
        QTest::newRow("left") << QStringLiteral("r1c2") << int(Qt::Key_Left) << QStringLiteral("r1c1");
        QTest::newRow("left at the edge") << QStringLiteral("h0") << int(Qt::Key_Left) << QStringLiteral("h0");
        QTest::newRow("home") << QStringLiteral("r1c2") << int(Qt::Key_Home) << QStringLiteral("r1c0");
        QTest::newRow("end") << QStringLiteral("h1") << int(Qt::Key_End) << QStringLiteral("h3");
        QTest::newRow("page down") << QStringLiteral("h2") << int(Qt::Key_PageDown) << QStringLiteral("r2c2");
        QTest::newRow("page down past the end") << QStringLiteral("r0c2") << int(Qt::Key_PageDown) << QStringLiteral("r2c2");
        QTest::newRow("page up") << QStringLiteral("r2c3") << int(Qt::Key_PageUp) << QStringLiteral("h3");
        QTest::newRow("page up past the top") << QStringLiteral("r1c3") << int(Qt::Key_PageUp) << QStringLiteral("h3");
    }
    void gridKeysMoveTheCursor()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        PaintedGrid grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid.window));
        QCOMPARE(grid.after(from, key), std::optional<QString>(to));
        QCOMPARE(grid.targets->focusRing(), std::optional<QString>(to));
    }

    // Return and Space press the control at the cursor, and only a pressable one; the Menu key and
    // Shift+F10 open its menu under it, whose entries do what the host's pick says. A control without
    // a menu opens none.
    void gridPressesAndMenus()
    {
        PaintedGrid grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid.window));
        grid.after(QStringLiteral("r0c0"), Qt::Key_Return);
        grid.after(QStringLiteral("r1c0"), Qt::Key_Space);
        grid.after(QStringLiteral("r1c1"), Qt::Key_Return);
        grid.after(QStringLiteral("h2"), Qt::Key_Enter);
        QCOMPARE(grid.pressed, (QStringList { QStringLiteral("r0c0"), QStringLiteral("r1c0"), QStringLiteral("h2") }));

        const QStringList entries { QStringLiteral("Star"), QString(), QStringLiteral("Remove") };
        for (const auto &[key, modifiers] : { std::pair(Qt::Key_F10, Qt::ShiftModifier), std::pair(Qt::Key_Menu, Qt::NoModifier) }) {
            grid.after(QStringLiteral("r2c0"), key, modifiers);
            QTRY_COMPARE(openMenuEntries(), entries);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu->geometry().contains(grid.host->mapToGlobal(QPoint(0, 80)) + QPoint(1, 1)));
            menu->actions().at(2)->trigger();
            menu->close();
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(grid.picked, (QStringList { QStringLiteral("r2c0:Remove"), QStringLiteral("r2c0:Remove") }));
        grid.after(QStringLiteral("r2c1"), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The host draws the ring where the cursor is while the keyboard focus is on it, and nowhere once
    // the focus left.
    void focusRingOnTheCursor()
    {
        PaintedGrid grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid.window));
        grid.targets->focus(QStringLiteral("r1c2"));
        const QImage focused = grid.host->grab().toImage();
        grid.before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!grid.host->hasFocus());
        const QImage unfocused = grid.host->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        QRect differing;
        const qreal ratio = focused.devicePixelRatio();
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    differing |= QRect(int(x / ratio), int(y / ratio), 1, 1);
            }
        }
        QVERIFY(!differing.isEmpty());
        QVERIFY2(QRect(60, 40, 30, 20).contains(differing), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(differing.x()).arg(differing.y()).arg(differing.width()).arg(differing.height())));
    }

    // The focus a window gives back when it is active again (after a dialog closed with Escape) keeps
    // the ring of a keyboard user and keeps it away from a mouse user.
    void focusRingComesBackWithItsWindow()
    {
        PaintedGrid grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid.window));
        grid.targets->focus(QStringLiteral("r1c2"));
        const QImage ringed = grid.host->grab().toImage();
        const auto awayAndBack = [&] {
            QWidget dialog(nullptr, Qt::Dialog);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QTRY_VERIFY(!grid.host->hasFocus());
            dialog.close();
            QApplication::setActiveWindow(&grid.window);
            QTRY_VERIFY(grid.host->hasFocus());
        };
        awayAndBack();
        QCOMPARE(grid.host->grab().toImage(), ringed);

        QTest::mouseClick(grid.host, Qt::LeftButton, {}, QPoint(75, 50));
        const QImage clicked = grid.host->grab().toImage();
        QVERIFY(clicked != ringed);
        awayAndBack();
        QCOMPARE(grid.host->grab().toImage(), clicked);
    }

    // A grid host is a table to assistive tools: a cell per place with its name, its column's header,
    // its states (selected, checked, the cursor's focus) and its actions (press, each menu entry,
    // focus). The cursor is the focused child and the table's selection as the keys move it.
    void gridReadsAsATable()
    {
        PaintedGrid grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid.window));
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid.host);
        QCOMPARE(node->role(), QAccessible::Table);
        QAccessibleTableInterface *table = node->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(node->childCount(), 16);
        QCOMPARE(table->columnDescription(2), QStringLiteral("C"));

        QAccessibleInterface *cell = table->cellAt(1, 2);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("r1c2"));
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 2);
        const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), QStringLiteral("C"));
        QCOMPARE(headers.first()->role(), QAccessible::ColumnHeader);
        QCOMPARE(node->indexOfChild(cell), 2 * 4 + 2);
        QCOMPARE(cell->rect(), QRect(grid.host->mapToGlobal(QPoint(60, 40)), QSize(30, 20)));
        QCOMPARE(node->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        QVERIFY(!cell->actionInterface());
        QVERIFY(table->cellAt(1, 1)->state().selected);
        QVERIFY(!cell->state().selected);
        QVERIFY(table->cellAt(2, 0)->state().checkable);
        QVERIFY(table->cellAt(2, 0)->state().checked);
        QVERIFY(!table->cellAt(0, 0)->state().checkable);
        QVERIFY(!table->cellAt(3, 0));

        QAccessibleInterface *first = table->cellAt(0, 0);
        QCOMPARE(first->actionInterface()->actionNames(),
                 (QStringList { QAccessibleActionInterface::pressAction(), QStringLiteral("Star"), QStringLiteral("Remove"),
                                QAccessibleActionInterface::setFocusAction() }));
        first->actionInterface()->doAction(QStringLiteral("Star"));
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(grid.picked, QStringList { QStringLiteral("r0c0:Star") });
        QCOMPARE(grid.pressed, QStringList { QStringLiteral("r0c0") });

        grid.after(QStringLiteral("r0c1"), Qt::Key_Right);
        QCOMPARE(node->focusChild(), table->cellAt(0, 2));
        QVERIFY(table->cellAt(0, 2)->state().focused);
        QVERIFY(table->cellAt(0, 2)->state().selected);
        QVERIFY(!table->cellAt(0, 1)->state().focused);
        QCOMPARE(table->selectedCells(), (QList<QAccessibleInterface *> { table->cellAt(0, 2), table->cellAt(1, 1) }));
    }
};

VELMORA_TEST_MAIN(tst_PaintedTargets)
#include "tst_PaintedTargets.moc"
