/*
 * Draws a table of per-country ranking figures whose lines fold from one row into two or three as
 * the card narrows. StatTable::setInput keys each row and either updates the existing row view or
 * makes one, so widgets outlive changes of data. The header and the rows each use a StatLineLayout
 * with the same fixed cell widths; that is what keeps the columns aligned, so a width changed in
 * one has to change in the other. Several cells paint their text themselves instead of using
 * labels. A click on a row's remove button comes back through a callback as the table's
 * removeClicked.
 */
#include "pages/keywords/StatTable.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/ChunkedColumn.h"
#include "design/DistinctKey.h"
#include "design/DayText.h"
#include "design/FlagPicture.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/PointToolTip.h"
#include "design/StaticLines.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/keywords/RankText.h"
#include "store/TextFormats.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace velmora::keywords {

namespace {

// Used by the header's first cell and by the country cells below it. As it feeds the width at
// which lines fold, a header of another width would fold at another point than its rows.
constexpr int kStatCountryWidth = 190;

// An empty cell that holds a column's width. It is 1 tall so that the other cells decide the
// height of the line.
QWidget *statFixedBox(int width, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(width, 1);
    return box;
}

class StatDivider final : public QWidget
{
public:
    explicit StatDivider(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::border.color());
    }
};

// The fixed width keeps a count's column in place however many digits it has; the text sits at the
// right edge so digits line up.
TextLabel *statCell(const QString &text, int width, QFont font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget *statHeaderCell(const QString &text, int width, Qt::Alignment alignment, QWidget *parent)
{
    TextLabel *label = makeColumnLabel(text, parent);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

constexpr int kStatSpacing = 8;
// The counts' cells, Top 3 to Ahead with the top-10 bar, side by side.
constexpr int kStatCountsWidth = 52 + 52 + 54 + 62 + 60 + 52 + 5 * kStatSpacing;
// Room for what ends a row: a tag, a remove button or nothing. The header keeps the same room with
// an empty box, so "Best" is as wide as the lists under it.
constexpr int kStatTrailingWidth = 64;
// The best searches get about ten characters beside the counts before they go below them.
constexpr int kStatBestBesideFrom = 80;
// The least width the last block needs to sit beside the counts: 8 + 80 + 8 + 64 = 160.
constexpr int kStatEndWidth = kStatSpacing + kStatBestBesideFrom + kStatSpacing + kStatTrailingWidth;

// The blocks of a line of the table, the header's or a row's: the country (with the app's icon), the
// counts, then the best searches and the trailing cell. Side by side where the width allows; in a narrow
// card the counts go below the country, then the best searches below the counts. Every line of one table
// has its width, so the header and the rows agree. Beside each other the blocks are centred on the line.
// One layout places the cells of all three blocks (a table has many lines, and blocks of their own
// widgets and layouts would be made, sized and placed for each): within a block the cells run left to
// right 8 apart at their own widths, the one that stretches taking what the block leaves.
class StatLineLayout final : public QLayout
{
public:
    // The order matters: insertCell sorts cells by these values, and blockCount sizes the
    // per-block arrays.
    enum Block { country, counts, end, blockCount };

    // The layout of `line`, or with no widget, a layout to be added to another.
    StatLineLayout(QWidget *line, const QMargins &margins) : QLayout(line)
    {
        setContentsMargins(margins);
        // The best searches are set 8 in from their column's leading edge.
        addSpacing(end, kStatSpacing);
    }
    ~StatLineLayout() override
    {
        // The layout owns its items but not the widgets in them, which belong to their parent
        // widget. The list is emptied before the items are deleted, so it never holds a dangling
        // item.
        for (const Cell &cell : std::exchange(m_cells, {}))
            delete cell.item;
    }

    void addWidget(Block block, QWidget *widget, bool stretches = false) { insertWidget(block, -1, widget, stretches); }
    // The widget at `index` of the block (at its end past it).
    void insertWidget(Block block, int index, QWidget *widget, bool stretches = false)
    {
        // Gives the widget the layout's parent widget, if there is one, and marks it as laid out,
        // as QLayout requires before an item is made for it.
        addChildWidget(widget);
        insertCell({ new QWidgetItemV2(widget), block, stretches }, index);
    }
    // Room of that width before the next cell of the block, with no spacing of its own.
    void addSpacing(Block block, int width) { insertCell({ new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), block, false }, -1); }

    // QLayout's own way in, which knows no blocks; an item added like this goes to the end of the
    // last block.
    void addItem(QLayoutItem *item) override { insertCell({ item, end, false }, -1); }
    int count() const override { return int(m_cells.size()); }
    QLayoutItem *itemAt(int index) const override { return index >= 0 && index < m_cells.size() ? m_cells.at(index).item : nullptr; }
    QLayoutItem *takeAt(int index) override
    {
        if (index < 0 || index >= m_cells.size())
            return nullptr;
        // The item passes to the caller and is not deleted here, as QLayout's contract demands.
        QLayoutItem *item = m_cells.takeAt(index).item;
        invalidate();
        return item;
    }
    void invalidate() override
    {
        // Qt calls this when a child's size hint or visibility changes. Without the reset, blocks
        // would be placed by stale sizes.
        m_sizes.reset();
        QLayout::invalidate();
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Worked through for blocks 20, 18 and 30 tall, with a country 190 wide and margins of 7
        // above and below: at width 800 all sit on one line, 30 + 14 = 44. At 600 the country goes
        // on top, 20 + 8 + 30 + 14 = 72. At 500 all three are stacked, 20 + 8 + 18 + 8 + 30 + 14 =
        // 98.
        const Sizes &sizes = blockSizes();
        const QMargins m = contentsMargins();
        const int inner = width - m.left() - m.right();
        const int height = besideCountry(sizes, inner) ? std::max(sizes.hint[country].height(), restHeight(sizes, inner - sizes.hint[country].width() - kStatSpacing))
                                                        : sizes.hint[country].height() + kStatSpacing + restHeight(sizes, inner);
        return height + m.top() + m.bottom();
    }
    QSize sizeHint() const override
    {
        // Beside, with the best searches at the width from which they sit there.
        const Sizes &sizes = blockSizes();
        const QMargins m = contentsMargins();
        const int rest = sizes.hint[counts].width() + kStatSpacing + std::max(kStatEndWidth, sizes.hint[end].width());
        const int width = m.left() + m.right() + sizes.hint[country].width() + kStatSpacing + std::max(kStatRestBesideFrom, rest);
        return { width, heightForWidth(width) };
    }
    QSize minimumSize() const override
    {
        // The width is that of the widest block, not of their sum, so a parent may shrink the line
        // until it stacks. The extra height of a stacked line comes from heightForWidth.
        const Sizes &sizes = blockSizes();
        return sizes.least[country].expandedTo(sizes.least[counts]).expandedTo(sizes.least[end]).grownBy(contentsMargins());
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const Sizes &sizes = blockSizes();
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const int countryWidth = sizes.hint[country].width();
        const int countryHeight = sizes.hint[country].height();
        // Must make the same choice as heightForWidth, or the blocks would not fit the height the
        // parent gave. Both go through besideCountry and restHeight for that reason.
        if (besideCountry(sizes, inner.width())) {
            const int restWidth = inner.width() - countryWidth - kStatSpacing;
            const int height = restHeight(sizes, restWidth);
            // The lower of the two sides is centred against the taller one. With a country 20 tall
            // and a rest 30 tall the country moves down by 5 and the rest by 0.
            place(country, QRect(inner.left(), inner.top() + std::max(0, height - countryHeight) / 2, countryWidth, countryHeight));
            placeRest(sizes, QRect(inner.left() + countryWidth + kStatSpacing, inner.top() + std::max(0, countryHeight - height) / 2, restWidth, height));
            return;
        }
        place(country, QRect(inner.left(), inner.top(), std::max(sizes.least[country].width(), std::min(countryWidth, inner.width())), countryHeight));
        placeRest(sizes, QRect(inner.left(), inner.top() + countryHeight + kStatSpacing, inner.width(), restHeight(sizes, inner.width())));
    }

private:
    struct Cell
    {
        QLayoutItem *item;
        Block block;
        bool stretches;
    };
    // Each block's cells side by side at their own sizes: preferred and least.
    struct Sizes
    {
        std::array<QSize, blockCount> hint { QSize(0, 0), QSize(0, 0), QSize(0, 0) };
        std::array<QSize, blockCount> least { QSize(0, 0), QSize(0, 0), QSize(0, 0) };
    };

    // The rest (the counts and what ends the line) goes beside the country from this width on.
    static constexpr int kStatRestBesideFrom = kStatCountsWidth + kStatSpacing + kStatEndWidth;

    void insertCell(const Cell &cell, int index)
    {
        // The cells are kept block by block, in the order of the blocks.
        qsizetype at = 0;
        // Finds where the block starts, then where it ends; a negative or too large index means
        // the end. The constructor's spacer of the last block is already there when the first
        // country cell arrives, and this scan still puts the country in front of it. An icon
        // inserted at index 0 of the country block lands before the flag and name.
        while (at < m_cells.size() && m_cells.at(at).block < cell.block)
            ++at;
        qsizetype blockEnd = at;
        while (blockEnd < m_cells.size() && m_cells.at(blockEnd).block == cell.block)
            ++blockEnd;
        m_cells.insert(index < 0 ? blockEnd : std::min(at + index, blockEnd), cell);
        invalidate();
    }

    // A hidden widget takes no room; a spacer takes its room, with no spacing of its own around it.
    static bool takesRoom(const QLayoutItem *item) { return !item->widget() || !item->isEmpty(); }
    // Keeps the width within the item's own limits, so the room reserved for a cell matches what
    // the widget accepts.
    static int itemWidth(const QLayoutItem *item) { return std::clamp(item->sizeHint().width(), item->minimumSize().width(), item->maximumSize().width()); }

    const Sizes &blockSizes() const
    {
        // Cached because one layout pass asks for these sizes several times, and each fresh answer
        // queries every item. Anything that changes a cell has to go through invalidate.
        if (m_sizes)
            return *m_sizes;
        Sizes sizes;
        std::array<bool, blockCount> started {};
        for (const Cell &cell : m_cells) {
            const QLayoutItem *item = cell.item;
            if (!takesRoom(item))
                continue;
            // The gap stands before a widget only when its block already has one. The country
            // block is 190 wide without an icon and 18 + 8 + 190 = 216 with one, as the hidden
            // icon box in the header adds neither width nor gap.
            const int gap = !item->isEmpty() && started[cell.block] ? kStatSpacing : 0;
            if (!item->isEmpty())
                started[cell.block] = true;
            QSize &hint = sizes.hint[cell.block];
            QSize &least = sizes.least[cell.block];
            const QSize itemHint = item->sizeHint().expandedTo(item->minimumSize());
            hint = QSize(hint.width() + gap + itemWidth(item), std::max(hint.height(), itemHint.height()));
            least = QSize(least.width() + gap + item->minimumSize().width(), std::max(least.height(), item->minimumSize().height()));
        }
        m_sizes = sizes;
        return *m_sizes;
    }

    // With a country of 190 and no icon this holds from an inner width of 190 + 8 + 540 = 738 on;
    // the 540 are counts of 372, a gap of 8 and an end of 160. An icon moves the point to 764.
    static bool besideCountry(const Sizes &sizes, int innerWidth) { return innerWidth - sizes.hint[country].width() - kStatSpacing >= kStatRestBesideFrom; }
    // The counts' cells add up to 372, so this holds from 540 on. A rest that sits beside the
    // country has at least that width, so in practice the last two blocks part only once the
    // country has its own line.
    static bool besideCounts(const Sizes &sizes, int restWidth) { return restWidth - sizes.hint[counts].width() - kStatSpacing >= kStatEndWidth; }

    static int restHeight(const Sizes &sizes, int restWidth)
    {
        return besideCounts(sizes, restWidth) ? std::max(sizes.hint[counts].height(), sizes.hint[end].height())
                                              : sizes.hint[counts].height() + kStatSpacing + sizes.hint[end].height();
    }

    void placeRest(const Sizes &sizes, const QRect &rect)
    {
        const QSize countsSize = sizes.hint[counts];
        const int endHeight = sizes.hint[end].height();
        if (besideCounts(sizes, rect.width())) {
            place(counts, QRect(rect.left(), rect.top() + std::max(0, endHeight - countsSize.height()) / 2, countsSize.width(), countsSize.height()));
            const int left = rect.left() + countsSize.width() + kStatSpacing;
            // QRect::right() is left + width - 1, hence the + 1. The last block takes all the
            // width that remains, not just its preferred width.
            place(end, QRect(left, rect.top() + std::max(0, countsSize.height() - endHeight) / 2, rect.right() + 1 - left, endHeight));
            return;
        }
        place(counts, QRect(rect.left(), rect.top(), std::max(sizes.least[counts].width(), std::min(countsSize.width(), rect.width())), countsSize.height()));
        place(end, QRect(rect.left(), rect.top() + countsSize.height() + kStatSpacing, rect.width(), endHeight));
    }

    // The block's cells left to right in `rect`, each as tall as the block; a cell that stretches
    // takes the width the others leave.
    void place(Block block, const QRect &rect)
    {
        // The first pass adds up everything but the stretching cell, the second places the cells;
        // both must use the gap rule of blockSizes. In an end block 222 wide the fixed part is 8
        // for the spacer, 8 for one gap and 64 for the trailing cell, so the best searches get 222
        // - 80 = 142.
        int fixed = 0;
        bool started = false;
        for (const Cell &cell : m_cells) {
            if (cell.block != block || !takesRoom(cell.item))
                continue;
            fixed += (!cell.item->isEmpty() && started ? kStatSpacing : 0) + (cell.stretches ? 0 : itemWidth(cell.item));
            started = started || !cell.item->isEmpty();
        }
        int x = rect.left();
        started = false;
        for (const Cell &cell : m_cells) {
            if (cell.block != block || !takesRoom(cell.item))
                continue;
            if (!cell.item->isEmpty() && started)
                x += kStatSpacing;
            started = started || !cell.item->isEmpty();
            // In a very narrow block the difference can fall below the cell's minimum or even
            // below zero, so the minimum takes over and the cells run past the block's right edge.
            const int width = cell.stretches ? std::max(cell.item->minimumSize().width(), rect.width() - fixed) : itemWidth(cell.item);
            cell.item->setGeometry(QRect(x, rect.top(), width, rect.height()));
            x += width;
        }
    }

    QList<Cell> m_cells;
    // Mutable because the const size queries fill it; empty means not measured since the last
    // invalidate.
    mutable std::optional<Sizes> m_sizes;
};

// A one-line text of a painted cell, drawn as a one-line label of its font and colour would draw it:
// as wide as the text plus two, as tall as the font's line, centred in the cell's height.
// A flag run is drawn from the flag's picture, measured once.
struct StatTextRun
{
    QString text;
    QFont font;
    DynamicColor colour;
    bool flag = false;

    qreal advance() const { return flag ? flagWidth(text, font) : StaticLines::shared().advance(text, font); }
    // An advance of 41.6 gives 42 + 2 = 44. Cells use this same width to measure and to paint, so
    // their arithmetic agrees.
    int idealWidth() const { return qRound(advance()) + 2; }

    void paint(QPainter &painter, int x, int width, int cellHeight) const
    {
        const QFontMetrics metrics(font);
        // When the font's line is taller than the cell the offset turns negative, and the text
        // stays centred, reaching over both edges.
        const QRect where(x, (cellHeight - metrics.height()) / 2, width, metrics.height());
        if (flag) {
            drawFlag(painter, QRectF(where), text, font, colour.color());
            return;
        }
        painter.setPen(colour.color());
        drawLineText(painter, where, Qt::AlignLeft | Qt::AlignVCenter, text, font, 1.0, advance());
    }
};

// The country of a row, painted in one widget (every row has one, so widgets per row add up): flag,
// name (cut to fit, whole in its tooltip) and the day it was last checked, 6 apart.
class StatCountryCell final : public QWidget
{
public:
    StatCountryCell(const CountryStat &stat, QWidget *parent)
        : QWidget(parent)
        , m_flag { stat.flag, uiFont(13), RDColor::ink, true }
        , m_name { boundedText(stat.name), uiFont(13, QFont::Medium), RDColor::ink }
        , m_day { checkedOnText(stat.checkedOn), uiFont(10.5, QFont::Normal, 0.0, true), RDColor::muted }
    {
        setFixedWidth(kStatCountryWidth);
        setAccessibleName(stat.flag + QLatin1Char(' ') + stat.name + QLatin1Char(' ') + m_day.text);
    }

    void setStat(const CountryStat &stat)
    {
        const QString name = boundedText(stat.name);
        const QString day = checkedOnText(stat.checkedOn);
        // Compares what is drawn, so an unchanged country costs no relayout or repaint.
        if (stat.flag == m_flag.text && name == m_name.text && day == m_day.text)
            return;
        m_flag.text = stat.flag;
        m_name.text = name;
        m_day.text = day;
        setAccessibleName(stat.flag + QLatin1Char(' ') + stat.name + QLatin1Char(' ') + day);
        // A new name or day can move the cell between one line and two, which changes its height.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // In two lines the flag and the name share the first, so the taller of them counts, and
        // the day's height is added.
        if (stacked())
            return { kStatCountryWidth, std::max(QFontMetrics(m_flag.font).height(), QFontMetrics(m_name.font).height()) + QFontMetrics(m_day.font).height() };
        return { kStatCountryWidth, runsHeight() };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const int flag = m_flag.idealWidth();
        const int day = m_day.idealWidth();
        // The first line gets the same height that sizeHint reserved for it. The painter then
        // moves down by that much, and the day is painted in what is left, starting under the name
        // and not under the flag.
        if (stacked()) {
            // A long name keeps its line; the day goes under it.
            const int line = std::max(QFontMetrics(m_flag.font).height(), QFontMetrics(m_name.font).height());
            m_flag.paint(painter, 0, flag, line);
            m_name.paint(painter, nameRect().x(), nameRect().width(), line);
            painter.translate(0, line);
            m_day.paint(painter, nameRect().x(), std::min(day, width() - nameRect().x()), height() - line);
            return;
        }
        m_flag.paint(painter, 0, flag, height());
        m_name.paint(painter, nameRect().x(), nameRect().width(), height());
        m_day.paint(painter, width() - day, day, height());
    }

    bool event(QEvent *event) override
    {
        // Only the name offers a tooltip; elsewhere the text passed on is empty. nameRect spans
        // the full height, so in a stacked cell the line of the day counts as the name too.
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            return answerPointToolTip(this, help, nameRect().contains(help->pos()) ? plainToolTip(m_name.text) : QString());
        }
        return QWidget::event(event);
    }

private:
    // Whether the name is too long to share its line with the day.
    bool stacked() const { return m_name.idealWidth() > kStatCountryWidth - m_flag.idealWidth() - 6 - 6 - m_day.idealWidth(); }

    QRect nameRect() const
    {
        // Leaves the name the same room that stacked() tested for. With a flag of 20 and a day of
        // 60 it is 98 wide on a shared line and 164 when the day moves below.
        const int left = m_flag.idealWidth() + 6;
        const int right = stacked() ? 0 : 6 + m_day.idealWidth();
        return QRect(left, 0, std::max(0, width() - left - right), height());
    }

    int runsHeight() const
    {
        return std::max({ QFontMetrics(m_flag.font).height(), QFontMetrics(m_name.font).height(), QFontMetrics(m_day.font).height() });
    }

    StatTextRun m_flag;
    StatTextRun m_name;
    StatTextRun m_day;
};

