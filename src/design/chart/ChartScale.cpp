/*
 * Converts between data values, dates and pixels, and picks the round numbers and calendar dates
 * an axis is labelled with. Dates become epoch seconds and then pass through the linear map. Bin
 * edges and date labels step through the calendar rather than by fixed seconds, so a day of 23 or
 * 25 hours still counts as one. Date labels try strides from fine to coarse and keep the first
 * whose actual list is short enough.
 */
#include "design/chart/ChartScale.h"

#include <QLocale>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace velmora::chart {

double LinearScale::map(double value) const
{
    if (d1 == d0)
        return (r0 + r1) / 2;
    return r0 + (value - d0) / (d1 - d0) * (r1 - r0);
}

double LinearScale::invert(double pixel) const
{
    if (r1 == r0)
        return (d0 + d1) / 2;
    return d0 + (pixel - r0) / (r1 - r0) * (d1 - d0);
}

QDateTime addUnits(const QDateTime &date, TimeUnit unit, int count)
{
    switch (unit) {
    case TimeUnit::day:
        return date.addDays(count);
    case TimeUnit::week:
        return date.addDays(qint64(count) * 7);
    case TimeUnit::month:
        return date.addMonths(count);
    }
    return {};
}

bool sameUnit(const QDateTime &a, const QDateTime &b, TimeUnit unit)
{
    const QDate da = a.toTimeSpec(b.timeSpec()).date();
    const QDate db = b.date();
    switch (unit) {
    case TimeUnit::day:
        return da == db;
    case TimeUnit::week: {
        int ya = 0;
        int yb = 0;
        // ISO weeks belong to a year of their own, so both numbers are compared: 31 December 2024
        // and 1 January 2025 are both week 1 of 2025.
        const int wa = da.weekNumber(&ya);
        const int wb = db.weekNumber(&yb);
        return wa == wb && ya == yb;
    }
    case TimeUnit::month:
        return da.year() == db.year() && da.month() == db.month();
    }
    return false;
}

QDateTime startOfDay(const QDateTime &date)
{
    if (date.timeSpec() == Qt::TimeZone)
        return date.date().startOfDay(date.timeZone());
    return date.date().startOfDay(date.timeSpec(), date.offsetFromUtc());
}

double epochSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

namespace {

// Local wall-clock milliseconds since the first Julian day: the same number for the same day and time
// however the date was made. Only local dates are kept; others convert without a time-zone lookup.
std::optional<qint64> wallClockKey(const QDate &day, const QTime &time)
{
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // The time of day stays below 86,400,000, so no two days share a key.
    return day.toJulianDay() * 86'400'000 + time.msecsSinceStartOfDay();
}

} // namespace

double EpochSeconds::of(const QDateTime &date)
{
    const std::optional<qint64> key =
        date.timeSpec() == Qt::LocalTime ? wallClockKey(date.date(), date.time()) : std::nullopt;
    if (!key)
        return epochSeconds(date);
    if (const auto known = m_local.constFind(*key); known != m_local.cend())
        return *known;
    return *m_local.insert(*key, epochSeconds(date));
}

// Looks the bin's end up by wall clock before building a QDateTime for it; a miss goes through
// addUnits and of, which stores a local result for the next call.
double EpochSeconds::afterUnit(const QDateTime &date, TimeUnit unit)
{
    if (date.timeSpec() == Qt::LocalTime) {
        const QDate day = date.date();
        // Must step exactly as addUnits does with a count of 1, or the key would find the seconds
        // of another date.
        const QDate next = unit == TimeUnit::month ? day.addMonths(1) : day.addDays(unit == TimeUnit::week ? 7 : 1);
        if (const std::optional<qint64> key = wallClockKey(next, date.time())) {
            if (const auto known = m_local.constFind(*key); known != m_local.cend())
                return *known;
        }
    }
    const QDateTime next = addUnits(date, unit);
    return next.isValid() ? of(next) : of(date);
}

QDateTime fromEpochSeconds(double seconds, const QDateTime &like)
{
    const auto ms = qint64(std::llround(seconds * 1000.0));
    // Built in UTC first and then converted; when like is invalid the result stays in UTC.
    QDateTime result = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (like.isValid())
        result = like.timeSpec() == Qt::TimeZone ? result.toTimeZone(like.timeZone())
                                                 : result.toTimeSpec(like.timeSpec());
    return result;
}

LinearScale DateScale::linear() const
{
    return {epochSeconds(from), epochSeconds(to), r0, r1};
}

double DateScale::map(const QDateTime &date) const
{
    return linear().map(epochSeconds(date));
}

QDateTime DateScale::invert(double pixel) const
{
    return fromEpochSeconds(linear().invert(pixel), from);
}

double DateScale::binEnd(const QDateTime &date, TimeUnit unit) const
{
    const QDateTime end = addUnits(date, unit);
    return end.isValid() ? map(end) : map(date);
}

double DateScale::binMiddle(const QDateTime &date, TimeUnit unit) const
{
    return (binStart(date) + binEnd(date, unit)) / 2;
}

double niceStepAtLeast(double atLeast)
{
    if (!std::isfinite(atLeast) || atLeast <= 0)
        return 1;
    // For 30 the base is 10: 10 and 20 fall short and 50 is returned. For 70 none of the three
    // reaches, so the last line gives 100.
    const double base = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * base >= atLeast)
            return std::min(factor * base, std::numeric_limits<double>::max());
    return std::min(10 * base, std::numeric_limits<double>::max());
}

