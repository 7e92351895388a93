#pragma once

#include "pages/shared/paying/RevMix.h"
#include "pages/shared/paying/RevenueTable.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QList>

#include <optional>
#include <vector>

// The figures and words of the "Customers now" card, from a mix and its payload's customers.
namespace velmora::paying {

// What the "Customers now" card shows: the mix, its customers, the period and, for several apps, the
// apps.
struct CustomerMixInput
{
    RevMix mix;
    std::vector<RevCustomer> customers;
    OverviewPeriod period = OverviewPeriod::month;
    QList<TrackedApp> apps;
    friend bool operator==(const CustomerMixInput &, const CustomerMixInput &) = default;
};

// Trials, monthly and annual plans show together once there is any subscription at all (now or in the
// customer records); the one-time kind when anything was bought or given once.
std::vector<CustomerKind> mixVisibleKinds(const RevMix &mix, const std::vector<RevCustomer> &customers);
// The customers of every kind together; saturating at the ends of 64 bits.
qint64 mixTotal(const RevMix &mix);
qint64 mixKindCount(const RevMix &mix, CustomerKind kind);
std::optional<qint64> mixKindAdded(const RevMix &mix, CustomerKind kind);
// The line under a tile's number: what the kind brings in, or how its trials split.
QString mixDetailText(const RevMix &mix, CustomerKind kind);
// "+3 new" when the kind gained people in the period, with its tooltip; none otherwise.
std::optional<QString> mixAddedText(std::optional<qint64> added);
QString mixAddedTooltip(OverviewPeriod period);

// The bar's segments over a width: per part the x and width of its rectangle, none for a part with no
// one in it. A part with 0 still sets aside its gap, so the bar ends short of the width.
struct MixBarSegment
{
    double x = 0;
    double width = 0;
    friend bool operator==(const MixBarSegment &, const MixBarSegment &) = default;
};
std::vector<std::optional<MixBarSegment>> mixBarSegments(const std::vector<qint64> &counts, double width);

// The customers listed under a picked kind: those of the kind (paying ones only, except for what was
// bought once), latest first paid first, undated last.
std::vector<RevCustomer> mixPickedCustomers(const std::vector<RevCustomer> &customers, CustomerKind kind);
// "Monthly customers", "Lifetime customers", ...
QString mixPickedTitle(CustomerKind kind, bool lifetime);

std::vector<paying::TableColumn> trialPeopleColumns();
std::vector<paying::TableRow> trialPeopleRows(const std::vector<RevTrialPerson> &people, const QList<TrackedApp> &apps);

} // namespace velmora::paying
