/*
 * Turns post figures, days and keys into the short texts of the Posts pages, and gathers which
 * search terms moved around the model's events. The number texts build on a few local helpers that
 * answer a dash for a value they can't show, such as infinity. traits combines these texts into a
 * post's few labels. movedSearches and topClimbs walk the same three keyword groups of each event
 * but differ in what they count as a climb.
 */
#include "pages/posts/PostsTexts.h"

#include "design/DayText.h"
#include "service/DayStrings.h"
#include "service/TextTrim.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace velmora::posts {

namespace {

// A fixed locale, so decimals, month names and weekday names formatted through it stay English
// whatever the system is set to.
const QLocale &postsEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString postsFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return text::dash;
    return postsEnglish().toString(value, 'f', decimals);
}

QString postsRoundedPlain(double value)
{
    const std::optional<std::int64_t> whole = roundedWhole(value);
    return whole ? plainIntegerText(*whole) : text::dash;
}

const QHash<QString, QString> &postsPlatformNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},       {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")}, {QStringLiteral("lemon8"), QStringLiteral("Lemon8")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},     {QStringLiteral("x"), QStringLiteral("X")},
        {QStringLiteral("other"), QStringLiteral("Other")}};
    return names;
}

// The day must pass the strict reading; anything else, an empty string included, becomes a dash.
QString postsDisplayDay(const QString &day, const QString &pattern)
{
    const std::optional<QDate> date = readDayStrict(day);
    if (!date)
        return text::dash;
    return postsEnglish().toString(*date, pattern);
}

} // namespace

// The order of the checks is the order of importance, because only the first three traits are kept
// at the end.
std::vector<Trait> traits(const Post &post, const QMap<QString, PlatformMedian> &medians)
{
    std::vector<Trait> list;
    const double views = postViews(post);
    const auto platform = medians.constFind(post.platform);
    // A median of fewer than 3 posts is not used, and the test for a positive median also protects
    // the division below.
    if (platform != medians.constEnd() && platform->count >= 3 && platform->median > 0) {
        const double ratio = views / platform->median;
        // With a median of 2,000, a post of 12,000 views has the ratio 6 and reads "6x median";
        // the flag is set from a ratio of 5 up. Below 2 there is no trait.
        if (ratio >= 2) {
            const QString help = compactNumber(views) + QStringLiteral(" views; the median ")
                                 + knownPlatformName(post.platform).value_or(post.platform) + QStringLiteral(" post here has ")
                                 + compactNumber(platform->median) + QStringLiteral(" (") + plainIntegerText(platform->count)
                                 + QStringLiteral(" posts)");
            list.push_back({postsRoundedPlain(ratio) + QStringLiteral("x median"), ratio >= 5, help});
        }
    }
    // The minimum of 500 views keeps tiny posts from showing huge rates and rules out a division
    // by zero. For example, 40 saves on 8,000 views give "5.0 saves per 1k".
    if (views >= 500 && post.latestStats && post.latestStats->saves && *post.latestStats->saves > 0) {
        const double saves = *post.latestStats->saves;
        const double truncated = std::trunc(saves);
        // Converting a double outside the 64-bit range to an integer is undefined, so the size is
        // tested first; the limit lies just under 2^63. Infinity fails the test too and shows a
        // dash.
        const QString count = std::fabs(truncated) < 9.2e18 ? groupedIntegerText(std::int64_t(truncated)) : text::dash;
        list.push_back({postsFixed(saves / views * 1000, 1) + QStringLiteral(" saves per 1k"), false, count + QStringLiteral(" saves")});
    }
    if (post.platform == QLatin1String("tiktok") && post.latestStats && post.latestStats->searchPct
        && *post.latestStats->searchPct >= 25) {
        list.push_back({QStringLiteral("Search ") + postsRoundedPlain(*post.latestStats->searchPct) + QStringLiteral("%"), false,
                        QStringLiteral("Share of views from TikTok search")});
    }
    // Matches "Part 2", "pt. 3" and "part4", but not "part two", which has no digit, nor
    // "apartment 4", where "part" doesn't begin a word. Being static, the pattern is built once.
    static const QRegularExpression series(QStringLiteral("\\b(part|pt\\.?)\\s*\\d"), QRegularExpression::CaseInsensitiveOption);
    if (series.match(post.title).hasMatch())
        list.push_back({QStringLiteral("Series"), false, std::nullopt});
    if (post.offerCode)
        list.push_back({QStringLiteral("Offer code"), false, *post.offerCode});
    if (post.campaignToken)
        list.push_back({QStringLiteral("Tracked link"), false, std::nullopt});
    // A post with a median, a saves and a search trait thus loses its series, offer code and
    // tracked link labels.
    if (list.size() > 3)
        list.resize(3);
    return list;
}

