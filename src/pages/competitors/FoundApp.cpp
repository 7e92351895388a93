/*
 * Reads one competitor candidate from JSON, then turns it into a result row and into a note about
 * shared searches. Optional keys stay unset instead of taking a default, so the later steps can
 * tell an absent value from a zero.
 */
#include "pages/competitors/FoundApp.h"

#include "design/TextFormat.h"

namespace velmora::competitors {

FoundApp FoundApp::fromJson(const JsonReader &in)
{
    FoundApp found;
    if (!in.expectObject())
        return found;
    found.appStoreId = in["appStoreId"].required<qint64>();
    found.name = in["name"].required<QString>();
    found.developer = in["developer"].optional<QString>();
    found.iconUrl = in["iconUrl"].optional<QString>();
    found.sharedKeywords = in["sharedKeywords"].optional<qint64>();
    found.avgRank = in["avgRank"].optional<double>();
    return found;
}

AppStoreHit hitFromFoundApp(const FoundApp &found)
{
    AppStoreHit hit;
    hit.id = found.appStoreId;
    hit.name = found.name;
    hit.developer = found.developer;
    if (found.iconUrl) {
        // Strict parsing rejects malformed text, and an empty string is refused too; in both cases
        // the hit keeps its name and id and goes without an icon.
        const QUrl url(*found.iconUrl, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            hit.iconURL = url;
    }
    return hit;
}

std::optional<QString> averageRankText(double average)
{
    const std::optional<std::int64_t> whole = roundedWhole(average);
    if (!whole)
        return std::nullopt;
    return QStringLiteral(", #") + plainIntegerText(*whole) + QStringLiteral(" on average");
}

std::optional<QString> suggestionNote(const FoundApp &found)
{
    if (!found.sharedKeywords)
        return std::nullopt;
    QString note = QStringLiteral("Ranks on ") + plainIntegerText(*found.sharedKeywords) + QStringLiteral(" of your searches");
    // An average that cannot be shown costs only the tail: 7 shared searches still give "Ranks on
    // 7 of your searches".
    if (found.avgRank) {
        if (const std::optional<QString> average = averageRankText(*found.avgRank))
            note += *average;
    }
    return note;
}

} // namespace velmora::competitors
