#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>

// The scales of the kit's charts: plain arithmetic from data values to pixels and back, free of any
// widget so the geometry of every chart can be checked without drawing it.
namespace velmora::chart {

// A linear map from the domain [d0, d1] onto the pixel range [r0, r1] (r1 may be below r0, as a y
// axis is). A degenerate domain maps everything to the middle of the range.
struct LinearScale
{
    double d0 = 0;
    double d1 = 1;
    double r0 = 0;
    double r1 = 1;

    double map(double value) const;
    double invert(double pixel) const;
};

// Width of one date bin on a time axis.
enum class TimeUnit { day, week, month };

// `date` moved by `count` units in the calendar of the date's own time zone; invalid when the
// calendar cannot represent the result.
QDateTime addUnits(const QDateTime &date, TimeUnit unit, int count = 1);
// Whether both dates fall in the same day, week of year or month of the calendar.
bool sameUnit(const QDateTime &a, const QDateTime &b, TimeUnit unit);
// Midnight of the date's day, in the date's own time zone.
QDateTime startOfDay(const QDateTime &date);

// Seconds since 1970 as a double, the unit every time scale works in.
double epochSeconds(const QDateTime &date);
QDateTime fromEpochSeconds(double seconds, const QDateTime &like);

// epochSeconds for the many dates of one chart. A date in local time costs a time-zone lookup to
// convert, and a chart of several series meets the same days again and again: each wall-clock time is
// converted once. A date one unit on (a bin's end) is found by its wall-clock time first.
class EpochSeconds
{
public:
    double of(const QDateTime &date);
    // epochSeconds(addUnits(date, unit)); the date's own seconds when the calendar cannot add one.
    double afterUnit(const QDateTime &date, TimeUnit unit);

private:
    QHash<qint64, double> m_local;
};

// Maps dates to pixels through a LinearScale over epoch seconds.
struct DateScale
{
    QDateTime from;
    QDateTime to;
    double r0 = 0;
    double r1 = 1;

    double map(const QDateTime &date) const;
    QDateTime invert(double pixel) const;
    // The pixel span [start, start + unit) of a date's bin and its middle, where lines and rules sit.
    double binStart(const QDateTime &date) const { return map(date); }
    double binEnd(const QDateTime &date, TimeUnit unit) const;
    double binMiddle(const QDateTime &date, TimeUnit unit) const;

private:
    LinearScale linear() const;
};

// 1, 2 or 5 times a power of ten: the first of base, 2·base, 5·base and 10·base that is at least
// `atLeast` (base = 10^floor(log10 atLeast)). Non-positive or non-finite input gives 1.
double niceStepAtLeast(double atLeast);
// The top of a count axis: 5 for anything up to 5 (and for non-finite input), else the first of 1, 2,
// 2.5, 5 and 10 times a power of ten that reaches `value`. Past the largest such finite number it is the
// largest double, so an axis over an absurd count stays finite.
double niceAxisCeiling(double value);
// Values 0, step, 2·step, ... up to `top` (inclusive within a rounding slack).
QList<double> strideValues(double step, double top);
// Automatic "nice" values covering [lo, hi] with about `desired` intervals: the step is the 1-2-5
// multiple nearest the rough step, values are its multiples inside the range.
QList<double> autoValues(double lo, double hi, int desired);
// Dates for the labels of a time axis over [from, to]: aligned to midnights, week starts or month
// starts, with a stride chosen so that at most `desired` of them fall inside the range.
QList<QDateTime> autoDateValues(const QDateTime &from, const QDateTime &to, int desired);
// The stride autoDateValues chose, with its values: a number of days (weeks are 7) or of months.
struct DateStride
{
    int days = 0;
    int months = 0;
    QList<QDateTime> values;
};
DateStride autoDateStride(const QDateTime &from, const QDateTime &to, int desired);

} // namespace velmora::chart
