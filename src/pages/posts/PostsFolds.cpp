/*
 * Turns the page's model and payloads into the words, verdicts and row lists of its lower
 * sections. A caller first picks a payload with foldPayload, then cuts its events or days to a
 * window with windowEvents or windowDays, and passes the cut days on to downloadsFoldAnswer for
 * the line. Dates are compared as text with both ends included, so they need a form whose text
 * order is date order: year, month, day, with leading zeros. The functions keep no state between
 * calls.
 */
#include "pages/posts/PostsFolds.h"

#include "design/DayText.h"
#include "pages/posts/MarketingTexts.h"

#include <QSet>

#include <algorithm>

namespace velmora::posts {

namespace {

QString postsDownloadsSentence(const posts::GrowthTotals &totals)
{
    // The share is optional: without it the sentence ends after the count, and with a share of
    // 0.42 it goes on with "42% from App Store search."
    QString sentence = groupedIntegerText(totals.downloads) + plural(totals.downloads, QStringLiteral(" download"), QStringLiteral(" downloads"));
    if (!totals.searchShare)
        return sentence + QStringLiteral(".");
    const std::optional<std::int64_t> percent = roundedWhole(*totals.searchShare * 100);
    return sentence + QStringLiteral(", ") + (percent ? plainIntegerText(*percent) : text::dash) + QStringLiteral("% from App Store search.");
}

} // namespace

// The first label is for the big days and the second for the quiet ones; both carry the same
// shortened threshold, and "day" or "days" follows each count.
std::pair<QString, QString> bigQuietLabels(const BigQuiet &bigQuiet)
{
    const QString threshold = compactNumberTrimmed(bigQuiet.threshold);
    const auto days = [](std::int64_t n) -> QString { return plainIntegerText(n) + QStringLiteral(" ") + plural(n, QStringLiteral("day"), QStringLiteral("days")); };
    return {threshold + QStringLiteral("+ views \u00B7 ") + days(bigQuiet.big.days),
            QStringLiteral("Under ") + threshold + QStringLiteral(" \u00B7 ") + days(bigQuiet.quiet.days)};
}

bool ranksVerdict(const std::optional<BigQuiet> &bigQuiet)
{
    // A side with nothing measured has no rate, and the division below would be by zero, so there
    // is no verdict without both.
    if (!bigQuiet || bigQuiet->big.measured == 0 || bigQuiet->quiet.measured == 0)
        return false;
    // The share of big days that went up must lead the quiet share by at least 0.1. With 6 of 10
    // quiet days up, 8 of 10 big days pass (0.8 against 0.7), while 13 of 20 do not (0.65).
    return double(bigQuiet->big.up) / double(bigQuiet->big.measured)
           >= double(bigQuiet->quiet.up) / double(bigQuiet->quiet.measured) + 0.1;
}

std::int64_t searchesCount(const PostsModel &model, const MovedSearches &moved)
{
    // A count in the model wins even when it is zero; the moved terms are counted only when it is
    // absent.
    if (model.keywordCount)
        return *model.keywordCount;
    // A set, so a term in both lists counts once: climbed a, b and slipped b, c give 3.
    QSet<QString> terms(moved.climbed.begin(), moved.climbed.end());
    for (const QString &term : moved.slipped)
        terms.insert(term);
    return terms.size();
}

std::int64_t postDayCount(const PostsModel &model)
{
    // Counts dates, not events: two post events on one date make one post day.
    QSet<QString> dates;
    for (const Event &event : model.events) {
        if (event.kind == QLatin1String("post"))
            dates.insert(event.date);
    }
    return dates.size();
}

// Returns a reference into the page, so the page must outlive its use. An app id that matches no
// part falls back to the page's payload, as no filter does.
const Payload &foldPayload(const PostsPageData &page, const std::optional<QString> &appFilter)
{
    if (appFilter) {
        for (const PostsPart &part : page.parts) {
            if (part.app.id == *appFilter)
                return part.data;
        }
    }
    return page.data;
}

std::vector<Event> windowEvents(const Payload &payload, const QString &first, const QString &last)
{
    std::vector<Event> events;
    for (const Event &event : payload.campaigns.events) {
        if (first <= event.date && event.date <= last)
            events.push_back(event);
    }
    return events;
}

QString eventsFoldAnswer(const Payload &payload, const QString &first, const QString &last)
{
    // Each comparison adds 1 or 0, so an event of another kind changes none of the counts.
    std::int64_t p = 0, g = 0, r = 0;
    for (const Event &event : payload.campaigns.events) {
        if (event.date < first || last < event.date)
            continue;
        p += event.kind == QLatin1String("post");
        g += event.kind == QLatin1String("giveaway");
        r += event.kind == QLatin1String("release");
    }
    QStringList parts{plainIntegerText(p) + QStringLiteral(" post ") + plural(p, QStringLiteral("day"), QStringLiteral("days"))};
    // Giveaways are named only when there are some, while post days and releases are stated even
    // at zero: "0 post days, 0 releases".
    if (g > 0)
        parts << plainIntegerText(g) + QStringLiteral(" ") + plural(g, QStringLiteral("giveaway"), QStringLiteral("giveaways"));
    parts << plainIntegerText(r) + QStringLiteral(" ") + plural(r, QStringLiteral("release"), QStringLiteral("releases"));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 ranks before, during and a week on");
}

std::vector<Day> windowDays(const Payload &payload, const QString &first, const QString &last)
{
    std::vector<Day> days;
    for (const Day &day : payload.growth.days) {
        if (first <= day.date && day.date <= last)
            days.push_back(day);
    }
    return days;
}

QString downloadsFoldAnswer(const std::vector<Day> &days)
{
    QString sentence = postsDownloadsSentence(posts::GrowthTotals::fromDays(days));
    // The sentence ends in a full stop in both its forms; it has to go before more text is joined
    // on.
    if (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    return sentence + QStringLiteral(" \u00B7 all posts table");
}

const QString downloadsFoldHelp = QStringLiteral(
    "Downloads, purchases and proceeds come from App Store Connect Sales reports (proceeds converted to US dollars at each "
    "day's exchange rate, so they can differ a little from Apple's payments); the source split from App Analytics, which hides "
    "small counts. Estimated downloads share each day's link and chart traffic above its usual level between posts from that day "
    "and the 2 days before, weighted by views. Search downloads are never credited to posts, so people who saw a post and then "
    "searched for the app are missed. A tracked link gives Apple's own count instead.");

// Builds the footer's rows from what the payload holds. Three rows are there for any payload, with
// fallback text where data is lacking; the post stats row joins them only when there is something
// to say.
std::vector<DataSourceItem> dataSourceItems(const Payload &data, const QDateTime &now)
{
    const posts::GrowthData &growth = data.growth;
    QString postsLine = QStringLiteral("None yet");
    if (!growth.posts.empty()) {
        QSet<QString> names;
        QString latest;
        for (const Post &post : growth.posts) {
            // A post on a platform without a known name adds no name, yet its date still counts
            // towards the latest one.
            if (const std::optional<QString> name = knownPlatformName(post.platform))
                names.insert(*name);
            latest = std::max(latest, post.postedOn);
        }
        // A QSet has no fixed order, so the names are sorted; otherwise the line could change
        // between runs. The first three in that order are shown.
        QStringList sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        postsLine = sorted.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 last ") + dayText(latest);
    }
    std::optional<QString> downloadDay;
    if (!growth.days.empty()) {
        // Starts from the last day and then walks back to the newest day with downloads, so
        // trailing zero days are passed over. Downloads of 5, 3, 0 give the second day; if all are
        // zero the last day stays.
        downloadDay = growth.days.back().date;
        for (auto it = growth.days.rbegin(); it != growth.days.rend(); ++it) {
            if (it->downloads > 0) {
                downloadDay = it->date;
                break;
            }
        }
    }
    // The App Store Connect flag tests the last day listed, not the day shown in the text. The
    // empty check comes first because back() needs an element.
    std::vector<DataSourceItem> items{
        {QStringLiteral("Posts you logged"), QStringLiteral("megaphone"), postsLine, true},
        {QStringLiteral("App Store Connect"), QStringLiteral("arrow.down.circle"),
         QStringLiteral("Daily downloads to ") + (downloadDay ? dayText(*downloadDay) : text::dash),
         !growth.days.empty() && isWithinDays(growth.days.back().date, 4, now)},
        {QStringLiteral("Rank checks"), QStringLiteral("trophy"), QStringLiteral("Ranks around each post"), true}};
    const auto withStats = std::count_if(growth.posts.begin(), growth.posts.end(), [](const Post &post) { return post.latestStats.has_value(); });
    // Needs both a post with stats and a time they were read, since the row's text states both.
    if (withStats > 0 && data.tiktokSearches && data.tiktokSearches->readAt) {
        const QString readAt = *data.tiktokSearches->readAt;
        // Placed second, right after the logged posts.
        items.insert(items.begin() + 1, DataSourceItem{QStringLiteral("Post stats"), QStringLiteral("chart.bar"),
                                                       plainIntegerText(withStats) + QStringLiteral(" posts \u00B7 read ") + dayText(readAt),
                                                       isWithinDays(readAt, 4, now)});
    }
    return items;
}

} // namespace velmora::posts
