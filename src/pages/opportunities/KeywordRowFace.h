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

#include <optional>
#include <vector>

class QPainter;

// A searches-table row is one painted widget: what it shows is worked out once per input (the face),
// where each piece lies once per size (the geometry), both as the row's former child widgets and
// their box layouts placed them.
namespace velmora::opportunities {

// The widths of the searches table's fixed columns; the search column takes what is left.
namespace oppColumn {
inline constexpr int icon = 18;
inline constexpr int you = 64;
inline constexpr int demand = 96;
inline constexpr int toBeat = 196;
inline constexpr int names = 56;
inline constexpr int listed = 168;
inline constexpr int spacing = 10;
} // namespace oppColumn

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

    QSize sizeHint;
    QSize minimumSize;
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

KeywordRowGeometry keywordRowGeometry(const KeywordRowFace &face, QSize size);

// Draws the row's pieces (not its hover tint).
void paintKeywordRow(QPainter &painter, const KeywordRowFace &face, const KeywordRowGeometry &geometry);

// The sizes a box layout gives items of these minimum widths in `space` (spacing left out) when they
// do not fit: the biggest items give way first, evenly.
std::vector<int> squeezedWidths(const std::vector<int> &minimums, int space);

} // namespace velmora::opportunities
