/*
 * Turns a ratings payload into at most three findings in a fixed order: the release, a comparison
 * and the review words. ratingsInsights calls one builder for each and drops those that return
 * nothing. The comparison depends on parts: with apps listed it sets them against each other by
 * what they gained in the period, and with none it ranks the payload's rivals by rating count.
 * Each builder gives its card a constant key, so a finding keeps its identity when its figures
 * change.
 */
#include "pages/ratings/RatingsInsights.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/ratings/RatingsTexts.h"

#include <algorithm>

namespace velmora::ratings {

namespace {

constexpr std::size_t kInsightWords = 8;

QString insightCountWord(std::int64_t count, const char *one, const char *many)
{
    return QString::fromLatin1(count == 1 ? one : many);
}

} // namespace

// A gain of 12 reads "+12" within a limited period and "12" for all time. Zero takes the plus as
// well, a negative count does not.
QString ratingsGainText(std::int64_t added, OverviewPeriod period)
{
    const QString digits = plainIntegerText(added);
    return period != OverviewPeriod::all && added >= 0 ? QLatin1Char('+') + digits : digits;
}

QString wordChipHelp(const RatingsReviewWord &word)
{
    return plainIntegerText(word.reviews) + QStringLiteral(" review") + (word.reviews == 1 ? QString() : QStringLiteral("s"))
           + QStringLiteral(", avg ") + starsAverageText(word.stars)
           + (word.tracked ? QStringLiteral(", already a tracked search") : QStringLiteral(", not a tracked search"));
}

std::optional<RatingsInsight> releaseInsight(const Payload &data, const RatingsParts &parts)
{
    if (data.releases.empty())
        return std::nullopt;
    const ReleaseEffect &release = data.releases.front();
    QString prefix;
    for (const RatingsPart &part : parts) {
        // A release without an appId, or one that matches no listed app, keeps the prefix empty
        // and the headline starts with the number.
        if (release.appId && part.app.id == *release.appId) {
            prefix = shortAppName(part.app.name) + QStringLiteral(": ");
            break;
        }
    }
    RatingsInsight card;
    // A tie counts as good: 10 before and 10 after is not a drop.
    card.kind = release.after < release.before ? InsightKind::bad : InsightKind::good;
    card.key = QStringLiteral("release");
    card.label = QStringLiteral("Since v") + release.version;
    card.headline = prefix + plainIntegerText(release.after) + QStringLiteral(" new ratings in 14 days, ") + plainIntegerText(release.before)
                    + QStringLiteral(" before");
    if (release.afterStars)
        card.detail = QStringLiteral("Averaging ") + starsAverageText(release.afterStars) + QStringLiteral(" since ")
                      + dayText(release.date) + QLatin1Char('.');
    return card;
}

std::optional<RatingsInsight> byAppInsight(const RatingsParts &parts, OverviewPeriod period)
{
    if (parts.empty())
        return std::nullopt;
    std::vector<PeriodRange> ranges;
    std::size_t best = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ranges.push_back(periodRangeOf(parts[i].data));
        // The strict comparison lets the earlier app win a tie.
        if (ranges[i].added > ranges[best].added)
            best = i;
    }
    // Taken after the loop, since push_back can reallocate the vector and would leave an earlier
    // reference dangling.
    const PeriodRange &top = ranges[best];
    // If even the largest gain is zero or below, no app gained anything and there is no card.
    if (top.added <= 0)
        return std::nullopt;
    const bool all = period == OverviewPeriod::all;
    RatingsInsight card;
    card.key = QStringLiteral("byApp");
    card.label = QStringLiteral("By app");
    QString headline = shortAppName(parts[best].app.name) + QStringLiteral(": ") + plainIntegerText(top.added)
                       + (all ? QString() : QStringLiteral(" new")) + QLatin1Char(' ')
                       + insightCountWord(top.added, "rating", "ratings");
    if (top.average)
        headline += QStringLiteral(", ") + starsAverageText(top.average);
    card.headline = headline;
    card.leadingWidth = 90;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        RatingsInsightBar bar;
        // A negative count draws an empty bar rather than one of negative width.
        bar.share = std::clamp(double(ranges[i].added) / double(std::max<std::int64_t>(top.added, 1)), 0.0, 1.0);
        // The shade follows the app's position in parts, not its rank by gain, so it stays put
        // when the gains change.
        bar.fill = ratingsColour().withAlpha(appShadeOpacity(qsizetype(i)));
        bar.value = ratingsGainText(ranges[i].added, period);
        bar.app = parts[i].app;
        card.bars.push_back(std::move(bar));
    }
    return card;
}

