/*
 * Reads the day glances the service sends and words them for the yesterday card. The fromJson
 * functions nest, from a glance through its metrics and apps down to single numbers, and a reader
 * that is not on an object yields a default value. A metric's state string then steers its source
 * text, while daysBack steers the day label, the arrival text and the order of the days.
 * glanceChange and glanceWeekday work from plain values and need no glance.
 */
#include "pages/shared/overview/DayGlance.h"

#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "service/DayStrings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velmora::overview {

namespace {

bool isPending(const QString &state)
{
    return state == QLatin1String("pending");
}

// Days since 1970-01-01 of a proleptic Gregorian date whose month is already 1 to 12; the day may lie
// past either end of the month and simply counts on. Ten-digit years keep this well inside 64 bits.
qint64 daysSinceEpoch(qint64 year, qint64 month, qint64 day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // lands in era -1, and yearOfEra stays within 0 to 399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Gives the days before the month in a year that starts in March: 0 for March, 31 for April,
    // 61 for May, 306 for January.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 Gregorian years have 146097 days. For 1970-01-01 the year becomes 1969, the era 4 and
    // dayOfEra 135080; 4 * 146097 + 135080 is 719468, so the result is 0.
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

// Rounds toward negative infinity where C++ division truncates: -1 by 12 gives -1, not 0. b must
// not be zero.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

DayGlance::Metric DayGlance::Metric::fromJson(const JsonReader &in)
{
    Metric metric;
    if (!in.expectObject())
        return metric;
    // A number may be absent, but the state is required, since it tells why a value is not there.
    metric.value = in["value"].optional<double>();
    metric.before = in["before"].optional<double>();
    metric.state = in["state"].required<QString>();
    return metric;
}

DayGlance::Metrics DayGlance::Metrics::fromJson(const JsonReader &in)
{
    Metrics metrics;
    if (!in.expectObject())
        return metrics;
    metrics.postViews = in["postViews"].required<Metric>();
    metrics.impressions = in["impressions"].required<Metric>();
    metrics.pageViews = in["pageViews"].required<Metric>();
    metrics.downloads = in["downloads"].required<Metric>();
    metrics.earned = in["earned"].required<Metric>();
    return metrics;
}

const DayGlance::Metric &DayGlance::Metrics::metric(Key key) const
{
    switch (key) {
    case Key::postViews:
        return postViews;
    case Key::impressions:
        return impressions;
    case Key::pageViews:
        return pageViews;
    case Key::downloads:
        return downloads;
    case Key::earned:
        // The last key leaves the switch for the final return, so every path returns a value;
        // without a default label, compilers can still warn about a key that has no case.
        break;
    }
    return earned;
}

DayGlance::AppDay DayGlance::AppDay::fromJson(const JsonReader &in)
{
    AppDay day;
    if (!in.expectObject())
        return day;
    day.appId = in["appId"].required<QString>();
    day.metrics = in["metrics"].required<Metrics>();
    return day;
}

DayGlance DayGlance::fromJson(const JsonReader &in)
{
    DayGlance glance;
    if (!in.expectObject())
        return glance;
    // May be absent; daysBack() then reads it as 1, which makes the glance yesterday's.
    glance.back = in["back"].optional<qint64>();
    glance.date = in["date"].required<QString>();
    glance.against = in["against"].required<QString>();
    glance.metrics = in["metrics"].required<Metrics>();
    glance.apps = in["apps"].optional<QList<AppDay>>();
    return glance;
}

QString DayGlance::dayLabel() const
{
    switch (daysBack()) {
    case 0:
        return QStringLiteral("Today");
    case 1:
        return QStringLiteral("Yesterday");
    case 2:
        return QStringLiteral("Day before yesterday");
    default:
        return QString::number(daysBack()) + QStringLiteral(" days ago");
    }
}

QList<DayGlance::Key> DayGlance::shownKeys() const
{
    QList<Key> keys;
    for (Key key : allKeys) {
        // Only the state of the day's total counts here; the metrics of single apps are not looked
        // at.
        if (key == Key::postViews && metrics.postViews.state == QLatin1String("none"))
            continue;
        keys.append(key);
    }
    return keys;
}

QString DayGlance::arrivalText(Key key) const
{
    const qint64 days = daysBack();
    // Arrival times are worded for today and yesterday only. A number still missing for any other
    // day is late.
    if (days != 0 && days != 1)
        return QStringLiteral("Running late");
    switch (key) {
    case Key::postViews:
        return QStringLiteral("Tonight");
    case Key::impressions:
    case Key::pageViews:
        return days == 0 ? QStringLiteral("Tomorrow afternoon") : QStringLiteral("This afternoon");
    case Key::downloads:
    case Key::earned:
        break;
    }
    return days == 0 ? QStringLiteral("Tomorrow morning") : QStringLiteral("By morning");
}

QString DayGlance::Metric::sourceText(Key key) const
{
    switch (key) {
    case Key::postViews:
        return isPending(state) ? QStringLiteral("Counted tonight, around 10 PM")
                                : QStringLiteral("Your posts' views, counted each night");
    case Key::impressions:
    case Key::pageViews:
        return isPending(state) ? QStringLiteral("App Analytics, usually in by early afternoon")
                                : QStringLiteral("App Analytics, can still change for 2 days");
    case Key::downloads:
        // Early downloads have a sentence of their own. Pending and settled ones leave the switch
        // and share the Sales report wording with earned.
        if (isEarly())
            return QStringLiteral("App Analytics for now; the Sales report replaces it");
        break;
    case Key::earned:
        break;
    }
    return isPending(state) ? QStringLiteral("Sales report, usually in by morning") : QStringLiteral("Sales report, final");
}

QString glanceKeyTitle(DayGlance::Key key)
{
    switch (key) {
    case DayGlance::Key::postViews:
        return QStringLiteral("Post views");
    case DayGlance::Key::impressions:
        return QStringLiteral("Impressions");
    case DayGlance::Key::pageViews:
        return QStringLiteral("Page views");
    case DayGlance::Key::downloads:
        return QStringLiteral("Downloads");
    case DayGlance::Key::earned:
        break;
    }
    return QStringLiteral("Earned");
}

FunnelStep glanceKeyStep(DayGlance::Key key)
{
    switch (key) {
    case DayGlance::Key::postViews:
        return FunnelStep::posts;
    case DayGlance::Key::impressions:
        return FunnelStep::impressions;
    case DayGlance::Key::pageViews:
        return FunnelStep::pageViews;
    case DayGlance::Key::downloads:
        return FunnelStep::downloads;
    case DayGlance::Key::earned:
        break;
    }
    // Earned has the paying step as its counterpart.
    return FunnelStep::paying;
}

QList<DayGlance> glanceDays(const std::optional<QList<DayGlance>> &days, const std::optional<DayGlance> &yesterday)
{
    // An empty list is treated like a missing one and falls back to the yesterday glance.
    if (days && !days->isEmpty()) {
        QList<DayGlance> sorted = *days;
        // More days back means older, so days 0, 2, 1 come out as 2, 1, 0. Entries with the same
        // count keep the order they were sent in.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DayGlance &a, const DayGlance &b) { return a.daysBack() > b.daysBack(); });
        return sorted;
    }
    if (yesterday)
        return { *yesterday };
    return {};
}

std::optional<ToneText> glanceChange(std::optional<double> value, std::optional<double> before)
{
    if (!value || !before)
        return std::nullopt;
    // There is no percentage against zero, and a negative base would flip the sign, so both are
    // handled before the division.
    if (*before <= 0) {
        if (*value > 0)
            return ToneText { QStringLiteral("Up from 0"), ToneText::Tone::up };
        return ToneText { QStringLiteral("Same"), ToneText::Tone::neutral };
    }
    const auto percent = roundedWhole((*value - *before) / *before * 100.0);
    if (!percent)
        return std::nullopt;
    // Tested after rounding, so a small change counts as none: 1002 against 1000 is 0.2%, which
    // rounds to 0 and reads "Same".
    if (*percent == 0)
        return ToneText { QStringLiteral("Same"), ToneText::Tone::neutral };
    if (*percent > 0)
        return ToneText { text::up + QLatin1Char(' ') + plainIntegerText(*percent) + QLatin1Char('%'), ToneText::Tone::up };
    // The smallest 64-bit value has no positive twin; no real change comes near it.
    if (*percent == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    // The arrow already shows the direction, so the number loses its sign: 88 against 100 gives
    // -12 and is written as 12%.
    return ToneText { text::down + QLatin1Char(' ') + plainIntegerText(-*percent) + QLatin1Char('%'), ToneText::Tone::down };
}

QString glanceWeekday(const QString &day)
{
    static const std::array<const char *, 7> names { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    const auto numbers = readDayNumbers(day);
    if (!numbers)
        return {};
    // Counting months from 0 lets the division carry whole years: month 14 of 2024 has index 13
    // and becomes February 2025, month 0 becomes December of the year before. The day is passed on
    // as it is, because daysSinceEpoch counts past the month's end.
    const qint64 monthIndex = numbers->month - 1;
    const qint64 year = numbers->year + floorDiv(monthIndex, 12);
    const qint64 month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const qint64 days = daysSinceEpoch(year, month, numbers->day);
    // 1970-01-01 was a Thursday.
    const qint64 weekday = ((days + 4) % 7 + 7) % 7;
    return QLatin1String(names.at(std::size_t(weekday)));
}

} // namespace velmora::overview
