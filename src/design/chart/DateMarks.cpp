/*
 * Turns the stride autoDateStride() picks for a time span into labelled marks, wording them by
 * month when the stride counts months and by month and day otherwise.
 */
#include "design/chart/DateMarks.h"

#include "design/DayText.h"
#include "design/chart/ChartScale.h"

#include <QLocale>

#include <optional>

namespace velmora::chart {

QString monthMarkText(const QDate &month, bool withYear)
{
    QString text = QLocale().monthName(month.month(), QLocale::ShortFormat);
    if (withYear)
        text += QLatin1Char(' ') + QString::number(month.year());
    return text;
}

QList<DateMark> autoDateMarks(const QDateTime &from, const QDateTime &to, int desired)
{
    const DateStride stride = autoDateStride(from, to, desired);
    QList<DateMark> marks;
    marks.reserve(stride.values.size());
    std::optional<int> lastYear;
    for (const QDateTime &value : stride.values) {
        const QDate day = value.date();
        // The first mark has no lastYear, so only a January gives it a year. After a mark in
        // November 2023, one in April 2024 reads with its year.
        if (stride.months > 0)
            marks.append({value, monthMarkText(day, day.month() == 1 || (lastYear && *lastYear != day.year()))});
        else
            marks.append({value, dateText(day, DayYear::hidden, DayLocale::user)});
        lastYear = day.year();
    }
    return marks;
}

} // namespace velmora::chart
