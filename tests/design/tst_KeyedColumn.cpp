/*
 * Checks that a keyed list of line edits keeps the widget of each key that stays while other keys
 * move, arrive or leave. A fixture holds the window, one of four layouts and the keyed column; the
 * tests render key lists through it and compare the layout order, the child order and the Tab
 * order with the keys. Rendering makes the missing widgets, then reconciles the column with the
 * list, then runs the deferred deletions, so a retired widget is really gone when a test looks.
 */
#include "design/FlowLayout.h"
#include "design/KeyedColumn.h"
#include "support/TestMain.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace {

enum class Kind { box, grid, flow, flowBetween };

// A page body with a fixed title above the keyed list (box), a flow with fixed entries on either side of
// it (a legend's), or a list alone (grid, flow).
struct ListFixture
{
    // Declared before the column and so destroyed after it: the column goes while the window, its
    // layout and the widgets in it still exist.
    QWidget root;
    QLayout *layout = nullptr;
    // The title and the footer stay null for grid and flow; the test reads a null title as "no
    // fixed entries around the list".
    QLineEdit *title = nullptr;
    QLineEdit *footer = nullptr;
    KeyedColumn<QLineEdit> column;

    explicit ListFixture(Kind kind)
    {
        switch (kind) {
        case Kind::box: {
            auto *box = new QVBoxLayout(&root);
            title = new QLineEdit(QStringLiteral("title"), &root);
            box->addWidget(title);
            footer = new QLineEdit(QStringLiteral("footer"), &root);
            box->addWidget(footer);
            // Index 1 is the place just after the title, so the keys a b c give title, a, b, c,
            // footer at 0 to 4.
            column.setPlacer(boxPlacer(box, 1));
            layout = box;
            break;
        }
        case Kind::grid: {
            auto *grid = new QGridLayout(&root);
            column.setPlacer(gridPlacer(grid, 2));
            layout = grid;
            break;
        }
        case Kind::flow:
            layout = new FlowLayout(4, &root);
            column.setPlacer(appendPlacer(layout));
            break;
        case Kind::flowBetween: {
            auto *flow = new FlowLayout(4, &root);
            title = new QLineEdit(QStringLiteral("title"), &root);
            flow->addWidget(title);
            footer = new QLineEdit(QStringLiteral("footer"), &root);
            flow->addWidget(footer);
            column.setPlacer(listPlacer(flow, 1));
            layout = flow;
            break;
        }
        }
    }

