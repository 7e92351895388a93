/*
 * Turns revenue events into what a timeline of paying customers shows: lanes, customer kinds,
 * colours, short texts and counts. An event is classified in two ways, by eventLane() from its
 * type and by eventCustomerKind() from its type and plan kind. The filters and counts below rest
 * on those two answers. Nothing here keeps state, so each result depends on its arguments alone.
 */
#include "pages/shared/paying/PayingEvents.h"

#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <cmath>

namespace velmora::paying {

namespace {

// Trials are told apart from paying kinds by a faint ink rather than a shade of gold.
constexpr DynamicColor kTrialInk = RDColor::ink.withAlpha(0.40);

// Only the event's type is asked. A conversion after a trial is not a trial event and belongs to
// the plan that was bought.
bool isTrialEvent(const RevEvent &event)
{
    return event.type == QLatin1String("trial") || event.type == QLatin1String("lapsed");
}

QString planWord(const RevEvent &event)
{
    if (event.kind == QLatin1String("annual"))
        return QStringLiteral("Annual");
    if (event.kind == QLatin1String("one_time"))
        return QStringLiteral("Lifetime");
    // A kind that is neither annual nor one-time, an empty one included, reads as monthly;
    // eventCustomerKind() falls back the same way.
    return QStringLiteral("Monthly");
}

qint64 eventPeople(const RevEvent &event)
{
    // An event without a count stands for one person, while an explicit 0 stays 0.
    return event.count.value_or(1);
}

} // namespace

// These strings are compared with the event types through payLaneFromRaw(). If one changed here
// alone, events of that type would no longer match and would land in the renewed lane.
QString payLaneRawValue(PayLane lane)
{
    switch (lane) {
    case PayLane::trial:
        return QStringLiteral("trial");
    case PayLane::lapsed:
        return QStringLiteral("lapsed");
    case PayLane::converted:
        return QStringLiteral("converted");
    case PayLane::direct:
        return QStringLiteral("direct");
    case PayLane::renewed:
        return QStringLiteral("renewed");
    case PayLane::switched:
        return QStringLiteral("switched");
    case PayLane::oneTime:
        return QStringLiteral("one_time");
    case PayLane::stopped:
        return QStringLiteral("stopped");
    case PayLane::refunded:
        return QStringLiteral("refunded");
    }
    return {};
}

std::optional<PayLane> payLaneFromRaw(QStringView raw)
{
    // Searching through payLaneRawValue() keeps the two directions in step without a second table.
    // The match is exact, including case.
    for (PayLane lane : allPayLanes) {
        if (raw == payLaneRawValue(lane))
            return lane;
    }
    return std::nullopt;
}

// eventSentence() also uses these titles, in lower case after a plan name, so their wording has to
// read well in both places.
QString payLaneTitle(PayLane lane)
{
    switch (lane) {
    case PayLane::trial:
        return QStringLiteral("Started a trial");
    case PayLane::lapsed:
        return QStringLiteral("Trial ended unpaid");
    case PayLane::converted:
        return QStringLiteral("Paid after trial");
    case PayLane::direct:
        return QStringLiteral("Paid, no trial");
    case PayLane::renewed:
        return QStringLiteral("Renewed");
    case PayLane::switched:
        return QStringLiteral("Switched plan");
    case PayLane::oneTime:
        return QStringLiteral("Bought Lifetime");
    case PayLane::stopped:
        return QStringLiteral("Stopped paying");
    case PayLane::refunded:
        return QStringLiteral("Refunded");
    }
    return {};
}

QString customerKindTimelineTitle(CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial:
        return QStringLiteral("Trials");
    case CustomerKind::monthly:
        return QStringLiteral("Monthly");
    case CustomerKind::annual:
        return QStringLiteral("Annual");
    case CustomerKind::oneTime:
        return QStringLiteral("Lifetime");
    }
    return {};
}

// The one-time strength matches the one in eventDotColor(), so the dots agree with the colour of
// their kind.
DynamicColor customerKindTimelineColor(CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial:
        return kTrialInk;
    case CustomerKind::monthly:
    case CustomerKind::annual:
        return customerKindColor(kind);
    case CustomerKind::oneTime:
        return payingGold().withAlpha(0.40);
    }
    return kTrialInk;
}

