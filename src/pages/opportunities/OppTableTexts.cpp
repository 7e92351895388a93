/*
 * Works out the words, levels and colours of the searches table's cells from a row's data, one
 * group of functions per column. Missing values carry meaning throughout: demand that is absent
 * has not been checked, while demand without a typed percentage was checked and not suggested. The
 * label, the level, the muted look and the tooltip of the demand cell each test this for
 * themselves, so a change to one has to be carried to the others.
 */
#include "pages/opportunities/OppTableTexts.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/search/SearchScore.h"

#include "platform/WebLink.h"
#include "service/TextTrim.h"

#include <QLocale>

namespace velmora::opportunities {

namespace {

QString oppHashRank(std::optional<qint64> rank)
{
    return rank ? QStringLiteral("#%1").arg(*rank) : text::dash;
}

} // namespace

// With median 12, today 9 and best 7 it reads "#12 over the last five days, today #9, best #7 in
// 30 days". A missing best is left out, while a missing rank today shows as a dash.
QString rankCellHelp(std::optional<qint64> median, std::optional<qint64> today, std::optional<qint64> best)
{
    QStringList parts;
    parts.append(median ? QStringLiteral("#%1 over the last five days").arg(*median)
                        : QStringLiteral("Not in the top 200 most days"));
    parts.append(QStringLiteral("today ") + oppHashRank(today));
    if (best)
        parts.append(QStringLiteral("best #%1 in 30 days").arg(*best));
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> rankCellTodayLine(std::optional<qint64> median, std::optional<qint64> today)
{
    // Two missing ranks compare equal and give no line; a median of 5 with no rank today differs
    // and gives the line with a dash.
    if (median == today)
        return std::nullopt;
    return QStringLiteral("today ") + (today ? QString::number(*today) : text::dash);
}

// Differs from oppDemandTier, which needs a number for sorting: here an unchecked search has no
// level at all, and what demandLevel cannot tell stays empty.
std::optional<qint64> demandCellLevel(const std::optional<OpportunityRow::Demand> &demand)
{
    if (!demand)
        return std::nullopt;
    if (!demand->typedPct)
        return 1;
    return demandLevel(*demand);
}

QString demandCellLabel(const std::optional<OpportunityRow::Demand> &demand)
{
    if (!demand)
        return QStringLiteral("checking");
    // The typed prefix is preferred; the percentage is shown only when the prefix is missing.
    if (demand->typedPct && demand->prefix)
        return QStringLiteral("\u201C") + *demand->prefix + QStringLiteral("\u201D");
    if (!demand->typedPct)
        return QStringLiteral("none");
    return QStringLiteral("at %1%").arg(*demand->typedPct);
}

bool demandCellLabelMuted(const std::optional<OpportunityRow::Demand> &demand)
{
    // True in just the cases where demandCellLabel says "checking" or "none".
    return !demand || !demand->typedPct;
}

bool demandLooksLikeAppName(const OpportunityRow::Demand &demand)
{
    if (!demand.prefix || !demand.typedPct)
        return false;
    const qsizetype length = characterCount(*demand.prefix);
    // The shorter the prefix, the higher the level it should reach: under 3 characters 5, 3 gives
    // 4, 4 gives 3, longer ones 2. A three-character prefix at level 3 is below its 4 and counts
    // as an app's name; at level 4 it does not.
    const qint64 expected = length < 3 ? 5 : length == 3 ? 4 : length == 4 ? 3 : 2;
    // The level that came with the demand goes first; only without one is it derived from the
    // percentage.
    const qint64 level = demand.level.value_or(demandLevelOfTypedPct(*demand.typedPct));
    return level < expected;
}

QString demandCellHelp(const std::optional<OpportunityRow::Demand> &demand)
{
    if (!demand)
        return QStringLiteral("Autocomplete not checked yet");
    if (!demand->typedPct) {
        // An earlier sighting changes the wording: without one the tooltip explains the absence,
        // with one it gives the day and what had been typed.
        if (!demand->lastHit)
            return QStringLiteral("Apple doesn't suggest it, even fully typed. That can also mean Apple filled the list with "
                                  "app names.");
        const OpportunityRow::LastHit &hit = *demand->lastHit;
        return QStringLiteral("Apple doesn't suggest it now, even fully typed. It did on ") +
               dayText(hit.checkedAt) + QStringLiteral(": ") + search::demandTypedText(hit.prefix, hit.typedPct) +
               QLatin1Char('.');
    }
    // From here on a typed percentage is present. A missing position shows as a dash.
    QString help = search::demandTypedText(demand->prefix, demand->typedPct) + QStringLiteral(", at position ") +
                   oppHashRank(demand->position) + QLatin1Char('.');
    if (demandLooksLikeAppName(*demand))
        help += QStringLiteral(" It is also an app's name, so it may only be people looking for that app.");
    help += QStringLiteral(" Checked ") + dayText(demand->checkedAt) + QLatin1Char('.');
    return help;
}

QString rivalChipHelp(const OpportunityRow::Rival &rival)
{
    QStringList parts;
    parts.append(QStringLiteral("#%1 ").arg(rival.position) +
                 rival.name.value_or(QStringLiteral("App %1").arg(rival.appStoreId)));
    if (rival.developer)
        parts.append(*rival.developer);
    // A known count of 0 reads "0 ratings"; only a missing one is called unknown. Digits are
    // grouped as the default locale does.
    parts.append(rival.reviews ? QLocale().toString(qlonglong(*rival.reviews)) + QStringLiteral(" ratings")
                               : QStringLiteral("ratings unknown"));
    if (rival.exactName)
        parts.append(QStringLiteral("the search is in its name"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool rivalChipIsBig(const OpportunityRow::Rival &rival)
{
    // An unknown count is not big, and exactly 1,000 is, in line with the "1,000+" in the text of
    // the "Big rivals" group.
    return rival.reviews && *rival.reviews >= 1000;
}

DynamicColor exactRivalsColour(qint64 count)
{
    if (count <= 0)
        return RDColor::muted;
    // One or two is plain ink; three turns to the bad colour, the number at which the "Crowded
    // names" text begins.
    if (count <= 2)
        return RDColor::ink;
    return RDColor::bad;
}

ListingCellContent listingCellContent(const OpportunityRow &row)
{
    using Kind = ListingCellContent::Kind;
    // Tested before the coverage, so a row in another language shows this text whatever its
    // coverage says.
    if (row.verdict == QLatin1String("other_language"))
        return {Kind::text, QStringLiteral("Its own listing"), RDColor::muted, {}, {}};
    if (!row.coverage)
        return {Kind::text, text::dash, RDColor::muted, {}, {}};
    switch (*row.coverage) {
    case 3:
        return {Kind::check, QStringLiteral("In your title"), RDColor::good, {}, {}};
    case 2:
        return {Kind::check, QStringLiteral("Title + subtitle"), RDColor::good, {}, {}};
    case 1:
        return {Kind::check, QStringLiteral("Keywords field"), RDColor::secondary,
                QStringLiteral("Every word is in your listing, one only in the keywords field, which Apple weighs least"),
                {}};
    // Coverage 0 and any value not listed above go on to the missing words.
    default:
        break;
    }
    const QStringList missing = row.missing.value_or(QStringList());
    // The tooltip names every missing word while the cell gets the first three: with five missing,
    // three capsules are shown and all five are in the tooltip.
    return {Kind::missing, {}, RDColor::bad,
            QStringLiteral("Your listing doesn't have ") + missing.join(QStringLiteral(", ")) + QStringLiteral(" yet"),
            missing.mid(0, 3)};
}

std::optional<QUrl> oppIconUrl(const std::optional<QString> &address)
{
    if (!address)
        return std::nullopt;
    const QUrl url(*address);
    // An address that is refused gives the same empty result as no address, so the caller has one
    // case to handle.
    if (!isWebLink(url))
        return std::nullopt;
    return url;
}

} // namespace velmora::opportunities
