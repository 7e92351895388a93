#include "design/PaintedTargets.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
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
};

VELMORA_TEST_MAIN(tst_PaintedTargets)
#include "tst_PaintedTargets.moc"
