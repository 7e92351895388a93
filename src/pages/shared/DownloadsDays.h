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

// The x-axis marks of a daily chart whose window has `days` days: every day under 15 days, every 7th
// day under 76, else every month (labels without the day).
struct DayAxisMarks
{
    enum class Stride { day, week, month };
    Stride stride = Stride::day;

    // Mark dates inside [from, to]: midnights at the stride (month starts for months), at most
    // kMaxMarks of them, so a window reaching far into the past stays cheap.
    QList<QDateTime> dates(const QDateTime &from, const QDateTime &to) const;
    QString label(const QDateTime &date) const;

    static constexpr int kMaxMarks = 400;
};
DayAxisMarks dayAxisMarks(qint64 days);

} // namespace velmora
