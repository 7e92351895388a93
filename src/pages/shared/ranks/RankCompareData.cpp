/*
 * Reads the rank comparison from JSON into plain structs, the outer record first, then its spans,
 * options, moves and rank pairs. Each reader asks expectObject before it touches a key and, when
 * that fails, returns a default-built value with zero counts and empty lists. A caller therefore
 * gets a usable struct back either way and learns of the failure from elsewhere than the struct.
 */
#include "pages/shared/ranks/RankCompareData.h"

namespace velmora::ranks {

RankCountries RankCountries::fromJson(const JsonReader &in)
{
    RankCountries countries;
    if (!in.expectObject())
        return countries;
    countries.home = in["home"].required<QString>();
    countries.extras = in["extras"].required<QStringList>();
    countries.current = in["current"].required<QString>();
    return countries;
}

RankCompareData::Span RankCompareData::Span::fromJson(const JsonReader &in)
{
    Span span;
    if (!in.expectObject())
        return span;
    span.from = in["from"].required<QString>();
    span.to = in["to"].required<QString>();
    return span;
}

RankCompareData::Option RankCompareData::Option::fromJson(const JsonReader &in)
{
    Option option;
    if (!in.expectObject())
        return option;
    option.key = in["key"].required<QString>();
    option.label = in["label"].required<QString>();
    // The dates can be absent, unlike key, label and kind, so code that shows an option has to
    // cope without them.
    option.date = in["date"].optional<QString>();
    option.from = in["from"].optional<QString>();
    option.kind = in["kind"].required<QString>();
    option.released = in["released"].optional<QString>();
    return option;
}

RankCompareData::Moves RankCompareData::Moves::fromJson(const JsonReader &in)
{
    Moves moves;
    if (!in.expectObject())
        return moves;
    moves.compared = in["compared"].required<qint64>();
    moves.climbed = in["climbed"].required<qint64>();
    moves.slipped = in["slipped"].required<qint64>();
    moves.allClimbing = in["allClimbing"].required<QList<Move>>();
    moves.allSlipping = in["allSlipping"].required<QList<Move>>();
    return moves;
}

RankCompareData::Pair RankCompareData::Pair::fromJson(const JsonReader &in)
{
    Pair pair;
    if (!in.expectObject())
        return pair;
    // A missing key is tested apart from null, since one optional would give the same empty value
    // for both. No key leaves the outer optional empty; null fills the outer one with an empty
    // inner one; 7 fills both.
    const JsonReader before = in["before"];
    if (!before.isMissing())
        pair.before = before.optional<qint64>();
    pair.after = in["after"].optional<qint64>();
    return pair;
}

RankCompareData::Counts RankCompareData::Counts::fromJson(const JsonReader &in)
{
    Counts counts;
    if (!in.expectObject())
        return counts;
    counts.now = in["now"].required<qint64>();
    counts.top3 = in["top3"].required<qint64>();
    counts.top50 = in["top50"].required<qint64>();
    return counts;
}

RankCompareData RankCompareData::fromJson(const JsonReader &in)
{
    RankCompareData data;
    if (!in.expectObject())
        return data;
    data.latest = in["latest"].optional<QString>();
    data.now = in["now"].optional<Span>();
    data.against = in["against"].optional<Option>();
    data.options = in["options"].required<QList<Option>>();
    data.moves = in["moves"].required<Moves>();
    data.countries = in["countries"].optional<RankCountries>();
    // An optional map keeps an answer without ranks apart from one whose map is merely empty.
    data.ranks = in["ranks"].optional<QMap<QString, Pair>>();
    data.counts = in["counts"].optional<Counts>();
    data.appIdByKeyword = in["appIdByKeyword"].optional<QMap<QString, QString>>();
    return data;
}

} // namespace velmora::ranks