// "ranked/checked" at the right of its cell, the count in ink and the rest muted, painted in one widget.
class StatRankedCell final : public QWidget
{
public:
    StatRankedCell(std::int64_t ranked, std::int64_t checked, const QFont &font, QWidget *parent)
        : QWidget(parent)
        , m_ranked { plainIntegerText(ranked), font, RDColor::ink }
        , m_checked { QStringLiteral("/") + plainIntegerText(checked), font, RDColor::muted }
    {
        setFixedWidth(62);
        setAccessibleName(m_ranked.text + m_checked.text);
    }

    void setCounts(std::int64_t ranked, std::int64_t checked)
    {
        const QString rankedText = plainIntegerText(ranked);
        const QString checkedText = QStringLiteral("/") + plainIntegerText(checked);
        if (rankedText == m_ranked.text && checkedText == m_checked.text)
            return;
        m_ranked.text = rankedText;
        m_checked.text = checkedText;
        setAccessibleName(rankedText + checkedText);
        // A repaint is enough, since the size hint depends on the font and not on the digits.
        update();
    }

    QSize sizeHint() const override { return { 62, QFontMetrics(m_ranked.font).height() }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const int ranked = m_ranked.idealWidth();
        const int checked = m_checked.idealWidth();
        // Both parts are set against the right edge as one text: widths of 9 and 20 start at 62 -
        // 29 = 33. Counts too wide for the cell start at 0, so the first digits stay visible.
        const int left = std::max(0, width() - ranked - checked);
        m_ranked.paint(painter, left, ranked, height());
        m_checked.paint(painter, left + ranked, checked, height());
    }

private:
    StatTextRun m_ranked;
    StatTextRun m_checked;
};

