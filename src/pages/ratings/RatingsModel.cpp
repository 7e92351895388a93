/*
 * Turns a ratings payload and the page's period into the summary's tiles, headline, changes,
 * country sentence and source rows, with no state kept between calls. The tiles, the headline and
 * the country sentence start from periodRangeOf, so a payload without a range of its own still
 * gives them figures. The review counts in the tiles and the headline both come from starTally,
 * which keeps the two in agreement. Sums and differences of counts saturate instead of
 * overflowing, and a percentage that cannot be rounded is written as a dash. The whole history
 * takes its own wording, and its headline carries no change.
 */
#include "pages/ratings/RatingsModel.h"

#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "pages/ratings/RatingsTexts.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <cmath>

namespace velmora::ratings {

namespace {

// Only exactly 1 takes the singular, so 0 and negative counts read as plural. Both words must be
// Latin-1.
QString ratingsPlural(std::int64_t count, const char *one, const char *many)
{
    return QString::fromLatin1(count == 1 ? one : many);
}

} // namespace

// Borrowed from the page views step of the funnel, as is the tint below, so a new colour for that
// step recolours the ratings tiles too.
DynamicColor ratingsColour()
{
    return funnelStepColor(FunnelStep::pageViews);
}

DynamicColor ratingsTint()
{
    return funnelStepTint(FunnelStep::pageViews);
}

DynamicColor lowRatingColour()
{
    return dynamicColor(0xFF9500, 0xFF9F0A);
}

// The result refers into data or parts, so both must outlive it, and neither may be a temporary if
// the reference is kept. A filter whose app is not among the parts falls back to the page's
// payload instead of failing.
const Payload &ratingsShownPayload(const Payload &data, const RatingsParts &parts, const std::optional<QString> &appFilter)
{
    if (appFilter) {
        for (const RatingsPart &part : parts) {
            if (part.app.id == *appFilter)
                return part.data;
        }
    }
    return data;
}

bool ratingsArrivalFlags(const Payload &shown)
{
    return !shown.selected && !shown.countries.empty();
}

// One app with a count is enough, even when the page's own payload has none.
bool ratingsHasCount(const Payload &data, const RatingsParts &parts)
{
    if (data.count)
        return true;
    for (const RatingsPart &part : parts) {
        if (part.data.count)
            return true;
    }
    return false;
}

// The list runs from 1 star at index 0 to 5 stars at index 4, and low joins the 1 and 2 star
// counts. For example {1, 1, 0, 2, 6} gives total 10, low 2 and five 6. The size checks let a
// shorter or empty list through, with the counts it lacks left at 0.
StarTally starTally(const std::vector<std::int64_t> &stars)
{
    StarTally tally;
    for (std::int64_t n : stars)
        tally.total = saturatedSum(tally.total, n);
    if (!stars.empty())
        tally.low = stars[0];
    if (stars.size() >= 2)
        tally.low = saturatedSum(tally.low, stars[1]);
    if (stars.size() >= 5)
        tally.five = stars[4];
    return tally;
}

std::optional<ChangeResult> newRatingsDelta(const PeriodRange &range, OverviewPeriod period)
{
    const std::optional<QString> before = overviewPeriodBeforePhrase(period);
    // Without an earlier count or a phrase for the earlier period there is nothing to compare
    // with, so the tile gets no change at all.
    if (!range.addedBefore || !before)
        return std::nullopt;
    // Equal counts are answered here, so the text below is made only for a real difference, such
    // as 12 against 9, which passes on 3.
    if (range.added == *range.addedBefore)
        return ChangeResult{QStringLiteral("Same as ") + *before, std::nullopt};
    return countChangeText(saturatedDifference(range.added, *range.addedBefore), QStringLiteral("vs ") + *before, true);
}

std::optional<ChangeResult> averageDelta(const PeriodRange &range, OverviewPeriod period)
{
    const std::optional<QString> before = overviewPeriodBeforePhrase(period);
    if (!range.average || !range.averageBefore || !before)
        return std::nullopt;
    // Rounding to whole tenths comes before the sign is judged, so the arrow agrees with the one
    // decimal shown. From 4.50 to 4.54 is 0.4 tenths, which rounds to 0 and reads as the same;
    // from 4.50 to 4.26 is -2.4 tenths, which reads as down 0.2.
    const std::optional<std::int64_t> tenths = roundedWhole((*range.average - *range.averageBefore) * 10);
    if (!tenths)
        return std::nullopt;
    if (*tenths == 0)
        return ChangeResult{QStringLiteral("Same as ") + *before, std::nullopt};
    const double magnitude = std::abs(double(*tenths)) / 10;
    return ChangeResult{(*tenths > 0 ? text::up : text::down) + QLatin1Char(' ') + localeDecimalText(magnitude, 1, 1).value_or(text::dash)
                            + QStringLiteral("★ vs ") + *before,
                        *tenths > 0};
}

// The tiles come back in a fixed order: new, average, reviews, per1k. The first two are selectable
// and are also the ones with a spark line and a change.
std::vector<GrowthTile> ratingsTiles(const Payload &data, OverviewPeriod period)
{
    const PeriodRange r = periodRangeOf(data);
    const bool all = period == OverviewPeriod::all;
    const QString phrase = ratingsPeriodPhrase(period);
    const auto tile = [](const QString &id, const QString &label, const QString &value, const QString &symbol, bool selectable) {
        GrowthTile t;
        t.id = id;
        t.label = label;
        t.value = value;
        t.symbol = symbol;
        t.colour = ratingsColour();
        t.tint = ratingsTint();
        t.selectable = selectable;
        return t;
    };

    QString added = groupedIntegerText(r.added);
    // A negative count keeps its own sign.
    if (!all && r.added > 0)
        added = QLatin1Char('+') + added;
    GrowthTile fresh = tile(QStringLiteral("new"), all ? QStringLiteral("Ratings") : QStringLiteral("New ratings"), added,
                            QStringLiteral("star"), true);
    fresh.delta = newRatingsDelta(r, period);
    if (all && data.lastNew)
        fresh.note = QStringLiteral("last new ") + dayText(data.lastNew);
    for (const RatingsWeekPoint &point : r.points)
        fresh.spark.push_back(double(point.added));
    fresh.help = all ? QStringLiteral("Every rating the app has today") : QStringLiteral("New ") + phrase;

    GrowthTile average = tile(QStringLiteral("average"), QStringLiteral("Average"), ratingsAverageText(r.average),
                              QStringLiteral("star.leadinghalf.filled"), true);
    average.delta = averageDelta(r, period);
    // A period's average stands beside the all-time one for comparison; for the whole history the
    // note would only set an all-time figure beside another.
    if (!all)
        average.note = ratingsAverageText(data.average) + QStringLiteral(" all time");
    for (const RatingsWeekPoint &point : r.points)
        average.spark.push_back(point.average);
    average.help = all ? QStringLiteral("The App Store average today")
                       : QStringLiteral("Average stars of the ratings that came in ") + phrase;

    const StarTally stars = starTally(data.reviewStars);
    GrowthTile reviews = tile(QStringLiteral("reviews"), QStringLiteral("Reviews"), groupedIntegerText(stars.total),
                              QStringLiteral("text.bubble"), false);
    // This branch also keeps the percentage below from dividing by zero.
    if (stars.total <= 0) {
        reviews.note = all ? QStringLiteral("none written yet") : QStringLiteral("none written");
    } else {
        // The share is taken of all written reviews, while low stays a plain count: 6 five-star
        // reviews of 10 with 2 low ones give "60% 5 stars, 2 low".
        const std::optional<std::int64_t> pct = roundedWhole(double(stars.five) / double(stars.total) * 100);
        reviews.note = (pct ? plainIntegerText(*pct) : text::dash) + QStringLiteral("% 5 stars, ") + plainIntegerText(stars.low)
                       + QStringLiteral(" low");
    }
    reviews.help = QStringLiteral("Written reviews ") + phrase;

    GrowthTile per1k = tile(QStringLiteral("per1k"), QStringLiteral("Per 1k downloads"), formatDecimal(r.per1kDownloads, 1),
                            QStringLiteral("arrow.down.circle"), false);
    // The ratio is tested for presence before it is read in the other branch, and the note gives
    // the reason it is absent. The limit of 5 is the lower end of the range named in the help
    // below, so the two must change together; exactly 5 already counts as in line.
    if (!r.per1kDownloads)
        per1k.note = data.selected ? QStringLiteral("every country only") : QStringLiteral("needs App Store Connect");
    else
        per1k.note = *r.per1kDownloads < 5 ? QStringLiteral("low: ask in the app") : QStringLiteral("in line with apps that ask");
    QString help = QStringLiteral("Ratings per 1,000 downloads ") + phrase;
    if (r.downloads)
        help += QStringLiteral(" (") + groupedIntegerText(*r.downloads) + QStringLiteral(" downloads)");
    // The full stop is added here because the downloads in brackets may or may not have been
    // appended; the help text before this point must stay an open sentence.
    per1k.help = help + QStringLiteral(". Apps that ask for a rating in the app usually get 5 to 20.");
    return {fresh, average, reviews, per1k};
}

RatingsHeadlineTexts ratingsHeadlineTexts(const Payload &data, std::size_t appCount, OverviewPeriod period)
{
    const PeriodRange r = periodRangeOf(data);
    const bool all = period == OverviewPeriod::all;
    // The period's own average leads only when at least one rating came in and an average exists
    // for it. Otherwise the headline falls back to the all-time average, and the basis chosen
    // below must follow the same flag so that it names the ratings the average came from.
    const bool used = !all && r.added >= 1 && r.average;
    const std::int64_t written = starTally(data.reviewStars).total;
    const QString across = appCount > 1 ? QStringLiteral(" across ") + QString::number(appCount) + QStringLiteral(" apps") : QString();
    const QString phrase = ratingsPeriodPhrase(period);

    RatingsHeadlineTexts texts;
    texts.title = overviewPeriodTitle(period) + QStringLiteral(" · ")
                  + (data.selected ? ratingsCountryName(*data.selected) : QStringLiteral("all countries"));
    texts.average = used ? r.average : data.average;
    if (all) {
        texts.basis = QStringLiteral("from ") + ratingsCountText(data.count) + QStringLiteral(" ratings and ") + groupedIntegerText(written)
                      + QStringLiteral(" written reviews") + across;
    } else if (used) {
        texts.basis = QStringLiteral("from ") + groupedIntegerText(r.added) + QStringLiteral(" new ") + ratingsPlural(r.added, "rating", "ratings")
                      + QStringLiteral(" and ") + groupedIntegerText(written) + QStringLiteral(" written ")
                      + ratingsPlural(written, "review", "reviews") + QLatin1Char(' ') + phrase + across;
    } else {
        texts.basis = QStringLiteral("all time, from ") + ratingsCountText(data.count) + QStringLiteral(" ratings") + across;
    }
    // From here on only the change against the earlier period is filled in, which the whole
    // history goes without.
    if (all)
        return texts;
    const std::optional<QString> before = overviewPeriodBeforePhrase(period);
    // Zero is handled before the comparison, so a period without ratings says so plainly instead
    // of giving a number fewer than before. It leaves changeGood empty, which gives a muted tone.
    if (r.added == 0) {
        texts.change = QStringLiteral("No new ratings ") + phrase;
    } else if (r.addedBefore && before) {
        // 12 against 9 gives 3 and "3 more than"; 9 against 12 gives -3, whose sign is cut off by
        // mid(1) because the arrow and "fewer" already say it.
        const std::int64_t delta = saturatedDifference(r.added, *r.addedBefore);
        if (delta > 0) {
            texts.change = text::up + QLatin1Char(' ') + plainIntegerText(delta) + QStringLiteral(" more than ") + *before;
            texts.changeGood = true;
        } else if (delta < 0) {
            // The magnitude of the most negative count does not fit; its digits are written as they are.
            texts.change = text::down + QLatin1Char(' ') + plainIntegerText(delta).mid(1) + QStringLiteral(" fewer than ") + *before;
            texts.changeGood = false;
        } else {
            texts.change = QStringLiteral("Same as ") + *before;
        }
        // Zero has been dealt with above, so this test keeps out negative counts. The all-time
        // figures go into the tail because the change itself is taken by the comparison.
        if (r.added > 0 && r.average)
            texts.changeTail = QStringLiteral(" · ") + ratingsAverageText(data.average) + QStringLiteral(" all time from ")
                               + ratingsCountText(data.count);
    } else if (r.average) {
        // With no earlier count to compare with, the all-time figures take the place of the
        // change, and failing a period average, the bare count of new ratings does.
        texts.change = ratingsAverageText(data.average) + QStringLiteral(" all time from ") + ratingsCountText(data.count)
                       + QStringLiteral(" ratings");
    } else {
        texts.change = groupedIntegerText(r.added) + QStringLiteral(" new ") + phrase;
    }
    return texts;
}

// The share is the first listed country's part of the sum over the listed countries, not of
// range.added. With 30, 20 and 10 the sum is 60 and the sentence says 50%. The order of the list
// decides which country is named, since nothing is sorted here.
std::optional<QString> countryShareSentence(const Payload &data, OverviewPeriod period)
{
    const PeriodRange r = periodRangeOf(data);
    std::int64_t total = 0;
    for (const RatingsCountryAdd &country : r.countries)
        total = saturatedSum(total, country.added);
    const bool all = period == OverviewPeriod::all;
    if (!r.countries.empty() && total > 0) {
        const RatingsCountryAdd &first = r.countries.front();
        const std::optional<std::int64_t> pct = roundedWhole(double(first.added) / double(total) * 100);
        const QString share = (pct ? plainIntegerText(*pct) : text::dash) + QLatin1Char('%');
        const QString name = ratingsCountryName(first.country);
        if (all)
            return name + QStringLiteral(" gives ") + share + QStringLiteral(" of ratings.");
        return name + QStringLiteral(" gave ") + share + QStringLiteral(" of new ratings ") + ratingsPeriodPhrase(period) + QLatin1Char('.');
    }
    // Reached when the range lists no countries or their sum is not positive. The payload must
    // still list countries for the sentence to appear, and the whole history gets none.
    if (!data.countries.empty() && !all)
        return QStringLiteral("No new ratings ") + ratingsPeriodPhrase(period) + QLatin1Char('.');
    return std::nullopt;
}

std::vector<DataSourceItem> ratingsSourceItems(const Payload &data)
{
    std::vector<DataSourceItem> items;
    const std::size_t countries = data.countries.size();
    items.push_back(DataSourceItem{QStringLiteral("App Store pages"), QStringLiteral("star"),
                                   QStringLiteral("Star counts, ") + QString::number(countries)
                                       + (countries == 1 ? QStringLiteral(" country") : QStringLiteral(" countries")),
                                   true});
    // Exactly one source of reviews is listed, depending on whether App Store Connect is there.
    if (data.hasConnect)
        items.push_back(DataSourceItem{QStringLiteral("App Store Connect"), QStringLiteral("text.bubble"), QStringLiteral("Reviews, every country"), true});
    else
        items.push_back(DataSourceItem{QStringLiteral("Public feed"), QStringLiteral("text.bubble"), QStringLiteral("Newest 500 reviews"), false});
    // A single row leaves nothing to compare, the same limit of two rows that rivalInsight keeps.
    if (data.rivals.size() >= 2)
        items.push_back(DataSourceItem{QStringLiteral("Rivals"), QStringLiteral("person.2"), QStringLiteral("Rating counts"), true});
    return items;
}

} // namespace velmora::ratings
