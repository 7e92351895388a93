#include "design/AllAppsRows.h"

#include "design/RankSummaries.h"
#include "design/RowMerge.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <array>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmora {

namespace {

// sumPresent of the two, summed in the same order, without a list for each of the thousands of sums a
// merge of daily rows makes.
std::optional<double> addPresent(std::optional<double> a, std::optional<double> b)
{
    if (!a && !b)
        return std::nullopt;
    double sum = 0.0;
    if (a)
        sum += *a;
    if (b)
        sum += *b;
    return sum;
}

// A row on its way through the fold, with what the fold needs to know beyond the row's own fields.
template <typename Row, typename Carry>
struct CarriedRow
{
    Row row;
    Carry carry;
};

// mergeRowsByKey over rows that carry extra state: `carryOf` gives one input row's state and `combine` folds
// two carried rows (held first). The caller takes the rows, and the state where it needs it, from the result.
template <typename Row, typename KeyOf, typename CarryOf, typename Combine>
auto mergeCarrying(const RowLists<Row> &lists, KeyOf keyOf, CarryOf carryOf, Combine combine)
{
    using Carried = CarriedRow<Row, std::invoke_result_t<CarryOf, const Row &>>;
    RowLists<Carried> carried;
    carried.reserve(lists.size());
    for (const std::vector<Row> &list : lists) {
        std::vector<Carried> &out = carried.emplace_back();
        out.reserve(list.size());
        for (const Row &row : list)
            out.push_back(Carried{row, carryOf(row)});
    }
    return mergeRowsByKey(
        carried, [&keyOf](const Carried &c) { return std::invoke(keyOf, c.row); }, combine);
}

template <typename Row, typename Carry>
std::vector<Row> carriedRows(std::vector<CarriedRow<Row, Carry>> carried)
{
    std::vector<Row> rows;
    rows.reserve(carried.size());
    for (CarriedRow<Row, Carry> &c : carried)
        rows.push_back(std::move(c.row));
    return rows;
}

bool holdsMeanValue(const std::optional<double> &value)
{
    return value.has_value();
}

bool holdsMeanValue(double)
{
    return true;
}

void storeMean(std::optional<double> &field, std::optional<double> mean)
{
    field = mean;
}

// A plain number keeps the value it has when no weighted value is left.
void storeMean(double &field, std::optional<double> mean)
{
    if (mean)
        field = *mean;
}

// Merges rows whose averages (`meansOf` points at them) are weighted by the row's count-like field
// (`weightOf`). Each average travels with the weight of the values that went into it, not with the row's
// summed count: a row without the value adds nothing to that weight, so a later app's value is weighed only
// against the rows that had one. `combine` folds the row's other fields.
template <typename Row, typename KeyOf, typename MeansOf, typename WeightOf, typename Combine>
std::vector<Row> mergeWeighingMeans(const RowLists<Row> &lists, KeyOf keyOf, MeansOf meansOf, WeightOf weightOf,
                                    Combine combine)
{
    constexpr std::size_t meanCount = std::tuple_size_v<decltype(meansOf(std::declval<Row &>()))>;
    using Weights = std::array<double, meanCount>;
    const auto weightsOf = [&](const Row &row) {
        const double weight = weightOf(row);
        const auto means = meansOf(row);
        Weights weights{};
        for (std::size_t i = 0; i < meanCount; ++i)
            weights[i] = holdsMeanValue(*means[i]) && weight > 0 ? weight : 0.0;
        return weights;
    };
    using Carried = CarriedRow<Row, Weights>;
    return carriedRows(mergeCarrying(lists, keyOf, weightsOf, [&](Carried held, const Carried &row) {
        const auto heldMeans = meansOf(held.row);
        const auto newMeans = meansOf(row.row);
        for (std::size_t i = 0; i < meanCount; ++i) {
            storeMean(*heldMeans[i],
                      weightedMean({{std::optional<double>(*heldMeans[i]), held.carry[i]},
                                    {std::optional<double>(*newMeans[i]), row.carry[i]}}));
            held.carry[i] += row.carry[i];
        }
        held.row = combine(std::move(held.row), row.row);
        return held;
    }));
}

// The counts behind one funnel rate. Only rows that have both the numerator and the impressions add to them,
// so impressions of an app without the numerator do not lower the rate.
struct FunnelRateParts
{
    double numerator = 0, impressions = 0;