PayLane eventLane(const RevEvent &event)
{
    // An unknown type counts as a renewal, so it appears in the "renewed" figures and is not
    // dropped.
    return payLaneFromRaw(event.type).value_or(PayLane::renewed);
}

CustomerKind eventCustomerKind(const RevEvent &event)
{
    // The trial check comes before the plan kind: a trial of an annual plan is listed under
    // trials, not under annual.
    if (isTrialEvent(event))
        return CustomerKind::trial;
    if (event.kind == QLatin1String("annual"))
        return CustomerKind::annual;
    if (event.kind == QLatin1String("one_time"))
        return CustomerKind::oneTime;
    return CustomerKind::monthly;
}

// The order of checks differs from eventCustomerKind(): a trial event of a one-time plan is
// grouped with the trials but gets the gold dot.
DynamicColor eventDotColor(const RevEvent &event)
{
    // A one-time plan keeps its colour even on a trial event.
    if (event.kind == QLatin1String("one_time"))
        return payingGold().withAlpha(0.40);
    if (isTrialEvent(event))
        return kTrialInk;
    if (event.kind == QLatin1String("annual"))
        return payingGold();
    return payingGold().withAlpha(0.55);
}

QString eventSentence(const RevEvent &event)
{
    const QString plan = planWord(event);
    const PayLane lane = eventLane(event);
    switch (lane) {
    case PayLane::trial:
        return QStringLiteral("Trial for ") + plan.toLower();
    case PayLane::lapsed:
        return plan + QStringLiteral(" trial ended unpaid");
    case PayLane::switched:
        // `kind` is the plan switched to and `from` the plan left: from "annual" with kind
        // "monthly" gives "Annual to monthly". A `from` other than "annual" reads as Monthly.
        return (event.from == QStringLiteral("annual") ? QStringLiteral("Annual") : QStringLiteral("Monthly")) + QStringLiteral(" to ")
            + plan.toLower();
    case PayLane::oneTime:
        // One purchase, or an unknown number, shows the plan's name alone; a count of 3 adds "
        // x3".
        if (!event.count || *event.count < 2)
            return event.plan;
        return event.plan + QStringLiteral(" x") + plainIntegerText(*event.count);
    default:
        // The remaining lanes join the plan and the lane title, as in "Annual, paid after trial"
        // or "Monthly, renewed".
        return plan + QStringLiteral(", ") + payLaneTitle(lane).toLower();
    }
}

DynamicColor eventSentenceColor(const RevEvent &event)
{
    const bool bad = event.type == QLatin1String("lapsed") || event.type == QLatin1String("stopped")
        || event.type == QLatin1String("refunded");
    return bad ? RDColor::bad : RDColor::ink;
}

QString eventAmountText(const RevEvent &event)
{
    // Someone who stopped brings no amount of their own, so the column tells how often they paid:
    // 1 gives "paid once", 4 gives "paid 4x", and an unknown number a dash.
    if (event.type == QLatin1String("stopped")) {
        if (!event.payments)
            return text::dash;
        if (*event.payments == 1)
            return QStringLiteral("paid once");
        return QStringLiteral("paid ") + plainIntegerText(*event.payments) + QLatin1Char('x');
    }
    // A missing, zero or non-finite amount shows a dash. This comes before the refund case, so a
    // refund of 0 is a dash too and not a minus sign with zero.
    if (!event.usd || *event.usd == 0 || !std::isfinite(*event.usd))
        return text::dash;
    if (event.type == QLatin1String("refunded")) {
        // A refund reads as money going out whichever sign the service gave it.
        return QStringLiteral("\u2212") + paying::moneyText(std::fabs(*event.usd));
    }
    return paying::moneyText(*event.usd);
}

DynamicColor eventAmountColor(const RevEvent &event)
{
    return event.type == QLatin1String("refunded") ? RDColor::bad : RDColor::ink;
}

QString eventFoundThroughText(const RevEvent &event)
{
    return paying::foundThroughText(event.referrer, event.source);
}

QString eventCountryText(const RevEvent &event)
{
    // Upper-casing first makes "de" and "DE" give the same name.
    return regionName(event.country.toUpper());
}

