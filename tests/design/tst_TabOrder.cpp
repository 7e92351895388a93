#include "design/TabOrder.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace {

QStringList namesOf(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// A window of named blocks in a column under a stop made first, "head" (alone in their window, the
// blocks' Tab cycle would have no start of its own). A name "x.y" is a widget inside block "x".
struct Column
{
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    QHash<QString, QWidget *> byName;

    Column() { make(QStringLiteral("head"))->setFocusPolicy(Qt::StrongFocus); }

    QWidget *make(const QString &name, QWidget *widget = nullptr)
    {
        const QString holder = name.section(u'.', 0, -2);
        QWidget *parent = holder.isEmpty() ? &window : byName.value(holder);
        if (!widget)
            widget = new QWidget;
        widget->setParent(parent);
        widget->setObjectName(name);
        if (parent == &window)
            layout->addWidget(widget);
        byName.insert(name, widget);
        return widget;
    }

    QList<QWidget *> widgets(const QStringList &names) const
    {
        QList<QWidget *> out;
        for (const QString &name : names)
            out.append(byName.value(name));
        return out;
    }

    void takeFocus(const QStringList &names)
    {
        for (QWidget *widget : widgets(names))
            widget->setFocusPolicy(Qt::StrongFocus);
    }

    // The stops made here after "head", in the order Tab visits them.
    QStringList tabOrder() const
    {
        QStringList names;
        const QWidget *head = byName.value(QStringLiteral("head"));
        for (QWidget *at = head->nextInFocusChain(); at && at != head; at = at->nextInFocusChain()) {
            if ((at->focusPolicy() & Qt::TabFocus) && byName.value(at->objectName()) == at)
                names.append(at->objectName());
        }
        return names;
    }

    // Whether the chain is one ring through every widget of the window, walked the same both ways.
    bool chainIsWhole() const
    {
        QList<QWidget *> all = window.findChildren<QWidget *>();
        all.removeIf([this](const QWidget *widget) { return widget->window() != &window; }); // a combo's popup
        QSet<QWidget *> seen;
        QWidget *at = const_cast<QWidget *>(&window);
        do {
            if (seen.contains(at) || at->nextInFocusChain()->previousInFocusChain() != at)
                return false;
            seen.insert(at);
            at = at->nextInFocusChain();
        } while (at != &window);
        return seen.size() == all.size() + 1;
    }
};

} // namespace