QString shortTitle(const QString &title, int limit)
{
    if (characterCount(title) <= limit)
        return title;
    // Cuts at the limit and then back to the last space, so that no word is left half. With a
    // limit of 12, "Budget app, tips and tricks" becomes "Budget app," here and "Budget app…" in
    // the end. A first word longer than the limit has no space to go back to and is cut inside.
    // The ellipsis comes on top of the limit.
    QString prefix = firstCharacters(title, limit);
    const qsizetype space = prefix.lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        prefix.truncate(space);
    static const QString separators = QStringLiteral(",.:;-|/&");
    // Takes off spaces and punctuation that would stand right before the ellipsis. The check for
    // empty is needed because back() must not be called on an empty string.
    while (!prefix.isEmpty() && (prefix.back().isSpace() || separators.contains(prefix.back())))
        prefix.chop(1);
    return prefix + QStringLiteral("\u2026");
}

// Picks the form by size: 950 stays whole, 12,345 becomes "12.3k" and 123,456 becomes "123k". The
// size is tested before rounding, so 99,999 still takes the one-decimal form and reads "100.0k".
QString compactNumber(double value)
{
    if (!std::isfinite(value))
        return text::dash;
    if (std::fabs(value) >= 100000) {
        const std::optional<std::int64_t> thousands = roundedWhole(value / 1000);
        return thousands ? plainIntegerText(*thousands) + QStringLiteral("k") : text::dash;
    }
    if (std::fabs(value) >= 1000)
        return postsFixed(value / 1000, 1) + QStringLiteral("k");
    const std::optional<std::int64_t> whole = roundedWhole(value);
    return whole ? QLocale().toString(qlonglong(*whole)) : text::dash;
}

QString compactNumberTrimmed(double value)
{
    // Only whole thousands are handled here: 3,000 gives "3k" where compactNumber would give
    // "3.0k", while 3,500 falls through and gives "3.5k". The upper limit keeps the thousands
    // within 64 bits for the conversion.
    if (std::isfinite(value) && std::fabs(value) >= 1000 && std::fabs(value) < 9.2e21) {
        const double thousands = value / 1000;
        if (thousands == std::trunc(thousands))
            return plainIntegerText(std::int64_t(thousands)) + QStringLiteral("k");
    }
    return compactNumber(value);
}

QString oneDecimal(double value)
{
    return postsFixed(value, 1);
}

QString multipleText(int decimals, double value)
{
    return postsFixed(value, decimals) + QStringLiteral("x");
}

std::optional<ChangeResult> beforeAfterChange(double before, double after)
{
    // Written as a negation so that NaN is refused along with zero and negative values, none of
    // which can be a base for a percentage.
    if (!(before > 0))
        return std::nullopt;
    const std::optional<std::int64_t> percent = roundedWhole((after - before) / before * 100);
    if (!percent)
        return std::nullopt;
    // Decided on the rounded percentage: 1,000 to 1,001 is 0.1%, rounds to 0 and reads "Same" with
    // no direction. From 40 to 50 gives 25 and a rise.
    if (*percent == 0)
        return ChangeResult{QStringLiteral("Same"), std::nullopt};
    return ChangeResult{(*percent > 0 ? text::up : text::down) + QStringLiteral(" ") + percentMagnitudeText(*percent), *percent > 0};
}

QString rangeText(const QString &first, const QString &last)
{
    // Years are written out only if the two differ and both days can be read, as in "Dec 30, 2024
    // to Jan 2, 2025". Otherwise dayText words each day.
    if (first.left(4) != last.left(4) && readDayStrict(first) && readDayStrict(last))
        return postsDisplayDay(first, QStringLiteral("MMM d, yyyy")) + QStringLiteral(" to ") + postsDisplayDay(last, QStringLiteral("MMM d, yyyy"));
    return dayText(first) + QStringLiteral(" to ") + dayText(last);
}

QString weekdayDayText(const QString &day)
{
    return postsDisplayDay(day, QStringLiteral("ddd, MMM d"));
}

QString estimateText(double estimate)
{
    // An estimate under a half would round to "~0", so it shows a dash, as NaN does through the
    // negated test. 12.3 gives "~12".
    if (!(estimate >= 0.5))
        return text::dash;
    const std::optional<std::int64_t> whole = roundedWhole(estimate);
    return whole ? QStringLiteral("~") + groupedIntegerText(*whole) : text::dash;
}

