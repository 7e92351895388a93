/*
 * Prepares the counts, texts, bar geometry and table rows that show who the customers are by kind.
 * Counts come from the mix, while the customer records supply the people listed under a picked
 * kind and help decide which kinds appear. Functions that take a kind switch over the same four
 * values, so a new kind must be added to each of them. The trial table is built in two halves,
 * columns and rows, that have to stay in the same order. Each function works only from its
 * arguments.
 */
#include "pages/shared/paying/CustomerMixModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/ChurnMath.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <algorithm>

namespace velmora::paying {

namespace {

paying::TableCell mixTableCell(QString text, DynamicColor colour = RDColor::secondary)
{
    paying::TableCell cell;
    cell.text = std::move(text);
    cell.colour = colour;
    return cell;
}

} // namespace

std::vector<CustomerKind> mixVisibleKinds(const RevMix &mix, const std::vector<RevCustomer> &customers)
{
    std::vector<CustomerKind> kinds;
    bool subscriptions = saturatedSum(saturatedSum(mix.trial.count, mix.monthly.count), mix.annual.count) >= 1;
    if (!subscriptions) {
        // With nobody subscribed now, a single monthly or annual record is enough, whatever its
        // status, so the tiles remain after the last subscriber leaves.
        subscriptions = std::any_of(customers.begin(), customers.end(), [](const RevCustomer &customer) {
            const CustomerKind kind = customerKindForCustomer(customer);
            return kind == CustomerKind::monthly || kind == CustomerKind::annual;
        });
    }
    // This assigns the whole list, so it must come before the one-time kind is appended.
    if (subscriptions)
        kinds = { CustomerKind::trial, CustomerKind::monthly, CustomerKind::annual };
    if (mix.oneTime.count > 0 || mix.oneTime.free > 0 || mix.oneTime.lifetime)
        kinds.push_back(CustomerKind::oneTime);
    return kinds;
}

qint64 mixTotal(const RevMix &mix)
{
    return saturatedSum(saturatedSum(mix.trial.count, mix.monthly.count), saturatedSum(mix.annual.count, mix.oneTime.count));
}

qint64 mixKindCount(const RevMix &mix, CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial:
        return mix.trial.count;
    case CustomerKind::monthly:
        return mix.monthly.count;
    case CustomerKind::annual:
        return mix.annual.count;
    case CustomerKind::oneTime:
        return mix.oneTime.count;
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return 0;
}

std::optional<qint64> mixKindAdded(const RevMix &mix, CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial:
        return mix.trial.added;
    case CustomerKind::monthly:
        return mix.monthly.added;
    case CustomerKind::annual:
        return mix.annual.added;
    case CustomerKind::oneTime:
        return mix.oneTime.added;
    }
    return std::nullopt;
}

QString mixDetailText(const RevMix &mix, CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::monthly:
    case CustomerKind::annual: {
        const RevMix::Bucket &bucket = kind == CustomerKind::monthly ? mix.monthly : mix.annual;
        // The count decides, not the revenue, so a plan with customers but no revenue still shows
        // an amount.
        if (bucket.count < 1)
            return QStringLiteral("none right now");
        return paying::moneyText(bucket.mrr) + QStringLiteral("/mo MRR");
    }
    case CustomerKind::oneTime: {
        QStringList parts;
        if (mix.oneTime.count > 0)
            parts << paying::moneyText(mix.oneTime.proceeds) + QStringLiteral(" paid");
        // Paid and free are tested separately, so either part can stand alone, and "none yet"
        // appears only when both are missing.
        if (mix.oneTime.free > 0)
            parts << wholeNumberText(mix.oneTime.free) + QStringLiteral(" free");
        return parts.isEmpty() ? QStringLiteral("none yet") : parts.join(QStringLiteral(", "));
    }
    case CustomerKind::trial: {
        const RevMix::Trial &trial = mix.trial;
        // Without a split by plan, the count alone decides between a general "free trial" and
        // "none right now". Past this point, 2 annual and 1 monthly read "2 annual, 1 monthly".
        if (saturatedSum(trial.annual, trial.monthly) == 0)
            return trial.count != 0 ? QStringLiteral("free trial") : QStringLiteral("none right now");
        QStringList parts;
        if (trial.annual >= 1)
            parts << plainIntegerText(trial.annual) + QStringLiteral(" annual");
        if (trial.monthly >= 1)
            parts << plainIntegerText(trial.monthly) + QStringLiteral(" monthly");
        return parts.join(QStringLiteral(", "));
    }
    }
    return {};
}