class TestTabOrder : public QObject
{
    Q_OBJECT

private slots:
    // Blocks made in any order, some of which take the focus only after they were ordered (a painted
    // host gets its controls at its first layout): Tab visits them as they lie in the list.
    void tabFollowsTheListWhateverTheBlocksMadeOrder_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QStringList>("expected");
        // The list is always "a b c".
        QTest::newRow("made in the list's order") << namesOf("a b c") << namesOf("a b c") << QStringList() << namesOf("a b c");
        QTest::newRow("made backwards") << namesOf("c b a") << namesOf("a b c") << QStringList() << namesOf("a b c");
        QTest::newRow("made first, a stop only later") << namesOf("c a b") << namesOf("a b") << namesOf("c") << namesOf("a b c");
        QTest::newRow("inside a block made first, a stop only later")
            << namesOf("c c.link a b") << namesOf("a b") << namesOf("c.link") << namesOf("a b c.link");
        QTest::newRow("a block's own stops keep their order")
            << namesOf("b b.2 b.1 a") << namesOf("a b.2 b.1") << QStringList() << namesOf("a b.2 b.1");
        QTest::newRow("two stops only later") << namesOf("b c a") << namesOf("a") << namesOf("c b") << namesOf("a b c");
        // Widgets of others that lie between the blocks move out of the way, also where none of them
        // takes the focus yet.
        QTest::newRow("another's widget between, a stop only later")
            << namesOf("a x b c") << namesOf("a b c") << namesOf("x") << namesOf("a b c x");
    }

    void tabFollowsTheListWhateverTheBlocksMadeOrder()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, stops);
        QFETCH(QStringList, later);
        QFETCH(QStringList, expected);
        Column column;
        for (const QString &name : made)
            column.make(name);
        column.takeFocus(stops);
        orderTabStops(column.widgets(namesOf("a b c")));
        column.takeFocus(later);
        QCOMPARE(column.tabOrder(), expected);
        QVERIFY(column.chainIsWhole());
        // The blocks that were not stops are none still.
        for (const QString &name : made) {
            if (!stops.contains(name) && !later.contains(name))
                QCOMPARE(column.byName.value(name)->focusPolicy(), Qt::NoFocus);
        }
    }

    // Widgets made of parts whose focus goes to the whole (a spin box's field, an editable combo's
    // field) move whole, and keep their parts' policies.
    void compoundWidgetsMoveWhole()
    {
        Column column;
        column.make(QStringLiteral("c"));
        auto *spin = static_cast<QSpinBox *>(column.make(QStringLiteral("b"), new QSpinBox));
        auto *combo = new QComboBox;
        combo->setEditable(true);
        column.make(QStringLiteral("a"), combo);
        column.make(QStringLiteral("c.field"), new QLineEdit);
        const Qt::FocusPolicy spinField = spin->findChild<QLineEdit *>()->focusPolicy();
        const Qt::FocusPolicy comboField = combo->lineEdit()->focusPolicy();

        orderTabStops(column.widgets(namesOf("a b c")));
        QCOMPARE(column.tabOrder(), namesOf("a b c.field"));
        QVERIFY(column.chainIsWhole());
        QCOMPARE(spin->findChild<QLineEdit *>()->focusPolicy(), spinField);
        QCOMPARE(combo->lineEdit()->focusPolicy(), comboField);
        // Ordered again, nothing moves.
        orderTabStops(column.widgets(namesOf("a b c")));
        QCOMPARE(column.tabOrder(), namesOf("a b c.field"));
        QVERIFY(column.chainIsWhole());
    }

    // Chains that already run in order from the first block on, nearly: what is out of place still moves,
    // and what is in place stays. All take the focus; the list is "a b", after "title" where one is made.
    void nearlyOrderedChainsAreOrderedWhole_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in order") << namesOf("a a.1 b b.1") << namesOf("a a.1 b b.1");
        QTest::newRow("in order after the widget before them") << namesOf("title title.edit a b") << namesOf("title title.edit a b");
        QTest::newRow("a block's part made after the next block") << namesOf("a b a.1") << namesOf("a a.1 b");
        QTest::newRow("a part of the widget before them made after them")
            << namesOf("title a b title.edit") << namesOf("title title.edit a b");
        QTest::newRow("another's widget after the first block") << namesOf("a x b") << namesOf("a b x");
    }
    void nearlyOrderedChainsAreOrderedWhole()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, expected);
        Column column;
        for (const QString &name : made)
            column.make(name);
        column.takeFocus(made);
        orderTabStops(column.widgets(namesOf("a b")), column.byName.value(QStringLiteral("title")));
        QCOMPARE(column.tabOrder(), expected);
        QVERIFY(column.chainIsWhole());
    }

    // Blocks inside a widget of the window ("h"), among widgets of others: their stops follow the list as
    // they do right under the window, also where a widget moved into a block from elsewhere in the window
    // lies before the widget that holds them all. All take the focus; "x>y" moves x into y once made.
    void blocksInsideAHolderFollowTheList_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QStringList>("ordered");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("made backwards") << namesOf("h h.c h.b h.a x") << QStringList() << namesOf("h.a h.b h.c")
                                        << namesOf("h h.a h.b h.c x");
        QTest::newRow("another's widget between them") << namesOf("h h.b x h.a") << QStringList() << namesOf("h.a h.b")
                                                       << namesOf("h x h.a h.b");
        QTest::newRow("a block's widget from before the holder")
            << namesOf("p h h.b h.a") << namesOf("p>h.b") << namesOf("h.a h.b") << namesOf("h h.a p h.b");
    }

    void blocksInsideAHolderFollowTheList()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, moved);
        QFETCH(QStringList, ordered);
        QFETCH(QStringList, expected);
        Column column;
        for (const QString &name : made)
            column.make(name);
        for (const QString &move : moved)
            column.byName.value(move.section(u'>', 0, 0))->setParent(column.byName.value(move.section(u'>', 1)));
        column.takeFocus(made);
        orderTabStops(column.widgets(ordered));
        QCOMPARE(column.tabOrder(), expected);
        QVERIFY(column.chainIsWhole());
    }

    // The blocks come after every widget of the one given as before them, also one that takes the focus
    // only later.
    void blocksComeAfterTheWidgetBeforeThem()
    {
        Column column;
        column.make(QStringLiteral("b"));
        column.make(QStringLiteral("title"));
        column.make(QStringLiteral("a"));
        column.make(QStringLiteral("title.edit"));
        column.takeFocus(namesOf("a b title"));
        orderTabStops(column.widgets(namesOf("a b")), column.byName.value(QStringLiteral("title")));
        column.takeFocus(namesOf("title.edit"));
        QCOMPARE(column.tabOrder(), namesOf("title title.edit a b"));
        QVERIFY(column.chainIsWhole());
    }
};

VELMORA_TEST_MAIN(TestTabOrder)
#include "tst_TabOrder.moc"
