#include "design/PaintedTargets.h"
#include "support/TestMain.h"
#include "support/pages/DemoPageRig.h"
#include "support/pages/PageDrivers.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QTest>
#include <QWidget>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(velmora::test::PageDriver)

namespace {

// The roles a user acts on, and so must be able to hear the name of.
bool a11yInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

// Where a node sits, for a failure's message: the widget classes and object names of it and the few
// nodes around it.
QString a11yWhere(QAccessibleInterface *node)
{
    QStringList steps;
    for (QAccessibleInterface *at = node; at && steps.size() < 5; at = at->parent()) {
        const QObject *object = at->object();
        QString step = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(painted)");
        if (object && !object->objectName().isEmpty())
            step += u'#' + object->objectName();
        steps.prepend(step);
        if (object && object->inherits("velmora::Page"))
            break;
    }
    return steps.join(QStringLiteral(" / "));
}

// Whether Tab reaches the control: it is a Tab stop, it walks painted controls of its own, or it is a
// part of a control that is one Tab stop (a segmented control's segment, a button's picture).
bool tabReaches(const QWidget *control, const QWidget *page)
{
    for (const QWidget *at = control; at && at != page; at = at->parentWidget()) {
        // A scroll area takes the focus to scroll, not to press what it holds.
        if (qobject_cast<const QAbstractScrollArea *>(at))
            continue;
        if ((at->focusPolicy() & Qt::TabFocus) || at->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly))
            return true;
    }
    return false;
}

struct A11yWalk
{
    QStringList nameless; // interactive nodes without a name
    QSet<const QObject *> actedOn; // widgets that are, or hold, an interactive node

    // Returns whether the node or one below it is interactive.
    bool visit(QAccessibleInterface *node, int depth)
    {
        if (!node || !node->isValid() || depth > 64 || node->state().invisible)
            return false;
        bool interactive = a11yInteractive(node->role());
        if (interactive && node->text(QAccessible::Name).trimmed().isEmpty()) {
            QString line = QStringLiteral("%1 (role %2").arg(a11yWhere(node)).arg(int(node->role()), 0, 16);
            if (const QString description = node->text(QAccessible::Description); !description.isEmpty())
                line += QStringLiteral(", description \"%1\"").arg(description);
            nameless.append(line + u')');
        }
        for (int i = 0; i < node->childCount(); ++i)
            interactive = visit(node->child(i), depth + 1) || interactive;
        if (interactive && node->object())
            actedOn.insert(node->object());
        return interactive;
    }
};

} // namespace

class tst_EveryPageAccessible final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every page the registry makes, filled from the demo account, as a screen reader walks it: every
    // control a user can act on has a name, and a widget that paints controls of its own (it shows the
    // pointing hand) gives assistive tools a node for them and is reached from the keyboard.
    void everyControlHasAName_data()
    {
        QTest::addColumn<PageDriver>("driver");
        for (const PageDriver &driver : pageDrivers())
            QTest::newRow(qPrintable(driver.name)) << driver;
    }

    void everyControlHasAName()
    {
        QFETCH(PageDriver, driver);
        DemoPageRig rig;
        QVERIFY(rig.open());
        Page &page = rig.make(driver.section, driver.allApps);
        QVERIFY(rig.settle(driver.ready));

        A11yWalk walk;
        QAccessibleInterface *whole = QAccessible::queryAccessibleInterface(&page);
        QVERIFY(whole && whole->childCount() > 0);
        walk.visit(whole, 0);
        QStringList problems;
        for (const QString &line : std::as_const(walk.nameless))
            problems.append(QStringLiteral("no name: ") + line);
        for (QWidget *widget : page.findChildren<QWidget *>()) {
            if (!widget->isVisible() || !widget->testAttribute(Qt::WA_SetCursor) || widget->cursor().shape() != Qt::PointingHandCursor)
                continue;
            const QString where = a11yWhere(QAccessible::queryAccessibleInterface(widget));
            if (!walk.actedOn.contains(widget))
                problems.append(QStringLiteral("painted control without a node: ") + where);
            if (!tabReaches(widget, &page))
                problems.append(QStringLiteral("clickable control the keyboard cannot reach: ") + where);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

VELMORA_TEST_MAIN(tst_EveryPageAccessible)
#include "tst_EveryPageAccessible.moc"
