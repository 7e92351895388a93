#include "design/AllAppsRows.h"

#include "design/RowMerge.h"
#include "design/TextFormat.h"

namespace velmora {

namespace {

std::optional<double> addPresent(std::optional<double> a, std::optional<double> b)
{
    return sumPresent({a, b});
}

// Mean of two rows' values weighted by each row's own count-like field.
std::optional<double> meanOf(std::optional<double> heldValue, double heldWeight, std::optional<double> newValue,
                             double newWeight)
{
    return weightedMean({{heldValue, heldWeight}, {newValue, newWeight}});
}

std::optional<double> rate(std::optional<double> numerator, std::optional<double> denominator)
{
    if (!numerator || !denominator || !(*denominator > 0))
        return std::nullopt;
    return *numerator / *denominator;
}

QMap<QString, double> addMaps(QMap<QString, double> held, const QMap<QString, double> &added)
{
    for (auto it = added.constBegin(); it != added.constEnd(); ++it)
        held[it.key()] += it.value();
    return held;
}

RatingsWeekPoint combineWeeks(const RatingsWeekPoint &held, const RatingsWeekPoint &row, bool weighByCount)
{
    RatingsWeekPoint out = held;
    const std::optional<double> count = sumIfComplete(
        {held.count ? std::optional<double>(double(*held.count)) : std::nullopt,
         row.count ? std::optional<double>(double(*row.count)) : std::nullopt});
    out.count = count ? std::optional<std::int64_t>(std::int64_t(*count)) : std::nullopt;
    out.added = held.added + row.added;
    const double heldWeight = weighByCount ? double(held.count.value_or(0)) : double(held.added);
    const double newWeight = weighByCount ? double(row.count.value_or(0)) : double(row.added);
    out.average = meanOf(held.average, heldWeight, row.average, newWeight);
    out.release = held.release ? held.release : row.release;
    return out;
}

} // namespace

MarketingDay MarketingDay::adding(const MarketingDay &other) const
{
    MarketingDay out = *this;
    out.downloads += other.downloads;
    out.paidPurchases += other.paidPurchases;
    out.promoRedemptions += other.promoRedemptions;
    out.salesUsd += other.salesUsd;
    out.proceedsUsd += other.proceedsUsd;
    if (sources || other.sources) {
        QMap<QString, std::optional<double>> merged = sources.value_or(QMap<QString, std::optional<double>>());
        const auto theirs = other.sources.value_or(QMap<QString, std::optional<double>>());
        for (auto it = theirs.constBegin(); it != theirs.constEnd(); ++it) {
            const auto mine = merged.constFind(it.key());
            merged[it.key()] = mine == merged.constEnd() ? it.value() : addPresent(*mine, it.value());
        }
        out.sources = merged;
    }
    return out;
}

UsageDay UsageDay::adding(const UsageDay &other) const
{
    UsageDay out = *this;
    out.activeDevices = addPresent(activeDevices, other.activeDevices);
    out.sessions = addPresent(sessions, other.sessions);
    out.sessionSeconds = addPresent(sessionSeconds, other.sessionSeconds);
    out.installs = addPresent(installs, other.installs);
    out.deletions = addPresent(deletions, other.deletions);
    out.crashes = addPresent(crashes, other.crashes);
    return out;
}

std::vector<DLDayPoint> mergeDayPoints(const RowLists<DLDayPoint> &lists)
{
    return mergeRowsByKey(lists, &DLDayPoint::date, [](DLDayPoint held, const DLDayPoint &row) {
        held.downloads = addPresent(held.downloads, row.downloads);
        held.redownloads = addPresent(held.redownloads, row.redownloads);
        held.search = addPresent(held.search, row.search);
        held.top10 = addPresent(held.top10, row.top10);
        return held;
    });
}

std::vector<DLFunnelRow> mergeFunnelRows(const RowLists<DLFunnelRow> &lists)
{
    return mergeRowsByKey(lists, &DLFunnelRow::key, [](DLFunnelRow held, const DLFunnelRow &row) {
        held.impressions = addPresent(held.impressions, row.impressions);
        held.pageViews = addPresent(held.pageViews, row.pageViews);
        held.downloads = addPresent(held.downloads, row.downloads);
        // Rates of the parts do not add up; they are taken again from the summed counts.
        held.viewRate = rate(held.pageViews, held.impressions);
        held.conversion = rate(held.downloads, held.impressions);
        return held;
    });
}

std::vector<DLCountryRow> mergeCountryRows(const RowLists<DLCountryRow> &lists)
{
    return mergeRowsByKey(lists, &DLCountryRow::country, [](DLCountryRow held, const DLCountryRow &row) {
        held.downloads += row.downloads;
        held.redownloads += row.redownloads;
        held.prevDownloads = addPresent(held.prevDownloads, row.prevDownloads);
        held.daily = sumAligned({held.daily, row.daily});
        return held;
    });
}

std::vector<MarketingDay> mergeMarketingDays(const RowLists<MarketingDay> &lists)
{
    return mergeRowsByKey(lists, &MarketingDay::date,
                          [](const MarketingDay &held, const MarketingDay &row) { return held.adding(row); });
}

std::vector<MarketingPromoDay> mergePromoDays(const RowLists<MarketingPromoDay> &lists)
{
    return mergeRowsByKey(lists, &MarketingPromoDay::date, [](MarketingPromoDay held, const MarketingPromoDay &row) {
        held.views += row.views;
        held.searchViews = addPresent(held.searchViews, row.searchViews);
        held.byPlatform = addMaps(held.byPlatform.value_or(QMap<QString, double>()),
                                  row.byPlatform.value_or(QMap<QString, double>()));
        return held;
    });
}

std::vector<MarketingPattern> mergePatterns(const RowLists<MarketingPattern> &lists)
{
    return mergeRowsByKey(lists, &MarketingPattern::kind, [](MarketingPattern held, const MarketingPattern &row) {
        const double w1 = double(held.events);
        const double w2 = double(row.events);
        held.nicheClimbed = meanOf(held.nicheClimbed, w1, row.nicheClimbed, w2);
        held.crowdedClimbed = meanOf(held.crowdedClimbed, w1, row.crowdedClimbed, w2);
        held.nicheKept = meanOf(held.nicheKept, w1, row.nicheKept, w2);
        held.crowdedKept = meanOf(held.crowdedKept, w1, row.crowdedKept, w2);
        held.events += row.events;
        return held;
    });
}

std::vector<MarketingKindLiftValue> mergeKindLiftValues(const RowLists<MarketingKindLiftValue> &lists)
{
    return mergeRowsByKey(lists, &MarketingKindLiftValue::key,
                          [](MarketingKindLiftValue held, const MarketingKindLiftValue &row) {
                              const double w1 = double(held.events);
                              const double w2 = double(row.events);
                              held.before = meanOf(held.before, w1, row.before, w2);
                              held.during = meanOf(held.during, w1, row.during, w2);
                              held.events += row.events;
                              return held;
                          });
}

std::vector<MarketingKindLift> mergeKindLifts(const RowLists<MarketingKindLift> &lists)
{
    return mergeRowsByKey(lists, &MarketingKindLift::kind, [](MarketingKindLift held, const MarketingKindLift &row) {
        held.events += row.events;
        held.patterns = mergeKindLiftValues({held.patterns, row.patterns});
        return held;
    });
}

std::vector<TikTokSearch> mergeTikTokSearches(const RowLists<TikTokSearch> &lists)
{
    return mergeRowsByKey(lists, &TikTokSearch::term, [](const TikTokSearch &held, const TikTokSearch &row) {
        // The bigger row is kept rather than added; a tie stays with the earlier app.
        TikTokSearch out = held.searchViews >= row.searchViews ? held : row;
        out.tracked = held.tracked ? held.tracked : row.tracked;
        return out;
    });
}

std::vector<RatingsCountryRating> mergeRatingCountries(const RowLists<RatingsCountryRating> &lists)
{
    return mergeRowsByKey(lists, &RatingsCountryRating::country,
                          [](RatingsCountryRating held, const RatingsCountryRating &row) {
                              held.average = meanOf(held.average, double(held.count), row.average, double(row.count));
                              held.count += row.count;
                              return held;
                          });
}

std::vector<RatingsWeekPoint> mergeRatingWeeks(const RowLists<RatingsWeekPoint> &lists)
{
    return mergeRowsByKey(lists, &RatingsWeekPoint::week, [](const RatingsWeekPoint &held, const RatingsWeekPoint &row) {
        return combineWeeks(held, row, true);
    });
}

std::vector<RatingsWeekPoint> mergeRatingRangePoints(const RowLists<RatingsWeekPoint> &lists)
{
    return mergeRowsByKey(lists, &RatingsWeekPoint::week, [](const RatingsWeekPoint &held, const RatingsWeekPoint &row) {
        return combineWeeks(held, row, false);
    });
}

std::vector<RatingsReviewWord> mergeReviewWords(const RowLists<RatingsReviewWord> &lists)
{
    return mergeRowsByKey(lists, &RatingsReviewWord::word, [](RatingsReviewWord held, const RatingsReviewWord &row) {
        held.stars = meanOf(held.stars, double(held.reviews), row.stars, double(row.reviews)).value_or(held.stars);
        held.reviews += row.reviews;
        held.tracked = held.tracked || row.tracked;
        return held;
    });
}

std::vector<RatingsCountryAdd> mergeRatingCountryAdds(const RowLists<RatingsCountryAdd> &lists)
{
    return mergeRowsByKey(lists, &RatingsCountryAdd::country, [](RatingsCountryAdd held, const RatingsCountryAdd &row) {
        held.average = meanOf(held.average, double(held.added), row.average, double(row.added));
        held.added += row.added;
        return held;
    });
}

std::vector<RevSource> mergeRevSources(const RowLists<RevSource> &lists)
{
    return mergeRowsByKey(lists, &RevSource::group, [](RevSource held, const RevSource &row) {
        held.per1000 = meanOf(held.per1000, held.downloads, row.per1000, row.downloads);
        held.customers += row.customers;
        held.proceeds += row.proceeds;
        held.free += row.free;
        held.downloads += row.downloads;
        return held;
    });
}

std::vector<RevCountry> mergeRevCountries(const RowLists<RevCountry> &lists)
{
    return mergeRowsByKey(lists, &RevCountry::country, [](RevCountry held, const RevCountry &row) {
        held.customers += row.customers;
        held.proceeds += row.proceeds;
        held.free += row.free;
        return held;
    });
}

std::vector<RevMonth> mergeRevMonths(const RowLists<RevMonth> &lists)
{
    return mergeRowsByKey(lists, &RevMonth::month, [](RevMonth held, const RevMonth &row) {
        held.byPlan = addMaps(held.byPlan, row.byPlan);
        held.total += row.total;
        return held;
    });
}

std::vector<UsageDay> mergeUsageDays(const RowLists<UsageDay> &lists)
{
    return mergeRowsByKey(lists, &UsageDay::date,
                          [](const UsageDay &held, const UsageDay &row) { return held.adding(row); });
}

std::vector<UsagePeriod> mergeUsagePeriods(const RowLists<UsagePeriod> &lists)
{
    return mergeRowsByKey(lists, &UsagePeriod::startsOn, [](UsagePeriod held, const UsagePeriod &row) {
        held.activeDevices = addPresent(held.activeDevices, row.activeDevices);
        return held;
    });
}

std::vector<UsageRetention> mergeRetention(const RowLists<UsageRetention> &lists)
{
    return mergeRowsByKey(lists, &UsageRetention::group, [](UsageRetention held, const UsageRetention &row) {
        const double w1 = held.newDevices;
        const double w2 = row.newDevices;
        held.rates.d1 = meanOf(held.rates.d1, w1, row.rates.d1, w2);
        held.rates.d7 = meanOf(held.rates.d7, w1, row.rates.d7, w2);
        held.rates.d30 = meanOf(held.rates.d30, w1, row.rates.d30, w2);
        held.newDevices += row.newDevices;
        return held;
    });
}

} // namespace velmora
