/*
 * Turns one period of rating points into what the new-ratings chart draws: bars, release rules,
 * axis marks and texts, with no widget involved. periodChartModel picks the unit from the bucket,
 * then walks the points once, letting periodPointDate decide which of them can be placed on the
 * axis. The axis marks come last because they span the earliest to the latest bar. periodBarName
 * works from a finished bar and the unit, so it needs nothing else from the model.
 */
#include "pages/ratings/PeriodChartModel.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "design/chart/DateMarks.h"
#include "pages/ratings/RatingsTexts.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace velmora::ratings {

namespace {

constexpr int kPeriodDayMarks = 6;
// Three years of months at every third; a longer range spreads its marks out instead of adding more.
constexpr int kPeriodMonthMarks = 12;

// Keeps the time zone of the date, so the month steps and the comparison with the last date stay
// in one zone. An invalid date gives an invalid result, which periodMonthMarks checks for.
QDateTime periodMonthStart(const QDateTime &date)
{
    return QDateTime(QDate(date.date().year(), date.date().month(), 1), QTime(0, 0), date.timeZone());
}

} // namespace

std::optional<QDateTime> periodPointDate(const RatingsWeekPoint &point)
{
    if (point.week.size() < 10)
        return std::nullopt;
    return parseDayString(QStringView(point.week).left(10));
}

std::vector<PeriodAxisMark> periodMonthMarks(const QDateTime &first, const QDateTime &last, std::size_t pointCount)
{
    std::vector<PeriodAxisMark> marks;
    // Starts on the first of the month, so the first mark can lie before the first bar: bars from
    // Mar 17 on get a mark at Mar 1.
    const QDateTime start = periodMonthStart(first);
    if (!start.isValid() || !last.isValid())
        return marks;
    const qint64 months = (qint64(last.date().year()) - start.date().year()) * 12 + last.date().month() - start.date().month();
    int stride = pointCount > 14 ? 3 : 2;
    // Twelve marks leave eleven gaps, so the stride grows once the months no longer fit. The
    // division rounds up: 60 months exceed 3 * 11, and (60 + 10) / 11 gives 6, which is eleven
    // marks. For 200 months it gives 19, which the next step lifts to 24.
    if (months > qint64(stride) * (kPeriodMonthMarks - 1)) {
        stride = int((months + kPeriodMonthMarks - 2) / (kPeriodMonthMarks - 1));
        // Past a year apart, marks fall a whole number of years apart, on one month.
        if (stride > 12)
            stride = (stride + 11) / 12 * 12;
    }
    // Testing month.isValid() ends the loop if stepping on leaves the range of dates.
    for (QDateTime month = start; month.isValid() && month <= last; month = chart::addUnits(month, chart::TimeUnit::month, stride)) {
        // A stride that steps over January still shows where the year changes.
        const QDate day = month.date();
        const bool withYear = marks.empty() || day.month() == 1 || stride >= 12 || marks.back().date.date().year() != day.year();
        marks.push_back(PeriodAxisMark{month, chart::monthMarkText(day, withYear)});
    }
    return marks;
}

PeriodChartModel periodChartModel(const PeriodRange &range)
{
    PeriodChartModel model;
    // A bucket other than "day" or "month" is drawn as weeks.
    if (range.bucket == QLatin1String("day")) {
        model.unitWord = QStringLiteral("day");
        model.unit = chart::TimeUnit::day;
    } else if (range.bucket == QLatin1String("month")) {
        model.unitWord = QStringLiteral("month");
        model.unit = chart::TimeUnit::month;
    } else {
        model.unitWord = QStringLiteral("week");
        model.unit = chart::TimeUnit::week;
    }
    // Points without a date still count toward the label limit and the empty test.
    model.countLabels = range.points.size() <= kPeriodCountLabelLimit;
    model.empty = std::none_of(range.points.begin(), range.points.end(), [](const RatingsWeekPoint &p) { return p.added > 0; });
    for (const RatingsWeekPoint &point : range.points) {
        const std::optional<QDateTime> date = periodPointDate(point);
        if (!date)
            continue;
        // A point without an average is not low, and neither is one at exactly 4.0; 3.9 is.
        model.bars.push_back(PeriodBar{*date, point.added, point.average && *point.average < 4.0});
        if (point.release)
            model.releases.push_back(PeriodReleaseMark{*date, QStringLiteral("v") + *point.release});
    }
    if (!range.points.empty())
        model.from = QStringLiteral("From ") + dayText(range.points.front().week) + QStringLiteral(" to today");
    if (!model.bars.empty()) {
        // Bars keep the order of the points, which nothing here sorts, so the ends of the axis are
        // found by date rather than taken from the front and back.
        const auto [lo, hi] = std::minmax_element(model.bars.begin(), model.bars.end(),
                                                  [](const PeriodBar &a, const PeriodBar &b) { return a.date < b.date; });
        if (model.unit == chart::TimeUnit::month) {
            for (const PeriodAxisMark &mark : periodMonthMarks(lo->date, hi->date, range.points.size()))
                model.xMarks.push_back(mark);
        } else {
            const QLocale locale;
            // Carries the axis past the start of the last bucket, as a bar's date is only where
            // its bucket begins. If that step gives no valid date, the axis ends at the last bar.
            const QDateTime end = chart::addUnits(hi->date, model.unit);
            for (const QDateTime &date : chart::autoDateValues(lo->date, end.isValid() ? end : hi->date, kPeriodDayMarks))
                model.xMarks.push_back(PeriodAxisMark{date, locale.toString(date.date(), QStringLiteral("MMM d"))});
        }
    }
    return model;
}

QString periodBarName(const PeriodBar &bar, chart::TimeUnit unit)
{
    const QDate day = bar.date.date();
    QString when;
    switch (unit) {
    case chart::TimeUnit::day:
        when = dateText(day, DayYear::shown);
        break;
    case chart::TimeUnit::week:
        when = QStringLiteral("Week of ") + dateText(day, DayYear::shown);
        break;
    case chart::TimeUnit::month:
        when = QLocale(QLocale::English).toString(day, QStringLiteral("MMMM yyyy"));
        break;
    }
    // Only exactly 1 takes the singular, so an empty bucket reads "0 new ratings".
    QString name = when + QStringLiteral(": ") + plainIntegerText(bar.added)
        + (bar.added == 1 ? QStringLiteral(" new rating") : QStringLiteral(" new ratings"));
    if (bar.low)
        name += QStringLiteral(", averaging under 4 stars");
    return name;
}

} // namespace velmora::ratings
