/*
 * Turns the shown days into a date axis and answers lookups in both directions, from date to x and
 * from x to day. activeChartAxis finds the earliest and latest readable dates, builds the scale
 * over them, then gives each day its bin; the lookups depend on that scale and return none without
 * it.
 */
#include "pages/usage/ActiveChartAxis.h"

#include "pages/usage/UsageModel.h"

namespace velmora::usage {

ActiveChartAxis activeChartAxis(const std::vector<UsageDay> &days, double left, double right)
{
    ActiveChartAxis axis;
    std::optional<QDateTime> first, last;
    for (const UsageDay &day : days) {
        if (const std::optional<QDateTime> date = usageDayDate(day.date)) {
            if (!first || *date < *first)
                first = date;
            if (!last || *date > *last)
                last = date;
        }
    }
    // Sized before the early return, so callers can index bins by day even when no date reads.
    axis.bins.resize(days.size());
    if (!first)
        return axis;
    axis.first = *first;
    axis.last = *last;
    // The scale ends a day after the last date, giving that day a full bin. Days 1, 2 and 4 make
    // four places, with the third empty.
    const QDateTime end = chart::addUnits(*last, chart::TimeUnit::day);
    axis.scale = chart::DateScale{*first, end.isValid() ? end : last->addSecs(86400), left, right};
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (const std::optional<QDateTime> date = usageDayDate(days[i].date))
            axis.bins[i] = std::pair{axis.scale->binStart(*date), axis.scale->binEnd(*date, chart::TimeUnit::day)};
    }
    return axis;
}

std::optional<double> ActiveChartAxis::dateX(const QString &date) const
{
    const std::optional<QDateTime> at = usageDayDate(date);
    if (!scale || !at)
        return std::nullopt;
    return scale->binMiddle(*at, chart::TimeUnit::day);
}

std::optional<int> ActiveChartAxis::dayAt(const std::vector<UsageDay> &days, double x) const
{
    if (!scale)
        return std::nullopt;
    const QDate under = scale->invert(x).date();
    // Compares calendar dates, ignoring the time within the day.
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (const std::optional<QDateTime> date = usageDayDate(days[i].date); date && date->date() == under)
            return int(i);
    }
    return std::nullopt;
}

qint64 ActiveChartAxis::dayCount() const
{
    // Both ends count: from the 1st to the 4th is 3 days apart, plus 1, so 4.
    return first.isValid() ? first.date().daysTo(last.date()) + 1 : 0;
}

} // namespace velmora::usage
