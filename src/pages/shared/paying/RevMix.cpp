/*
 * Sorts customers into trial, monthly, annual and one-time kinds and holds the totals of each in a
 * mix. A mix is either read from JSON or counted from the customer list, and the mixes of several
 * apps can be merged into one. Integer totals are merged with saturating sums, money with plain
 * addition. The kind functions also supply the stored name, label and colour of each kind.
 */
#include "pages/shared/paying/RevMix.h"

#include "design/FunnelStep.h"
#include "design/RankSummaries.h"

#include "pages/shared/paying/RevenueData.h"
#include "platform/Saturating.h"

#include <QLocale>

#include <algorithm>

namespace velmora {

QString customerKindRawValue(CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial:
        return QStringLiteral("trial");
    case CustomerKind::monthly:
        return QStringLiteral("monthly");
    case CustomerKind::annual:
        return QStringLiteral("annual");
    case CustomerKind::oneTime:
        return QStringLiteral("oneTime");
    }
    return {};
}

// The inverse of the raw name function, which it calls for each kind so the spellings cannot drift
// apart. The match is exact and case-sensitive, and unknown text gives no kind. A new kind must be
// added to this list as well.
std::optional<CustomerKind> customerKindFromRaw(QStringView raw)
{
    for (CustomerKind kind : { CustomerKind::trial, CustomerKind::monthly, CustomerKind::annual, CustomerKind::oneTime }) {
        if (raw == customerKindRawValue(kind))
            return kind;
    }
    return std::nullopt;
}

// The lifetime flag changes only the one-time label; the other kinds ignore it.
QString customerKindLabel(CustomerKind kind, bool lifetime)
{
    switch (kind) {
    case CustomerKind::trial:
        return QStringLiteral("In trial");
    case CustomerKind::monthly:
        return QStringLiteral("Monthly");
    case CustomerKind::annual:
        return QStringLiteral("Annual");
    case CustomerKind::oneTime:
        return lifetime ? QStringLiteral("Lifetime") : QStringLiteral("One-time");
    }
    return QString();
}

// The paid kinds share the funnel's paying gold and differ by opacity: annual full, monthly 0.55,
// one-time 0.30. Trials use faint ink, which sets them apart from paying customers.
DynamicColor customerKindColor(CustomerKind kind)
{
    const DynamicColor gold = funnelStepColor(FunnelStep::paying);
    switch (kind) {
    case CustomerKind::trial:
        return RDColor::ink.withAlpha(0.18);
    case CustomerKind::monthly:
        return gold.withAlpha(0.55);
    case CustomerKind::annual:
        return gold;
    case CustomerKind::oneTime:
        return gold.withAlpha(0.30);
    }
    return gold;
}

// Goes from the most explicit hint to the weakest: the stated kind, then status and subscription,
// then words in the product text. It never answers trial.
CustomerKind customerKindForCustomer(const RevCustomer &customer)
{
    // These spellings differ from the raw names above: here it is "one_time", there "oneTime". A
    // kind not listed falls through to the checks below.
    if (customer.kind) {
        if (*customer.kind == QLatin1String("annual"))
            return CustomerKind::annual;
        if (*customer.kind == QLatin1String("monthly"))
            return CustomerKind::monthly;
        if (*customer.kind == QLatin1String("one_time"))
            return CustomerKind::oneTime;
    }
    if (customer.status == QLatin1String("one_time") || customer.subscription == false)
        return CustomerKind::oneTime;
    // "Yearly plan" counts as annual through "year". Text with neither word falls back to monthly.
    const QString what = customer.what.toLower();
    if (what.contains(QLatin1String("annual")) || what.contains(QLatin1String("year")))
        return CustomerKind::annual;
    return CustomerKind::monthly;
}

// Like the other readers here, it returns a default value when the input is not an object. Source,
// dates and app id may be absent.
RevTrialPerson RevTrialPerson::fromJson(const JsonReader &in)
{
    RevTrialPerson person;
    if (!in.expectObject())
        return person;
    person.kind = in["kind"].required<QString>();
    person.plan = in["plan"].required<QString>();
    person.country = in["country"].required<QString>();
    person.trialStartedOn = in["trialStartedOn"].optional<QString>();
    person.downloadedOn = in["downloadedOn"].optional<QString>();
    person.source = in["source"].optional<QString>();
    person.referrer = in["referrer"].optional<QString>();
    person.appId = in["appId"].optional<QString>();
    return person;
}

RevMix::Trial RevMix::Trial::fromJson(const JsonReader &in)
{
    Trial trial;
    if (!in.expectObject())
        return trial;
    trial.count = in["count"].required<qint64>();
    trial.added = in["added"].optional<qint64>();
    trial.annual = in["annual"].required<qint64>();
    trial.monthly = in["monthly"].required<qint64>();
    trial.people = in["people"].required<std::vector<RevTrialPerson>>();
    return trial;
}

RevMix::Bucket RevMix::Bucket::fromJson(const JsonReader &in)
{
    Bucket bucket;
    if (!in.expectObject())
        return bucket;
    bucket.count = in["count"].required<qint64>();
    bucket.added = in["added"].optional<qint64>();
    bucket.mrr = in["mrr"].required<double>();
    return bucket;
}

