#pragma once

#include "pages/shared/paying/RevenueData.h"

#include <QString>

#include <vector>

// The proceeds-by-month chart without its widget: stacked segments, the scale, and the line that
// describes one month.
namespace velmora::paying {

// One plan's amount in one month, from `low` to `high` on the value axis.
struct MonthSegment
{
    QString planId;
    double low = 0;
    double high = 0;
};
// Positive amounts stack up from 0 in plan order, refunds stack down from 0. Plans outside `paying`
// and zero amounts give no segment.
std::vector<MonthSegment> monthSegments(const RevMonth &month, const std::vector<RevPlan> &paying);

struct MonthScale
{
    double low = 0;
    double high = 1.15;
};
// From the lowest downward stack to 1.15 × the larger of the largest total and the tallest upward stack
// (at least 1), so that a refunded month's stack fits as well as its markers.
MonthScale monthScale(const std::vector<RevMonth> &months, const std::vector<RevPlan> &paying);

struct MonthEvents
{
    std::vector<RevGiveaway> giveaways;
    std::vector<RevRelease> releases;
};
// The giveaways that start in the month and the releases dated in it, in payload order.
MonthEvents monthEvents(const RevenueData &data, const QString &month);

// "Feb 2026: " and the month's total, each plan's amount (largest first), giveaways and releases.
struct MonthLine
{
    QString head;
    QString body;
};
MonthLine monthLine(const RevenueData &data, const RevMonth &month);
// The x label: the month with its year on the first month and on every January.
QString monthAxisLabel(const std::vector<RevMonth> &months, std::size_t index);
// The months that get an x label, as automatic marks do: every month while a label of `labelWidth`
// (its gap included) fits its band, else every second, third… month from the first.
std::vector<std::size_t> monthAxisMarks(std::size_t count, double labelWidth, double band);

} // namespace velmora::paying
