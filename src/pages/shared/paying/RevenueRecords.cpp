/*
 * Turns the JSON objects of the "revenue" view into plain row structs, one function per row type,
 * by looking up keys on a JsonReader. A value that is not an object stops the reading at once: the
 * fromJson functions then return a record with its default values, while the JsonRead
 * specialisations return no row. Fields read as required go into plain members; those read as
 * optional stay empty when absent, so a missing figure can be told from a zero. Nothing is sorted,
 * rounded or checked for range at this stage.
 */
#include "pages/shared/paying/RevenueRecords.h"

namespace velmora {

RevPlan RevPlan::fromJson(const JsonReader &in)
{
    RevPlan plan;
    // The object check comes before any key lookup; when it fails the caller gets empty texts and
    // zero amounts, which the return value alone does not mark as a failure.
    if (!in.expectObject())
        return plan;
    plan.id = in["id"].required<QString>();
    plan.name = in["name"].required<QString>();
    plan.subscription = in["subscription"].required<bool>();
    plan.paid = in["paid"].required<double>();
    plan.free = in["free"].required<double>();
    plan.proceeds = in["proceeds"].required<double>();
    // May be absent from the payload; withAppIds() and fillingAppIds() can set it afterwards.
    plan.appId = in["appId"].optional<QString>();
    return plan;
}

RevTrials RevTrials::fromJson(const JsonReader &in)
{
    RevTrials trials;
    if (!in.expectObject())
        return trials;
    // These counts are whole numbers, unlike the counts of the other rows, which are read as
    // doubles.
    trials.started = in["started"].required<qint64>();
    trials.paid = in["paid"].required<qint64>();
    trials.inTrial = in["inTrial"].required<qint64>();
    trials.lapsed = in["lapsed"].required<qint64>();
    trials.billingRetry = in["billingRetry"].required<qint64>();
    trials.rate = in["rate"].optional<double>();
    trials.medianDaysToTrial = in["medianDaysToTrial"].optional<double>();
    return trials;
}

RevCustomer RevCustomer::fromJson(const JsonReader &in)
{
    RevCustomer customer;
    if (!in.expectObject())
        return customer;
    customer.country = in["country"].required<QString>();
    customer.what = in["what"].required<QString>();
    customer.source = in["source"].optional<QString>();
    customer.referrer = in["referrer"].optional<QString>();
    // Days are kept as the text that was sent. sortLatestFirst() compares days as text, so they
    // sort by date only in a format that orders that way, year first.
    customer.downloadedOn = in["downloadedOn"].optional<QString>();
    customer.firstPaidOn = in["firstPaidOn"].optional<QString>();
    customer.payments = in["payments"].required<double>();
    customer.proceeds = in["proceeds"].required<double>();
    customer.status = in["status"].required<QString>();
    customer.appId = in["appId"].optional<QString>();
    customer.subscription = in["subscription"].optional<bool>();
    customer.lastPaidOn = in["lastPaidOn"].optional<QString>();
    customer.endedOn = in["endedOn"].optional<QString>();
    customer.monthly = in["monthly"].optional<double>();
    customer.kind = in["kind"].optional<QString>();
    return customer;
}

RevGiveaway::TopCountry RevGiveaway::TopCountry::fromJson(const JsonReader &in)
{
    TopCountry top;
    if (!in.expectObject())
        return top;
    top.country = in["country"].required<QString>();
    top.unlocks = in["unlocks"].required<double>();
    return top;
}

QString RevGiveaway::identity() const
{
    // App "a1" and start "2024-03-01" give "a1|2024-03-01"; without an app the result is
    // "|2024-03-01", so two apps' giveaways of one day are told apart only once their appId is
    // set.
    return appId.value_or(QString()) + QLatin1Char('|') + start;
}

RevGiveaway RevGiveaway::fromJson(const JsonReader &in)
{
    RevGiveaway giveaway;
    if (!in.expectObject())
        return giveaway;
    giveaway.start = in["start"].required<QString>();
    giveaway.end = in["end"].required<QString>();
    giveaway.title = in["title"].optional<QString>();
    giveaway.unlocks = in["unlocks"].required<double>();
    giveaway.abroad = in["abroad"].optional<double>();
    giveaway.topCountries = in["topCountries"].required<std::vector<TopCountry>>();
    giveaway.payingCustomers = in["payingCustomers"].required<double>();
    giveaway.proceeds = in["proceeds"].required<double>();
    giveaway.appId = in["appId"].optional<QString>();
    return giveaway;
}

RevRelease RevRelease::fromJson(const JsonReader &in)
{
    RevRelease release;
    if (!in.expectObject())
        return release;
    release.date = in["date"].required<QString>();
    release.version = in["version"].required<QString>();
    release.appId = in["appId"].optional<QString>();
    return release;
}

// Past the object check a row is returned whatever its single fields gave; nullopt stands just for
// a value that is not an object.
std::optional<RevSource> JsonRead<RevSource>::read(const JsonReader &in)
{
    RevSource source;
    if (!in.expectObject())
        return std::nullopt;
    source.group = in["group"].required<QString>();
    source.label = in["label"].required<QString>();
    source.customers = in["customers"].required<double>();
    source.proceeds = in["proceeds"].required<double>();
    source.free = in["free"].required<double>();
    source.per1000 = in["per1000"].optional<double>();
    source.downloads = in["downloads"].required<double>();
    return source;
}

std::optional<RevCountry> JsonRead<RevCountry>::read(const JsonReader &in)
{
    RevCountry country;
    if (!in.expectObject())
        return std::nullopt;
    country.country = in["country"].required<QString>();
    country.customers = in["customers"].required<double>();
    country.proceeds = in["proceeds"].required<double>();
    country.free = in["free"].required<double>();
    return country;
}

std::optional<RevMonth> JsonRead<RevMonth>::read(const JsonReader &in)
{
    RevMonth month;
    if (!in.expectObject())
        return std::nullopt;
    month.month = in["month"].required<QString>();
    month.byPlan = in["byPlan"].required<QMap<QString, double>>();
    // Read as sent rather than summed from byPlan, so the two can differ.
    month.total = in["total"].required<double>();
    return month;
}

} // namespace velmora