RevMix::OneTime RevMix::OneTime::fromJson(const JsonReader &in)
{
    OneTime oneTime;
    if (!in.expectObject())
        return oneTime;
    oneTime.count = in["count"].required<qint64>();
    oneTime.added = in["added"].optional<qint64>();
    oneTime.proceeds = in["proceeds"].required<double>();
    oneTime.free = in["free"].required<double>();
    oneTime.lifetime = in["lifetime"].required<bool>();
    return oneTime;
}

RevMix RevMix::fromJson(const JsonReader &in)
{
    RevMix mix;
    if (!in.expectObject())
        return mix;
    mix.trial = in["trial"].required<Trial>();
    mix.monthly = in["monthly"].required<Bucket>();
    mix.annual = in["annual"].required<Bucket>();
    mix.oneTime = in["oneTime"].required<OneTime>();
    mix.billingRetry = in["billingRetry"].required<qint64>();
    return mix;
}

// Counts a mix from the customer list. Trial and billing-retry counts are taken from the recurring
// figures, as no customer is ever sorted as a trial. The trial split, the trial people, the added
// counts and the free amount are not filled here.
RevMix RevMix::fromCustomers(const RevenueData &data)
{
    RevMix mix;
    mix.trial.count = data.recurring.inTrial;
    mix.billingRetry = data.recurring.billingRetry;
    for (const RevCustomer &customer : data.customers) {
        const CustomerKind kind = customerKindForCustomer(customer);
        if (kind == CustomerKind::oneTime) {
            ++mix.oneTime.count;
            mix.oneTime.proceeds += customer.proceeds;
            // A single lifetime purchase sets the flag for the whole mix, and nothing in the loop
            // clears it.
            if (customer.what.contains(QLatin1String("lifetime"), Qt::CaseInsensitive))
                mix.oneTime.lifetime = true;
            // Leaves before the status check below, so one-time purchases count whatever their
            // status, while subscriptions count only while "paying".
            continue;
        }
        if (customer.status != QLatin1String("paying"))
            continue;
        Bucket &bucket = kind == CustomerKind::annual ? mix.annual : mix.monthly;
        ++bucket.count;
        // A paying customer without a monthly amount still raises the count but adds nothing to
        // the revenue.
        bucket.mrr += customer.monthly.value_or(0.0);
    }
    return mix;
}

namespace {

// One unknown side makes the sum unknown: 3 and nothing gives nothing, since 3 would pass a
// partial count off as the whole. Once empty, the total stays empty through the remaining pairs.
std::optional<qint64> sumOfAdded(std::optional<qint64> held, std::optional<qint64> more)
{
    if (!held || !more)
        return std::nullopt;
    return saturatedSum(*held, *more);
}

} // namespace

// Folds the mixes of several apps, keyed by app id, into a copy of the first. No pairs gives no
// mix; a single pair is returned as it is, without the app id step or the sorting below.
std::optional<RevMix> RevMix::merged(const std::vector<std::pair<QString, RevMix>> &pairs)
{
    if (pairs.empty())
        return std::nullopt;
    if (pairs.size() == 1)
        return pairs.front().second;
    RevMix mix = pairs.front().second;
    // Each list goes through withAppIds with its own pair's id before joining, because afterwards
    // nothing else tells which app's list a person came from.
    mix.trial.people = withAppIds(mix.trial.people, pairs.front().first);
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const auto &[appId, more] = pairs[i];
        mix.trial.count = saturatedSum(mix.trial.count, more.trial.count);
        mix.trial.added = sumOfAdded(mix.trial.added, more.trial.added);
        mix.trial.annual = saturatedSum(mix.trial.annual, more.trial.annual);
        mix.trial.monthly = saturatedSum(mix.trial.monthly, more.trial.monthly);
        const std::vector<RevTrialPerson> people = withAppIds(more.trial.people, appId);
        mix.trial.people.insert(mix.trial.people.end(), people.begin(), people.end());
        // The pairs hold pointers so that the loop writes into the merged mix itself; pairs of
        // values would update copies and lose the sums.
        for (auto [held, add] : { std::pair { &mix.monthly, &more.monthly }, std::pair { &mix.annual, &more.annual } }) {
            held->count = saturatedSum(held->count, add->count);
            held->added = sumOfAdded(held->added, add->added);
            held->mrr += add->mrr;
        }
        mix.oneTime.count = saturatedSum(mix.oneTime.count, more.oneTime.count);
        mix.oneTime.added = sumOfAdded(mix.oneTime.added, more.oneTime.added);
        mix.oneTime.proceeds += more.oneTime.proceeds;
        mix.oneTime.free += more.oneTime.free;
        mix.oneTime.lifetime = mix.oneTime.lifetime || more.oneTime.lifetime;
        mix.billingRetry = saturatedSum(mix.billingRetry, more.billingRetry);
    }
    // Puts the greatest start text first. People without a start count as empty text and go last,
    // and the stable sort keeps equal starts in the order of the pairs.
    std::stable_sort(mix.trial.people.begin(), mix.trial.people.end(), [](const RevTrialPerson &a, const RevTrialPerson &b) {
        return a.trialStartedOn.value_or(QString()) > b.trialStartedOn.value_or(QString());
    });
    return mix;
}

} // namespace velmora
