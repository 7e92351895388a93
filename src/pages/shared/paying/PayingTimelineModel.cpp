/*
 * Turns paying events into the plain values a timeline chart and its table draw: rows, merged
 * marks, a date span and table cells. Nothing is kept between calls; day texts go through a reader
 * that lives for one call. Marks come out sorted by an id that begins with the day text, which
 * keeps a day's marks together for the nearest-day search, and their size is capped by the same
 * row height that sets the chart's height.
 */
#include "pages/shared/paying/PayingTimelineModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::paying {

namespace {

// One row of the chart; a mark never grows past it.
constexpr double kTimelineRowHeight = 34;

// The result points into `apps` and holds as long as that list is left alone. Null stands for an
// event without an app id as well as for an id that is not in the list.
const TrackedApp *timelineAppWithId(const QList<TrackedApp> &apps, const std::optional<QString> &appId)
{
    if (!appId)
        return nullptr;
    for (const TrackedApp &app : apps) {
        if (app.id == *appId)
            return &app;
    }
    return nullptr;
}

// Turning a day into a local midnight asks the C library for the time zone every time, and a period's
// thousands of events fall on a few dozen days: each day text is read once.
class TimelineDayReader
{
public:
    std::optional<QDateTime> operator()(const QString &text)
    {
        // A text that cannot be read is stored as an empty optional, so a bad day is also parsed
        // once.
        if (const auto found = m_days.constFind(text); found != m_days.cend())
            return *found;
        return *m_days.insert(text, parseDayString(text));
    }
    const QHash<QString, std::optional<QDateTime>> &days() const { return m_days; }

private:
    QHash<QString, std::optional<QDateTime>> m_days;
};

paying::TableCell timelineCell(QString text, DynamicColor colour = RDColor::secondary)
{
    paying::TableCell cell;
    cell.text = std::move(text);
    cell.colour = colour;
    return cell;
}

} // namespace

std::vector<PayLane> timelineLanes(const std::vector<RevEvent> &shown)
{
    std::set<PayLane> seen;
    for (const RevEvent &event : shown)
        seen.insert(eventLane(event));
    std::vector<PayLane> lanes;
    for (PayLane lane : allPayLanes) {
        if (seen.count(lane))
            lanes.push_back(lane);
    }
    return lanes;
}

std::vector<TimelineDot> timelineDots(const std::vector<RevEvent> &shown)
{
    std::vector<TimelineDot> dots;
    // Holds places in `dots`, not pointers, since the vector moves its marks as it grows.
    QHash<QString, std::size_t> byId;
    TimelineDayReader readDay;
    for (const RevEvent &event : shown) {
        const std::optional<QDateTime> date = readDay(event.date);
        if (!date)
            continue;
        const PayLane lane = eventLane(event);
        // The lane is the resolved one but the kind is the event's raw text, so two different kind
        // texts stay two marks.
        const QString id = event.date + QLatin1Char('|') + payLaneRawValue(lane) + QLatin1Char('|') + event.kind;
        const qint64 people = event.count.value_or(1);
        // A later event of the same mark adds its people and leaves the colour of the first.
        // Counts of 3 and none give 3 + 1 = 4.
        if (const auto found = byId.constFind(id); found != byId.cend()) {
            TimelineDot &dot = dots[*found];
            dot.people = saturatedSum(dot.people, people);
            continue;
        }
        byId.insert(id, dots.size());
        dots.push_back({ id, *date, lane, eventDotColor(event), people });
    }
    std::stable_sort(dots.begin(), dots.end(), [](const TimelineDot &a, const TimelineDot &b) { return a.id < b.id; });
    return dots;
}

std::optional<std::pair<QDateTime, QDateTime>> timelineDateRange(const std::vector<RevEvent> &events, const QString &from,
                                                                 const QString &to)
{
    // These reads are made to fill the cache: the loop below then compares each distinct day once,
    // not once per event.
    TimelineDayReader readDay;
    for (const RevEvent &event : events)
        readDay(event.date);
    std::optional<QDateTime> earliest;
    std::optional<QDateTime> latest;
    for (const std::optional<QDateTime> &day : readDay.days()) {
        if (day) {
            if (!earliest || *day < *earliest)
                earliest = day;
            if (!latest || *day > *latest)
                latest = day;
        }
    }
    std::optional<QDateTime> start = parseDayString(from);
    if (!start)
        start = earliest;
    std::optional<QDateTime> end = parseDayString(to);
    if (!end)
        end = latest;
    // Both ends are needed: a readable `from` with an unreadable `to` and no readable event day
    // gives no range.
    if (!start || !end)
        return std::nullopt;
    // Events outside the asked period widen it. With 1 to 31 May asked and events from 29 April to
    // 30 May, the range runs from 29 April to 1 June.
    const QDateTime lower = earliest && *earliest < *start ? *earliest : *start;
    const QDateTime last = latest && *latest > *end ? *latest : *end;
    const QDateTime next = last.addDays(1);
    const QDateTime upper = next.isValid() ? next : *end;
    return std::pair { lower, upper };
}

