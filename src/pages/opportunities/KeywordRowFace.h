#pragma once

#include "design/LineText.h"

#include "design/Palette.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/opportunities/OpportunitiesPayload.h"
#include "store/TrackedApp.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

class QPainter;

// A searches-table row is one painted widget: what it shows is worked out once per input (the face),
// where each piece lies once per size (the geometry), both as the row's former child widgets and
// their box layouts placed them.
namespace velmora::opportunities {

// The widths of the searches table's columns; the search column takes what is left. The five after it
// stand at these widths while the widest search fits beside them (the demand column wider when its
// prefixes need it) and give way towards what their cells need when it does not.
namespace oppColumn {
inline constexpr int icon = 18;
inline constexpr int you = 64;
inline constexpr int demand = 96;
inline constexpr int toBeat = 196;
inline constexpr int names = 56;
inline constexpr int listed = 168;
inline constexpr int spacing = 10;
inline constexpr int demandMost = 180; // a longer typed prefix is cut
inline constexpr std::size_t count = 5; // you, demand, to beat, names, listed
inline constexpr std::array<int, count> widths{you, demand, toBeat, names, listed};
} // namespace oppColumn

// What the table's columns need to show every row whole: the widest cell of each of the five columns
// (titles included) and the widest search. The table hands the same needs to its header and to every
// row, so that all of them cut their columns alike.
struct OppColumnNeeds
{
    std::array<int, oppColumn::count> cells{};
    int term = 0;

    void widen(const OppColumnNeeds &other);
    friend bool operator==(const OppColumnNeeds &, const OppColumnNeeds &) = default;
};

// The five columns' widths in a row (or header) of `width`, the icon column there when `icons`.
std::array<int, oppColumn::count> oppColumnWidths(const OppColumnNeeds &needs, bool icons, int width);
// The widths a row asks for: its hint, with every column at its set width and the widest search whole,
// and its minimum, with the columns at their needs and a short search.
int oppRowHintWidth(const OppColumnNeeds &needs, bool icons);
int oppRowMinimumWidth(const OppColumnNeeds &needs, bool icons);
// Below its minimum a row stacks: the search on a line of its own and the cells wrapping under it, at
// the widths the columns give way to. The narrowest such row still shows its widest cell whole.
bool oppRowStacks(const OppColumnNeeds &needs, bool icons, int width);
int oppRowNarrowestWidth(const OppColumnNeeds &needs, bool icons);

struct KeywordRowInput
{
    OpportunityRow row;
    std::optional<TrackedApp> app; // the icon leading the row on a page of several apps
    friend bool operator==(const KeywordRowInput &, const KeywordRowInput &) = default;
};

// One line of text, measured as a one-line label of it asks of its layout.
// A "to beat" chip: the rival's icon and ratings count on a pale capsule.
struct RowRival
{
    QString key; // the rival's App Store id, distinct within the row
    std::optional<QUrl> icon;
    LineText count;
    QString help; // the chip's tooltip
    QSize size;
};

// A missing word on its soft red capsule.
struct RowWord
{
    QString word;
    QSize size;
};

struct KeywordRowFace
{
    bool hasApp = false;
    QString appName;
    std::optional<QUrl> appIcon;
    LineText term;

    std::optional<qint64> median;
    std::optional<LineText> today; // the latest day's rank, when it differs from the median
    QString rankHelp;

    std::optional<qint64> level;
    QString dotsHelp; // the dots' own words
    LineText demand;
    QString demandHelp;

    std::vector<RowRival> rivals; // one per place, the first listed of a repeated place
    LineText none; // shown when there are no rivals

    LineText exact;

    ListingCellContent::Kind listing = ListingCellContent::Kind::text;
    DynamicColor listingColour;
    LineText listingText; // text and check
    std::vector<RowWord> words; // missing: each word once
    QString listingHelp;

    OppColumnNeeds needs; // this row's alone
    int height = 0;
};

KeywordRowFace keywordRowFace(const KeywordRowInput &input);

struct RowRivalPlace
{
    QRect chip;
    QRect icon;
    QRect count;
};

// Where the pieces of a face lie in a row of a size. The cell rectangles carry the cells' tooltips.
struct KeywordRowGeometry
{
    QSize size;
    QRect appIcon;
    QRect term;
    QRect rankCell;
    QRect rankChip;
    QRect today;
    QRect demandCell;
    QRect dots;
    QRect demand;
    QRect rivalsColumn; // what the chips are clipped to
    QRect none;
    std::vector<RowRivalPlace> rivals;
    QRect exact;
    QRect listingColumn;
    QRect listingCell;
    QRect symbol; // the check or the plus
    QRect listingText;
    std::vector<QRect> words;
};

KeywordRowGeometry keywordRowGeometry(const KeywordRowFace &face, const OppColumnNeeds &needs, QSize size);
// The row's height at a width: the face's own, or a stacked row's lines.
int keywordRowHeight(const KeywordRowFace &face, const OppColumnNeeds &needs, int width);

// Draws the row's pieces (not its hover tint).
void paintKeywordRow(QPainter &painter, const KeywordRowFace &face, const KeywordRowGeometry &geometry);

// The sizes a box layout gives items of these minimum widths in `space` (spacing left out) when they
// do not fit: the biggest items give way first, evenly.
std::vector<int> squeezedWidths(const std::vector<int> &minimums, int space);

} // namespace velmora::opportunities
