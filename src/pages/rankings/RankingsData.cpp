/*
 * Reads the rankings payload from JSON into plain records and then enriches it. Each fromJson
 * starts from a default record and returns it untouched when the value is not an object; otherwise
 * it reads the fields one by one, marking each as required, optional or lenient. Rank maps go
 * through a small reader of their own. The two functions at the end leave the payload alone and
 * return changed copies, withAppId building on applyingScores.
 */
#include "pages/rankings/RankingsData.h"

#include <QLocale>

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

// A rank map read as any map of the kit is, with each date put at the end of the map: the dates come in
// order, so no search for their place is needed.
struct RankingsRankMap
{
    RankingsData::RanksByDate ranks;

    static RankingsRankMap fromJson(const JsonReader &in)
    {
        RankingsRankMap map;
        if (!in.expectObject())
            return map;
        // The callback has no return value to stop the walk with, so this flag makes it skip every
        // member after the first unreadable one. Dates read before that stay in the map.
        bool failed = false;
        in.forEachMember([&map, &failed](const QString &date, const JsonReader &member) {
            if (failed)
                return;
            // Two levels of optional: the outer one is empty when the value could not be read, the
            // inner one when the date is mapped to null, which is kept as a day without a rank.
            const auto rank = member.readAs<std::optional<qint64>>();
            if (!rank) {
                failed = true;
                return;
            }
            // The end position is only a hint. A date out of order still lands in its sorted
            // place, at the cost of a search, and a repeated date takes the later value.
            map.ranks.insert(map.ranks.cend(), date, *rank);
        });
        return map;
    }
};

} // namespace

RankingsData::Row RankingsData::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.keywordId = in["keywordId"].required<QString>();
    row.term = in["term"].required<QString>();
    row.starred = in["starred"].optional<bool>();
    row.ranksByDate = in["ranksByDate"].required<RankingsRankMap>().ranks;
    // Stays unset when the payload has no competitor map, which is different from a map with no
    // dates in it.
    if (auto theirs = in["competitorRanksByDate"].optional<RankingsRankMap>())
        row.competitorRanksByDate = std::move(theirs->ranks);
    row.trend = in["trend"].optional<QString>();
    row.gap = in["gap"].optional<QString>();
    row.currentRank = in["currentRank"].optional<qint64>();
    row.delta = in["delta"].optional<qint64>();
    row.counted = in["counted"].optional<bool>();
    row.appId = in["appId"].optional<QString>();
    row.score = in["score"].optional<search::SearchScore>();
    return row;
}

RankingsData::Loose RankingsData::Loose::fromJson(const JsonReader &in)
{
    // Old and new listing values come in whatever type the store used; only their text is shown.
    const QJsonValue &value = in.raw();
    if (value.isString())
        return Loose { value.toString() };
    // Formatted for the user's locale with no more decimals than needed: in US English 4.5 gives
    // "4.5" and 12000 gives "12,000".
    if (value.isDouble())
        return Loose { QLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest) };
    // Booleans, nulls, arrays and objects end up here, with no text to show.
    return Loose {};
}

RankingsData::Diff RankingsData::Diff::fromJson(const JsonReader &in)
{
    Diff diff;
    if (!in.expectObject())
        return diff;
    diff.before = in["before"].optional<QMap<QString, Loose>>();
    diff.after = in["after"].optional<QMap<QString, Loose>>();
    return diff;
}

RankingsData::Event RankingsData::Event::fromJson(const JsonReader &in)
{
    Event event;
    if (!in.expectObject())
        return event;
    event.eventDate = in["eventDate"].required<QString>();
    event.changeTypes = in["changeTypes"].required<QStringList>();
    event.diff = in["diff"].optional<Diff>();
    return event;
}

RankingsData::Post RankingsData::Post::fromJson(const JsonReader &in)
{
    Post post;
    if (!in.expectObject())
        return post;
    post.id = in["id"].required<QString>();
    post.platform = in["platform"].required<QString>();
    post.title = in["title"].required<QString>();
    post.views = in["views"].optional<qint64>();
    return post;
}

RankingsData RankingsData::fromJson(const JsonReader &in)
{
    RankingsData data;
    if (!in.expectObject())
        return data;
    data.dates = in["dates"].required<QStringList>();
    data.rows = in["rows"].required<QList<Row>>();
    data.eventsByDate = in["eventsByDate"].optional<QMap<QString, Event>>();
    data.postsByDate = in["postsByDate"].optional<QMap<QString, QList<Post>>>();
    data.competitors = in["competitors"].optional<QList<Competitor>>();
    data.selectedCompetitor = in["selectedCompetitor"].optional<Competitor>();
    data.countries = in["countries"].optional<Countries>();
    data.compare = in["compare"].lenient<RankCompareData>();
    data.scores = in["scores"].lenient<QMap<QString, search::SearchScore>>();
    return data;
}

RankingsData RankingsData::applyingScores() const
{
    RankingsData result = *this;
    if (!scores || scores->isEmpty())
        return result;
    for (Row &row : result.rows) {
        // The keys are lower case, so the term "Photo Editor" is looked up as "photo editor".
        // Writing goes to the copy's rows, which detach from the shared list and leave this
        // payload as it was.
        const auto found = scores->constFind(row.term.toLower());
        if (found != scores->constEnd())
            row.score = *found;
    }
    return result;
}

RankingsData RankingsData::withAppId(const QString &appId) const
{
    RankingsData result = applyingScores();
    // Replaces any app id a row brought along from the payload.
    for (Row &row : result.rows)
        row.appId = appId;
    return result;
}

} // namespace velmora::rankings
