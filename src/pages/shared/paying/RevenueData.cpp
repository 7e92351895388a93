/*
 * Decodes revenue payloads from JSON, marks rows with the app they belong to and folds several
 * apps' payloads into one. After decoding, taggedWithApp serves a page of one app and merged a
 * page of several, so customers carry an app id either way. Merging adds money, saturates the
 * integer counts and derives the trial rate again from the summed counts. It also restores the
 * order of lists that readers depend on, such as ascending months.
 */
#include "pages/shared/paying/RevenueData.h"

#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <algorithm>

namespace velmora {

RevenueData::Totals RevenueData::Totals::fromJson(const JsonReader &in)
{
    Totals totals;
    // A value that is not an object ends here with the defaults, before any field is looked up.
    if (!in.expectObject())
        return totals;
    totals.last30 = in["last30"].required<double>();
    totals.prev30 = in["prev30"].required<double>();
    totals.allTime = in["allTime"].required<double>();
    totals.allTimeSales = in["allTimeSales"].required<double>();
    // Held as a double, unlike the qint64 counts of Recurring, so merging adds it without
    // saturation.
    totals.paidPurchases = in["paidPurchases"].required<double>();
    totals.firstPaidOn = in["firstPaidOn"].optional<QString>();
    return totals;
}

RevenueData::Recurring RevenueData::Recurring::fromJson(const JsonReader &in)
{
    Recurring recurring;
    if (!in.expectObject())
        return recurring;
    recurring.monthly = in["monthly"].required<double>();
    recurring.paying = in["paying"].required<qint64>();
    recurring.inTrial = in["inTrial"].required<qint64>();
    recurring.billingRetry = in["billingRetry"].required<qint64>();
    return recurring;
}

RevenueData RevenueData::fromJson(const JsonReader &in)
{
    RevenueData data;
    if (!in.expectObject())
        return data;
    data.homeCountry = in["homeCountry"].required<QString>();
    data.totals = in["totals"].required<Totals>();
    data.recurring = in["recurring"].required<Recurring>();
    data.plans = in["plans"].required<std::vector<RevPlan>>();
    data.sources = in["sources"].required<std::vector<RevSource>>();
    data.per1000 = in["per1000"].optional<double>();
    data.countries = in["countries"].required<std::vector<RevCountry>>();
    data.trials = in["trials"].required<RevTrials>();
    data.customers = in["customers"].required<std::vector<RevCustomer>>();
    data.giveaways = in["giveaways"].required<std::vector<RevGiveaway>>();
    data.months = in["months"].required<std::vector<RevMonth>>();
    data.releases = in["releases"].required<std::vector<RevRelease>>();
    // range and mix are the two parts a payload can lack, so readers must test them first;
    // mixOrFromCustomers fills in for a missing mix.
    data.range = in["range"].lenient<RevRange>();
    data.mix = in["mix"].lenient<RevMix>();
    return data;
}

// Tags people only: customers, the window's new and churned ones, and those in the trial mix.
// Plans, giveaways and releases stay as decoded, unlike in merged. The original payload is not
// changed.
RevenueData RevenueData::taggedWithApp(const QString &appId) const
{
    RevenueData data = *this;
    data.customers = withAppIds(std::move(data.customers), appId);
    if (data.range) {
        data.range->newCustomers = withAppIds(std::move(data.range->newCustomers), appId);
        data.range->churned = withAppIds(std::move(data.range->churned), appId);
    }
    if (data.mix)
        data.mix->trial.people = withAppIds(std::move(data.mix->trial.people), appId);
    return data;
}

RevMix RevenueData::mixOrFromCustomers() const
{
    return mix ? *mix : RevMix::fromCustomers(*this);
}

namespace {

// Gives the weight of an app's per1000 figure in merged.
double downloadsOfSources(const std::vector<RevSource> &sources)
{
    double sum = 0;
    for (const RevSource &source : sources)
        sum += source.downloads;
    return sum;
}

template<class Row>
void appendTagged(std::vector<Row> &into, const std::vector<Row> &rows, const QString &appId)
{
    into.reserve(into.size() + rows.size());
    for (const Row &row : rows) {
        into.push_back(row);
        // Set on the copy just added, so the source rows keep their own value.
        into.back().appId = appId;
    }
}

} // namespace

RevenueData RevenueData::merged(const std::vector<std::pair<QString, RevenueData>> &pairs)
{
    // Borrows the payloads instead of copying them; pairs outlives the call, so the pointers stay
    // valid.
    std::vector<std::pair<QString, const RevenueData *>> held;
    held.reserve(pairs.size());
    for (const auto &[appId, data] : pairs)
        held.emplace_back(appId, &data);
    return merged(held);
}

RevenueData RevenueData::merged(const std::vector<std::pair<QString, const RevenueData *>> &pairs)
{
    RevenueData merged;
    // The first app decides the home country for all, so the order of pairs matters.
    merged.homeCountry = pairs.empty() ? QStringLiteral("us") : pairs.front().second->homeCountry;

    RowLists<RevSource> sources;
    RowLists<RevCountry> countries;
    RowLists<RevMonth> months;
    // Each entry is a figure and its weight; the figure may be missing.
    std::vector<std::pair<std::optional<double>, double>> per1000;
    std::vector<std::pair<std::optional<double>, double>> medianDays;
    std::vector<std::pair<QString, RevRange>> ranges;
    std::vector<std::pair<QString, RevMix>> mixes;
    for (const auto &[appId, payload] : pairs) {
        const RevenueData &data = *payload;
        Totals &totals = merged.totals;
        totals.last30 += data.totals.last30;
        totals.prev30 += data.totals.prev30;
        totals.allTime += data.totals.allTime;
        totals.allTimeSales += data.totals.allTimeSales;
        totals.paidPurchases += data.totals.paidPurchases;
        // Keeps the earliest day. The dates are compared as text, which relies on a fixed-width,
        // year-first form.
        if (data.totals.firstPaidOn && (!totals.firstPaidOn || *data.totals.firstPaidOn < *totals.firstPaidOn))
            totals.firstPaidOn = data.totals.firstPaidOn;

        merged.recurring.monthly += data.recurring.monthly;
        merged.recurring.paying = saturatedSum(merged.recurring.paying, data.recurring.paying);
        merged.recurring.inTrial = saturatedSum(merged.recurring.inTrial, data.recurring.inTrial);
        merged.recurring.billingRetry = saturatedSum(merged.recurring.billingRetry, data.recurring.billingRetry);

        for (RevPlan plan : data.plans) {
            // Two apps may use the same plan id. With the prefix, "pro" of app "7" becomes
            // "7|pro", and planColors keeps the two apart.
            plan.id = appId + QLatin1Char('|') + plan.id;
            plan.appId = appId;
            merged.plans.push_back(std::move(plan));
        }
        sources.push_back(data.sources);
        per1000.emplace_back(data.per1000, downloadsOfSources(data.sources));
        countries.push_back(data.countries);

        merged.trials.started = saturatedSum(merged.trials.started, data.trials.started);
        merged.trials.paid = saturatedSum(merged.trials.paid, data.trials.paid);
        merged.trials.inTrial = saturatedSum(merged.trials.inTrial, data.trials.inTrial);
        merged.trials.lapsed = saturatedSum(merged.trials.lapsed, data.trials.lapsed);
        merged.trials.billingRetry = saturatedSum(merged.trials.billingRetry, data.trials.billingRetry);
        // Weighted by trials started, so an app with 300 trials moves the result more than one
        // with 3.
        medianDays.emplace_back(data.trials.medianDaysToTrial, double(data.trials.started));

        appendTagged(merged.customers, data.customers, appId);
        appendTagged(merged.giveaways, data.giveaways, appId);
        appendTagged(merged.releases, data.releases, appId);

        std::vector<RevMonth> ownMonths = data.months;
        // Must build the same prefixed keys as the plans above, or a month's amounts would no
        // longer match their plans. A new map is filled because the keys of a QMap cannot be
        // changed in place.
        for (RevMonth &month : ownMonths) {
            QMap<QString, double> byPlan;
            for (auto it = month.byPlan.cbegin(); it != month.byPlan.cend(); ++it)
                byPlan.insert(appId + QLatin1Char('|') + it.key(), it.value());
            month.byPlan = byPlan;
        }
        months.push_back(std::move(ownMonths));

        if (data.range)
            ranges.emplace_back(appId, *data.range);
        // Each app adds a mix, rebuilt from its customers if need be, while only apps with a
        // window add to ranges.
        mixes.emplace_back(appId, data.mixOrFromCustomers());
    }

    merged.sources = mergeRevSources(sources);
    merged.per1000 = weightedMean(per1000);
    merged.countries = mergeRevCountries(countries);
    // fromAbroadInsight names the first three foreign countries, so this order makes them the
    // largest. Being stable, the sort keeps ties in merged order.
    std::stable_sort(merged.countries.begin(), merged.countries.end(),
                     [](const RevCountry &a, const RevCountry &b) { return a.proceeds > b.proceeds; });
    const qint64 finished = saturatedSum(merged.trials.paid, merged.trials.lapsed);
    // Summed counts weigh the apps fairly: 1 of 2 and 10 of 50 give 11 / 52, about 0.21, where
    // averaging 0.5 and 0.2 would say 0.35. With nothing finished the rate stays unset.
    if (finished > 0)
        merged.trials.rate = double(merged.trials.paid) / double(finished);
    merged.trials.medianDaysToTrial = weightedMean(medianDays);
    // A customer without a first payment day sorts as empty text, which compares below any date.
    sortLatestFirst(merged.customers, [](const RevCustomer &c) { return c.firstPaidOn.value_or(QString()); });
    sortLatestFirst(merged.giveaways, [](const RevGiveaway &g) { return g.start; });
    merged.months = mergeRevMonths(months);
    // summaryTiles takes the last 12 entries as the newest, so the months must ascend.
    std::stable_sort(merged.months.begin(), merged.months.end(),
                     [](const RevMonth &a, const RevMonth &b) { return a.month < b.month; });
    std::stable_sort(merged.releases.begin(), merged.releases.end(),
                     [](const RevRelease &a, const RevRelease &b) { return a.date < b.date; });

    // A lone window among several apps still names the app of each of its people, or every new
    // customer would count as "Other".
    if (ranges.size() == 1 && pairs.size() > 1)
        ranges.front().second = ranges.front().second.withAppIdsFilled(ranges.front().first);
    // Has to follow the filling above: the merge is given only the windows, not how many apps
    // there are.
    merged.range = RevRange::merged(ranges);
    merged.mix = RevMix::merged(mixes);
    return merged;
}

} // namespace velmora