QString plural(std::int64_t n, const QString &one, const QString &many)
{
    return n == 1 ? one : many;
}

std::optional<QString> knownPlatformName(const QString &key)
{
    const auto it = postsPlatformNames().constFind(key);
    if (it == postsPlatformNames().constEnd())
        return std::nullopt;
    return *it;
}

// An unknown key is put in lower case and each word gets a capital: "my-blog 3d" becomes "My-Blog
// 3d". A digit counts as part of a word, so the letter after it stays small.
QString platformLabel(const QString &key)
{
    if (const std::optional<QString> name = knownPlatformName(key))
        return *name;
    QString label = key.toLower();
    bool start = true;
    for (QChar &c : label) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    return label;
}

// Monday is at index 0, whereas QDate::dayOfWeek counts it as 1. weekdayShortNames has the same
// order, so one index serves both.
const QStringList &weekdayNames()
{
    static const QStringList names{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                   QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                                   QStringLiteral("Sunday")};
    return names;
}

const QStringList &weekdayShortNames()
{
    static const QStringList names{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                                   QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    return names;
}

const QStringList &timeSlotNames()
{
    static const QStringList names{QStringLiteral("Morning"), QStringLiteral("Midday"), QStringLiteral("Afternoon"),
                                   QStringLiteral("Evening"), QStringLiteral("Night")};
    return names;
}

// Entry by entry the hours of timeSlotNames, so the two lists must keep the same order and length:
// index 1 is "Midday", "11 to 2". Each slot starts where the one before ends, and the last runs
// through the night to 5.
const QStringList &timeSlotHours()
{
    static const QStringList hours{QStringLiteral("5 to 11"), QStringLiteral("11 to 2"), QStringLiteral("2 to 5"),
                                   QStringLiteral("5 to 9"), QStringLiteral("9 to 5")};
    return hours;
}

// Lists each term at most once per direction, in the order first met; the sets answer the repeat
// check and the lists keep the order. A term that rose around one event and fell around another is
// in both lists.
MovedSearches movedSearches(const PostsModel &model)
{
    MovedSearches moved;
    QSet<QString> climbed, slipped;
    for (const Event &event : model.events) {
        for (const posts::KeywordGroup *group : {&event.niche, &event.crowded, &event.unclassified}) {
            for (const KeywordMove &move : group->keywords) {
                // A term that entered counts as climbed even without a delta, and likewise one
                // that dropped counts as slipped.
                if ((move.duringDelta && *move.duringDelta > 0) || move.duringMove == QLatin1String("entered")) {
                    if (!climbed.contains(move.term)) {
                        climbed.insert(move.term);
                        moved.climbed.append(move.term);
                    }
                }
                if ((move.duringDelta && *move.duringDelta < 0) || move.duringMove == QLatin1String("dropped")) {
                    if (!slipped.contains(move.term)) {
                        slipped.insert(move.term);
                        moved.slipped.append(move.term);
                    }
                }
            }
        }
    }
    return moved;
}

// Keeps one row per term, that of its largest climb, so 3 places around one event and 8 around
// another leave the row with 8. Only positive deltas count; a move marked "entered" without one is
// passed over. The rows point at events inside the model, so they are valid only while
// model.events stays unchanged.
std::vector<TopClimb> topClimbs(const PostsModel &model)
{
    std::vector<TopClimb> rows;
    // Holds indexes and not pointers, because rows can move its elements in memory as it grows.
    QHash<QString, std::size_t> rowOfTerm;
    for (const Event &event : model.events) {
        for (const posts::KeywordGroup *group : {&event.niche, &event.crowded, &event.unclassified}) {
            for (const KeywordMove &move : group->keywords) {
                if (!move.duringDelta || *move.duringDelta <= 0)
                    continue;
                const auto it = rowOfTerm.constFind(move.term);
                if (it == rowOfTerm.constEnd()) {
                    rowOfTerm.insert(move.term, rows.size());
                    rows.push_back({move, &event});
                } else if (*move.duringDelta > *rows[*it].move.duringDelta) {
                    // Replaces the row in place, so the indexes in rowOfTerm stay right. An equal
                    // climb doesn't replace it, and the earlier event stays.
                    rows[*it] = {move, &event};
                }
            }
        }
    }
    // Must come after the loops, since sorting makes the stored indexes useless. Being stable, it
    // leaves terms with equal climbs in the order they were first met.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TopClimb &a, const TopClimb &b) { return *a.move.duringDelta > *b.move.duringDelta; });
    return rows;
}

} // namespace velmora::posts