    static FunnelRateParts of(std::optional<double> numerator, std::optional<double> impressions)
    {
        if (!numerator || !impressions)
            return {};
        return {*numerator, *impressions};
    }

    FunnelRateParts plus(const FunnelRateParts &other) const
    {
        return {numerator + other.numerator, impressions + other.impressions};
    }

    std::optional<double> rate() const
    {
        if (!(impressions > 0))
            return std::nullopt;
        return numerator / impressions;
    }
};

QMap<QString, double> addMaps(QMap<QString, double> held, const QMap<QString, double> &added)
{
    for (auto it = added.constBegin(); it != added.constEnd(); ++it)
        held[it.key()] += it.value();
    return held;
}

// Ratings of a country: the average is weighed by `weight` (ratings or added ratings), which adds up.
template <typename Row>
std::vector<Row> mergeCountryAverages(const RowLists<Row> &lists, std::int64_t Row::*weight)
{
    return mergeWeighingMeans(
        lists, &Row::country, [](auto &c) { return std::array{&c.average}; },
        [weight](const Row &c) { return double(c.*weight); },
        [weight](Row held, const Row &row) {
            held.*weight = saturatedSum(held.*weight, row.*weight);
            return held;
        });
}

// A week's average is weighed by `weightOf` (its count or its added ratings); the other fields fold alike.
template <typename WeightOf>
std::vector<RatingsWeekPoint> mergeWeekPoints(const RowLists<RatingsWeekPoint> &lists, WeightOf weightOf)
{
    return mergeWeighingMeans(
        lists, &RatingsWeekPoint::week, [](auto &week) { return std::array{&week.average}; }, weightOf,
        [](RatingsWeekPoint held, const RatingsWeekPoint &row) {
            // A week's count is known only when every app's is.
            held.count = held.count && row.count ? std::optional<std::int64_t>(saturatedSum(*held.count, *row.count))
                                                 : std::nullopt;
            held.added = saturatedSum(held.added, row.added);
            held.release = held.release ? held.release : row.release;
            return held;
        });
}

} // namespace