std::optional<QDateTime> nearestDotDate(const std::vector<TimelineDot> &dots, const QDateTime &hover)
{
    std::optional<QDateTime> best;
    qint64 bestDistance = 0;
    const qint64 target = hover.toMSecsSinceEpoch();
    // Dots come day by day, and a local time is costly to turn into an instant: a day's dots share one.
    QDateTime lastDate;
    qint64 lastInstant = 0;
    for (const TimelineDot &dot : dots) {
        // Date and time settle the instant for local time and UTC alone; a date with an offset or
        // a named zone is converted again. The first dot is converted because lastDate starts out
        // invalid.
        const bool sameInstant = lastDate.isValid() && dot.date.date() == lastDate.date() && dot.date.time() == lastDate.time()
            && dot.date.timeSpec() == lastDate.timeSpec() && (dot.date.timeSpec() == Qt::LocalTime || dot.date.timeSpec() == Qt::UTC);
        if (!sameInstant) {
            lastDate = dot.date;
            lastInstant = dot.date.toMSecsSinceEpoch();
        }
        const qint64 distance = std::abs(target - lastInstant);
        // Strictly nearer, so of two dots equally far away the one listed first stays.
        if (!best || distance < bestDistance) {
            best = dot.date;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<RevEvent> dayEvents(const std::vector<RevEvent> &shown, const QDateTime &day)
{
    std::vector<RevEvent> events;
    TimelineDayReader readDay;
    for (const RevEvent &event : shown) {
        const std::optional<QDateTime> date = readDay(event.date);
        if (date && date->date() == day.date())
            events.push_back(event);
    }
    return events;
}

double dotSymbolSize(qint64 people)
{
    if (people <= 1)
        return 80;
    // Two people give 130 and three 170. The cap is the area of a circle as wide as a row is high,
    // about 908: 21 people still give 890, and from 22 on the size stays the same.
    const double size = double(people - 1) * 40 + 90;
    const double largest = std::numbers::pi * (kTimelineRowHeight / 2) * (kTimelineRowHeight / 2);
    return std::min(size, largest);
}

int timelineChartHeight(std::size_t lanes)
{
    // Three rows give 102 + 30 = 132; the chart takes its top inset and its date labels out of the
    // extra 30.
    return int(kTimelineRowHeight * double(lanes)) + 30;
}

QString timelineTableTitle(std::optional<CustomerKind> pick)
{
    return pick ? customerKindTimelineTitle(*pick) + QStringLiteral(" events") : QStringLiteral("Every event");
}

std::vector<paying::TableColumn> timelineColumns()
{
    // timelineRows fills its cells in this order, so a column moved here must move there too.
    return { { QStringLiteral("Date"), false, false, {} },
             { QStringLiteral("What happened"), false, true, {} },
             { QStringLiteral("Country"), false, false, {} },
             { QStringLiteral("Found through"), false, false, {} },
             { QStringLiteral("To you"), true, false, {} } };
}

std::vector<paying::TableRow> timelineRows(const std::vector<RevEvent> &events, const QList<TrackedApp> &apps)
{
    std::vector<paying::TableRow> rows;
    rows.reserve(events.size());
    // One row per event in the given order, including events whose day cannot be read, which get
    // no mark in the chart.
    for (const RevEvent &event : events) {
        paying::TableCell what = timelineCell(eventSentence(event), eventSentenceColor(event));
        what.tooltip = what.text;
        what.dot = eventDotColor(event);
        if (apps.size() >= 2) {
            if (const TrackedApp *app = timelineAppWithId(apps, event.appId)) {
                what.icon = true;
                what.iconUrl = appIconUrl(app->iconUrl);
                what.iconTooltip = app->name;
            }
        }
        paying::TableCell country = timelineCell(eventCountryText(event), RDColor::ink);
        country.flag = countryFlag(event.country);
        rows.push_back({ timelineCell(localDayText(event.date, DayYear::shown)), what, country,
                         timelineCell(eventFoundThroughText(event)), timelineCell(eventAmountText(event), eventAmountColor(event)) });
    }
    return rows;
}

} // namespace velmora::paying