std::vector<RevEvent> eventsOfKind(const std::vector<RevEvent> &events, std::optional<CustomerKind> pick)
{
    // Without a pick the events come back unfiltered, in their given order.
    if (!pick)
        return events;
    std::vector<RevEvent> shown;
    for (const RevEvent &event : events) {
        if (eventCustomerKind(event) == *pick)
            shown.push_back(event);
    }
    return shown;
}

std::vector<CustomerKind> kindsPresent(const std::vector<RevEvent> &events)
{
    // The set only records which kinds occur. The result follows the order of allCustomerKinds, so
    // it does not shift with the order of the events.
    std::set<CustomerKind> seen;
    for (const RevEvent &event : events)
        seen.insert(eventCustomerKind(event));
    std::vector<CustomerKind> kinds;
    for (CustomerKind kind : allCustomerKinds) {
        if (seen.count(kind))
            kinds.push_back(kind);
    }
    return kinds;
}

// Adds up people, not events: two matching events with counts of 3 and none give 4. An event has
// to match both the kind and one of the lanes.
qint64 peopleCount(const std::vector<RevEvent> &events, CustomerKind kind, const std::set<PayLane> &lanes)
{
    qint64 total = 0;
    for (const RevEvent &event : events) {
        // The sum saturates, so very large counts stop at the limit of the type and do not
        // overflow.
        if (eventCustomerKind(event) == kind && lanes.count(eventLane(event)))
            total = saturatedSum(total, eventPeople(event));
    }
    return total;
}

// The first entry matters beyond its place in the list: kindStarts() takes it as the number of
// starts for trials and one-time purchases.
std::vector<KindStat> kindStats(const std::vector<RevEvent> &events, CustomerKind kind)
{
    switch (kind) {
    case CustomerKind::trial: {
        // A paid-after-trial event is a monthly or annual one, so this line looks past its own kind.
        qint64 paidAfter = 0;
        for (const RevEvent &event : events) {
            if (eventLane(event) == PayLane::converted)
                paidAfter = saturatedSum(paidAfter, eventPeople(event));
        }
        // Someone who paid after a trial is counted here and again under "after a trial" of their
        // plan, so figures of different kinds must not be added together.
        return { { QStringLiteral("started"), peopleCount(events, kind, { PayLane::trial }), std::nullopt },
                 { QStringLiteral("paid after"), paidAfter, RDColor::good },
                 { QStringLiteral("ended unpaid"), peopleCount(events, kind, { PayLane::lapsed }), RDColor::bad } };
    }
    case CustomerKind::monthly:
    case CustomerKind::annual:
        // Refunds are counted as "stopped" here, while one-time purchases list them on a line of
        // their own.
        return { { QStringLiteral("after a trial"), peopleCount(events, kind, { PayLane::converted }), std::nullopt },
                 { QStringLiteral("no trial"), peopleCount(events, kind, { PayLane::direct }), std::nullopt },
                 { QStringLiteral("switched to"), peopleCount(events, kind, { PayLane::switched }), std::nullopt },
                 { QStringLiteral("renewed"), peopleCount(events, kind, { PayLane::renewed }), std::nullopt },
                 { QStringLiteral("stopped"), peopleCount(events, kind, { PayLane::stopped, PayLane::refunded }), RDColor::bad } };
    case CustomerKind::oneTime:
        return { { QStringLiteral("bought"), peopleCount(events, kind, { PayLane::oneTime }), std::nullopt },
                 { QStringLiteral("refunded"), peopleCount(events, kind, { PayLane::refunded }), RDColor::bad } };
    }
    return {};
}

qint64 kindStarts(const std::vector<RevEvent> &events, CustomerKind kind)
{
    // Switching to a plan counts as a start of that plan, and renewals do not. With 3 after a
    // trial, 2 without one, 1 switched and 10 renewed, the answer is 6.
    if (kind == CustomerKind::monthly || kind == CustomerKind::annual)
        return peopleCount(events, kind, { PayLane::converted, PayLane::direct, PayLane::switched });
    const std::vector<KindStat> stats = kindStats(events, kind);
    return stats.empty() ? 0 : stats.front().count;
}

} // namespace velmora::paying
