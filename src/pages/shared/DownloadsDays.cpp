#include "pages/shared/DownloadsDays.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "service/DayStrings.h"

#include <QLocale>

#include <cstdlib>

namespace velmora {

namespace {

QDate distantPastDate()
{
    return QDate(1, 1, 1);
}

} // namespace

QDateTime distantPastDay()
{
    return QDateTime(distantPastDate(), QTime(0, 0));
}

bool isDistantPastDay(const QDateTime &date)
{
    // Comparing two local times converts both to instants, which costs far more than reading the
    // day: a day two or more away from the first one cannot be the same instant in any time zone.
    if (!date.isValid() || std::abs(date.date().toJulianDay() - distantPastDate().toJulianDay()) > 1)
        return false;
    return date == distantPastDay();
}

QDateTime parseDayStringOrPast(QStringView day)
{
    const std::optional<QDate> date = readDayLenient(day);
    if (!date)
        return distantPastDay();
    const QDateTime midnight = date->startOfDay();
    return midnight.isValid() ? midnight : distantPastDay();
}

QString countText(std::optional<double> value)
{
    return value ? wholeNumberText(*value) : text::dash;
}

std::vector<int> gapSegments(const std::vector<std::optional<double>> &values)
{
    std::vector<int> segments;
    segments.reserve(values.size());
    int counter = 0;
    for (const std::optional<double> &value : values) {
        if (!value)
            ++counter;
        segments.push_back(counter);
    }
    return segments;
}

DayRange windowDateRange(QStringView from, QStringView to)
{
    const QDateTime lower = parseDayStringOrPast(from);
    const QDateTime last = parseDayStringOrPast(to);
    QDateTime end = last.addDays(1);
    if (!end.isValid())
        end = last;
    return { lower, end >= lower ? end : lower };
}

DayAxisMarks dayAxisMarks(qint64 days)
{
    if (days < 15)
        return { DayAxisMarks::Stride::day };
    if (days < 76)
        return { DayAxisMarks::Stride::week };
    return { DayAxisMarks::Stride::month };
}

QList<QDateTime> DayAxisMarks::dates(const QDateTime &from, const QDateTime &to) const
{
    QList<QDateTime> marks;
    if (!from.isValid() || !to.isValid() || to < from)
        return marks;
    QDate day = from.date();
    if (stride == Stride::month) {
        day = QDate(day.year(), day.month(), 1);
        if (day.startOfDay() < from)
            day = day.addMonths(1);
    } else if (day.startOfDay() < from) {
        day = day.addDays(1);
    }
    while (day.isValid() && marks.size() < kMaxMarks) {
        const QDateTime at = day.startOfDay();
        if (!at.isValid() || at > to)
            break;
        marks.append(at);
        switch (stride) {
        case Stride::day:
            day = day.addDays(1);
            break;
        case Stride::week:
            day = day.addDays(7);
            break;
        case Stride::month:
            day = day.addMonths(1);
            break;
        }
    }
    return marks;
}

QString DayAxisMarks::label(const QDateTime &date) const
{
    if (stride == Stride::month)
        return QLocale().toString(date.date(), QStringLiteral("MMM"));
    return dateText(date.date(), DayYear::hidden, DayLocale::user);
}

} // namespace velmora