    void render(const QStringList &keys)
    {
        // Each field starts with its key as its text, which lets the helpers below report keys by
        // reading texts. The key is captured by value, so the factory holds its own copy.
        for (const QString &key : keys)
            column.ensure(key, [this, key] { return new QLineEdit(key, &root); });
        column.reconcile(keys);
        // No event loop runs between two renders, so without this call a widget passed to
        // deleteLater() would still be alive at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The keyed widgets' texts in the order the layout holds them.
    QStringList laidOut() const
    {
        QStringList texts;
        for (int i = 0; i < layout->count(); ++i) {
            // An item without a widget gives null here, and the cast passes null on, so such items
            // are skipped.
            auto *edit = qobject_cast<QLineEdit *>(layout->itemAt(i)->widget());
            if (edit && edit != title && edit != footer)
                texts << edit->text();
        }
        return texts;
    }

    // The texts of every field in the order Tab visits them.
    QStringList tabOrder() const
    {
        QStringList texts;
        // The focus chain is a ring, so the walk ends when it comes back to the window; widgets
        // other than line edits are passed over.
        for (QWidget *at = root.nextInFocusChain(); at && at != &root; at = at->nextInFocusChain()) {
            if (auto *edit = qobject_cast<QLineEdit *>(at))
                texts << edit->text();
        }
        return texts;
    }

    // The keyed widgets' texts in child order, the order assistive tools read.
    QStringList childOrder() const
    {
        QStringList texts;
        // The layout is a child of the window as well; the cast leaves it out.
        for (QObject *child : root.children()) {
            auto *edit = qobject_cast<QLineEdit *>(child);
            if (edit && edit != title && edit != footer)
                texts << edit->text();
        }
        return texts;
    }
};

QStringList keysOf(const char *text)
{
    // Skipping empty parts means that doubled spaces add no empty key.
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Lets a Kind travel in a test data column. It stands outside the unnamed namespace because the
// macro specializes a global Qt template.
Q_DECLARE_METATYPE(Kind)

class TestKeyedColumn : public QObject
{
    Q_OBJECT

private slots:
    void keptWidgetsSurviveAndFollowTheOrder_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList abc = keysOf("a b c");
        const std::pair<const char *, Kind> kinds[] = { { "box", Kind::box }, { "grid", Kind::grid }, { "flow", Kind::flow },
                                                        { "flow between fixed entries", Kind::flowBetween } };
        // Four kinds with seven changes each give 28 rows, named like "grid: reordered".
        for (const auto &[name, kind] : kinds) {
            const QByteArray prefix = QByteArray(name) + ": ";
            QTest::newRow(QByteArray(prefix + "same keys").constData()) << kind << abc << abc;
            QTest::newRow(QByteArray(prefix + "reordered").constData()) << kind << abc << keysOf("c a b");
            QTest::newRow(QByteArray(prefix + "one left").constData()) << kind << abc << keysOf("a c");
            QTest::newRow(QByteArray(prefix + "one added between").constData()) << kind << abc << keysOf("a x b c");
            QTest::newRow(QByteArray(prefix + "all replaced").constData()) << kind << abc << keysOf("x y");
            QTest::newRow(QByteArray(prefix + "emptied").constData()) << kind << abc << QStringList();
            QTest::newRow(QByteArray(prefix + "key named twice").constData()) << kind << abc << keysOf("b a b");
        }
    }

    void keptWidgetsSurviveAndFollowTheOrder()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ListFixture f(kind);
        f.render(before);
        // A QPointer turns null when its widget is deleted, so the test can ask about a retired
        // widget without touching freed memory.
        QHash<QString, QPointer<QLineEdit>> first;
        for (const QString &key : before)
            first.insert(key, f.column.find(key));

        f.render(after);
        // A repeated key counts once, at its first place: "b a b" becomes b, a.
        QStringList expected;
        for (const QString &key : after) {
            if (!expected.contains(key))
                expected << key;
        }
        QCOMPARE(f.column.keys(), expected);
        QCOMPARE(f.laidOut(), expected);
        QCOMPARE(f.childOrder(), expected);
        // Tab follows the screen, also through widgets made after those below them.
        if (f.title) {
            QCOMPARE(f.tabOrder(), QStringList { QStringLiteral("title") } + expected + QStringList { QStringLiteral("footer") });
        } else {
            // Alone in their window the fields' Tab cycle has no start of its own.
            QStringList cycle = f.tabOrder();
            // Turns the ring so that it starts at the first expected key: a b c with c expected
            // first becomes c plus a b. The relative order is untouched, so a wrong order still
            // fails.
            if (!expected.isEmpty() && cycle.contains(expected.first()))
                cycle = cycle.mid(cycle.indexOf(expected.first())) + cycle.mid(0, cycle.indexOf(expected.first()));
            QCOMPARE(cycle, expected);
        }
        for (const QString &key : before) {
            if (expected.contains(key))
                QCOMPARE(f.column.find(key), first.value(key).data()); // the same widget, never remade
            else
                QVERIFY2(!first.value(key), qPrintable(key + QStringLiteral(" outlived its key")));
        }
        // The fixed entries hold the first and last place even when the list is emptied and only
        // these two remain.
        if (f.title) {
            QCOMPARE(qobject_cast<QLineEdit *>(f.layout->itemAt(0)->widget()), f.title);
            QCOMPARE(qobject_cast<QLineEdit *>(f.layout->itemAt(f.layout->count() - 1)->widget()), f.footer);
        }
    }

    // Whatever the user did in a kept widget stays: the typed text, the caret and the focus.
    void typedTextAndFocusSurviveAReorder()
    {
        ListFixture f(Kind::box);
        f.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.root));
        f.render({ QStringLiteral("a"), QStringLiteral("b") });
        QLineEdit *b = f.column.find(QStringLiteral("b"));
        b->setFocus();
        QTest::keyClicks(b, QStringLiteral(",draft"));
        QTRY_VERIFY(b->hasFocus());

        // Key a leaves and a new c is placed before b, so the focused field is kept while its
        // neighbours change.
        f.render({ QStringLiteral("c"), QStringLiteral("b") });
        QCOMPARE(f.column.find(QStringLiteral("b")), b);
        QCOMPARE(b->text(), QStringLiteral("b,draft"));
        // "b,draft" has seven characters, so 7 is the caret right after the last typed one.
        QCOMPARE(b->cursorPosition(), 7);
        QVERIFY(b->hasFocus());
    }

    // A widget retired from inside its own signal is still safe to finish that signal.
    void aWidgetMayRetireItself()
    {
        ListFixture f(Kind::box);
        f.render({ QStringLiteral("a") });
        QPointer<QLineEdit> a = f.column.find(QStringLiteral("a"));
        // The column is emptied while setText() on that same field is still running, so deleting
        // the field at once would pull it from under its own call.
        QObject::connect(a, &QLineEdit::textChanged, &f.root, [&f] { f.column.reconcile({}); });
        a->setText(QStringLiteral("gone"));
        QVERIFY(a); // deleted later, not inside its own signal
        // The field has already left the window, though the object lives until the deferred
        // deletion below.
        QVERIFY(!a->isVisible() && !a->parent());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a);
        QVERIFY(f.laidOut().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestKeyedColumn)
#include "tst_KeyedColumn.moc"
