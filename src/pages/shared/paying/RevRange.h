#pragma once

#include "pages/shared/paying/RevEvent.h"
#include "pages/shared/paying/RevenueRecords.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// One step of a window's trend: `paying` and `mrr` are levels at the step, the rest flows within it.
struct RevTrendPoint
{
    QString date;
    qint64 paying = 0;
    double mrr = 0;
    qint64 started = 0, stopped = 0;
    double proceeds = 0;

    static RevTrendPoint fromJson(const JsonReader &in);
    friend bool operator==(const RevTrendPoint &, const RevTrendPoint &) = default;
};

struct RevDayCount
{
    QString date;
    qint64 count = 0;

    static RevDayCount fromJson(const JsonReader &in);
    friend bool operator==(const RevDayCount &, const RevDayCount &) = default;
};

// The window of the period the page asked for, with the window before it where the service knows it.
// An absent `trialStarts` or `events` means the service sent no such block, not that it was empty.
struct RevRange
{
    QString period;
    QString from;
    QString to;
    std::optional<QString> prevFrom;
    double proceeds = 0;
    std::optional<double> prevProceeds;
    double payments = 0;
    std::vector<RevPlan> plans;
    std::vector<RevSource> sources;
    std::vector<RevCountry> countries;
    std::vector<RevCustomer> newCustomers;
    std::optional<qint64> prevNew;
    std::vector<RevCustomer> churned;
    std::optional<qint64> prevChurned;
    qint64 payingAtStart = 0;
    double mrrAtStart = 0;
    QString bucket;
    std::vector<RevTrendPoint> trend;
    std::optional<std::vector<RevDayCount>> trialStarts;
    std::optional<std::vector<RevEvent>> events;

    // The window with every customer and event that has no app id given `appId`.
    RevRange withAppIdsFilled(const QString &appId) const;

    // Several apps' windows as one, the first app leading where values do not add up. A lone pair
    // comes back as it is; no pairs give none.
    static std::optional<RevRange> merged(const std::vector<std::pair<QString, RevRange>> &pairs);

    static RevRange fromJson(const JsonReader &in);
    friend bool operator==(const RevRange &, const RevRange &) = default;
};

} // namespace velmora
