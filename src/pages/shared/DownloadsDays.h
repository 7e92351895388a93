#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Day and count texts of the daily charts, free of any page's types so every daily page can use them.
namespace velmora {

// The stand-in for a day that cannot be read: local midnight of 1 January of year 1, before any real day.
QDateTime distantPastDay();
bool isDistantPastDay(const QDateTime &date);

// Local midnight of the day readDayLenient reads; the distant past when it reads none.
QDateTime parseDayStringOrPast(QStringView day);

// Rounded half away from zero and grouped ("1,234"); "–" when absent, not finite or beyond 64 bits.
QString countText(std::optional<double> value);

// The stretch number of each value: it steps up at every missing value, so a line drawn per stretch
// breaks at missing days ([1, 2, –, 4] gives [0, 0, 1, 1]).
std::vector<int> gapSegments(const std::vector<std::optional<double>> &values);

// From local midnight of the first day to local midnight after the last, covering the whole last day; a
// window whose end comes before its start collapses to its start.
struct DayRange
{
    QDateTime lower;
    QDateTime upper;
};
DayRange windowDateRange(QStringView from, QStringView to);


} // namespace velmora
