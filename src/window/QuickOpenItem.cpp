/*
 * Supplies the headings for the result kinds and turns a JSON payload of ranked search terms into
 * rows. Decoding goes from the payload's object to its "rows" list and then to the rows, and a
 * failed decode returns an empty optional, which callers can tell from an empty list.
 */
#include "window/QuickOpenItem.h"

namespace velmora {

QString quickOpenHeader(QuickOpenItem::Kind kind)
{
    switch (kind) {
    case QuickOpenItem::Kind::apps:
        return QStringLiteral("Apps");
    case QuickOpenItem::Kind::pages:
        return QStringLiteral("Pages");
    case QuickOpenItem::Kind::searches:
        return QStringLiteral("Searches");
    case QuickOpenItem::Kind::actions:
        return QStringLiteral("Actions");
    }
    return {};
}

QuickOpenRankingsRow QuickOpenRankingsRow::fromJson(const JsonReader &in)
{
    QuickOpenRankingsRow row;
    if (!in.expectObject())
        return row;
    row.keywordId = in["keywordId"].required<QString>();
    row.term = in["term"].required<QString>();
    // An empty rank sorts after the numbered ones of equal score and is painted as a dash.
    row.currentRank = in["currentRank"].optional<qint64>();
    return row;
}

namespace {

struct Rankings
{
    QList<QuickOpenRankingsRow> rows;
    static Rankings fromJson(const JsonReader &in)
    {
        Rankings rankings;
        if (in.expectObject())
            rankings.rows = in["rows"].required<QList<QuickOpenRankingsRow>>();
        return rankings;
    }
};

} // namespace

std::optional<QList<QuickOpenRankingsRow>> decodeQuickOpenRankings(const QByteArray &json)
{
    auto decoded = decodeJson<Rankings>(json);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->rows);
}

} // namespace velmora