// One row of the table, made once for its key and fed the row's figures in place.
class StatRowView final : public QWidget
{
public:
    using Remove = std::function<void(const StatRow &)>;

    StatRowView(const StatTable::Row &row, bool showIcons, Remove remove, QWidget *parent)
        : QWidget(parent)
        , m_row(row)
        , m_remove(std::move(remove))
    {
        setObjectName(row.row.id());
        m_line = new StatLineLayout(this, QMargins(0, 7, 0, 7));
        const CountryStat &stat = row.row.stat;
        const QFont digits = uiFont(13, QFont::Normal, 0.0, true);
        m_country = new StatCountryCell(stat, this);
        // The cells go in from left to right in the header's order, each with the width of its
        // header cell. Only the best searches stretch.
        m_line->addWidget(StatLineLayout::country, m_country);
        m_top3 = statCell(plainIntegerText(stat.top3), 52, digits, RDColor::ink, this);
        m_line->addWidget(StatLineLayout::counts, m_top3);
        m_top10 = statCell(plainIntegerText(stat.top10), 52, uiFont(13, QFont::DemiBold, 0.0, true), RDColor::ink, this);
        m_line->addWidget(StatLineLayout::counts, m_top10);
        m_bar = new Top10Bar(stat.top10, stat.checked, this);
        m_line->addWidget(StatLineLayout::counts, m_bar);
        m_ranked = new StatRankedCell(stat.ranked, stat.checked, digits, this);
        m_line->addWidget(StatLineLayout::counts, m_ranked);
        m_median = new RankText(stat.medianRank, true, text::dash, 13, this);
        m_median->setFixedWidth(60);
        m_line->addWidget(StatLineLayout::counts, m_median);
        m_ahead = statCell(aheadText(stat), 52, digits, RDColor::ink, this);
        m_line->addWidget(StatLineLayout::counts, m_ahead);
        m_best = new BestList(stat.best, this);
        m_line->addWidget(StatLineLayout::end, m_best, true);
        m_tail = new QWidget(this);
        m_tail->setFixedWidth(kStatTrailingWidth);
        auto *tailRow = new QHBoxLayout(m_tail);
        tailRow->setContentsMargins(0, 0, 0, 0);
        tailRow->addStretch(1);
        m_line->addWidget(StatLineLayout::end, m_tail);
        showIcon(showIcons);
        showTrailing();
    }

