#pragma once

#include "design/TextFormat.h"
#include "pages/posts/PostsPatterns.h"

#include <QSet>

// The small texts of the posts analysis: a post's trait chips, shortened titles, compact numbers and
// multiples (decimals in en_US whatever the user's locale), change and range texts, and the search moves
// around the window's events.
namespace velmora::posts {

struct Trait
{
    QString text;
    bool strong = false;
    std::optional<QString> help;
    friend bool operator==(const Trait &, const Trait &) = default;
};

// At most three: median multiple, saves rate, TikTok search share, series, offer code, tracked link.
std::vector<Trait> traits(const Post &post, const QMap<QString, PlatformMedian> &medians);
// The title cut at a word to at most `limit` characters, with "…" when cut.
QString shortTitle(const QString &title, int limit);

QString compactNumber(double value); // 999, 1.2k, 100.0k, 123k
QString compactNumberTrimmed(double value); // 2k, 2.5k, 640
QString oneDecimal(double value); // 1,234.5
QString multipleText(int decimals, double value); // 1.8x
std::optional<ChangeResult> beforeAfterChange(double before, double after);
QString rangeText(const QString &first, const QString &last);
QString weekdayDayText(const QString &day); // "Mon, Mar 4", "–"
// "~1,235"; "–" below 0.5 or when it does not round into 64 bits.
QString estimateText(double estimate);
QString plural(std::int64_t n, const QString &one, const QString &many);

// The platform's name ("tiktok" → "TikTok"); an unknown key capitalized word by word.
QString platformLabel(const QString &key);
// The platform's name, or nothing for a key outside the known seven.
std::optional<QString> knownPlatformName(const QString &key);

const QStringList &weekdayNames(); // Monday first
const QStringList &weekdayShortNames();
const QStringList &timeSlotNames();
const QStringList &timeSlotHours();

struct MovedSearches
{
    QStringList climbed; // each term once, in the order met
    QStringList slipped;
};
MovedSearches movedSearches(const PostsModel &model);

struct TopClimb
{
    KeywordMove move;
    const Event *event = nullptr; // into the model's events
};
// One row per climbing term, its biggest climb (the earlier event on a tie), biggest first.
std::vector<TopClimb> topClimbs(const PostsModel &model);

} // namespace velmora::posts
