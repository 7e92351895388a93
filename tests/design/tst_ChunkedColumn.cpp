#include "design/ChunkedColumn.h"
#include "support/TestMain.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora;

namespace {

constexpr int kRowHeight = 10;

// The keys "from" to "to - 1"; each row is a label of its key, 10 high.
QStringList countKeys(int from, int to)
{
    QStringList keys;
    for (int i = from; i < to; ++i)
        keys << QString::number(i);
    return keys;
}

struct ColumnFixture
{
    QWidget root;
    ChunkedColumn *column = new ChunkedColumn(&root);
    // Below the column, made before its rows.
    QLineEdit *foot = new QLineEdit(QStringLiteral("foot"), &root);
    int made = 0;

    ColumnFixture()
    {
        auto *layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(column);
        layout->addWidget(foot);
        layout->addStretch(1);
        root.resize(200, 4000);
        root.show();
    }

    void render(const QStringList &keys)
    {
        for (const QString &key : keys) {
            column->ensure<QLabel>(key, [&](QWidget *parent) {
                ++made;
                auto *label = new QLabel(key, parent);
                label->setFixedHeight(kRowHeight);
                label->setFocusPolicy(Qt::StrongFocus);
                return label;
            });
        }
        column->reconcile(keys);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root.layout()->activate();
        for (QWidget *chunk : column->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            chunk->layout()->activate();
    }

    // The texts of the rows and of the field below, in the order Tab visits them.
    QStringList tabOrder() const
    {
        QStringList texts;
        for (QWidget *at = root.nextInFocusChain(); at && at != &root; at = at->nextInFocusChain()) {
            if (auto *label = qobject_cast<QLabel *>(at))
                texts << label->text();
            else if (at == foot)
                texts << foot->text();
        }
        return texts;
    }

    // The shown rows' texts from the top of the column down.
    QStringList onScreen() const
    {
        QList<QLabel *> labels = column->findChildren<QLabel *>();
        labels.removeIf([this](const QLabel *label) { return !label->isVisibleTo(&root); });
        std::sort(labels.begin(), labels.end(), [this](const QLabel *a, const QLabel *b) {
            return a->mapTo(&root, QPoint()).y() < b->mapTo(&root, QPoint()).y();
        });
        QStringList texts;
        for (const QLabel *label : labels)
            texts << label->text();
        return texts;
    }
};

} // namespace

class TestChunkedColumn : public QObject
{
    Q_OBJECT

private slots:
    // Rows keep their widgets across chunk boundaries: a row leaving the first chunk shifts every later
    // row into the chunk before, a reorder moves all of them, a shrink leaves chunks empty. Tab follows.
    void rowsAreKeptAcrossChunks_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList many = countKeys(0, 200);
        QStringList firstGone = many;
        firstGone.removeAt(3);
        QStringList reversed = many;
        std::reverse(reversed.begin(), reversed.end());
        QStringList inserted = many;
        inserted.insert(10, QStringLiteral("new"));
        QTest::newRow("the same rows") << many << many;
        QTest::newRow("one leaves the first chunk") << many << firstGone;
        QTest::newRow("one comes into the first chunk") << many << inserted;
        QTest::newRow("reversed") << many << reversed;
        QTest::newRow("shrunk to a few") << many << countKeys(150, 155);
        QTest::newRow("grown from a few") << countKeys(0, 5) << many;
        QTest::newRow("emptied") << many << QStringList();
    }

    void rowsAreKeptAcrossChunks()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ColumnFixture f;
        f.render(before);
        QCOMPARE(f.onScreen(), before);
        QHash<QString, QPointer<QWidget>> first;
        for (const QString &key : before)
            first.insert(key, f.column->find(key));

        const int madeBefore = f.made;
        f.render(after);
        QCOMPARE(f.column->keys(), after);
        QCOMPARE(f.onScreen(), after);
        for (const QString &key : before) {
            if (after.contains(key))
                QCOMPARE(f.column->find(key), first.value(key).data());
            else
                QVERIFY2(!first.value(key), qPrintable(key + QStringLiteral(" outlived its key")));
        }
        int added = 0;
        for (const QString &key : after)
            added += before.contains(key) ? 0 : 1;
        QCOMPARE(f.made - madeBefore, added);
        // Tab takes the rows top to bottom before what lies below the column, new rows too.
        QCOMPARE(f.tabOrder(), after + QStringList { QStringLiteral("foot") });
        // No chunk is crowded, and none is left without rows.
        const QList<QWidget *> chunks = f.column->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(chunks.size(), (after.size() + 63) / 64);
        for (const QWidget *chunk : chunks)
            QVERIFY(chunk->layout()->count() >= 1 && chunk->layout()->count() <= 64);
    }

    // A hairline lies between each two rows, also where one chunk ends and the next begins, and none
    // above the first row or below the last.
    void hairlinesLieBetweenRows()
    {
        ColumnFixture f;
        f.render(countKeys(0, 70));
        const QImage shot = f.column->grab().toImage();
        // The gap above a row differs from the row's own blank background only when a line fills it.
        const auto lineAbove = [&](const QString &key) {
            const int top = f.column->find(key)->mapTo(f.column, QPoint()).y();
            return top >= 1 && shot.pixel(150, top - 1) != shot.pixel(150, top + kRowHeight / 2);
        };
        QVERIFY(lineAbove(QStringLiteral("1")));
        QVERIFY(lineAbove(QStringLiteral("64"))); // the first row of the second chunk
        QVERIFY(lineAbove(QStringLiteral("69")));
        QVERIFY(!lineAbove(QStringLiteral("0")));
        QCOMPARE(f.column->height(), 70 * kRowHeight + 69);
    }
};

VELMORA_TEST_MAIN(TestChunkedColumn)
#include "tst_ChunkedColumn.moc"