    void setRow(const StatTable::Row &row, bool showIcons)
    {
        // The icon flag can change while the row stays equal, so it is applied before the early
        // return.
        showIcon(showIcons);
        if (row == m_row)
            return;
        // m_row is replaced before anything else because showIcon and showTrailing read it. The
        // old row is kept only to see which parts need new widgets.
        const StatTable::Row was = std::exchange(m_row, row);
        const CountryStat &stat = row.row.stat;
        // The icon belongs to the old app. Dropping it here lets the showIcon call below build one
        // for the new app, if icons are shown at all.
        if (was.row.app != row.row.app)
            retireWidget(std::exchange(m_icon, nullptr));
        showIcon(showIcons);
        m_country->setStat(stat);
        m_top3->setText(plainIntegerText(stat.top3));
        m_top10->setText(plainIntegerText(stat.top10));
        m_bar->setCounts(stat.top10, stat.checked);
        m_ranked->setCounts(stat.ranked, stat.checked);
        m_median->setRank(stat.medianRank);
        m_ahead->setText(aheadText(stat));
        m_best->setBest(stat.best);
        // The trailing widget is rebuilt only when it has to become something else. If the button
        // stays, only its name and tooltip follow the country.
        if (was.tag != row.tag || was.removable != row.removable)
            showTrailing();
        else if (m_removeButton)
            setNameAndTip(m_removeButton, QStringLiteral("Stop tracking ") + stat.name);
    }

private:
    // The home row is the one the others are compared with, so its own cell stays blank instead of
    // showing 0.
    static QString aheadText(const CountryStat &stat) { return stat.isHome() ? QString() : plainIntegerText(stat.aheadOfHome); }

