#pragma once

#include "design/Palette.h"
#include "pages/shared/paying/RevEvent.h"
#include "pages/shared/paying/RevMix.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

// What the paying timeline makes of one paying-customer event, and the tallies of its filter chips.
// Pure functions of their arguments.
namespace velmora::paying {

// The kinds of event, in the timeline's top-to-bottom row order.
enum class PayLane { trial, lapsed, converted, direct, renewed, switched, oneTime, stopped, refunded };

inline constexpr PayLane allPayLanes[] = { PayLane::trial,    PayLane::lapsed,  PayLane::converted,
                                           PayLane::direct,   PayLane::renewed, PayLane::switched,
                                           PayLane::oneTime,  PayLane::stopped, PayLane::refunded };
inline constexpr CustomerKind allCustomerKinds[] = { CustomerKind::trial, CustomerKind::monthly, CustomerKind::annual,
                                                     CustomerKind::oneTime };

QString payLaneRawValue(PayLane lane);
// Exact, case-sensitive; any other text is no lane.
std::optional<PayLane> payLaneFromRaw(QStringView raw);
QString payLaneTitle(PayLane lane);

QString customerKindTimelineTitle(CustomerKind kind);
DynamicColor customerKindTimelineColor(CustomerKind kind);

// An event of a type that is no lane is a renewal in every respect.
PayLane eventLane(const RevEvent &event);
CustomerKind eventCustomerKind(const RevEvent &event);
DynamicColor eventDotColor(const RevEvent &event);
QString eventSentence(const RevEvent &event);
DynamicColor eventSentenceColor(const RevEvent &event);
QString eventAmountText(const RevEvent &event);
DynamicColor eventAmountColor(const RevEvent &event);
QString eventFoundThroughText(const RevEvent &event);
QString eventCountryText(const RevEvent &event);

// One tally line of a kind's chip; no colour means ink.
struct KindStat
{
    QString label;
    qint64 count = 0;
    std::optional<DynamicColor> color;
    friend bool operator==(const KindStat &, const KindStat &) = default;
};

std::vector<RevEvent> eventsOfKind(const std::vector<RevEvent> &events, std::optional<CustomerKind> pick);
std::vector<CustomerKind> kindsPresent(const std::vector<RevEvent> &events);
// The people behind the events of a kind in the given lanes (an event without a count is one). Sums
// stop at the ends of 64 bits.
qint64 peopleCount(const std::vector<RevEvent> &events, CustomerKind kind, const std::set<PayLane> &lanes);
std::vector<KindStat> kindStats(const std::vector<RevEvent> &events, CustomerKind kind);
// The chip's big number: trials started, lifetimes bought, or new subscribers of the plan kind.
qint64 kindStarts(const std::vector<RevEvent> &events, CustomerKind kind);

} // namespace velmora::paying
