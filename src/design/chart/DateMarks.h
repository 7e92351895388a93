#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The labelled marks of a time axis: one placement (autoDateValues) and one way of naming its marks.
namespace velmora::chart {

struct DateMark
{
    QDateTime date;
    QString text;

    bool operator==(const DateMark &) const = default;
};

// Marks over [from, to] from autoDateValues, about `desired` of them. On a stride of days or weeks a mark
// reads as month and day ("Mar 5"); on a stride of months as the month ("Mar"), with the year when it
// is a January or its year is not the year of the mark before it, so the change of year shows however
// wide the stride.
QList<DateMark> autoDateMarks(const QDateTime &from, const QDateTime &to, int desired);

// The month of a month mark: its abbreviated name, with the year when `withYear`.
QString monthMarkText(const QDate &month, bool withYear);

} // namespace velmora::chart