    void showIcon(bool shown)
    {
        // Does something only when the wish and the present state differ, so calling it twice in
        // one update is harmless.
        if (shown && !m_icon) {
            m_icon = new RowAppIcon(appIdentity(m_row.row.app), 18, this);
            m_line->insertWidget(StatLineLayout::country, 0, m_icon);
            m_icon->show();
        } else if (!shown && m_icon) {
            retireWidget(std::exchange(m_icon, nullptr));
        }
    }

    void showTrailing()
    {
        // Starts from an empty cell each time. Removable wins over a tag, and a row with neither
        // keeps the cell empty at its fixed width, so the columns hold.
        retireWidget(std::exchange(m_trailing, nullptr));
        m_removeButton = nullptr;
        if (m_row.removable) {
            auto *remove = new QToolButton(m_tail);
            remove->setObjectName(QStringLiteral("remove:") + m_row.row.id());
            remove->setAutoRaise(true);
            setSymbolIcon(remove, QStringLiteral("minus.circle"), 14, RDColor::muted);
            setNameAndTip(remove, QStringLiteral("Stop tracking ") + m_row.row.stat.name);
            // Reads m_row when clicked, so the callback gets the figures last set and not those
            // the button was made with.
            QObject::connect(remove, &QToolButton::clicked, this, [this] {
                if (m_remove)
                    m_remove(m_row.row);
            });
            m_trailing = m_removeButton = remove;
        } else if (!m_row.tag.isEmpty()) {
            m_trailing = makeCountryTag(m_row.tag, m_tail);
        }
        if (m_trailing) {
            m_tail->layout()->addWidget(m_trailing);
            m_trailing->show();
        }
    }

