#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Texts, orders and totals the marketing views print. Day texts are the calendar day of the string's
// first ten characters ("–" when there is none).
namespace velmora::posts {


// The help of the keyword-impact section, with how many tracked keywords are crowded.
QString keywordImpactInfoText(const QMap<QString, Crowding> &crowding);
// "3 of 5 niche searches climbed and 1 fell"; no capital, no stop.
QString keywordGroupClause(const QString &label, const Summary &summary);
// Biggest move in the burst first, then biggest a week on, then payload order.
std::vector<KeywordMove> orderedKeywordMoves(const std::vector<KeywordMove> &moves);

struct GrowthTotals
{
    std::int64_t downloads = 0, paid = 0, promo = 0;
    double sales = 0, proceeds = 0;
    std::optional<double> searchShare; // over the days that carry a source split

    static GrowthTotals fromDays(const std::vector<Day> &days);
    friend bool operator==(const GrowthTotals &, const GrowthTotals &) = default;
};

// The line under the posts table: the count and what the best estimated post brought.
QString postsTableSubtitle(const std::vector<Post> &posts, const QMap<QString, PostImpact> &impact);

} // namespace velmora::posts
