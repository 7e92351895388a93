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

} // namespace velmora