    StatTable::Row m_row;
    Remove m_remove;
    StatLineLayout *m_line;
    // The icon, like the trailing widget, is replaced during the row's life, and a QPointer turns
    // null should the widget be destroyed.
    QPointer<QWidget> m_icon;
    StatCountryCell *m_country;
    TextLabel *m_top3;
    TextLabel *m_top10;
    Top10Bar *m_bar;
    StatRankedCell *m_ranked;
    RankText *m_median;
    TextLabel *m_ahead;
    BestList *m_best;
    QWidget *m_tail;
    QPointer<QWidget> m_trailing;
    // The same widget as m_trailing while that is a button, null while it is a tag or nothing.
    QPointer<QToolButton> m_removeButton;
};

} // namespace

TextLabel *makeCountryTag(const QString &text, QWidget *parent)
{
    auto *tag = new TextLabel(text, uiFont(11), RDColor::muted, parent);
    tag->setKeepsIdealWidth(true);
    return tag;
}

QString checkedOnText(const std::optional<QString> &checkedOn)
{
    return checkedOn ? dayText(checkedOn) : QStringLiteral("not checked yet");
}

Top10Bar::Top10Bar(std::int64_t top10, std::int64_t checked, QWidget *parent)
    : QWidget(parent)
    , m_top10(top10)
    , m_checked(checked)
{
    // Matches the empty 54 wide box in the header line.
    setFixedSize(54, 6);
}

