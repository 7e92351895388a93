/*
 * Holds the words, number formats and small rules that the marketing views share, so the same key
 * or figure reads alike wherever it appears. Lookups go through fixed tables that are built on
 * first use and returned by reference. Formatters hand back a dash or "n/a" where a value cannot
 * be shown, so callers can print the result directly. The rules on events, links and source groups
 * depend only on the record passed in.
 */
#include "pages/posts/MarketingWords.h"

#include "design/MoneyText.h"
#include "design/TextFormat.h"
#include "store/TextFormats.h"


#include <cmath>

namespace velmora::posts {

const QHash<QString, QString> &mktKindTitles()
{
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the reference.
    static const QHash<QString, QString> table{
        {QStringLiteral("giveaway"), QStringLiteral("Giveaways")},
        {QStringLiteral("post"), QStringLiteral("Posts")},
        {QStringLiteral("release"), QStringLiteral("Releases")},
    };
    return table;
}

const QHash<QString, QString> &mktPlatformLabels()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},     {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")}, {QStringLiteral("lemon8"), QStringLiteral("Lemon8")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},   {QStringLiteral("x"), QStringLiteral("X")},
        {QStringLiteral("other"), QStringLiteral("Other")},
    };
    return table;
}

const QHash<QString, QString> &mktPostKindLabels()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("post"), QStringLiteral("Post")},     {QStringLiteral("giveaway"), QStringLiteral("Giveaway")},
        {QStringLiteral("ad"), QStringLiteral("Ad")},         {QStringLiteral("press"), QStringLiteral("Press")},
        {QStringLiteral("launch"), QStringLiteral("Launch")}, {QStringLiteral("other"), QStringLiteral("Other")},
    };
    return table;
}

QString mktLabel(const QHash<QString, QString> &table, const QString &key)
{
    // The key doubles as the fallback, so a platform or kind that is new to the payload still
    // shows up as text.
    return table.value(key, key);
}

std::optional<QDate> MktDayFormatter::parse(QStringView text) const
{
    const std::optional<QDateTime> midnight = parseUtcDayString(text);
    if (!midnight)
        return std::nullopt;
    // QDateTime::date reads the day in the value's own time zone. Converting to local time first
    // could turn midnight into the evening of the day before.
    return midnight->date();
}

QString MktDayFormatter::format(const QDate &day) const
{
    // Month and day are padded to two digits, so month 3, day 7 ends in "-03-07" and the strings
    // sort in calendar order. An invalid date gives an empty string.
    return day.isValid() ? QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day()) : QString();
}

const MktDayFormatter &mktDayFormatter()
{
    static const MktDayFormatter formatter;
    return formatter;
}

QString eventTitle(const Event &event)
{
    if (event.kind == u"release") {
        // Both the release and its version may be absent; either gap makes the event a metadata
        // change.
        if (event.release && event.release->version)
            return QStringLiteral("v") + *event.release->version;
        return QStringLiteral("Metadata change");
    }
    if (event.kind == u"giveaway")
        return QStringLiteral("Giveaway");
    // Any other kind is named by its number of posts, and an empty list reads "0 posts".
    const std::size_t count = event.posts.size();
    if (count == 1)
        return QStringLiteral("1 post");
    return plainIntegerText(std::int64_t(count)) + QStringLiteral(" posts");
}

bool hasStrongerOverlap(const Event &event)
{
    if (event.kind == u"giveaway")
        return false;
    const bool isRelease = event.kind == u"release";
    for (const Overlap &overlap : event.overlaps) {
        // An event of the same kind is no stronger. For a release the search then goes on past
        // posts until it meets a giveaway, while a post event yields to the first overlap of
        // another kind.
        if (overlap.kind == event.kind)
            continue;
        if (!isRelease || overlap.kind == u"giveaway")
            return true;
    }
    return false;
}

QString mktCountText(std::int64_t count)
{
    // Negative counts also end here and are printed in full, without a K.
    if (count < 1000)
        return plainIntegerText(count);
    // Below ten thousand one decimal is kept, so 1234 reads 1.2K; from there on whole thousands
    // are enough, and 12345 reads 12K.
    if (count < 10000)
        return localeDecimalText(double(count) / 1000.0, 1, 1).value_or(text::dash) + QLatin1Char('K');
    const std::optional<std::int64_t> thousands = roundedWhole(double(count) / 1000.0);
    return thousands ? plainIntegerText(*thousands) + QLatin1Char('K') : text::dash;
}

QString mktPercentText(std::optional<double> fraction)
{
    if (!fraction)
        return QStringLiteral("n/a");
    // Rounding to an integer before printing is what removes a negative zero: -0.004 becomes -0.4
    // and then plain 0.
    const std::optional<std::int64_t> whole = roundedWhole(*fraction * 100.0);
    return whole ? plainIntegerText(*whole) + QLatin1Char('%') : text::dash;
}

QString mktDollarsText(double dollars)
{
    return dollarAmountText(dollars);
}

std::optional<QUrl> postLink(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    // Spaces around a pasted address are dropped first, because strict mode rejects malformed
    // input instead of repairing it. Text without a scheme parses as a path with no host, so it
    // gives no link either.
    const QUrl parsed(url->trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return parsed;
}

const std::vector<GrowthSourceGroup> &growthSourceGroups()
{
    // The position of a group is also its series number for growthSeriesColour, so reordering the
    // groups changes their colours. A source key listed in no group is missing from every group's
    // amount.
    static const std::vector<GrowthSourceGroup> groups{
        {QStringLiteral("App Store search"), {QStringLiteral("search")}},
        {QStringLiteral("Links (posts, web, other apps)"), {QStringLiteral("app_referrer"), QStringLiteral("web_referrer")}},
        {QStringLiteral("Browse and charts"), {QStringLiteral("browse")}},
        {QStringLiteral("Unknown source"), {QStringLiteral("unavailable"), QStringLiteral("other")}},
    };
    return groups;
}

double sourceGroupAmount(const GrowthSourceGroup &group, const Day &day)
{
    double amount = 0;
    if (!day.sources)
        return amount;
    // A key the day lacks yields an empty optional, which counts 0 just as a stored null does.
    for (const QString &key : group.keys)
        amount += day.sources->value(key).value_or(0.0);
    return amount;
}

} // namespace velmora::posts
