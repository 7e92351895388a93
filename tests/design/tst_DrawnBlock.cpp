#include "design/DrawnBlock.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace velmora;

class tst_DrawnBlock : public QObject
{
    Q_OBJECT

private slots:
    // An equal value leaves the drawing alone; another one replaces it; a value that draws nothing hides
    // the block and the next drawing shows it again.
    void drawsOnlyWhatChanged()
    {
        QWidget page;
        int draws = 0;
        auto *block = new DrawnBlock<QString>(QStringLiteral("title"), [&draws](const QString &text, QWidget *parent) -> QWidget * {
            ++draws;
            return text.isEmpty() ? nullptr : new QLabel(text, parent);
        }, &page);
        page.show();
        QVERIFY(block->setInput(QStringLiteral("Mar 5")));
        const QPointer<QWidget> first = block->inside();
        QVERIFY(!block->setInput(QStringLiteral("Mar 5")));
        QCOMPARE(draws, 1);
        QCOMPARE(block->inside(), first.data());

        QVERIFY(block->setInput(QStringLiteral("Mar 6")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(static_cast<QLabel *>(block->inside())->text(), QStringLiteral("Mar 6"));

        QVERIFY(block->setInput(QString()));
        QVERIFY(!block->isVisibleTo(&page) && !block->inside());
        QVERIFY(block->setInput(QStringLiteral("Mar 7")));
        QVERIFY(block->isVisibleTo(&page) && block->inside()->isVisibleTo(&page));
        QCOMPARE(block->objectName(), QStringLiteral("title"));
    }

    // A drawing given with the value, taking the parent or not, is adopted as the block's own.
    void drawingsGivenWithTheValue()
    {
        DrawnBlock<int> block;
        block.setInput(1, [](int n) -> QWidget * { return new QLabel(QString::number(n)); });
        QCOMPARE(block.inside()->parentWidget(), &block);
        block.setInput(2, [](int n, QWidget *parent) -> QWidget * { return new QLabel(QString::number(n), parent); });
        QCOMPARE(static_cast<QLabel *>(block.inside())->text(), QStringLiteral("2"));
        DrawnBlock<int> adopting([](int n) { return new QLabel(QString::number(n)); });
        adopting.setInput(3);
        QCOMPARE(adopting.inside()->parentWidget(), &adopting);
    }
};

VELMORA_TEST_MAIN(tst_DrawnBlock)
#include "tst_DrawnBlock.moc"