qreal Top10Bar::fillWidth() const
{
    return top10FillWidth(m_top10, m_checked, width());
}

void Top10Bar::setCounts(std::int64_t top10, std::int64_t checked)
{
    if (top10 == m_top10 && checked == m_checked)
        return;
    m_top10 = top10;
    m_checked = checked;
    update();
}

void Top10Bar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, QRectF(rect()), RDColor::track.color());
    const qreal fill = fillWidth();
    if (fill > 0) {
        const qreal radius = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accent.color());
        // The horizontal radius shrinks with a narrow fill. The bar is 6 tall, so the radius is 3,
        // but a fill 4 wide uses 2 and keeps its round ends.
        painter.drawRoundedRect(QRectF(0, 0, fill, height()), std::min(radius, fill / 2), radius);
    }
}

BestList::BestList(const QList<CountryStat::Best> &best, QWidget *parent)
    : QWidget(parent)
    , m_best(best)
    , m_runs(runs(best))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The tooltip carries the text of all runs, since painting may cut the list short.
    setToolTip(plainToolTip(plainText()));
}

void BestList::setBest(const QList<CountryStat::Best> &best)
{
    if (best == m_best)
        return;
    m_best = best;
    m_runs = runs(best);
    setToolTip(plainToolTip(plainText()));
    updateGeometry();
    update();
}

std::vector<BestList::Run> BestList::runs(const QList<CountryStat::Best> &best)
{
    std::vector<Run> out;
    if (best.isEmpty()) {
        // The list is never without a run, so measuring and painting need no case for an empty
        // one.
        out.push_back({ QStringLiteral("None ranked"), RDColor::muted, QFont::Normal });
        return out;
    }
    for (qsizetype i = 0; i < best.size(); ++i) {
        const CountryStat::Best &entry = best.at(i);
        // Each entry gives two runs, so that only the rank takes its band's colour: "yoga app" at
        // 4 and "stretching" at 12 give "yoga app ", "#4", ", stretching " and "#12". The blank
        // that ends a term is also where the line may break before its rank.
        out.push_back({ (i > 0 ? QStringLiteral(", ") : QString()) + boundedText(entry.term) + QLatin1Char(' '), RDColor::secondary, QFont::Normal });
        const RankStyle style = rankStyle(entry.rank);
        out.push_back({ rankTextString(entry.rank, true, QString()), style.colour, style.weight });
    }
    return out;
}

QString BestList::plainText() const
{
    QString text;
    for (const Run &run : m_runs)
        text += run.text;
    return text;
}

QSize BestList::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(11.5));
    // The + 1 makes up for the fraction that int() drops: 210.6 becomes 211. The height is two
    // lines whatever the text, so a row does not change height with its list.
    return { int(metrics.horizontalAdvance(plainText())) + 1, int(std::ceil(metrics.height() * 2)) };
}

QSize BestList::minimumSizeHint() const
{
    return { 40, sizeHint().height() };
}

