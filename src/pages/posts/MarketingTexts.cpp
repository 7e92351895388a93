/*
 * Composes the sentences, keyword order and totals that the marketing views print, from records
 * that are already loaded. Nothing is kept between calls: each function reads its arguments and
 * returns a new value. Counts are added with saturatedSum, and the number texts come from shared
 * format helpers. The keyword order depends on moveSize to make moves of different kinds
 * comparable.
 */
#include "pages/posts/MarketingTexts.h"

#include "pages/posts/MarketingSorts.h"

#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <numeric>

namespace velmora::posts {

QString keywordImpactInfoText(const QMap<QString, Crowding> &crowding)
{
    QString out = QStringLiteral(
        "How your keywords ranked around each giveaway, post and release. Each keyword's typical rank in the 7 "
        "days before is compared with days 0 to 2 (the burst) and days 3 to 9 (did it stick). Keywords are split "
        "into niche and crowded, since a burst of downloads tends to lift long-tail searches and do little where "
        "rivals already have the phrase in their name.");
    // With no keywords known the text ends here, which avoids a closing "0 of 0 keywords are
    // crowded".
    if (crowding.isEmpty())
        return out;
    const auto crowded = std::count_if(crowding.cbegin(), crowding.cend(), [](const Crowding &c) { return c.crowded; });
    out += QStringLiteral("\n\n") + plainIntegerText(crowded) + QStringLiteral(" of ")
        + plainIntegerText(crowding.size())
        + QStringLiteral(" keywords are crowded: 3 or more of the top 5 rivals have the exact phrase in their app name.");
    return out;
}

QString keywordGroupClause(const QString &label, const Summary &summary)
{
    // Without a measured search there is nothing to take a share of, so the clause says that none
    // ranked.
    if (summary.measured < 1)
        return QStringLiteral("no ") + label + QStringLiteral(" searches ranked");
    // Entering the ranks counts as a climb and dropping out as a fall. With 2 up, 1 entered, 1
    // dropped and 5 measured, the text reads "3 of 5" climbed and "1 fell"; the fifth search did
    // not move and shows up only in the total.
    return plainIntegerText(saturatedSum(summary.up, summary.entered)) + QStringLiteral(" of ")
        + plainIntegerText(summary.measured) + QLatin1Char(' ') + label + QStringLiteral(" searches climbed and ")
        + plainIntegerText(saturatedSum(summary.down, summary.dropped)) + QStringLiteral(" fell");
}

std::vector<KeywordMove> orderedKeywordMoves(const std::vector<KeywordMove> &moves)
{
    struct Sized
    {
        std::int64_t during, after;
        std::size_t position;
    };
    // Sorts small entries of two weights and a position, so the larger records are copied once,
    // into their final place.
    std::vector<Sized> sized;
    sized.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
        sized.push_back({moveSize(moves[i].duringMove, moves[i].duringDelta),
                         moveSize(moves[i].afterMove, moves[i].afterDelta), i});
    // The week-after weight matters only between equal bursts. Moves equal in both keep their
    // payload order because the sort is stable.
    std::stable_sort(sized.begin(), sized.end(), [](const Sized &a, const Sized &b) {
        if (a.during != b.during)
            return a.during > b.during;
        return a.after > b.after;
    });
    std::vector<KeywordMove> out;
    out.reserve(moves.size());
    for (const Sized &s : sized)
        out.push_back(moves[s.position]);
    return out;
}

GrowthTotals GrowthTotals::fromDays(const std::vector<Day> &days)
{
    GrowthTotals totals;
    double search = 0, whole = 0;
    for (const Day &day : days) {
        // Large counts stop at the limit of the type instead of wrapping round to a negative
        // total.
        totals.downloads = saturatedSum(totals.downloads, day.downloads);
        totals.paid = saturatedSum(totals.paid, day.paidPurchases);
        totals.promo = saturatedSum(totals.promo, day.promoRedemptions);
        totals.sales += day.salesUsd;
        totals.proceeds += day.proceedsUsd;
        // A day without a source split still counts in the sums above but stays out of the share,
        // since it would add nothing to either side of it.
        if (!day.sources)
            continue;
        for (auto it = day.sources->constBegin(); it != day.sources->constEnd(); ++it) {
            const double value = it.value().value_or(0.0);
            // The whole takes in every source key of the day, including keys that belong to no
            // chart group.
            whole += value;
            if (it.key() == u"search")
                search += value;
        }
    }
    // The share stays empty when no source brought anything, which also avoids dividing by zero.
    // Search 30 out of a whole of 120 gives 0.25.
    if (whole > 0)
        totals.searchShare = search / whole;
    return totals;
}

QString postsTableSubtitle(const std::vector<Post> &posts, const QMap<QString, PostImpact> &impact)
{
    if (posts.empty())
        return QStringLiteral("No posts in this range.");
    const QString count = posts.size() == 1
        ? QStringLiteral("1 post")
        : groupedIntegerText(std::int64_t(posts.size())) + QStringLiteral(" posts");
    // No estimates are compared here: the first post in the list that has one supplies the figure,
    // so the caller's order decides which post is named the best.
    std::optional<double> best;
    for (const Post &post : posts) {
        const auto found = impact.constFind(post.id);
        if (found != impact.constEnd() && found->estimated) {
            best = found->estimated;
            break;
        }
    }
    // An estimate below 0.5 is left out, as 0.4 would be announced as 0 downloads. A value that
    // cannot be rounded to a whole number also leaves just the count.
    const std::optional<std::int64_t> brought = best && *best >= 0.5 ? roundedWhole(*best) : std::nullopt;
    if (!brought)
        return count + QStringLiteral(" in range.");
    return count + QStringLiteral(", the best brought an estimated ") + groupedIntegerText(*brought)
        + (*brought == 1 ? QStringLiteral(" download.") : QStringLiteral(" downloads."));
}

} // namespace velmora::posts
