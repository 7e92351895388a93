#include "design/BlockSlot.h"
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

class tst_BlockSlot : public QObject
{
    Q_OBJECT

private slots:
    void showsOnThePageAndKeepsItsBlock_data()
    {
        QTest::addColumn<bool>("pageOnScreen");
        QTest::newRow("made before the page shows") << false;
        QTest::newRow("made while the page is on screen") << true;
    }

    // The block shows with the page, at the page's width, whether it was made before the page showed or
    // while it was on screen; taken off and shown again, it is the same widget with the new text. Made
    // before the page shows, it is not measured until the page lays it out.
    void showsOnThePageAndKeepsItsBlock()
    {
        QFETCH(bool, pageOnScreen);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        BlockSlot<NoteBlock> slot(&page);
        layout->addWidget(slot.host());
        layout->addStretch();
        page.resize(420, 300);
        if (pageOnScreen) {
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
        }

        int made = 0;
        const auto make = [&made](const QString &text, QWidget *parent) {
            ++made;
            return new NoteBlock(text, parent);
        };
        const QPointer<NoteBlock> block = slot.show(QStringLiteral("Sessions rose 12% this week"), make);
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

        slot.hide();
        QVERIFY(!block->isVisible());
        QCOMPARE(slot.show(QStringLiteral("Sessions fell 3% this week"), make), block.data());
        QCOMPARE(made, 1);
        QVERIFY(block->isVisible());
        QCOMPARE(block->text(), QStringLiteral("Sessions fell 3% this week"));
        QTRY_COMPARE(block->width(), page.width());
    }
};

VELMORA_TEST_MAIN(tst_BlockSlot)
#include "tst_BlockSlot.moc"
