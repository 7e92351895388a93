#pragma once

#include "pages/posts/MarketingRecords.h"

#include <cstdint>
#include <vector>

// The client-side orders of the marketing lists. Every sort is stable and returns a new list.
namespace velmora::posts {

// Soonest first.
std::vector<Post> upcomingPostsOrder(std::vector<Post> posts);
// Latest day first.
std::vector<Post> newestPostsOrder(std::vector<Post> posts);
// Tracked downloads, else the estimate, else -1.
double postDownloadScore(const Post &post, const QMap<QString, PostImpact> &impact);
// Highest download score first, then most views (absent views count 0).
std::vector<Post> mostDownloadsOrder(std::vector<Post> posts, const QMap<QString, PostImpact> &impact);

std::vector<Event> newestEventsOrder(std::vector<Event> events);
std::vector<Day> oldestDaysOrder(std::vector<Day> days);
std::vector<PromoDay> oldestPromoDaysOrder(std::vector<PromoDay> days);
std::vector<GrowthRelease> oldestReleasesOrder(std::vector<GrowthRelease> releases);
std::vector<TikTokSearchRow> mostSearchedOrder(std::vector<TikTokSearchRow> rows);

// How far a keyword moved: "entered" and "dropped" outrank everything; "up" and "down" weigh the delta's
// magnitude, at least 1; any other move weighs 0.
std::int64_t moveSize(const QString &move, std::optional<std::int64_t> delta);

} // namespace velmora::posts
