#pragma once

#include "pages/posts/PostsTexts.h"

// The texts of the "What to repeat" cards, free of widgets.
namespace velmora::posts {

QString platformHeadline(const PlatformPattern &pattern); // "TikTok, 2.4x per post"
QString hitsHeadline(const HitsPattern &pattern); // "3 posts, 41% of views"
QString fromSearchSuffix(double percent); // ", 35% from search"
QString hitsChipText(const HitsPattern &pattern, const PlatformCount &count); // "4 on TikTok, 35% from search"
// "Tuesday: 5 posts, median 2.3k views".
QString bucketHelp(const QString &name, const BucketStat &bucket);
QString bigQuietHeadline(const BigQuiet &pattern); // "Big days 1.42x, quiet 1.05x"

QString kindName(const QString &kind); // "Posts"; an unknown kind as it came
QString kindVerdict(const std::vector<KindLiftRow> &rows); // "3, 2 and 5 events"
QString kindHeadline(const std::vector<KindLiftRow> &rows); // "Posts ▲ 35%, releases ▼ 4%"

struct ClimbEntry
{
    QString kind;
    std::optional<double> climbed;
    std::optional<double> kept;
};
// The niche (or crowded) shares of the keyword patterns that counted events.
std::vector<ClimbEntry> climbEntries(const PostsModel &model, bool niche);
// "Posts 40%, Giveaways 25%" of the climbed shares, or of the kept ones ("–" when absent).
QString climbSharesText(const std::vector<ClimbEntry> &entries, bool kept);
QString sortedText(const PostsModel &model); // "12 of 40 sorted"

QString tiktokVerdict(const PostsModel &model); // "30 posts read", or empty
QString tiktokHeadline(const PostsModel &model); // "3.4k search views"

} // namespace velmora::posts
