#pragma once

#include "design/chart/ChartScale.h"
#include "pages/ratings/RatingsData.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The new-ratings chart of one period, worked out without any widget.
namespace velmora::ratings {

struct PeriodBar
{
    QDateTime date;
    std::int64_t added = 0;
    bool low = false; // averaged under 4 stars
};

struct PeriodReleaseMark
{
    QDateTime date;
    QString label; // "v2.4"
};

struct PeriodAxisMark
{
    QDateTime date;
    QString label;
};

struct PeriodChartModel
{
    QString unitWord; // "day", "week", "month"
    chart::TimeUnit unit = chart::TimeUnit::week;
    std::vector<PeriodBar> bars; // the points with a date, in point order
    std::vector<PeriodReleaseMark> releases;
    bool countLabels = false; // every bar above 0 carries its count
    bool empty = true; // no point gained a rating: the chart says so
    std::optional<QString> from; // "From Mar 5 to today"
    std::vector<PeriodAxisMark> xMarks;
};

inline constexpr std::size_t kPeriodCountLabelLimit = 40;

PeriodChartModel periodChartModel(const PeriodRange &range);
// What a bar says, for assistive tools: "Week of Mar 3, 2025: 12 new ratings", with ", averaging under 4
// stars" for a low bar; a day bar names its day, a month bar its month ("March 2025").
QString periodBarName(const PeriodBar &bar, chart::TimeUnit unit);
// Month marks every second month, every third past 14 points, and spread wider so that there are at most
// twelve; January, the first mark and a mark in another year than the one before it carry the year, and
// every mark when they stand a year or more apart.
std::vector<PeriodAxisMark> periodMonthMarks(const QDateTime &first, const QDateTime &last, std::size_t pointCount);
// The date a point stands for, read from the first ten characters of its week; none when unreadable.
std::optional<QDateTime> periodPointDate(const RatingsWeekPoint &point);

} // namespace velmora::ratings
