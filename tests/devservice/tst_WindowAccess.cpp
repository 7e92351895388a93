#include "DemoWindow.h"
#include "design/PaintedTargets.h"
#include "pages/shared/AppSection.h"
#include "support/TestMain.h"
#include "window/QuickOpenPalette.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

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
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// Where a widget sits, for a failure's message: its class and object name and those of a few holders.
QString whereIs(const QObject *object)
{
    QStringList steps;
    for (const QObject *at = object; at && steps.size() < 5; at = at->parent()) {
        QString step = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty())
            step += u'#' + at->objectName();
        steps.prepend(step);
        if (at->inherits("velmora::Page"))
            break;
    }
    return steps.join(QStringLiteral(" / "));
}

QString whereIs(QAccessibleInterface *node)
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

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && widget->isVisible()
        && !qobject_cast<const QAbstractScrollArea *>(widget);
}

// Whether Tab reaches the control: it is a Tab stop, it walks painted controls of its own, or it is a
// part of a control that is one Tab stop (a segmented control's segment, a sidebar row).
bool tabReaches(const QWidget *control)
{
    for (const QWidget *at = control; at && !at->isWindow(); at = at->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(at))
            continue;
        if (isTabStop(at) || at->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly))
            return true;
    }
    return false;
}

// Whether the mouse can use the widget: a button, a widget that shows the pointing hand, or a host
// of painted controls.
bool mouseUses(const QWidget *widget)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    // A button that reads as plain text to assistive tools (a tile that takes no clicks) is no control.
    if (qobject_cast<const QAbstractButton *>(widget)) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
        return !node || a11yInteractive(node->role());
    }
    if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor)
        return true;
    return widget->findChild<PaintedTargets *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The kit's titles: each holds a heading.
bool isTitle(const QWidget *widget)
{
    return widget->inherits("velmora::RDSectionTitle") || widget->inherits("velmora::RDCardHeader")
        || widget->inherits("velmora::OverviewHeadline");
}

// Charts that draw a bar per period: each bar is a node that says its period and value.
bool isBarChart(const QWidget *widget)
{
    return widget->inherits("velmora::overview::MoneyBarsChart") || widget->inherits("velmora::ratings::PeriodChartPlot");
}

// What a reader cannot hear in the tree of nodes: an interactive node without a name, a text that
// reads as a filler instead of a label, a title with no heading, a chart whose bars have no nodes.
struct NamelessWalk
{
    QStringList nameless;

    void visit(QAccessibleInterface *node, int depth)
    {
        if (!node || !node->isValid() || depth > 64 || node->state().invisible)
            return;
        if (a11yInteractive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            nameless.append(QStringLiteral("no name: %1 (role %2)").arg(whereIs(node)).arg(int(node->role()), 0, 16));
        if (auto *widget = qobject_cast<QWidget *>(node->object())) {
            if (widget->inherits("velmora::TextLabel") && node->role() != QAccessible::StaticText && node->role() != QAccessible::Heading)
                nameless.append(QStringLiteral("text read as a filler: %1 (role %2)").arg(whereIs(node)).arg(int(node->role()), 0, 16));
            if (isTitle(widget) && !holdsHeading(node, 0))
                nameless.append(QStringLiteral("a title without a heading: ") + whereIs(node));
            if (isBarChart(widget) && !barsHaveNodes(node))
                nameless.append(QStringLiteral("bars without nodes: ") + whereIs(node));
        }
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), depth + 1);
    }

    // Whether a node under `node` is a heading with a name; a title that shows no text holds none to
    // look for.
    static bool holdsHeading(QAccessibleInterface *node, int depth)
    {
        return findsHeading(node, depth) || (depth == 0 && !showsText(node, 0));
    }
    static bool findsHeading(QAccessibleInterface *node, int depth)
    {
        for (int i = 0; i < node->childCount() && depth < 8; ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            if ((child->role() == QAccessible::Heading && !child->text(QAccessible::Name).trimmed().isEmpty()) || findsHeading(child, depth + 1))
                return true;
        }
        return false;
    }
    static bool showsText(QAccessibleInterface *node, int depth)
    {
        for (int i = 0; i < node->childCount() && depth < 8; ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child && !child->state().invisible && (!child->text(QAccessible::Name).trimmed().isEmpty() || showsText(child, depth + 1)))
                return true;
        }
        return false;
    }

    // A chart that draws something has a named node per bar.
    static bool barsHaveNodes(QAccessibleInterface *node)
    {
        if (node->childCount() == 0)
            return false;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child || child->text(QAccessible::Name).trimmed().isEmpty())
                return false;
        }
        return true;
    }
};

QRect onWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

// The stops of the window in Tab order, as the chain runs from the window.
QList<QWidget *> tabChain(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain()) {
        if (isTabStop(at) && !chain.contains(at))
            chain.append(at);
    }
    return chain;
}

} // namespace

class TestWindowAccess : public QObject
{
    Q_OBJECT

    struct Surface
    {
        QString name;
        QStringList problems;
    };

