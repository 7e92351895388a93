/*
 * Reads one app's releases view from JSON into plain values and answers two questions about them:
 * which searches of a column ranked 1 to 10, and which term belongs to a keyword id. Parsing runs
 * from the payload down, with the nested objects read by their own fromJson. Each fromJson gives
 * back a default value when its reader is not on an object, so the value alone does not tell a
 * caller that parsing failed.
 */
#include "pages/top10/Top10Payload.h"

namespace velmora::top10 {

namespace {

// A column's ranks by keyword id. Hundreds of searches per column: the service writes the keys sorted,
// as the map keeps them, so each goes in at the map's end without a search (any other order still
// lands in place).
struct Top10ColumnRanks
{
    QMap<QString, std::optional<qint64>> ranks;

    static Top10ColumnRanks fromJson(const JsonReader &in)
    {
        Top10ColumnRanks out;
        if (!in.expectObject())
            return out;
        // The callback returns nothing and cannot end the walk. After the first rank that fails to
        // read, the flag makes it skip the remaining members; the ranks read before that one stay
        // in the result.
        bool failed = false;
        in.forEachMember([&out, &failed](const QString &key, const JsonReader &member) {
            if (failed)
                return;
            auto rank = member.readAs<std::optional<qint64>>();
            if (!rank) {
                failed = true;
                return;
            }
            out.ranks.insert(out.ranks.cend(), key, *rank);
        });
        return out;
    }
};

} // namespace

// A search without a rank is out, and so is a rank below 1: 1 and 10 are in, 0 and 11 are out.
bool inTop10(const std::optional<std::int64_t> &rank)
{
    return rank && *rank >= 1 && *rank <= 10;
}

ReleaseColumn::Window ReleaseColumn::Window::fromJson(const JsonReader &in)
{
    Window window;
    if (!in.expectObject())
        return window;
    window.start = in["start"].required<QString>();
    window.end = in["end"].required<QString>();
    return window;
}

ReleaseColumn::FieldChange ReleaseColumn::FieldChange::fromJson(const JsonReader &in)
{
    FieldChange change;
    if (!in.expectObject())
        return change;
    change.field = in["field"].required<QString>();
    change.added = in["added"].required<QStringList>();
    change.removed = in["removed"].required<QStringList>();
    return change;
}

// The ids come in the map's key order, not by rank: a at 10, b at 11, c unranked and d at 1 give
// a, d.
QStringList ReleaseColumn::top10Ids() const
{
    QStringList ids;
    for (auto it = ranks.cbegin(); it != ranks.cend(); ++it) {
        if (inTop10(it.value()))
            ids.append(it.key());
    }
    return ids;
}

ReleaseColumn ReleaseColumn::fromJson(const JsonReader &in)
{
    ReleaseColumn column;
    if (!in.expectObject())
        return column;
    // A column may come without a version; Top10Summary::releasePoints then labels it "Change".
    column.version = in["version"].optional<QString>();
    column.date = in["date"].required<QString>();
    column.dateKind = in["dateKind"].required<QString>();
    column.window = in["window"].required<Window>();
    column.days = in["days"].required<qint64>();
    column.provisional = in["provisional"].required<bool>();
    // Top10ColumnRanks serves only to read this object; the column keeps just its map.
    column.ranks = in["ranks"].required<Top10ColumnRanks>().ranks;
    column.title = in["title"].optional<QString>();
    column.subtitle = in["subtitle"].optional<QString>();
    column.keywordsField = in["keywordsField"].optional<QString>();
    column.changes = in["changes"].required<QList<FieldChange>>();
    column.sinceTracking = in["sinceTracking"].required<bool>();
    return column;
}

Top10Keyword Top10Keyword::fromJson(const JsonReader &in)
{
    Top10Keyword keyword;
    if (!in.expectObject())
        return keyword;
    keyword.id = in["id"].required<QString>();
    keyword.term = in["term"].required<QString>();
    return keyword;
}

QHash<QString, QString> Top10Payload::keywordTerms() const
{
    QHash<QString, QString> terms;
    for (const Top10Keyword &keyword : keywords) {
        // QHash::insert would replace the term already stored, so the check is what lets the first
        // one win.
        if (!terms.contains(keyword.id))
            terms.insert(keyword.id, keyword.term);
    }
    return terms;
}

Top10Payload Top10Payload::fromJson(const JsonReader &in)
{
    Top10Payload payload;
    if (!in.expectObject())
        return payload;
    payload.releaseColumns = in["releaseColumns"].required<QList<ReleaseColumn>>();
    payload.keywords = in["keywords"].required<QList<Top10Keyword>>();
    return payload;
}

} // namespace velmora::top10
