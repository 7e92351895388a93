#include "design/DrawnBlock.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace {

// A wrapping text block that notes every width it is measured at.
class NoteBlock final : public QLabel
{
public:
    using Input = QString;

    NoteBlock(const QString &text, QWidget *parent) : QLabel(text, parent) { setWordWrap(true); }
    void setInput(const QString &text) { setText(text); }
    int heightForWidth(int width) const override
    {
        measuredAt.append(width);
        return QLabel::heightForWidth(width);
    }

    mutable QList<int> measuredAt;
};

} // namespace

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

    // A block hidden until drawn stays off the page while its value draws nothing and shows with its
    // first drawing.
    void hiddenUntilDrawn()
    {
        QWidget page;
        auto *block = new DrawnBlock<bool>(QString(), [](bool shown, QWidget *parent) -> QWidget * {
            return shown ? new QLabel(QStringLiteral("No usage data yet"), parent) : nullptr;
        }, &page);
        block->hideUntilDrawn();
        page.show();
        QVERIFY(!block->isVisible());
        block->setInput(false);
        QVERIFY(!block->isVisible());
        block->setInput(true);
        QVERIFY(block->isVisible() && block->inside()->isVisible());
    }

    void fedShowsOnThePageAndKeepsItsBlock_data()
    {
        QTest::addColumn<bool>("pageOnScreen");
        QTest::newRow("made before the page shows") << false;
        QTest::newRow("made while the page is on screen") << true;
    }

    // A fed block shows with the page, at the page's width, whether it was made before the page showed
    // or while it was on screen; hidden and fed again, it is the same widget with the new text. Made
    // before the page shows, it is not measured until the page lays it out.
    void fedShowsOnThePageAndKeepsItsBlock()
    {
        QFETCH(bool, pageOnScreen);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *slot = new DrawnBlock<QString>(QString(), {}, &page);
        slot->hideUntilDrawn();
        layout->addWidget(slot);
        layout->addStretch();
        page.resize(420, 300);
        if (pageOnScreen) {
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QVERIFY(!slot->isVisible());
        }

        int made = 0;
        const auto make = [&made](const QString &text, QWidget *parent) {
            ++made;
            return new NoteBlock(text, parent);
        };
        const QPointer<NoteBlock> block = slot->feed<NoteBlock>(QStringLiteral("Sessions rose 12% this week"), make);
        QVERIFY(block);
        if (pageOnScreen) {
            QVERIFY(block->isVisible());
        } else {
            QVERIFY(block->measuredAt.isEmpty());
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
        }
        QVERIFY(block->isVisible());
        QTRY_COMPARE(block->width(), page.width());

        slot->hide();
        QVERIFY(!block->isVisible());
        QCOMPARE(slot->feed<NoteBlock>(QStringLiteral("Sessions fell 3% this week"), make), block.data());
        QCOMPARE(made, 1);
        QCOMPARE(slot->insideAs<NoteBlock>(), block.data());
        QVERIFY(block->isVisible());
        QCOMPARE(block->text(), QStringLiteral("Sessions fell 3% this week"));
        QTRY_COMPARE(block->width(), page.width());
    }
};

VELMORA_TEST_MAIN(tst_DrawnBlock)
#include "tst_DrawnBlock.moc"
