/*
 * Turns the gap between two times into a short English phrase, by walking a table of units from
 * the largest down and stopping at the first one that fits.
 */
#include "service/RelativeTime.h"

#include <cstdlib>

namespace velmora {

namespace {

struct TimeUnit
{
    qint64 seconds;
    const char *singular;
    const char *plural;
    const char *past; // the named word for one unit ago, or nullptr
    const char *future;
};

// Must stay in descending order of seconds: the loop takes the first unit that fits, so a smaller
// unit placed earlier would hide those after it.
constexpr TimeUnit kTimeUnits[] = {
    { 365 * 86'400, "year", "years", "last year", "next year" },
    { 30 * 86'400, "month", "months", "last month", "next month" },
    { 7 * 86'400, "week", "weeks", "last week", "next week" },
    { 86'400, "day", "days", "yesterday", "tomorrow" },
    { 3'600, "hour", "hours", nullptr, nullptr },
    { 60, "minute", "minutes", nullptr, nullptr },
    { 1, "second", "seconds", nullptr, nullptr },
};

} // namespace

QString relativeTimeText(const QDateTime &date, const QDateTime &now)
{
    const qint64 difference = date.secsTo(now); // positive: in the past
    // secsTo is a millisecond count divided by 1000, so its magnitude always fits.
    const qint64 magnitude = std::llabs(difference);
    for (const TimeUnit &unit : kTimeUnits) {
        if (magnitude < unit.seconds)
            continue;
        // The division truncates: 13 days count as 1 week and read "last week", while 14 days read
        // "2 weeks ago".
        const qint64 count = magnitude / unit.seconds;
        // The difference cannot be zero here, since a zero magnitude is below even the one-second
        // unit, so "not positive" means the future.
        if (count == 1 && unit.past)
            return QLatin1String(difference > 0 ? unit.past : unit.future);
        const QString amount = QString::number(count) + QLatin1Char(' ')
            + QLatin1String(count == 1 ? unit.singular : unit.plural);
        return difference > 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return QStringLiteral("now");
}

} // namespace velmora
