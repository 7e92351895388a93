#pragma once

#include "design/Palette.h"
#include "pages/opportunities/OpportunitiesPayload.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The words, levels and colours of the searches table's cells, free of widgets.
namespace velmora::opportunities {

// The rank cell: its tooltip, and the quiet second line when the latest day differs from the median.
QString rankCellHelp(std::optional<qint64> median, std::optional<qint64> today, std::optional<qint64> best);
std::optional<QString> rankCellTodayLine(std::optional<qint64> median, std::optional<qint64> today);

// The demand cell: the dots' level (none while unchecked), its label and its tooltip.
std::optional<qint64> demandCellLevel(const std::optional<OpportunityRow::Demand> &demand);
QString demandCellLabel(const std::optional<OpportunityRow::Demand> &demand);
bool demandCellLabelMuted(const std::optional<OpportunityRow::Demand> &demand);
QString demandCellHelp(const std::optional<OpportunityRow::Demand> &demand);
// Whether Apple offers the search later than its typed prefix's length would predict, the sign that
// people type it to find one app.
bool demandLooksLikeAppName(const OpportunityRow::Demand &demand);

// A "to beat" chip: its tooltip and whether its count is a big rival's.
QString rivalChipHelp(const OpportunityRow::Rival &rival);
bool rivalChipIsBig(const OpportunityRow::Rival &rival);

// The colour of the number of top-5 apps with the search in their name.
DynamicColor exactRivalsColour(qint64 count);

// What the "Listed" cell shows of a row.
struct ListingCellContent
{
    enum class Kind { text, check, missing };
    Kind kind = Kind::text;
    QString text;                 // text and check
    DynamicColor colour;          // text and check
    QString tooltip;              // may be empty
    QStringList words;            // missing: the first three missing words
    friend bool operator==(const ListingCellContent &, const ListingCellContent &) = default;
};
ListingCellContent listingCellContent(const OpportunityRow &row);

// The soft red behind a missing word, in the light and the dark appearance.
inline constexpr DynamicColor missingWordFill = dynamicColor(0xFCEDED, 0x3A1C24);

// An icon address worth loading: http(s) with a host; anything else draws the placeholder.
std::optional<QUrl> oppIconUrl(const std::optional<QString> &address);

} // namespace velmora::opportunities
