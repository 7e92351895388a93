/*
 * Turns the JSON of one app's countries view into value structs, each type reading its own keys
 * from the reader it is given. A reader whose value is not an object hands back a default-built
 * struct before any key is touched. Optional keys keep "absent" distinct from zero, and later
 * sorting and display depend on that.
 */
#include "pages/keywords/CountriesPayload.h"

namespace velmora::keywords {

CountryStat::Best CountryStat::Best::fromJson(const JsonReader &in)
{
    Best best;
    if (!in.expectObject())
        return best;
    best.term = in["term"].required<QString>();
    best.rank = in["rank"].required<qint64>();
    return best;
}

CountryStat CountryStat::fromJson(const JsonReader &in)
{
    CountryStat stat;
    if (!in.expectObject())
        return stat;
    stat.country = in["country"].required<QString>();
    stat.name = in["name"].required<QString>();
    stat.flag = in["flag"].required<QString>();
    stat.kind = in["kind"].required<QString>();
    // This and medianRank may be absent. A missing median must stay empty, because a 0 would
    // compare as lower, and so better, than a real one.
    stat.checkedOn = in["checkedOn"].optional<QString>();
    stat.checked = in["checked"].required<qint64>();
    stat.ranked = in["ranked"].required<qint64>();
    stat.top10 = in["top10"].required<qint64>();
    stat.top3 = in["top3"].required<qint64>();
    stat.medianRank = in["medianRank"].optional<qint64>();
    stat.aheadOfHome = in["aheadOfHome"].required<qint64>();
    stat.best = in["best"].required<QList<Best>>();
    return stat;
}

KeywordCountryRow KeywordCountryRow::fromJson(const JsonReader &in)
{
    KeywordCountryRow row;
    if (!in.expectObject())
        return row;
    row.keywordId = in["keywordId"].required<QString>();
    row.term = in["term"].required<QString>();
    // Keeps three states apart: a number, a null rank, and a code with no entry. gridCell draws
    // the last two differently.
    row.ranks = in["ranks"].required<QMap<QString, std::optional<qint64>>>();
    return row;
}

CountriesPayload::Scan CountriesPayload::Scan::fromJson(const JsonReader &in)
{
    Scan scan;
    if (!in.expectObject())
        return scan;
    scan.createdAt = in["createdAt"].required<QString>();
    scan.home = in["home"].required<CountryStat>();
    scan.countries = in["countries"].required<QList<CountryStat>>();
    scan.keywordCount = in["keywordCount"].required<qint64>();
    return scan;
}

CountriesPayload CountriesPayload::fromJson(const JsonReader &in)
{
    CountriesPayload payload;
    if (!in.expectObject())
        return payload;
    payload.homeCountry = in["homeCountry"].required<QString>();
    payload.tracked = in["tracked"].required<QList<CountryStat>>();
    payload.headline = in["headline"].optional<QString>();
    payload.grid = in["grid"].required<QList<KeywordCountryRow>>();
    // The scan may be missing as a whole, but one that is present must carry its own required
    // keys.
    payload.scan = in["scan"].optional<Scan>();
    payload.pendingChecks = in["pendingChecks"].optional<qint64>();
    payload.nextScanAt = in["nextScanAt"].optional<QString>();
    payload.keywordCount = in["keywordCount"].optional<qint64>();
    return payload;
}

} // namespace velmora::keywords
