/*
 * Turns one search of the opportunities table into a painted row, in steps that pass plain values
 * along and keep no state between calls. keywordRowFace builds the texts, icons, tooltips and
 * sizes from the input and records how wide each cell wants to be. Those needs, widened over
 * several rows when their columns must line up, decide the column widths and whether the row
 * stacks its cells under the search. keywordRowGeometry then places each piece for a given size,
 * and paintKeywordRow draws the face at those places. Height and geometry must be asked with the
 * same needs, or they may disagree on whether the row stacks.
 */
#include "pages/opportunities/KeywordRowFace.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "pages/opportunities/OpportunitiesTexts.h"
#include "pages/shared/RankChip.h"
#include "pages/shared/search/DemandDots.h"
#include "pages/shared/search/SearchScore.h"

#include <QPainter>

#include <algorithm>
#include <numeric>
#include <utility>

namespace velmora::opportunities {

namespace {

// The row's margins and the gaps inside its cells, as its box layouts had them.
constexpr int kPadX = 4;
constexpr int kPadY = 8;
constexpr int kChipWidth = 40; // the rank chip
constexpr int kChipHeight = 20;
constexpr int kRankLineGap = 1;
constexpr int kDotsGap = 6;
constexpr int kRivalGap = 4;
constexpr int kRivalIcon = 15;
constexpr int kRivalIconGap = 3;
constexpr int kRivalPadLeft = 3;
constexpr int kRivalPadRight = 6;
constexpr int kRivalPadY = 2;
constexpr int kListingGap = 4;
constexpr int kSymbol = 10; // a 9.5-point symbol's square, rounded up
constexpr qreal kSymbolSize = 9.5;
constexpr int kTermMinWidth = 60;
constexpr int kStackedLineGap = 6; // between the lines of a row too narrow for the columns
// One gap stands before each column, so the search and the columns together take as many gaps as
// there are columns. The gap after the app icon is counted apart.
constexpr int kGaps = int(oppColumn::count) * oppColumn::spacing;
constexpr std::size_t kDemandColumn = 1; // in oppColumn::widths

// What the search and the five columns share in a row of `width`.
int columnsSpace(bool icons, int width)
{
    // With a width of 0 the result is minus everything fixed in the row (margins, icon, gaps). The
    // hint and minimum widths subtract it to add those parts back.
    return width - 2 * kPadX - (icons ? oppColumn::icon + oppColumn::spacing : 0) - kGaps;
}

// A column's set width, the demand column's widened for a long prefix.
int preferredWidth(const OppColumnNeeds &needs, std::size_t column)
{
    // The demand column follows its content between two bounds, while the others keep their set
    // width even when their cells need more.
    if (column == kDemandColumn)
        return std::clamp(needs.cells[column], oppColumn::demand, oppColumn::demandMost);
    return oppColumn::widths[column];
}

// The least a column gives way to: what its cells need, never more than its set width.
int leastWidth(const OppColumnNeeds &needs, std::size_t column)
{
    // With a set width of 80, a cell needing 55 may shrink its column to 55, while one needing 95
    // leaves it at 80 with nothing to give.
    return std::min(needs.cells[column], preferredWidth(needs, column));
}

int sumOf(const std::array<int, oppColumn::count> &widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

LineText rowText(const QString &text, const QFont &font, DynamicColor colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    LineText line(text, font, colour);
    line.setAlignment(alignment);
    return line;
}

// Measuring in keywordRowFace and drawing in paintKeywordRow both use this style, so a word's
// capsule is painted with the font and padding it was measured with.
CapsuleStyle wordStyle()
{
    return CapsuleStyle{missingWordFill.color(1.0), std::nullopt, uiFont(11.5, QFont::Medium), RDColor::bad.color(), 5, 1};
}

// The chip's width is the floor, and a wider line under it widens the cell: a 52-pixel line gives
// 52, a 30-pixel one still 40.
int rankWidth(const KeywordRowFace &face)
{
    return face.today ? std::max(kChipWidth, face.today->sizeHint().width()) : kChipWidth;
}

int rankHeight(const KeywordRowFace &face)
{
    return kChipHeight + (face.today ? kRankLineGap + face.today->sizeHint().height() : 0);
}

QSize demandSize(const KeywordRowFace &face)
{
    const QSize dots = search::DemandDots::rowSize();
    return {dots.width() + kDotsGap + face.demand.sizeHint().width(), std::max(dots.height(), face.demand.sizeHint().height())};
}

QSize rivalsSize(const KeywordRowFace &face)
{
    // The empty case must leave before the gaps are counted, because size() - 1 on an unsigned
    // zero would wrap round.
    if (face.rivals.empty())
        return face.none.sizeHint();
    // Gaps stand between chips only: three chips of 50 pixels need 2 * 4 + 150 = 158.
    int width = kRivalGap * int(face.rivals.size() - 1);
    int height = 0;
    for (const RowRival &rival : face.rivals) {
        width += rival.size.width();
        height = std::max(height, rival.size.height());
    }
    return {width, height};
}

QSize listingSize(const KeywordRowFace &face)
{
    using Kind = ListingCellContent::Kind;
    if (face.listing == Kind::text)
        return face.listingText.sizeHint();
    if (face.listing == Kind::check)
        return {kSymbol + kListingGap + face.listingText.sizeHint().width(), std::max(kSymbol, face.listingText.sizeHint().height())};
    // The missing words follow a plus sign, each after its own gap: words of 40 and 30 pixels give
    // 10 + 4 + 40 + 4 + 30 = 88. The height is that of the tallest piece.
    QSize size(kSymbol, kSymbol);
    for (const RowWord &word : face.words)
        size = QSize(size.width() + kListingGap + word.size.width(), std::max(size.height(), word.size.height()));
    return size;
}


// The first place of fixed-size items laid one after another `gap` apart, squeezed as a box layout
// squeezes them when they do not fit in `space`. Empty items (0) stand for hidden widgets and stretches.
std::vector<int> lineWidths(const std::vector<int> &widths, int gap, int space)
{
    // Only items with a width count towards the gaps, so a 0 adds no gap of its own. It still
    // keeps its place in the list, which matters when the line is squeezed.
    const int shown = int(std::count_if(widths.begin(), widths.end(), [](int width) { return width > 0; }));
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + gap * std::max(shown - 1, 0);
    if (total <= space)
        return widths;
    // Gaps are never squeezed: they come off the space first and the items share what is left,
    // which may be negative and then leaves each item 0.
    return squeezedWidths(widths, space - gap * std::max(shown - 1, 0));
}

} // namespace

// Takes the larger need cell by cell. Applied over several rows it gives needs that fit all of
// them, in whatever order they are merged.
void OppColumnNeeds::widen(const OppColumnNeeds &other)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = std::max(cells[i], other.cells[i]);
    term = std::max(term, other.term);
}

// Three outcomes, from wide to narrow: the set widths when the search's full text also fits,
// widths in between while the columns give way, and the least widths once they can give no more.
// Only after that does the search lose space.
std::array<int, oppColumn::count> oppColumnWidths(const OppColumnNeeds &needs, bool icons, int width)
{
    std::array<int, oppColumn::count> preferred{};
    std::array<int, oppColumn::count> least{};
    for (std::size_t i = 0; i < oppColumn::count; ++i) {
        preferred[i] = preferredWidth(needs, i);
        least[i] = leastWidth(needs, i);
    }
    const int term = std::max(needs.term, kTermMinWidth);
    const int space = columnsSpace(icons, width);
    if (sumOf(preferred) + term <= space)
        return preferred;
    // What is left beside the search goes to the columns in proportion to how far they gave way.
    const int room = space - term - sumOf(least);
    // This is the total the columns can give up. The test below also keeps a slack of 0 from being
    // divided by.
    const int slack = sumOf(preferred) - sumOf(least);
    if (room <= 0 || slack <= 0)
        return least;
    std::array<int, oppColumn::count> widths = least;
    // If the columns can give up 40 in all and 20 of that is left, a column with 10 to give gets
    // 10 * 20 / 40 = 5 back. The room is smaller than the slack here, so no column passes its set
    // width. Division rounds down, so the sum never passes the room, and the search takes the odd
    // pixels. The 64-bit product avoids overflow.
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        widths[i] += int(qint64(preferred[i] - least[i]) * room / slack);
    return widths;
}

// The width at which each column has its set width and the search shows its whole text, the point
// where oppColumnWidths stops shrinking columns.
int oppRowHintWidth(const OppColumnNeeds &needs, bool icons)
{
    int columns = 0;
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        columns += preferredWidth(needs, i);
    return columns + std::max(needs.term, kTermMinWidth) - columnsSpace(icons, 0);
}

// At exactly this width the columns stand at their least and the search has its minimum of 60
// pixels. One pixel less and oppRowStacks moves the cells under the search.
int oppRowMinimumWidth(const OppColumnNeeds &needs, bool icons)
{
    int columns = 0;
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        columns += leastWidth(needs, i);
    return columns + kTermMinWidth - columnsSpace(icons, 0);
}

// Minimums of 10, 30 and 40 in a space of 50 become 10, 20 and 20: the small item keeps its width
// and the two large ones are cut to one cap. Items are returned in the order given, whatever the
// sorting inside.
std::vector<int> squeezedWidths(const std::vector<int> &minimums, int space)
{
    // Qt's rule for a line given less than its minimum: cut every item down to one common width, the
    // deficit shared out evenly in item order.
    std::vector<int> sorted = minimums;
    std::sort(sorted.begin(), sorted.end());
    const int count = int(minimums.size());
    int sum = 0;
    int index = 0;
    int used = 0;
    int current = 0;
    // Tries each width, smallest first, as the common cap: the items before it keep their own
    // width and all from it on count at this one. The loop stops at the first cap that fills the
    // space. In the example, 10 uses 30 and 30 uses 10 + 2 * 30 = 70, so the cap lies between
    // them.
    while (index < count && used < space) {
        current = sorted[std::size_t(index)];
        used = sum + current * (count - index);
        sum += current;
        ++index;
    }
    // Steps back to the item whose width was tried last. With no space at all the loop never ran
    // and the index becomes -1, which leaves count + 1 items below, so the division still has a
    // divisor above zero.
    --index;
    const int deficit = used - space;
    const int items = count - index;
    // In the example the deficit of 70 - 50 = 20 over two items takes 10 from the cap of 30,
    // leaving 20.
    const int perItem = deficit / items;
    const int remainder = deficit % items;
    const int widest = current - perItem;
    int rest = 0;
    std::vector<int> sizes;
    sizes.reserve(minimums.size());
    for (const int minimum : minimums) {
        int cap = widest;
        // The remainder builds up item by item, and whenever it reaches a whole pixel that item's
        // cap is one lower. Items narrower than the cap, zeros included, move this count on too,
        // so their position decides which item loses the pixel.
        rest += remainder;
        if (rest >= items) {
            --cap;
            rest -= items;
        }
        // An item never grows past its own minimum, so a 0 stays 0, and a cap below zero ends as
        // 0.
        sizes.push_back(std::max(0, std::min(minimum, cap)));
    }
    return sizes;
}

KeywordRowFace keywordRowFace(const KeywordRowInput &input)
{
    const OpportunityRow &row = input.row;
    KeywordRowFace face;
    if (input.app) {
        const AppIdentity app = appIdentity(*input.app);
        face.hasApp = true;
        face.appName = app.name;
        face.appIcon = appIconUrl(app.iconUrl);
    }
    face.term = rowText(row.term, uiFont(13, QFont::Medium), RDColor::ink);

    face.median = row.shownRank();
    // The line under the chip is optional. When it is absent the rank cell is measured, placed and
    // painted as the chip alone.
    if (const std::optional<QString> line = rankCellTodayLine(face.median, row.rank))
        face.today = rowText(*line, uiFont(10.5), RDColor::muted, Qt::AlignCenter);
    face.rankHelp = plainToolTip(rankCellHelp(face.median, row.rank, row.best30));

    face.level = demandCellLevel(row.demand);
    face.dotsHelp = search::demandHelpText(face.level);
    face.demand = rowText(demandCellLabel(row.demand), uiFont(11.5), demandCellLabelMuted(row.demand) ? RDColor::muted : RDColor::secondary);
    face.demandHelp = plainToolTip(demandCellHelp(row.demand));

    // A chip per rival in the order sent, each known by its App Store id; a repeated id gets a key of
    // its own.
    DistinctKeys rivalKeys;
    for (const OpportunityRow::Rival &rival : row.rivalsToBeat()) {
        const bool big = rivalChipIsBig(rival);
        RowRival chip;
        chip.key = rivalKeys.take(QString::number(rival.appStoreId));
        chip.icon = oppIconUrl(rival.iconUrl);
        chip.count = rowText(compactRatingCount(rival.reviews), uiFont(11.5, big ? QFont::DemiBold : QFont::Normal), big ? RDColor::bad : RDColor::ink,
                             Qt::AlignLeft | Qt::AlignVCenter);
        chip.help = plainToolTip(rivalChipHelp(rival));
        // A count 24 pixels wide makes a chip of 3 + 15 + 3 + 24 + 6 = 51. The height is at least
        // 2 * 2 + 15 = 19, so the icon always fits between the paddings.
        chip.size = QSize(kRivalPadLeft + kRivalIcon + kRivalIconGap + chip.count.sizeHint().width() + kRivalPadRight,
                          2 * kRivalPadY + std::max(kRivalIcon, chip.count.sizeHint().height()));
        face.rivals.push_back(std::move(chip));
    }
    face.none = rowText(text::dash, uiFont(11), RDColor::muted);

    face.exact = rowText(QString::number(row.exactRivals), uiFont(12.5), exactRivalsColour(row.exactRivals), Qt::AlignRight | Qt::AlignVCenter);

    const ListingCellContent listing = listingCellContent(row);
    face.listing = listing.kind;
    face.listingColour = listing.colour;
    // The missing kind shows words instead of a text, so its listingText stays as constructed.
    // Measuring, placing and painting all skip it for that kind.
    if (listing.kind != ListingCellContent::Kind::missing)
        face.listingText = rowText(listing.text, uiFont(12), listing.colour);
    for (const QString &word : listing.words) {
        // A word sent twice is shown once, at its first place.
        if (std::none_of(face.words.begin(), face.words.end(), [&word](const RowWord &shown) { return shown.word == word; }))
            face.words.push_back({word, capsuleSize(word, wordStyle())});
    }
    face.listingHelp = listing.tooltip.isEmpty() ? QString() : plainToolTip(listing.tooltip);

    // This is the height of the row in columns, where the tallest piece decides. A stacked row
    // gets its height from stackedRow instead.
    face.height = std::max({face.hasApp ? oppColumn::icon : 0, face.term.sizeHint().height(), rankHeight(face), demandSize(face).height(),
                            rivalsSize(face).height(), face.exact.sizeHint().height(), listingSize(face).height()})
                  + 2 * kPadY;
    // The order must match oppColumn::widths, cellHeights and the slots unpacked in
    // keywordRowGeometry, since columns are matched by index alone.
    face.needs.cells = {rankWidth(face), demandSize(face).width(), rivalsSize(face).width(), face.exact.sizeHint().width(), listingSize(face).width()};
    face.needs.term = face.term.sizeHint().width();
    return face;
}

namespace {

// The five cells' heights, in column order.
std::array<int, oppColumn::count> cellHeights(const KeywordRowFace &face)
{
    return {rankHeight(face), demandSize(face).height(), rivalsSize(face).height(), face.exact.sizeHint().height(), listingSize(face).height()};
}

// A cell's width under the search: what the table's cells need, a long typed prefix cut as in its
// column.
int stackedWidth(const OppColumnNeeds &needs, std::size_t column)
{
    return column == kDemandColumn ? std::min(needs.cells[column], oppColumn::demandMost) : needs.cells[column];
}

// The left edge of the search, and in a stacked row also of each line of cells, which so start
// under the search and not under the icon.
int leadWidth(bool icons)
{
    return kPadX + (icons ? oppColumn::icon + oppColumn::spacing : 0);
}

// Where the search and the five cells go in a row too narrow for the columns: the search on a line of
// its own, then the cells at the widths the table's columns give way to, wrapping onto as few lines as
// the row's width needs, each cell centred in its line's height.
struct StackedRow
{
    QRect term;
    int termLine = 0;
    std::array<QRect, oppColumn::count> places{};
    int height = 0;
};

// Both the height and the geometry of a stacked row come from here, so the height asked for a
// width always matches where the cells are put at that width.
StackedRow stackedRow(const KeywordRowFace &face, const OppColumnNeeds &needs, int width)
{
    StackedRow stacked;
    const int left = leadWidth(face.hasApp);
    const int termHeight = face.term.sizeHint().height();
    stacked.termLine = std::max(termHeight, face.hasApp ? oppColumn::icon : 0);
    // The line is as high as the taller of icon and text, and the text is centred in it. A row
    // narrower than its margins gives a width of 0, not a negative one.
    stacked.term = QRect(left, kPadY + (stacked.termLine - termHeight) / 2, std::max(0, width - kPadX - left), termHeight);
    const std::array<int, oppColumn::count> heights = cellHeights(face);
    std::vector<QSizeF> ideal;
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        ideal.emplace_back(stackedWidth(needs, i), heights[i]);
    const int lineWidth = std::max(1, width - kPadX - left);
    // With a search line of 20 and one line of cells 21 high, top goes from 8 + 20 + 6 = 34 to 34
    // + 21 + 6 = 61, and the height ends as 61 - 6 + 8 = 63.
    int top = kPadY + stacked.termLine + kStackedLineGap;
    for (const FlowRow &line : flowRows(ideal, lineWidth, oppColumn::spacing)) {
        int x = left;
        for (const int item : line.items) {
            // A cell wider than the whole line is cut to it, so it can't run past the row's right
            // margin.
            const int cellWidth = std::min(int(ideal[std::size_t(item)].width()), lineWidth);
            // Places are stored by the cell's column index, so the caller reads them the same way
            // as columns. Each gets the full height of its line, and the content is centred in it
            // later.
            stacked.places[std::size_t(item)] = QRect(x, top, cellWidth, int(line.height));
            x += cellWidth + oppColumn::spacing;
        }
        top += int(line.height) + kStackedLineGap;
    }
    // The loop leaves a gap after the last line, which the bottom margin replaces.
    stacked.height = top - kStackedLineGap + kPadY;
    return stacked;
}

} // namespace

// Depends on the needs, the icon and the width only, so rows that share all three switch at the
// same width.
bool oppRowStacks(const OppColumnNeeds &needs, bool icons, int width)
{
    return width < oppRowMinimumWidth(needs, icons);
}

// In a stacked row each cell can have a line to itself, so the widest single cell sets the limit,
// or the search's minimum if that is larger.
int oppRowNarrowestWidth(const OppColumnNeeds &needs, bool icons)
{
    int widest = kTermMinWidth;
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        widest = std::max(widest, stackedWidth(needs, i));
    return leadWidth(icons) + widest + kPadX;
}

int keywordRowHeight(const KeywordRowFace &face, const OppColumnNeeds &needs, int width)
{
    return oppRowStacks(needs, face.hasApp, width) ? stackedRow(face, needs, width).height : face.height;
}

KeywordRowGeometry keywordRowGeometry(const KeywordRowFace &face, const OppColumnNeeds &needs, QSize size)
{
    KeywordRowGeometry at;
    at.size = size;
    // Each cell's place: its column in the row's height, or its spot on a line under the search.
    std::array<QRect, oppColumn::count> places{};
    // Both branches fill the same list of slots, so the code after them places the pieces without
    // knowing which layout was chosen.
    if (oppRowStacks(needs, face.hasApp, size.width())) {
        const StackedRow stacked = stackedRow(face, needs, size.width());
        if (face.hasApp)
            at.appIcon = QRect(kPadX, kPadY + (stacked.termLine - oppColumn::icon) / 2, oppColumn::icon, oppColumn::icon);
        at.term = stacked.term;
        places = stacked.places;
    } else {
        const std::array<int, oppColumn::count> widths = oppColumnWidths(needs, face.hasApp, size.width());
        const int top = kPadY;
        const int inner = std::max(0, size.height() - 2 * kPadY);
        // Every cell is centred in the row's height, as the row's layout centred its cells.
        const auto centred = [top, inner](int height) { return top + std::max(0, inner - height) / 2; };
        int x = kPadX;
        if (face.hasApp) {
            at.appIcon = QRect(x, centred(oppColumn::icon), oppColumn::icon, oppColumn::icon);
            x += oppColumn::icon + oppColumn::spacing;
        }
        // x already stands past the icon, so only the right margin, the columns and their gaps
        // come off. The search takes whatever is left, including pixels lost to rounding in the
        // column widths.
        const int rest = size.width() - kPadX - x - sumOf(widths) - kGaps;
        at.term = QRect(x, centred(face.term.sizeHint().height()), std::max(rest, kTermMinWidth), face.term.sizeHint().height());
        // QRect's right() is the last pixel inside the rectangle, hence the 1 before the gap.
        x = at.term.right() + 1 + oppColumn::spacing;
        for (std::size_t i = 0; i < oppColumn::count; ++i) {
            places[i] = QRect(x, top, widths[i], inner);
            x += widths[i] + oppColumn::spacing;
        }
    }
    // Content taller than its slot starts at the slot's top and overruns downwards, as the offset
    // can't go below 0.
    const auto centred = [](const QRect &slot, int height) { return slot.top() + std::max(0, slot.height() - height) / 2; };
    const auto &[youSlot, demandSlot, rivalsSlot, exactSlot, listingSlot] = places;

    // "You": centred in its column, the odd pixel to the left as the layout's stretches share it.
    const int you = youSlot.width();
    const int rankW = std::min(rankWidth(face), you);
    // The added 1 puts the odd pixel on the left: a 40-pixel cell in a column of 45 gets (5 + 1) /
    // 2 = 3 pixels before it and 2 after.
    at.rankCell = QRect(youSlot.x() + (you - rankW + 1) / 2, centred(youSlot, rankHeight(face)), rankW, rankHeight(face));
    at.rankChip = QRect(at.rankCell.x() + (rankW - kChipWidth) / 2, at.rankCell.y(), kChipWidth, kChipHeight);
    if (face.today) {
        // A line longer than the cell is cut to the cell's width, and a shorter one is centred
        // under the chip.
        const int lineW = std::min(face.today->sizeHint().width(), rankW);
        at.today = QRect(at.rankCell.x() + (rankW - lineW) / 2, at.rankCell.y() + kChipHeight + kRankLineGap, lineW, face.today->sizeHint().height());
    }

    int x = demandSlot.x();
    const QSize demand = demandSize(face);
    const QSize dots = search::DemandDots::rowSize();
    at.demandCell = QRect(x, centred(demandSlot, demand.height()), std::min(demand.width(), demandSlot.width()), demand.height());
    at.dots = QRect(QPoint(x, at.demandCell.y() + (demand.height() - dots.height()) / 2), dots);
    // The dots keep their full size, so when the column is narrower than the cell the label alone
    // loses the difference.
    at.demand = QRect(x + dots.width() + kDotsGap, at.demandCell.y() + (demand.height() - face.demand.sizeHint().height()) / 2,
                      at.demandCell.width() - dots.width() - kDotsGap, face.demand.sizeHint().height());

    x = rivalsSlot.x();
    const int toBeat = rivalsSlot.width();
    at.rivalsColumn = rivalsSlot;
    if (face.rivals.empty()) {
        at.none = QRect(x, centred(rivalsSlot, face.none.sizeHint().height()), std::min(face.none.sizeHint().width(), toBeat),
                        face.none.sizeHint().height());
    } else {
        const int chipsTop = centred(rivalsSlot, rivalsSize(face).height());
        const int chipsHeight = rivalsSize(face).height();
        // The hidden dash stands before the chips, the closing stretch after them.
        std::vector<int> widths{0};
        for (const RowRival &rival : face.rivals)
            widths.push_back(rival.size.width());
        widths.push_back(0);
        // The leading 0 shifts the odd pixel: two chips of 30 in a space of 51 share 47 and become
        // 23 and 24, where without it they would be 24 and 23.
        widths = lineWidths(widths, kRivalGap, toBeat);
        // Drops the leading 0 again so that widths[i] belongs to rival i. The closing 0 stays at
        // the end and is not read.
        widths.erase(widths.begin());
        int left = x;
        for (std::size_t i = 0; i < face.rivals.size(); ++i) {
            const RowRival &rival = face.rivals[i];
            RowRivalPlace place;
            place.chip = QRect(left, chipsTop + (chipsHeight - rival.size.height()) / 2, widths[i], rival.size.height());
            // Icon and count share what the paddings leave: for a count of 30 in 38 pixels the gap
            // leaves 35, so the icon keeps 15 and the count gets 20. The icon's share shrinks only
            // once the count is cut as narrow as it.
            const std::vector<int> parts = lineWidths({kRivalIcon, rival.count.sizeHint().width()}, kRivalIconGap,
                                                      widths[i] - kRivalPadLeft - kRivalPadRight);
            const int content = rival.size.height() - 2 * kRivalPadY;
            const int contentTop = place.chip.y() + kRivalPadY;
            // The icon keeps its square where a squeezed chip puts it; the count gives way.
            place.icon = QRect(left + kRivalPadLeft, contentTop + (content - kRivalIcon) / 2, kRivalIcon, kRivalIcon);
            place.count = QRect(place.icon.left() + parts[0] + kRivalIconGap, contentTop + (content - rival.count.sizeHint().height()) / 2, parts[1],
                                rival.count.sizeHint().height());
            at.rivals.push_back(place);
            left += widths[i] + kRivalGap;
        }
    }

    x = exactSlot.x();
    const int names = exactSlot.width();
    const int exactW = std::min(face.exact.sizeHint().width(), names);
    // The number stands against the column's right edge, so the digits of different rows line up.
    at.exact = QRect(x + names - exactW, centred(exactSlot, face.exact.sizeHint().height()), exactW, face.exact.sizeHint().height());

    using Kind = ListingCellContent::Kind;
    x = listingSlot.x();
    const int listed = listingSlot.width();
    const QSize listing = listingSize(face);
    at.listingColumn = listingSlot;
    at.listingCell = QRect(x, centred(listingSlot, listing.height()), std::min(listing.width(), listed), listing.height());
    const int cellTop = at.listingCell.y();
    const auto middle = [cellTop, &listing](int height) { return cellTop + (listing.height() - height) / 2; };
    if (face.listing == Kind::text) {
        at.listingText = QRect(x, middle(face.listingText.sizeHint().height()), at.listingCell.width(), face.listingText.sizeHint().height());
    } else if (face.listing == Kind::check) {
        at.symbol = QRect(x, middle(kSymbol), kSymbol, kSymbol);
        const int textLeft = x + kSymbol + kListingGap;
        // The text runs from after the check to the cell's right edge, so it takes the whole cut
        // when the column is too narrow.
        at.listingText = QRect(textLeft, middle(face.listingText.sizeHint().height()), at.listingCell.right() + 1 - textLeft, face.listingText.sizeHint().height());
    } else {
        std::vector<int> widths{kSymbol};
        for (const RowWord &word : face.words)
            widths.push_back(word.size.width());
        // The cell's hidden check and label stand before the words, its closing stretch after them.
        std::vector<int> line{0, kSymbol, 0};
        // The first width is skipped because the plus already stands in the line, at index 1.
        line.insert(line.end(), widths.begin() + 1, widths.end());
        line.push_back(0);
        line = lineWidths(line, kListingGap, listed);
        // The plus keeps its square (a fixed-size glyph) where the squeezed line puts it.
        at.symbol = QRect(x, middle(kSymbol), kSymbol, kSymbol);
        int left = x + line[1] + kListingGap;
        for (std::size_t i = 0; i < face.words.size(); ++i) {
            // Words start at index 3, after the hidden check, the plus and the hidden label.
            // Changing the zeros put before them means changing this offset too.
            const int width = line[3 + i];
            at.words.push_back(QRect(left, middle(face.words[i].size.height()), width, face.words[i].size.height()));
            left += width + kListingGap;
        }
    }
    return at;
}

// Expects a geometry made from the same face. The painter is handed back with the state it came
// with.
void paintKeywordRow(QPainter &painter, const KeywordRowFace &face, const KeywordRowGeometry &at)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (face.hasApp)
        paintAppIcon(painter, QRectF(at.appIcon), face.appIcon);
    face.term.paint(painter, at.term);

