#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/CardButton.h"
#include "design/DataSourcesFooter.h"
#include "design/FlowLayout.h"
#include "design/InsightCard.h"
#include "design/LeadBlockLayout.h"
#include "design/TextLabel.h"
#include "design/TrailingScroll.h"
#include "design/chart/GrowthLegend.h"
#include "support/TestMain.h"
#include "support/WidthHost.h"

#include <QScrollArea>
#include <QSet>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using Sizes = std::vector<QSizeF>;
using Rows = std::vector<std::vector<int>>;

Sizes widthsHigh(std::initializer_list<qreal> widths, qreal height = 20)
{
    Sizes sizes;
    for (const qreal w : widths)
        sizes.emplace_back(w, height);
    return sizes;
}

Rows itemsOf(const std::vector<FlowRow> &rows)
{
    Rows items;
    for (const FlowRow &row : rows)
        items.push_back(row.items);
    return items;
}

// A widget that asks for one fixed size and, optionally, a height that grows as it narrows.
class Block final : public QWidget
{
public:
    Block(QSize hint, int area = 0) : m_hint(hint), m_area(area)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        if (m_area > 0) {
            QSizePolicy policy = sizePolicy();
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        }
    }
    QSize sizeHint() const override { return m_hint; }
    bool hasHeightForWidth() const override { return m_area > 0; }
    int heightForWidth(int width) const override { return width > 0 ? (m_area + width - 1) / width : m_area; }
    // Another hint, told to the layout as a widget whose content changed tells it.
    void setHint(QSize hint)
    {
        m_hint = hint;
        updateGeometry();
    }

private:
    QSize m_hint;
    int m_area;
};

// Like wrapped text: its minimum size is the one it takes at its narrowest, 60 points wide.
class NarrowestBlock final : public QWidget
{
public:
    NarrowestBlock(QSize hint, int area) : m_hint(hint), m_area(area)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setArea(int area)
    {
        m_area = area;
        updateGeometry();
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return QSize(60, heightForWidth(60)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return (m_area + width - 1) / width; }

private:
    QSize m_hint;
    int m_area;
};

} // namespace

Q_DECLARE_METATYPE(Sizes)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(std::optional<qreal>)

class TestKitLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flowBreaksLikeWords_data()
    {
        QTest::addColumn<Sizes>("ideal");
        QTest::addColumn<std::optional<qreal>>("width");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("exact fit stays on the line") << widthsHigh({40, 40, 40}) << std::optional<qreal>(128)
                                                     << Rows{{0, 1, 2}} << QSizeF(128, 20);
        QTest::newRow("one point short wraps the third")
            << Sizes{{40, 20}, {40, 20}, {40, 30}} << std::optional<qreal>(127) << Rows{{0, 1}, {2}} << QSizeF(127, 20 + 4 + 30);
        QTest::newRow("too wide is clamped and alone") << widthsHigh({50, 300, 50}) << std::optional<qreal>(200)
                                                       << Rows{{0}, {1}, {2}} << QSizeF(200, 3 * 20 + 2 * 4);
        QTest::newRow("no children") << Sizes{} << std::optional<qreal>(200) << Rows{} << QSizeF(200, 0);
        QTest::newRow("no children, no width") << Sizes{} << std::optional<qreal>() << Rows{} << QSizeF(0, 0);
        QTest::newRow("no width puts all on one line") << widthsHigh({400, 500, 600}) << std::optional<qreal>()
                                                       << Rows{{0, 1, 2}} << QSizeF(400 + 4 + 500 + 4 + 600, 20);
        QTest::newRow("line height is the tallest") << Sizes{{30, 20}, {30, 30}} << std::optional<qreal>(100)
                                                    << Rows{{0, 1}} << QSizeF(100, 30);
    }
    void flowBreaksLikeWords()
    {
        QFETCH(Sizes, ideal);
        QFETCH(std::optional<qreal>, width);
        QFETCH(Rows, rows);
        QFETCH(QSizeF, size);
        QCOMPARE(itemsOf(flowRows(ideal, width.value_or(qInf()), 4)), rows);
        QCOMPARE(flowSize(ideal, width, 4), size);
    }

    void flowPlacesAtTheLineTop()
    {
        // Two lines: a 20- and a 30-high chip, then a 300-wide one narrowed to the 200 there is.
        const std::vector<QRectF> placed = flowPlacements(Sizes{{60, 20}, {60, 30}, {300, 10}}, QRectF(10, 5, 200, 500), 4);
        const std::vector<QRectF> expected{QRectF(10, 5, 60, 20), QRectF(74, 5, 60, 30), QRectF(10, 5 + 30 + 4, 200, 10)};
        QCOMPARE(placed, expected);
    }

    void flowLayoutWrapsWidgets()
    {
        QWidget host;
        // No margins of its own: a flow of chips lines up with the text beside and above it.
        auto *flow = new FlowLayout(4, &host);
        auto *a = new Block(QSize(40, 20));
        auto *b = new Block(QSize(40, 30));
        auto *c = new Block(QSize(40, 20));
        flow->addWidget(a);
        flow->addWidget(b);
        flow->addWidget(c);
        QVERIFY(flow->hasHeightForWidth());
        QCOMPARE(flow->heightForWidth(128), 30);
        QCOMPARE(flow->heightForWidth(127), 30 + 4 + 20);
        QCOMPARE(flow->sizeHint(), QSize(1, 20 + 4 + 30 + 4 + 20));
        flow->setGeometry(QRect(0, 0, 127, 54));
        QCOMPARE(a->geometry(), QRect(0, 0, 40, 20));
        QCOMPARE(b->geometry(), QRect(44, 0, 40, 30));
        QCOMPARE(c->geometry(), QRect(0, 34, 40, 20));
        // A hidden child takes no room.
        b->hide();
        QCOMPARE(flow->heightForWidth(127), 20);

        // Wider than the row: cut to it, unless the widget holds a minimum width of its own.
        auto *wide = new Block(QSize(200, 20));
        auto *whole = new Block(QSize(200, 20));
        whole->setMinimumWidth(200);
        flow->addWidget(wide);
        flow->addWidget(whole);
        flow->setGeometry(QRect(0, 0, 127, 200));
        QCOMPARE(wide->width(), 127);
        QCOMPARE(whole->width(), 200);
    }

    // A child whose height follows its width (wrapped text), narrowed to a line shorter than its hint,
    // takes the height it needs at the line's width; one that fits keeps its hint.
    void flowGivesANarrowedWrappingChildItsHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        QTest::newRow("room for its hint") << 400 << QSize(300, 20);
        QTest::newRow("exactly its hint") << 300 << QSize(300, 20);
        QTest::newRow("narrowed by a third") << 200 << QSize(200, 30);
        QTest::newRow("narrowed to a third") << 100 << QSize(100, 60);
    }
    void flowGivesANarrowedWrappingChildItsHeight()
    {
        QFETCH(int, width);
        QFETCH(QSize, size);
        QWidget host;
        auto *flow = new FlowLayout(4, &host);
        auto *label = new Block(QSize(120, 16));
        auto *text = new Block(QSize(300, 20), 6000);
        flow->addWidget(label);
        flow->addWidget(text);
        // The label and the text share no line, so the flow is as high as both lines.
        QCOMPARE(flow->heightForWidth(width), 16 + 4 + size.height());
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        QCOMPARE(text->geometry(), QRect(QPoint(0, 16 + 4), size));
    }

    void flowInATopAlignedColumnGetsItsWrappedHeight()
    {
        // Cards align their content to the top: the column then gives a child no more than its hint,
        // lowered to its height for the width.
        QWidget column;
        auto *stack = new QVBoxLayout(&column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setAlignment(Qt::AlignTop);
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(4, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 5; ++i)
            flow->addWidget(new Block(QSize(80, 16)));
        stack->addWidget(chips);
        column.resize(170, 200);
        column.grab();
        QCOMPARE(chips->height(), 3 * 16 + 2 * 4);
        QCOMPARE(flow->sizeHint(), QSize(1, 5 * 16 + 4 * 4));
    }

    void adaptiveColumnCount_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("minimum");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<int>("columns");
        QTest::newRow("380: one short of two") << 771.0 << 380.0 << 12.0 << 1;
        QTest::newRow("380: exactly two") << 772.0 << 380.0 << 12.0 << 2;
        QTest::newRow("230: one short of two") << 469.0 << 230.0 << 10.0 << 1;
        QTest::newRow("230: exactly two") << 470.0 << 230.0 << 10.0 << 2;
        QTest::newRow("230: four") << 950.0 << 230.0 << 10.0 << 4;
        QTest::newRow("300: three") << 924.0 << 300.0 << 12.0 << 3;
        QTest::newRow("460: narrower than one column") << 200.0 << 460.0 << 12.0 << 1;
        QTest::newRow("no width") << 0.0 << 460.0 << 12.0 << 1;
    }
    void adaptiveColumnCount()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, minimum);
        QFETCH(qreal, spacing);
        QFETCH(int, columns);
        const AdaptiveColumns got = adaptiveColumns(width, minimum, spacing);
        QCOMPARE(got.count, columns);
        // The columns and their gaps fill the width exactly, and never spill past it.
        QCOMPARE(got.width * columns + spacing * (columns - 1), qMax<qreal>(width, spacing * (columns - 1)));
    }

    void adaptiveGridRowsAreAsHighAsTheirTallestCell()
    {
        const AdaptiveColumns two{2, 100};
        const std::vector<QRectF> cells = adaptiveGridCells(two, 12, 10, Sizes{{100, 40}, {100, 70}, {60, 20}});
        const std::vector<QRectF> expected{QRectF(0, 0, 100, 40), QRectF(112, 0, 100, 70), QRectF(0, 80, 60, 20)};
        QCOMPARE(cells, expected);
        QCOMPARE(adaptiveGridHeight(two, 10, Sizes{{100, 40}, {100, 70}, {60, 20}}), 100.0);
        QCOMPARE(adaptiveGridHeight(two, 10, Sizes{}), 0.0);
    }

    void adaptiveGridLayoutAsksCellsForTheirHeightAtTheColumnWidth()
    {
        QWidget host;
        auto *grid = new AdaptiveGridLayout(380, 12, 12, &host);
        grid->setContentsMargins(0, 0, 0, 0);
        // Text-like cells: 38,000 square points of content, so a narrower column makes them taller.
        auto *a = new Block(QSize(380, 100), 38000);
        auto *b = new Block(QSize(380, 100), 38000);
        auto *c = new Block(QSize(380, 100), 19000);
        grid->addWidget(a);
        grid->addWidget(b);
        grid->addWidget(c);
        QVERIFY(grid->hasHeightForWidth());
        // Two columns of 380: rows of 100 and 50.
        QCOMPARE(grid->heightForWidth(772), 100 + 12 + 50);
        // One column of 771: three rows.
        QCOMPARE(grid->heightForWidth(771), 50 + 12 + 50 + 12 + 25);
        grid->setGeometry(QRect(0, 0, 772, 162));
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(a->geometry(), QRect(0, 0, 380, 100));
        QCOMPARE(b->geometry(), QRect(392, 0, 380, 100));
        QCOMPARE(c->geometry(), QRect(0, 112, 380, 50));
    }

    void adaptiveGridGivesWrappedTextItsHeightAtTheColumnWidth()
    {
        // Wrapped text reports as its minimum the height it needs at its narrowest, a word a line; in a
        // wide column it needs far less, and the row takes that.
        QWidget host;
        auto *grid = new AdaptiveGridLayout(300, 10, 10, &host);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *text = new NarrowestBlock(QSize(300, 20), 6000);
        grid->addWidget(text);
        QCOMPARE(text->minimumSizeHint().height(), 100);
        QCOMPARE(grid->heightForWidth(300), 20);
        grid->setGeometry(QRect(0, 0, 300, 20));
        QCOMPARE(text->geometry(), QRect(0, 0, 300, 20));
    }

    // The grid keeps its answers per width until a cell changes: a cell that grows, a cell that hides and
    // one that is added each give the next question a new answer.
    void adaptiveGridAnswersFollowItsCells()
    {
        QWidget host;
        auto *grid = new AdaptiveGridLayout(300, 10, 10, &host);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *first = new NarrowestBlock(QSize(300, 20), 6000);
        auto *second = new NarrowestBlock(QSize(300, 20), 3000);
        grid->addWidget(first);
        grid->addWidget(second);
        QCOMPARE(grid->heightForWidth(300), 20 + 10 + 10);
        QCOMPARE(grid->heightForWidth(300), 20 + 10 + 10);
        first->setArea(12000);
        QCOMPARE(grid->heightForWidth(300), 40 + 10 + 10);
        second->hide();
        QCOMPARE(grid->heightForWidth(300), 40);
        grid->addWidget(new NarrowestBlock(QSize(300, 20), 900));
        QCOMPARE(grid->heightForWidth(300), 40 + 10 + 3);
        QCOMPARE(grid->heightForWidth(610), 40);
    }

    // A row of tiles wraps onto the fewest lines that hold its tiles, shared evenly, and never shows more
    // columns than tiles.
    void tileRowsWrapEvenly_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("columns");
        // Columns of at least 100, 10 apart.
        QTest::newRow("five in one line") << 540.0 << 5 << 5;
        QTest::newRow("five where three fit: three over two") << 400.0 << 5 << 3;
        QTest::newRow("five where four fit: still three over two") << 430.0 << 5 << 3;
        QTest::newRow("four where three fit: two over two") << 400.0 << 4 << 2;
        QTest::newRow("two in a wide row take the width") << 900.0 << 2 << 2;
        QTest::newRow("narrower than one") << 60.0 << 4 << 1;
        QTest::newRow("no tiles") << 400.0 << 0 << 3;
    }
    void tileRowsWrapEvenly()
    {
        QFETCH(qreal, width);
        QFETCH(int, cells);
        QFETCH(int, columns);
        const AdaptiveColumns got = evenTileColumns(width, 100, 10, cells);
        QCOMPARE(got.count, columns);
        QCOMPARE(got.width * columns + 10 * (columns - 1), qMax<qreal>(width, 10 * (columns - 1)));
    }

    // Tiles of one line take the height of its tallest; a short row keeps the columns of a full one.
    void tileRowLayoutLinesTakeTheirTallestTile()
    {
        QWidget host;
        auto *grid = new AdaptiveGridLayout(100, 10, 10, &host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setTileRows(true);
        auto *a = new Block(QSize(100, 40), 0);
        auto *b = new Block(QSize(100, 70), 0);
        auto *c = new Block(QSize(100, 20), 0);
        for (QWidget *tile : {a, b, c})
            grid->addWidget(tile);
        // Two columns: a and b on one line, c alone below.
        QCOMPARE(grid->heightForWidth(300), 70 + 10 + 20);
        grid->setGeometry(QRect(0, 0, 300, 100));
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(a->geometry(), QRect(0, 0, 145, 70));
        QCOMPARE(b->geometry(), QRect(155, 0, 145, 70));
        QCOMPARE(c->geometry(), QRect(0, 80, 145, 20));
        grid->setTileRows(true, 4);
        grid->setGeometry(QRect(0, 0, 430, 70));
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(c->geometry(), QRect(220, 0, 100, 70));
        // A tile that cannot be narrower than 220 sends the line to fewer, wider columns.
        b->setMinimumWidth(220);
        grid->setGeometry(QRect(0, 0, 430, 70));
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(b->geometry().width(), 430);
    }

    // The lead block sits beside the rest while the rest has its width there, else above it.
    void leadBlockGoesAboveWhereTheRestHasNoRoom_data()
    {
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("lead");
        QTest::addColumn<QRect>("rest");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("leadAtTop");
        // A lead of 170 by 60, 16 apart from a rest of 38,000 square points that needs 300 beside it.
        QTest::newRow("room beside") << false << false << 500 << QRect(0, 0, 170, 60) << QRect(186, 0, 314, 122) << 122 << false;
        QTest::newRow("exactly the room") << false << false << 486 << QRect(0, 0, 170, 60) << QRect(186, 0, 300, 127) << 127 << false;
        QTest::newRow("one short: above") << false << false << 485 << QRect(0, 0, 170, 60) << QRect(0, 76, 485, 79) << 60 + 16 + 79 << false;
        // At the end the lead follows the rest, centred on its height, and goes below it.
        QTest::newRow("at the end, beside") << true << false << 500 << QRect(330, 31, 170, 60) << QRect(0, 0, 314, 122) << 122 << false;
        QTest::newRow("at the end, beside, at the top") << true << false << 500 << QRect(330, 0, 170, 60) << QRect(0, 0, 314, 122) << 122 << true;
        QTest::newRow("at the end, below") << true << false << 485 << QRect(0, 95, 170, 60) << QRect(0, 0, 485, 79) << 79 + 16 + 60 << false;
        // Centred, the shorter block of the two sits in the middle of the taller one's height.
        QTest::newRow("centred, the rest taller") << false << true << 500 << QRect(0, 31, 170, 60) << QRect(186, 0, 314, 122) << 122 << false;
        QTest::newRow("centred, the lead taller") << false << true << 1000 << QRect(0, 0, 170, 60) << QRect(186, 6, 814, 47) << 60 << false;
        QTest::newRow("centred, at the end") << true << true << 1000 << QRect(830, 0, 170, 60) << QRect(0, 6, 814, 47) << 60 << false;
        QTest::newRow("centred, one short: above") << false << true << 485 << QRect(0, 0, 170, 60) << QRect(0, 76, 485, 79) << 60 + 16 + 79 << false;
        // Above the rest, a lead that can narrow is given no more than the row, never less than its minimum.
        QTest::newRow("row narrower than the lead") << false << false << 150 << QRect(0, 0, 150, 60) << QRect(0, 76, 150, 254) << 60 + 16 + 254 << false;
        QTest::newRow("row narrower than the lead's minimum") << false << false << 90 << QRect(0, 0, 120, 60) << QRect(0, 76, 90, 423) << 60 + 16 + 423 << false;
    }
    void leadBlockGoesAboveWhereTheRestHasNoRoom()
    {
        QFETCH(bool, atEnd);
        QFETCH(bool, centred);
        QFETCH(int, width);
        QFETCH(QRect, lead);
        QFETCH(QRect, rest);
        QFETCH(int, height);
        QFETCH(bool, leadAtTop);
        QWidget host;
        auto *layout = new LeadBlockLayout(16, 300, &host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *leadBlock = new Block(QSize(170, 60), 0);
        if (width >= 300)
            leadBlock->setFixedWidth(170);
        else
            leadBlock->setMinimumWidth(120);
        auto *restBlock = new Block(QSize(300, 100), 38000);
        layout->setLeadAtEnd(atEnd);
        layout->setCentred(centred);
        layout->addWidget(atEnd ? restBlock : leadBlock);
        layout->addWidget(atEnd ? leadBlock : restBlock);
        if (leadAtTop)
            layout->setAlignment(leadBlock, Qt::AlignTop);
        QCOMPARE(layout->heightForWidth(width), height);
        layout->setGeometry(QRect(0, 0, width, height));
        QCOMPARE(leadBlock->geometry(), lead);
        QCOMPARE(restBlock->geometry(), rest);
    }

    // A layout of its own as the rest is placed as a widget would be, and the widgets put in it after it
    // was added belong to the host; taken out again, the layout is no longer the lead block's.
    void leadBlockPlacesALayoutAsItsRest_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("lead");
        QTest::addColumn<QRect>("fixed");
        QTest::addColumn<QRect>("growing");
        QTest::addColumn<int>("height");
        // A row of a 100 points wide block and one that takes the rest, 10 apart, then a lead of 170 by 60.
        QTest::newRow("beside") << 500 << QRect(330, 0, 170, 60) << QRect(0, 0, 100, 40) << QRect(110, 0, 204, 40) << 60;
        QTest::newRow("below") << 485 << QRect(0, 56, 170, 60) << QRect(0, 0, 100, 40) << QRect(110, 0, 375, 40) << 40 + 16 + 60;
    }
    void leadBlockPlacesALayoutAsItsRest()
    {
        QFETCH(int, width);
        QFETCH(QRect, lead);
        QFETCH(QRect, fixed);
        QFETCH(QRect, growing);
        QFETCH(int, height);
        QWidget host;
        auto *layout = new LeadBlockLayout(16, 300, &host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setLeadAtEnd(true);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        layout->addLayout(row);
        auto *fixedBlock = new Block(QSize(100, 40));
        fixedBlock->setFixedWidth(100);
        auto *growingBlock = new Block(QSize(200, 30));
        row->addWidget(fixedBlock);
        row->addWidget(growingBlock, 1);
        auto *leadBlock = new Block(QSize(170, 60));
        leadBlock->setFixedWidth(170);
        layout->addWidget(leadBlock);
        QCOMPARE(fixedBlock->parentWidget(), &host);
        QCOMPARE(growingBlock->parentWidget(), &host);

        QCOMPARE(layout->heightForWidth(width), height);
        layout->setGeometry(QRect(0, 0, width, height));
        QCOMPARE(leadBlock->geometry(), lead);
        QCOMPARE(fixedBlock->geometry(), fixed);
        QCOMPARE(growingBlock->geometry(), growing);

        std::unique_ptr<QLayoutItem> taken(layout->takeAt(0));
        QCOMPARE(taken->layout(), static_cast<QLayout *>(row));
        QCOMPARE(row->parent(), nullptr);
    }

    // A lead block answers from its blocks as they are now, however often it was asked before: a lead
    // that grows, or one that hides, changes its heights and hint at once. A layout given as the rest is
    // placed where a widget would be, its widgets in the lead block's widget.
    void leadBlockFollowsItsBlocks()
    {
        QWidget host;
        auto *layout = new LeadBlockLayout(16, 300, &host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *lead = new Block(QSize(170, 60));
        lead->setFixedWidth(170);
        layout->addWidget(lead);
        auto *rest = new QHBoxLayout;
        rest->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(rest);
        auto *restBlock = new Block(QSize(300, 100), 38000);
        rest->addWidget(restBlock);
        QCOMPARE(restBlock->parentWidget(), &host);
        for (int asked = 0; asked < 2; ++asked) {
            QCOMPARE(layout->heightForWidth(500), 122);
            QCOMPARE(layout->sizeHint(), QSize(170 + 16 + 300, 127));
            QCOMPARE(layout->minimumSize().width(), 170);
        }
        lead->setHint(QSize(170, 140));
        QCOMPARE(layout->heightForWidth(500), 140);
        QCOMPARE(layout->sizeHint().height(), 140);
        layout->setGeometry(QRect(0, 0, 500, 140));
        QCOMPARE(restBlock->geometry(), QRect(186, 0, 314, 122));
        lead->hide();
        QCOMPARE(layout->heightForWidth(500), 76);
        QCOMPARE(layout->sizeHint(), QSize(300, 127));
        QCOMPARE(layout->minimumSize().width(), 0);
    }

    // Chips set to wrap stay on one line while it holds them and go onto more lines, as high as those
    // lines, where it does not; a picked app stays picked across the change.
    void appChipsWrapOntoLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("room for all") << 600 << 1;
        QTest::newRow("two chips a line") << 200 << 2;
        QTest::newRow("one chip a line") << 120 << 3;
    }
    void appChipsWrapOntoLines()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        QWidget host;
        auto *chips = new AppFilterChips({ { u"1"_s, u"Fieldnotes"_s, std::nullopt }, { u"2"_s, u"Crumbs"_s, std::nullopt } }, u"2"_s);
        chips->setWraps(true);
        QVERIFY(chips->hasHeightForWidth());
        const int height = chips->heightForWidth(width);
        QVERIFY(test::showAtWidth(host, chips, width));
        // No wider than their one line, nor than the row.
        QCOMPARE(chips->geometry(), QRect(0, 0, std::min(width, chips->sizeHint().width()), height));
        const QList<RDFilterChip *> buttons = chips->findChildren<RDFilterChip *>();
        QCOMPARE(buttons.size(), 3);
        QSet<int> tops;
        for (const RDFilterChip *chip : buttons) {
            QVERIFY(chips->rect().contains(chip->geometry()));
            QVERIFY(chip->geometry().bottom() < height);
            tops.insert(chip->y());
            for (const RDFilterChip *other : buttons)
                QVERIFY(chip == other || !chip->geometry().intersects(other->geometry()));
        }
        QCOMPARE(tops.size(), lines);
        QCOMPARE(chips->picked(), std::optional<QString>(u"2"_s));
        QVERIFY(buttons.at(2)->isOn());
    }

    // The data sources' cards and a wrapping chart key keep to one line while it has the room, and go on
    // more lines in a narrow page, where every label stays whole and nothing is wider than the page.
    void footerCardsAndKeyWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("wide") << 877 << true;
        QTest::newRow("narrow") << 300 << false;
    }
    void footerCardsAndKeyWrapWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        DataSourcesFooter footer({ { QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"), QStringLiteral("Daily numbers \u00B7 Dec 25"), true },
                                   { QStringLiteral("Rank checks"), QStringLiteral("trophy"), QStringLiteral("This computer \u00B7 Dec 26"), true },
                                   { QStringLiteral("Posts"), QStringLiteral("megaphone"), QStringLiteral("Logged by you \u00B7 Dec 26"), false } },
                                 std::nullopt, {});
        QList<GrowthLegend::Item> items;
        for (const char *name : { "Fieldnotes", "Crumbs", "Tidewatch", "Downloads" })
            items.append({ QString::fromLatin1(name), QString::fromLatin1(name), RDColor::accent, std::nullopt, false });
        GrowthLegend key(items, nullptr, true);
        for (QWidget *shown : std::initializer_list<QWidget *> { &footer, &key }) {
            QVERIFY2(shown->minimumSizeHint().width() <= width, shown->metaObject()->className());
            shown->resize(width, shown->heightForWidth(width));
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        QCoreApplication::processEvents();
        const auto tops = [](const QList<QWidget *> &widgets) {
            QSet<int> found;
            for (const QWidget *widget : widgets)
                found.insert(widget->mapTo(widget->window(), QPoint()).y());
            return found.size();
        };
        QList<QWidget *> cards;
        for (QWidget *child : footer.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<Card *>(child))
                cards.append(child);
        }
        QCOMPARE(cards.size(), 3);
        QCOMPARE(tops(cards) == 1, oneLine);
        const QList<QWidget *> entries = key.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(entries.size(), 4);
        QCOMPARE(tops(entries) == 1, oneLine);
        for (const TextLabel *label : key.findChildren<TextLabel *>()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY(label->mapTo(&key, QPoint(label->width(), 0)).x() <= width);
        }
    }

    // A one-line flow (a legend beside a title) asks for all its entries on one line, and given less it
    // wraps them, as high as its lines; a figure that asks for its whole line wraps only where it must.
    void oneLineHintsWrapOnlyWhenNarrower_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        // Three entries of 100, 140 and 120 points, 10 apart: 380 on one line.
        QTest::newRow("wider than the line") << 500 << 1;
        QTest::newRow("exactly the line") << 380 << 1;
        QTest::newRow("one point short") << 379 << 2;
        QTest::newRow("one entry a line") << 150 << 3;
    }
    void oneLineHintsWrapOnlyWhenNarrower()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        OneLineFlow flow(10);
        for (const int entry : { 100, 140, 120 })
            flow.flow()->addWidget(new Block(QSize(entry, 20)));
        QCOMPARE(flow.sizeHint(), QSize(380, 20));
        QCOMPARE(flow.heightForWidth(width), lines * 20 + (lines - 1) * 10);

        // A wrapping text past the usual cap of a hint (480) asks for its whole line all the same.
        const QString words = QStringLiteral("Ahead on three of five searches this week");
        QFont large;
        large.setPixelSize(40);
        TextLabel figure(words, large, RDColor::ink);
        figure.setLines(TextLabel::Lines::wrap);
        figure.setWholeLineHint(true);
        const int whole = TextLabel(words, large, RDColor::ink).sizeHint().width();
        QVERIFY(whole > 480);
        QCOMPARE(figure.sizeHint().width(), whole);
        const int oneLine = figure.heightForWidth(whole);
        QCOMPARE(figure.sizeHint().height(), oneLine);
        const int narrower = whole * width / 500;
        QCOMPARE(figure.heightForWidth(narrower) > oneLine, narrower < whole);
    }

    void wrappingTextGetsEveryLineInBoxLayouts()
    {
        // Three insight cards side by side, as pages set them: the narrow card's long headline wraps and
        // must get the height of all its lines, not the one line of its widest shape.
        const QString longHeadline = QStringLiteral("0% of the money is from outside the United States of America");
        QWidget row;
        auto *cards = new QHBoxLayout(&row);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->addWidget(new InsightCard(InsightKind::good, QStringLiteral("Funnel"), QStringLiteral("Short"), std::nullopt));
        auto *wide = new InsightCard(InsightKind::neutral, QStringLiteral("Abroad"), longHeadline, std::nullopt);
        cards->addWidget(wide);
        cards->addWidget(new InsightCard(InsightKind::doThis, QStringLiteral("Other"), QStringLiteral("Short"), std::nullopt));
        row.resize(900, row.heightForWidth(900));
        row.grab();
        TextLabel *headline = nullptr;
        for (TextLabel *label : wide->findChildren<TextLabel *>())
            if (label->text() == longHeadline)
                headline = label;
        QVERIFY(headline);
        QVERIFY(headline->heightForWidth(headline->width()) > QFontMetrics(headline->font()).height());
        QCOMPARE(headline->height(), headline->heightForWidth(headline->width()));

        // In a plain column with spare room the label keeps to its text's height.
        QWidget column;
        auto *stack = new QVBoxLayout(&column);
        auto *label = new TextLabel(longHeadline, QFont(), RDColor::ink);
        label->setLines(TextLabel::Lines::wrap);
        stack->addWidget(label);
        stack->addStretch(1);
        column.resize(120, 400);
        column.grab();
        QCOMPARE(label->height(), label->heightForWidth(label->width()));
    }

    void cardsGiveWrappedTextEveryLine_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("card") << false;
        QTest::newRow("card button") << true;
    }

    void cardsGiveWrappedTextEveryLine()
    {
        // A card narrower than its hint's width (one of three in a row) gets its height for its width;
        // the wrapped headline inside must get every line of it, not the one line of its widest shape.
        QFETCH(bool, button);
        QWidget column;
        auto *stack = new QVBoxLayout(&column);
        stack->setContentsMargins(0, 0, 0, 0);
        QWidget *card = button ? static_cast<QWidget *>(new RDCardButton(16, 16)) : static_cast<QWidget *>(new Card(16, 16));
        QVBoxLayout *content = button ? static_cast<RDCardButton *>(card)->contentLayout() : static_cast<Card *>(card)->contentLayout();
        auto *headline = new TextLabel(QStringLiteral("Big days 1.70x, quiet 1.21x on every platform"), QFont(), RDColor::ink, card);
        headline->setLines(TextLabel::Lines::wrap);
        content->addWidget(new TextLabel(QStringLiteral("Title"), QFont(), RDColor::ink, card));
        content->addWidget(headline);
        stack->addWidget(card);
        stack->addStretch(1);
        column.resize(200, 400);
        column.grab();
        QVERIFY(headline->heightForWidth(headline->width()) > QFontMetrics(headline->font()).height());
        QCOMPARE(headline->height(), headline->heightForWidth(headline->width()));
        // The content stays at the top of a card taller than it.
        card->setFixedHeight(card->height() + 40);
        column.grab();
        QCOMPARE(headline->height(), headline->heightForWidth(headline->width()));
        QVERIFY(headline->geometry().bottom() < card->height() - 40);
    }

    // A sideways area that keeps its end in view: through every change of its range while it is at the
    // end, never once the user has scrolled back, and again once they are back at the end.
    void anAreaKeptAtItsEndFollowsItUntilScrolledBack()
    {
        QScrollArea area;
        auto *content = new QWidget;
        content->resize(1000, 40);
        area.setWidget(content);
        area.resize(400, 80);
        QScrollBar *bar = area.horizontalScrollBar();
        keepAtTheEnd(*bar);
        area.show();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        const auto following = [&](const char *step) {
            if (bar->value() != bar->maximum())
                qWarning("%s: at %d of %d", step, bar->value(), bar->maximum());
            return bar->value() == bar->maximum();
        };
        area.resize(300, 80);
        QVERIFY(following("narrower"));
        content->resize(1200, 40);
        QVERIFY(following("a column more"));
        bar->setValue(100);
        area.resize(250, 80);
        content->resize(1300, 40);
        QCOMPARE(bar->value(), 100);
        bar->setValue(bar->maximum());
        content->resize(1400, 40);
        QVERIFY(following("back at the end"));
    }
};

VELMORA_TEST_MAIN(TestKitLayouts)
#include "tst_KitLayouts.moc"
