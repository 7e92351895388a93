#pragma once

#include "checks/AppStoreHit.h"
#include "platform/Json.h"

#include <QString>

#include <optional>

namespace velmora::competitors {

// A competitor candidate the service proposes or finds ("suggestedCompetitors", "searchCompetitors").
// Keys are the field names; a missing required key or a wrong type fails the whole list.
struct FoundApp
{
    qint64 appStoreId = 0;
    QString name;
    std::optional<QString> developer;
    std::optional<QString> iconUrl;
    std::optional<qint64> sharedKeywords;
    std::optional<double> avgRank;

    static FoundApp fromJson(const JsonReader &in);
    friend bool operator==(const FoundApp &, const FoundApp &) = default;
};

// The candidate as a result row shows it: no category, rating, price, devices or screenshots.
AppStoreHit hitFromFoundApp(const FoundApp &found);

// ", #13 on average"; nothing for an average that does not round to a whole number that fits.
std::optional<QString> averageRankText(double average);

// "Ranks on 7 of your searches, #13 on average" for a candidate that says how many of the parent's
// searches it ranks on; nothing otherwise.
std::optional<QString> suggestionNote(const FoundApp &found);

} // namespace velmora::competitors