void BestList::paintEvent(QPaintEvent *)
{
    // Words flow over at most two lines; what does not fit ends the second line with an ellipsis.
    QPainter painter(this);
    const qreal lineHeight = QFontMetricsF(uiFont(11.5)).height();
    // The test below allows half a pixel less than two full lines, so a small rounding difference
    // does not cost the second line.
    const qreal totalHeight = std::min<qreal>(height(), lineHeight * 2);
    qreal x = 0;
    int line = 0;
    qreal oneLine = 0;
    for (const Run &run : m_runs)
        oneLine += QFontMetricsF(uiFont(11.5, run.weight)).horizontalAdvance(run.text);
    // A list that fits on one line sits in the middle of the row.
    const int lines = oneLine <= width() || totalHeight < lineHeight * 2 - 0.5 ? 1 : 2;
    // Centres the lines: in a height of 30 with lines of 14.4, one line starts at 7.8 and two
    // start at 0.6.
    qreal y = (height() - lineHeight * lines) / 2;
    const qreal ellipsis = QFontMetricsF(uiFont(11.5)).horizontalAdvance(QStringLiteral("…"));
    for (const Run &run : m_runs) {
        const QFont font = uiFont(11.5, run.weight);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(run.colour.color());
        // Split after blanks so a line breaks between words.
        QStringList words;
        // x and line carry on from run to run, so a rank follows its term on the same line. Each
        // word keeps its trailing blank, which therefore counts in its width.
        QString current;
        for (const QChar c : run.text) {
            current += c;
            if (c == QLatin1Char(' ')) {
                words.append(current);
                current.clear();
            }
        }
        if (!current.isEmpty())
            words.append(current);
        for (const QString &word : words) {
            const qreal advance = metrics.horizontalAdvance(word);
            // The test for x > 0 lets a word wider than the whole list be drawn at the start of a
            // line. Without it such a word would use up the lines and leave just an ellipsis.
            if (x + advance > width() && x > 0) {
                if (line + 1 >= lines) {
                    painter.setPen(RDColor::muted.color());
                    // The ellipsis follows the last word but is held back from the right edge by
                    // its own width, so it is not cut off.
                    painter.drawText(QPointF(std::min(x, width() - ellipsis), y + metrics.ascent()), QStringLiteral("…"));
                    return;
                }
                ++line;
                y += lineHeight;
                x = 0;
            }
            painter.drawText(QPointF(x, y + metrics.ascent()), word);
            x += advance;
        }
    }
}

StatTable::StatTable(const QString &firstHeader, QWidget *parent)
    : QWidget(parent)
    , m_iconHeader(statFixedBox(18, this))
    , m_rows(new ChunkedColumn(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header's cells are the table's own, its line a layout in the column.
    auto *line = new StatLineLayout(nullptr, QMargins(0, 6, 0, 6));
    // Added to the column before it gets its cells, so the line already has the table as parent
    // widget when addChildWidget looks for one.
    column->addLayout(line);
    line->addWidget(StatLineLayout::country, m_iconHeader);
    // Hidden until an input asks for icons; StatLineLayout gives a hidden widget neither width nor
    // gap.
    m_iconHeader->hide();
    line->addWidget(StatLineLayout::country, statHeaderCell(firstHeader, kStatCountryWidth, Qt::AlignLeft, this));
    line->addWidget(StatLineLayout::counts, statHeaderCell(QStringLiteral("Top 3"), 52, Qt::AlignRight, this));
    line->addWidget(StatLineLayout::counts, statHeaderCell(QStringLiteral("Top 10"), 52, Qt::AlignRight, this));
    line->addWidget(StatLineLayout::counts, statFixedBox(54, this));
    line->addWidget(StatLineLayout::counts, statHeaderCell(QStringLiteral("Ranked"), 62, Qt::AlignRight, this));
    line->addWidget(StatLineLayout::counts, statHeaderCell(QStringLiteral("Median"), 60, Qt::AlignRight, this));
    QWidget *ahead = statHeaderCell(QStringLiteral("Ahead"), 52, Qt::AlignRight, this);
    ahead->setToolTip(QStringLiteral("Searches ranked better than at home, or ranked here only"));
    line->addWidget(StatLineLayout::counts, ahead);
    line->addWidget(StatLineLayout::end, makeColumnLabel(QStringLiteral("Best"), this), true);
    line->addWidget(StatLineLayout::end, statFixedBox(kStatTrailingWidth, this));
    column->addWidget(new StatDivider(this));
    column->addWidget(m_rows);
}

void StatTable::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    // The header's box and the rows' icons follow the same flag, so the country block grows by the
    // same amount in both and the columns stay aligned.
    m_iconHeader->setVisible(input.showIcons);
    // A country listed twice keeps both rows, each under a key of its own.
    DistinctKeys keys;
    for (const Row &row : input.rows) {
        // A key is taken for kept rows as well as new ones, so keys.list() names every row in
        // input order when reconcile gets it.
        const QString key = keys.take(row.row.id());
        // The cast holds because the only views put into m_rows are the StatRowViews made below.
        if (auto *kept = static_cast<StatRowView *>(m_rows->find(key))) {
            kept->setRow(row, input.showIcons);
            continue;
        }
        // The callback is handed over once, when the view is made. It captures just the table, and
        // the view passes its current row, so setRow has no callback to renew.
        m_rows->ensure<StatRowView>(key, [&](QWidget *parent) {
            return new StatRowView(row, input.showIcons, [this](const StatRow &clicked) { emit removeClicked(clicked); }, parent);
        });
    }
    m_rows->reconcile(keys.list());
}

} // namespace velmora::keywords