    RankChip::paint(painter, QRectF(at.rankChip), face.median);
    if (face.today)
        face.today->paint(painter, at.today);

    search::DemandDots::paint(painter, QPointF(at.dots.topLeft()), face.level);
    face.demand.paint(painter, at.demand);

    if (face.rivals.empty())
        face.none.paint(painter, at.none);
    // The second bound keeps the index inside the places when the geometry holds fewer chips than
    // the face. The words below are guarded the same way.
    for (std::size_t i = 0; i < face.rivals.size() && i < at.rivals.size(); ++i) {
        const RowRival &rival = face.rivals[i];
        const RowRivalPlace &place = at.rivals[i];
        painter.save();
        // Chips keep their gaps and paddings when squeezed, so they can overrun the column, and
        // the clip cuts them at its edge. It is set inside its own save and restore so that it
        // does not carry over to the next chip or the later cells.
        painter.setClipRect(place.chip.intersected(at.rivalsColumn));
        paintCapsule(painter, QRectF(place.chip).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::track.color(0.7));
        paintAppIcon(painter, QRectF(place.icon), rival.icon);
        rival.count.paint(painter, place.count);
        painter.restore();
    }

    face.exact.paint(painter, at.exact);

    using Kind = ListingCellContent::Kind;
    if (face.listing == Kind::check)
        drawSymbol(painter, QStringLiteral("checkmark"), QRectF(at.symbol), kSymbolSize, face.listingColour.color());
    if (face.listing == Kind::missing)
        drawSymbol(painter, QStringLiteral("plus"), QRectF(at.symbol), kSymbolSize, RDColor::bad.color());
    if (face.listing != Kind::missing)
        face.listingText.paint(painter, at.listingText);
    const CapsuleStyle style = wordStyle();
    for (std::size_t i = 0; i < face.words.size() && i < at.words.size(); ++i)
        paintCapsule(painter, QRectF(at.words[i]).adjusted(0.5, 0.5, -0.5, -0.5), face.words[i].word, style);
    painter.restore();
}

} // namespace velmora::opportunities