std::optional<QString> mixAddedText(std::optional<qint64> added)
{
    // An unknown, zero or negative gain shows no text at all, rather than "+0 new".
    if (!added || *added <= 0)
        return std::nullopt;
    return QStringLiteral("+") + plainIntegerText(*added) + QStringLiteral(" new");
}

QString mixAddedTooltip(OverviewPeriod period)
{
    return QStringLiteral("Started ") + paying::periodPhrase(period);
}

// Shares the width, less a gap of 2 between neighbouring parts, by count. For counts 3, 0, 1 and
// width 104 the gaps take 4 and leave 100: the first part is 75 wide at 0, the second is none, the
// third is 25 wide at 77. The result has one entry per count, so callers can match them by index.
std::vector<std::optional<MixBarSegment>> mixBarSegments(const std::vector<qint64> &counts, double width)
{
    qint64 total = 0;
    // Negative counts add 0, so they can't shrink the total that the other parts are divided by.
    for (qint64 count : counts)
        total = saturatedSum(total, std::max<qint64>(count, 0));
    const double divisor = total >= 2 ? double(total) : 1.0;
    // Raising the size to at least 1 keeps the unsigned subtraction from wrapping for an empty
    // list.
    const double gaps = 2.0 * double(std::max<std::size_t>(counts.size(), 1) - 1);
    const double usable = std::max(width - gaps, 0.0);
    std::vector<std::optional<MixBarSegment>> segments;
    double x = 0;
    for (qint64 count : counts) {
        if (count < 1) {
            segments.push_back(std::nullopt);
            continue;
        }
        // The minimum of 4 keeps a very small share visible; in a width too narrow for the gaps,
        // every part with people gets exactly 4.
        const double w = std::max(double(count) * usable / divisor, 4.0);
        segments.push_back(MixBarSegment { x, w });
        x += w + 2;
    }
    return segments;
}

std::vector<RevCustomer> mixPickedCustomers(const std::vector<RevCustomer> &customers, CustomerKind kind)
{
    std::vector<RevCustomer> picked;
    for (const RevCustomer &customer : customers) {
        if (customerKindForCustomer(customer) != kind)
            continue;
        // One-time buyers skip this test because their status isn't "paying"; without the
        // exception their list would lose them.
        if (kind != CustomerKind::oneTime && customer.status != QLatin1String("paying"))
            continue;
        picked.push_back(customer);
    }
    std::stable_sort(picked.begin(), picked.end(), [](const RevCustomer &a, const RevCustomer &b) {
        // The days are compared as text, so latest first depends on strings that sort by date. A
        // missing day becomes an empty string, which is the smallest and so comes last; equal days
        // keep their incoming order.
        return a.firstPaidOn.value_or(QString()) > b.firstPaidOn.value_or(QString());
    });
    return picked;
}

QString mixPickedTitle(CustomerKind kind, bool lifetime)
{
    return customerKindLabel(kind, lifetime) + QStringLiteral(" customers");
}

std::vector<paying::TableColumn> trialPeopleColumns()
{
    return { { QStringLiteral("Trial started"), false, false, {} },
             { QStringLiteral("Country"), false, false, {} },
             { QStringLiteral("Plan"), false, true, {} },
             { QStringLiteral("Found through"), false, false, {} } };
}

std::vector<paying::TableRow> trialPeopleRows(const std::vector<RevTrialPerson> &people, const QList<TrackedApp> &apps)
{
    std::vector<paying::TableRow> rows;
    rows.reserve(people.size());
    for (const RevTrialPerson &person : people) {
        paying::TableCell country = mixTableCell(regionName(person.country.toUpper()), RDColor::ink);
        country.flag = countryFlag(person.country);
        // The app icon appears only when there are several apps to tell apart. A person whose app
        // isn't in the list gets a row without one.
        if (apps.size() > 1 && person.appId) {
            for (const TrackedApp &app : apps) {
                if (app.id == *person.appId) {
                    country.icon = true;
                    country.iconUrl = appIconUrl(app.iconUrl);
                    country.iconTooltip = app.name;
                    break;
                }
            }
        }
        paying::TableCell plan = mixTableCell(person.plan);
        plan.tooltip = person.plan;
        // The cells follow the order of trialPeopleColumns: start day, country, plan, source.
        // Moving one means moving the other.
        rows.push_back({ mixTableCell(person.trialStartedOn ? localDayText(*person.trialStartedOn, DayYear::shown) : text::dash), country,
                         plan, mixTableCell(paying::foundThroughText(person.referrer, person.source)) });
    }
    return rows;
}

} // namespace velmora::paying