std::optional<RatingsInsight> rivalInsight(const Payload &data)
{
    if (data.rivals.size() < 2)
        return std::nullopt;
    // Sorts a copy, as the payload is const. The pointers in shown refer into this copy, so it
    // must not be reordered or resized after they are taken.
    std::vector<RivalRating> order = data.rivals;
    // The stable sort leaves rivals with equal counts in payload order, which keeps the rank the
    // same from one call to the next.
    std::stable_sort(order.begin(), order.end(),
                     [](const RivalRating &a, const RivalRating &b) { return a.count.value_or(0) > b.count.value_or(0); });
    const std::int64_t top = order.front().count.value_or(1);
    std::optional<std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].own) {
            rank = i + 1;
            break;
        }
    }
    const QString n = QString::number(order.size());
    RatingsInsight card;
    card.key = QStringLiteral("rivals");
    card.label = QStringLiteral("Vs rivals");
    if (!rank || *rank == 1) {
        card.kind = InsightKind::good;
        card.headline = QStringLiteral("Most ratings of ") + n;
    } else {
        card.kind = InsightKind::neutral;
        card.headline = QLatin1Char('#') + QString::number(*rank) + QStringLiteral(" of ") + n + QStringLiteral(" by ratings");
    }
    std::vector<const RivalRating *> shown;
    // With the own app among the first four, those four are shown. Otherwise it is added after the
    // first three: at place 6 of 7, the bars are places 1, 2, 3 and 6.
    const bool ownInTopFour = std::any_of(order.begin(), order.begin() + std::ptrdiff_t(std::min<std::size_t>(4, order.size())),
                                          [](const RivalRating &r) { return r.own; });
    if (ownInTopFour) {
        for (std::size_t i = 0; i < std::min<std::size_t>(4, order.size()); ++i)
            shown.push_back(&order[i]);
    } else {
        for (std::size_t i = 0; i < std::min<std::size_t>(3, order.size()); ++i)
            shown.push_back(&order[i]);
        for (std::size_t i = 3; i < order.size(); ++i) {
            if (order[i].own)
                shown.push_back(&order[i]);
        }
    }
    card.leadingWidth = 110;
    for (const RivalRating *rival : shown) {
        const std::int64_t c = rival->count.value_or(0);
        RatingsInsightBar bar;
        // A leader with 200 ratings and a rival with 50 give the rival 0.25. When the highest
        // count is 0 the division is skipped, which avoids 0 / 0, and the bars stay empty.
        bar.share = std::clamp(top >= 1 ? double(c) / double(top) : double(c), 0.0, 1.0);
        bar.fill = rival->own ? ratingsColour() : RDColor::muted;
        bar.value = ratingsCountText(rival->count);
        bar.name = rival->name;
        bar.iconUrl = rival->iconUrl;
        card.bars.push_back(std::move(bar));
    }
    return card;
}

std::optional<RatingsInsight> wordsInsight(const Payload &data)
{
    if (data.words.empty())
        return std::nullopt;
    // Counted over the whole list, not just the chips: with 12 words of which 9 are untracked, the
    // headline says 9 while 8 chips appear.
    const auto untracked = std::count_if(data.words.begin(), data.words.end(), [](const RatingsReviewWord &w) { return !w.tracked; });
    RatingsInsight card;
    card.key = QStringLiteral("words");
    card.label = QStringLiteral("What they say");
    card.headline = untracked == 0 ? QStringLiteral("Every review word is a tracked search")
                                   : QString::number(untracked) + QStringLiteral(" review ")
                                         + (untracked == 1 ? QStringLiteral("word isn't") : QStringLiteral("words aren't"))
                                         + QStringLiteral(" a tracked search yet");
    for (std::size_t i = 0; i < std::min(kInsightWords, data.words.size()); ++i) {
        const RatingsReviewWord &word = data.words[i];
        card.words.push_back(RatingsWordChip{word.word, word.tracked, wordChipHelp(word)});
    }
    return card;
}

std::vector<RatingsInsight> ratingsInsights(const Payload &data, const RatingsParts &parts, OverviewPeriod period)
{
    std::vector<RatingsInsight> cards;
    // The elements of an initializer list are const, so the loop takes each card by value to be
    // able to move from it below. The order in the braces is the order of the cards on the page.
    for (std::optional<RatingsInsight> card : {releaseInsight(data, parts), parts.empty() ? rivalInsight(data) : byAppInsight(parts, period),
                                               wordsInsight(data)}) {
        if (card)
            cards.push_back(std::move(*card));
    }
    return cards;
}

} // namespace velmora::ratings
