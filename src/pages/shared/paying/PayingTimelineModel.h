#pragma once

#include "pages/shared/paying/PayingEvents.h"
#include "pages/shared/paying/RevenueTable.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

// The paying timeline's rows, marks, date range and table, from its events and without any widget.
namespace velmora::paying {

// What the "Who started and stopped" section shows: the events, the period's first and last day and,
// for several apps, the apps.
struct PayingTimelineInput
{
    std::vector<RevEvent> events;
    QString from;
    QString to;
    QList<TrackedApp> apps;
    friend bool operator==(const PayingTimelineInput &, const PayingTimelineInput &) = default;
};

// One mark of the chart: the events of one day, lane and plan kind.
struct TimelineDot
{
    QString id; // "date|lane|kind"
    QDateTime date;
    PayLane lane = PayLane::renewed;
    DynamicColor color;
    qint64 people = 0;
    friend bool operator==(const TimelineDot &, const TimelineDot &) = default;
};

// The lanes that hold at least one of the shown events, in row order.
std::vector<PayLane> timelineLanes(const std::vector<RevEvent> &shown);
// Events of one day, lane and kind share a mark; days that cannot be read get none. Sorted by id.
std::vector<TimelineDot> timelineDots(const std::vector<RevEvent> &shown);
// From the earlier of `from` and the first event day to the day after the later of `to` and the last
// one; none when neither end can be read. Always over every event, so a filter never moves the marks.
std::optional<std::pair<QDateTime, QDateTime>> timelineDateRange(const std::vector<RevEvent> &events, const QString &from,
                                                                 const QString &to);
// The date of the dot nearest the hovered time; the earlier dot on a tie.
std::optional<QDateTime> nearestDotDate(const std::vector<TimelineDot> &dots, const QDateTime &hover);
// The shown events on the same calendar day as `day`.
std::vector<RevEvent> dayEvents(const std::vector<RevEvent> &shown, const QDateTime &day);
// The mark's area in square points: a lone person the plain dot, each more person a little larger.
double dotSymbolSize(qint64 people);
// The chart's height for a number of rows.
int timelineChartHeight(std::size_t lanes);

// "Every event", or the picked kind's events.
QString timelineTableTitle(std::optional<CustomerKind> pick);
std::vector<paying::TableColumn> timelineColumns();
std::vector<paying::TableRow> timelineRows(const std::vector<RevEvent> &events, const QList<TrackedApp> &apps);

} // namespace velmora::paying