MarketingDay MarketingDay::adding(const MarketingDay &other) const
{
    MarketingDay out = *this;
    // The service's counts are 64-bit; a sum of two apps stops at the ends instead of wrapping.
    out.downloads = saturatedSum(downloads, other.downloads);
    out.paidPurchases = saturatedSum(paidPurchases, other.paidPurchases);
    out.promoRedemptions = saturatedSum(promoRedemptions, other.promoRedemptions);
    out.salesUsd += other.salesUsd;
    out.proceedsUsd += other.proceedsUsd;
    if (sources || other.sources) {
        QMap<QString, std::optional<double>> merged = sources.value_or(QMap<QString, std::optional<double>>());
        const auto theirs = other.sources.value_or(QMap<QString, std::optional<double>>());
        for (auto it = theirs.constBegin(); it != theirs.constEnd(); ++it) {
            // The sum is taken before the map is written: an insertion would leave `mine` pointing nowhere.
            const auto mine = merged.constFind(it.key());
            const std::optional<double> sum = mine == merged.constEnd() ? it.value() : addPresent(*mine, it.value());
            merged.insert(it.key(), sum);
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
    using Parts = std::array<FunnelRateParts, 2>; // view rate, conversion
    const auto partsOf = [](const DLFunnelRow &row) {
        return Parts {FunnelRateParts::of(row.pageViews, row.impressions),
                      FunnelRateParts::of(row.downloads, row.impressions)};
    };
    using Carried = CarriedRow<DLFunnelRow, Parts>;
    return carriedRows(mergeCarrying(lists, &DLFunnelRow::key, partsOf, [](Carried held, const Carried &row) {
        held.row.impressions = addPresent(held.row.impressions, row.row.impressions);
        held.row.pageViews = addPresent(held.row.pageViews, row.row.pageViews);
        held.row.downloads = addPresent(held.row.downloads, row.row.downloads);
        // Rates of the parts do not add up; they are taken again from the summed counts.
        held.carry = {held.carry[0].plus(row.carry[0]), held.carry[1].plus(row.carry[1])};
        held.row.viewRate = held.carry[0].rate();
        held.row.conversion = held.carry[1].rate();
        return held;
    }));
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
    return mergeWeighingMeans(
        lists, &MarketingPattern::kind,
        [](auto &p) {
            return std::array{&p.nicheClimbed, &p.crowdedClimbed, &p.nicheKept, &p.crowdedKept};
        },
        [](const MarketingPattern &p) { return double(p.events); },
        [](MarketingPattern held, const MarketingPattern &row) {
            held.events = saturatedSum(held.events, row.events);
            return held;
        });
}

std::vector<MarketingKindLiftValue> mergeKindLiftValues(const RowLists<MarketingKindLiftValue> &lists)
{
    return mergeWeighingMeans(
        lists, &MarketingKindLiftValue::key,
        [](auto &v) {
            return std::array{&v.before, &v.during};
        },
        [](const MarketingKindLiftValue &v) { return double(v.events); },
        [](MarketingKindLiftValue held, const MarketingKindLiftValue &row) {
            held.events = saturatedSum(held.events, row.events);
            return held;
        });
}

std::vector<MarketingKindLift> mergeKindLifts(const RowLists<MarketingKindLift> &lists)
{
    // The values of a kind are merged once over every app's list, so that their averages keep the weights
    // of the values behind them; folding them app by app would restart each weight from the summed events.
    using Carried = CarriedRow<MarketingKindLift, RowLists<MarketingKindLiftValue>>;
    const auto patternLists = [](const MarketingKindLift &lift) {
        return RowLists<MarketingKindLiftValue> {lift.patterns};
    };
    auto merged = mergeCarrying(lists, &MarketingKindLift::kind, patternLists, [](Carried held, const Carried &row) {
        held.row.events = saturatedSum(held.row.events, row.row.events);
        held.carry.insert(held.carry.end(), row.carry.begin(), row.carry.end());
        return held;
    });
    for (Carried &lift : merged) {
        if (lift.carry.size() > 1) // a kind that only one app has keeps its values as they were
            lift.row.patterns = mergeKindLiftValues(lift.carry);
    }
    return carriedRows(std::move(merged));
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
    return mergeCountryAverages(lists, &RatingsCountryRating::count);
}

std::vector<RatingsWeekPoint> mergeRatingWeeks(const RowLists<RatingsWeekPoint> &lists)
{
    // A week without a count weighs 0.
    return mergeWeekPoints(lists, [](const RatingsWeekPoint &week) { return double(week.count.value_or(0)); });
}

std::vector<RatingsWeekPoint> mergeRatingRangePoints(const RowLists<RatingsWeekPoint> &lists)
{
    return mergeWeekPoints(lists, [](const RatingsWeekPoint &week) { return double(week.added); });
}

std::vector<RatingsReviewWord> mergeReviewWords(const RowLists<RatingsReviewWord> &lists)
{
    return mergeWeighingMeans(
        lists, &RatingsReviewWord::word, [](auto &w) { return std::array{&w.stars}; },
        [](const RatingsReviewWord &w) { return double(w.reviews); },
        [](RatingsReviewWord held, const RatingsReviewWord &row) {
            held.reviews = saturatedSum(held.reviews, row.reviews);
            held.tracked = held.tracked || row.tracked;
            return held;
        });
}

std::vector<RatingsCountryAdd> mergeRatingCountryAdds(const RowLists<RatingsCountryAdd> &lists)
{
    return mergeCountryAverages(lists, &RatingsCountryAdd::added);
}

std::vector<RevSource> mergeRevSources(const RowLists<RevSource> &lists)
{
    return mergeWeighingMeans(
        lists, &RevSource::group, [](auto &s) { return std::array{&s.per1000}; },
        [](const RevSource &s) { return s.downloads; },
        [](RevSource held, const RevSource &row) {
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
    return mergeWeighingMeans(
        lists, &UsageRetention::group,
        [](auto &r) {
            return std::array{&r.rates.d1, &r.rates.d7, &r.rates.d30};
        },
        [](const UsageRetention &r) { return r.newDevices; },
        [](UsageRetention held, const UsageRetention &row) {
            held.newDevices += row.newDevices;
            return held;
        });
}

} // namespace velmora
