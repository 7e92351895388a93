/*
 * Turns the JSON of the opportunities view into plain value structs and derives a few figures from
 * them. The payload reads its rows and moves, and these read their nested rivals, demand, apps and
 * passers through their own fromJson. A field read as required belongs to the format, while one
 * read as optional may be absent and stays empty, so later code can tell "not known" from zero.
 * Dates, kinds and verdicts stay strings here, and their meaning is settled where they are used.
 */
#include "pages/opportunities/OpportunitiesPayload.h"

namespace velmora::opportunities {

// The decoders share one pattern: if the value is not an object, they stop before touching a field
// and return the struct with its defaults.
OpportunityRow::LastHit OpportunityRow::LastHit::fromJson(const JsonReader &in)
{
    LastHit hit;
    if (!in.expectObject())
        return hit;
    hit.typedPct = in["typedPct"].required<qint64>();
    hit.prefix = in["prefix"].optional<QString>();
    hit.position = in["position"].required<qint64>();
    hit.checkedAt = in["checkedAt"].required<QString>();
    return hit;
}

// All fields are optional, so an empty object still decodes. The row then has a Demand with
// nothing in it, for which demandLevel gives none.
OpportunityRow::Demand OpportunityRow::Demand::fromJson(const JsonReader &in)
{
    Demand demand;
    if (!in.expectObject())
        return demand;
    demand.typedPct = in["typedPct"].optional<qint64>();
    demand.prefix = in["prefix"].optional<QString>();
    demand.position = in["position"].optional<qint64>();
    demand.level = in["level"].optional<qint64>();
    demand.checkedAt = in["checkedAt"].optional<QString>();
    demand.lastHit = in["lastHit"].optional<LastHit>();
    return demand;
}

OpportunityRow::Rival OpportunityRow::Rival::fromJson(const JsonReader &in)
{
    Rival rival;
    if (!in.expectObject())
        return rival;
    rival.position = in["position"].required<qint64>();
    rival.appStoreId = in["appStoreId"].required<qint64>();
    rival.name = in["name"].optional<QString>();
    rival.developer = in["developer"].optional<QString>();
    rival.iconUrl = in["iconUrl"].optional<QString>();
    rival.reviews = in["reviews"].optional<qint64>();
    rival.exactName = in["exactName"].required<bool>();
    return rival;
}

OpportunityRow OpportunityRow::fromJson(const JsonReader &in)
{
    OpportunityRow row;
    if (!in.expectObject())
        return row;
    row.keywordId = in["keywordId"].required<QString>();
    row.term = in["term"].required<QString>();
    row.rank = in["rank"].optional<qint64>();
    row.best30 = in["best30"].optional<qint64>();
    row.recentRank = in["recentRank"].optional<qint64>();
    row.demand = in["demand"].optional<Demand>();
    // The list itself must be there but may be empty; rivalsToBeat then returns an empty list.
    row.rivals = in["rivals"].required<QList<Rival>>();
    row.exactRivals = in["exactRivals"].required<qint64>();
    row.top3BarReviews = in["top3BarReviews"].optional<qint64>();
    row.verdict = in["verdict"].required<QString>();
    row.score = in["score"].required<double>();
    // Absent and zero mean different things later: oppTiles counts a zero as missing words and
    // leaves a row without coverage out of both listing tiles.
    row.coverage = in["coverage"].optional<qint64>();
    row.missing = in["missing"].optional<QStringList>();
    return row;
}

// Selects by position and not by taking the first three entries, since the list may have gaps.
// Positions 1, 3 and 5 give two rivals, and a list that starts at 4 gives none.
QList<OpportunityRow::Rival> OpportunityRow::rivalsToBeat() const
{
    QList<Rival> top;
    for (const Rival &rival : rivals) {
        if (rival.position < 4)
            top.append(rival);
    }
    return top;
}

// The bounds are inclusive and tested from the lowest up, so their order matters: 40 gives 5, 41
// and 60 give 4, 80 gives 3, 81 gives 2. Level 1 does not come from here, and the input is not
// checked to be within 0 to 100.
qint64 demandLevelOfTypedPct(qint64 typedPct)
{
    if (typedPct <= 40)
        return 5;
    if (typedPct <= 60)
        return 4;
    if (typedPct <= 80)
        return 3;
    return 2;
}

// A level that was sent wins even when a typed share is there too: level 1 with 30 typed gives 1,
// while 30 typed alone gives 5. The sent level is passed on without a range check.
std::optional<qint64> demandLevel(const OpportunityRow::Demand &demand)
{
    if (demand.level)
        return demand.level;
    if (demand.typedPct)
        return demandLevelOfTypedPct(*demand.typedPct);
    return std::nullopt;
}

RivalMove::App RivalMove::App::fromJson(const JsonReader &in)
{
    App app;
    if (!in.expectObject())
        return app;
    app.appStoreId = in["appStoreId"].required<qint64>();
    app.name = in["name"].optional<QString>();
    app.iconUrl = in["iconUrl"].optional<QString>();
    app.reviews = in["reviews"].optional<qint64>();
    app.releasedAt = in["releasedAt"].optional<QString>();
    return app;
}

RivalMove::Passer RivalMove::Passer::fromJson(const JsonReader &in)
{
    Passer passer;
    if (!in.expectObject())
        return passer;
    passer.name = in["name"].optional<QString>();
    passer.pos = in["pos"].required<qint64>();
    return passer;
}

RivalMove RivalMove::fromJson(const JsonReader &in)
{
    RivalMove move;
    if (!in.expectObject())
        return move;
    // An unknown kind still decodes. distinctPassers compares the text with "overtook", so other
    // kinds are simply not counted there.
    move.kind = in["kind"].required<QString>();
    move.date = in["date"].required<QString>();
    move.terms = in["terms"].required<QStringList>();
    move.app = in["app"].required<App>();
    move.pos = in["pos"].optional<qint64>();
    move.passedBy = in["passedBy"].required<QList<Passer>>();
    move.ourPos = in["ourPos"].optional<qint64>();
    move.ourPrevPos = in["ourPrevPos"].optional<qint64>();
    move.before = in["before"].optional<QString>();
    move.after = in["after"].optional<QString>();
    move.important = in["important"].required<bool>();
    return move;
}

OpportunitiesPayload OpportunitiesPayload::fromJson(const JsonReader &in)
{
    OpportunitiesPayload payload;
    if (!in.expectObject())
        return payload;
    payload.country = in["country"].required<QString>();
    payload.rows = in["rows"].required<QList<OpportunityRow>>();
    // The check days may be missing for an app that has rows; the texts then use the other apps'
    // days or leave the day out.
    payload.ranksCheckedAt = in["ranksCheckedAt"].optional<QString>();
    payload.demandCheckedAt = in["demandCheckedAt"].optional<QString>();
    payload.moves = in["moves"].required<QList<RivalMove>>();
    return payload;
}

} // namespace velmora::opportunities