    // Everything wrong with what the window shows now, for keyboard and reader users.
    static QStringList problemsOf(MainWindowView &view)
    {
        QStringList problems;
        NamelessWalk walk;
        walk.visit(QAccessible::queryAccessibleInterface(&view), 0);
        problems += walk.nameless;

        for (QWidget *widget : view.findChildren<QWidget *>()) {
            if (!mouseUses(widget))
                continue;
            if (!tabReaches(widget))
                problems.append(QStringLiteral("the keyboard cannot reach: ") + whereIs(widget));
        }

        // Every stop of the chain has a name, the areas that scroll too: a reader says where the focus is.
        for (QWidget *at = view.nextInFocusChain(); at && at != &view; at = at->nextInFocusChain()) {
            if ((at->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !at->isVisible() || !at->isEnabled())
                continue;
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(at);
            if (node && node->text(QAccessible::Name).trimmed().isEmpty())
                problems.append(QStringLiteral("a stop without a name: ") + whereIs(at));
        }

        // A focused stop must look focused: its pixels (and a little around it) change when the
        // keyboard brings the focus to it.
        const QList<QWidget *> chain = tabChain(&view);
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QCoreApplication::processEvents();
        // As after a Tab press, which is what shows rings in a window.
        view.setAttribute(Qt::WA_KeyboardFocusChange);
        // Drawn from the stop's parent, which holds ring overlays too, so that a stop scrolled out of
        // sight is drawn whole.
        const auto look = [](QWidget *stop) {
            QWidget *parent = stop->parentWidget();
            return parent->grab(stop->geometry().adjusted(-3, -3, 3, 3)).toImage();
        };
        QList<QImage> unfocused;
        for (QWidget *stop : chain)
            unfocused.append(look(stop));
        for (qsizetype i = 0; i < chain.size(); ++i) {
            QWidget *stop = chain.at(i);
            stop->setFocus(Qt::TabFocusReason);
            if (look(stop) == unfocused.at(i))
                problems.append(QStringLiteral("no focus ring: ") + whereIs(stop));
            stop->clearFocus();
        }

        // Within the page, the chain runs as the eye reads: a stop never comes after one below it in
        // the same column.
        const Page *page = view.page();
        QWidget *previous = nullptr;
        for (QWidget *stop : chain) {
            if (!page || !page->isAncestorOf(stop))
                continue;
            if (previous) {
                const QRect was = onWindow(previous);
                const QRect now = onWindow(stop);
                const bool sameColumn = now.left() < was.right() && was.left() < now.right();
                if (sameColumn && now.bottom() < was.top())
                    problems.append(QStringLiteral("Tab goes up from %1 to %2").arg(whereIs(previous), whereIs(stop)));
            }
            previous = stop;
        }
        return problems;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every page of All apps and of one app in the real window on the development service's demo
    // account, with the sidebar and the toolbar around it: every control the mouse can use is reached
    // by the keyboard, shows it has the focus, has a name for a reader, and Tab follows the screen.
    void everyPageByKeyboardAndReader()
    {
        DemoWindow demo;
        MainWindowView &view = *demo.view;
        QVERIFY(demo.showAndLoad());
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        MainStore *store = demo.store.get();

        const QList<std::pair<QString, std::optional<QString>>> scopes {
            { QStringLiteral("all apps"), std::nullopt },
            { QStringLiteral("one app"), store->ownApps().first().id },
        };
        QStringList problems;
        QSet<QString> seen;
        for (const auto &[scope, appId] : scopes) {
            for (const AppSection section : sidebarOrder()) {
                view.openPage(section, appId);
                const QString name = scope + u' ' + rawValue(section);
                QVERIFY2(QTest::qWaitFor([&] { return demo.pageSettled(); }, 60000), qPrintable(name + QStringLiteral(" never settled")));
                QTest::qWait(50);
                for (const QString &problem : problemsOf(view)) {
                    // The chrome's faults show on every page: each is told once.
                    if (!seen.contains(problem)) {
                        seen.insert(problem);
                        problems.append(name + QStringLiteral(": ") + problem);
                    }
                }
            }
        }
        // Quick open over the last page: its rows are picked as list items are, each read by its name.
        view.setQuickOpen(true);
        QVERIFY(view.palette());
        QCoreApplication::processEvents();
        NamelessWalk walk;
        walk.visit(QAccessible::queryAccessibleInterface(view.palette()), 0);
        for (const QString &problem : std::as_const(walk.nameless))
            problems.append(QStringLiteral("quick open: ") + problem);
        const QList<QWidget *> rows = view.palette()->findChildren<QWidget *>(QStringLiteral("quickOpenRow"));
        QVERIFY(!rows.isEmpty());
        for (QWidget *row : rows) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
            if (!a11yInteractive(node->role()) || !node->actionInterface())
                problems.append(QStringLiteral("quick open: a row that reads as no control: %1 (role %2)").arg(whereIs(row)).arg(int(node->role()), 0, 16));
        }
        view.setQuickOpen(false);

        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }
};

VELMORA_TEST_MAIN(TestWindowAccess)
#include "tst_WindowAccess.moc"