double niceAxisCeiling(double value)
{
    if (!std::isfinite(value) || value <= 5)
        return 5;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    // 230 has power 100, so 250 is the first to reach it. The cap turns a product that overflowed
    // to infinity into the largest double.
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= value)
            return std::min(factor * power, std::numeric_limits<double>::max());
    return std::numeric_limits<double>::max();
}

QList<double> strideValues(double step, double top)
{
    QList<double> values;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(top) || top < 0)
        return values;
    // Three steps of 0.1 come to slightly more than 0.3 in doubles; the slack keeps that last
    // value.
    const double slack = step * 1e-9;
    for (int k = 0; k * step <= top + slack && k <= 1000; ++k)
        values.append(k * step);
    return values;
}

QList<double> autoValues(double lo, double hi, int desired)
{
    QList<double> values;
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo || desired < 1)
        return values;
    if (hi == lo) {
        values.append(lo);
        return values;
    }
    const double rough = (hi - lo) / desired;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double error = rough / power;
    double step = power;
    // The limits are the geometric means of neighbouring factors: 1 and 2, 2 and 5, 5 and 10. For
    // 0 to 90 with 3 desired, rough is 30 and error 3, below 3.16, so the step is 20.
    if (error >= std::sqrt(50.0))
        step = 10 * power;
    else if (error >= std::sqrt(10.0))
        step = 5 * power;
    else if (error >= std::sqrt(2.0))
        step = 2 * power;
    const double first = std::ceil(lo / step - 1e-9);
    const double last = std::floor(hi / step + 1e-9);
    // A k of negative zero, as from lo -0.5 with step 1, would give -0; it is replaced with plain
    // zero.
    for (double k = first; k <= last && values.size() <= 1000; ++k)
        values.append(k * step == 0 ? 0.0 : k * step);
    return values;
}

namespace {

QList<QDateTime> dayValues(const QDateTime &from, const QDateTime &to, int stride, bool weekAligned)
{
    QList<QDateTime> values;
    QDateTime day = startOfDay(from);
    if (day < from)
        day = day.addDays(1);
    if (weekAligned) {
        const int firstDay = int(QLocale().firstDayOfWeek());
        while (day.date().dayOfWeek() != firstDay)
            day = day.addDays(1);
    } else {
        // Strides count from a fixed day, so the grid does not shift with the start of the range.
        // With stride 3, day 10 has offset 1 and moves on 2 to day 12; the second modulo keeps
        // offsets before 1970 positive, so day -1 gives 2.
        const qint64 index = QDate(1970, 1, 1).daysTo(day.date());
        const qint64 offset = ((index % stride) + stride) % stride;
        if (offset != 0)
            day = day.addDays(stride - offset);
    }
    for (; day.isValid() && day <= to && values.size() <= 400; day = day.addDays(stride))
        values.append(day);
    return values;
}

QList<QDateTime> monthValues(const QDateTime &from, const QDateTime &to, int stride)
{
    QList<QDateTime> values;
    QDateTime month = startOfDay(from).addDays(1 - from.date().day());
    if (month < from)
        month = month.addMonths(1);
    // Stride 3 lands on January, April, July or October; strides of 12 or more land on the first
    // January, whatever its year.
    while ((month.date().month() - 1) % stride != 0)
        month = month.addMonths(1);
    for (; month.isValid() && month <= to && values.size() <= 400; month = month.addMonths(stride))
        values.append(month);
    return values;
}

} // namespace

DateStride autoDateStride(const QDateTime &from, const QDateTime &to, int desired)
{
    if (!from.isValid() || !to.isValid() || to < from || desired < 1)
        return {};
    const double days = (epochSeconds(to) - epochSeconds(from)) / 86400.0;
    struct Step
    {
        int days;
        int months;
    };
    // Ordered from fine to coarse, since the first stride that fits wins; exactly one of days and
    // months is set in each.
    constexpr std::array<Step, 10> steps{{{1, 0}, {2, 0}, {3, 0}, {7, 0}, {14, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 6}, {0, 12}}};
    for (const Step &step : steps) {
        const double approxDays = step.days > 0 ? step.days : step.months * 30.44;
        // Skips strides that are clearly too fine without building their lists. For 90 days and 6
        // desired, 7 gives about 12.9 and is passed over, while 14 gives 6.4 and is tried.
        if (days / approxDays > desired + 1)
            continue;
        DateStride stride{step.days, step.months,
                          step.days > 0 ? dayValues(from, to, step.days, step.days % 7 == 0)
                                        : monthValues(from, to, step.months)};
        if (stride.values.size() <= desired)
            return stride;
    }
    // Years double until few enough labels remain; the test past 1000 ends the search at 1024 even
    // when too many are left.
    for (int years = 2;; years *= 2) {
        DateStride stride{0, 12 * years, monthValues(from, to, 12 * years)};
        if (stride.values.size() <= desired || years > 1000)
            return stride;
    }
}

QList<QDateTime> autoDateValues(const QDateTime &from, const QDateTime &to, int desired)
{
    return autoDateStride(from, to, desired).values;
}

} // namespace velmora::chart
