/*
 * Formats day texts in the current locale and numbers the gaps in a series so that a chart can
 * split its line.
 */
#include "pages/usage/UsageDays.h"

#include "design/TextFormat.h"

#include <QLocale>

namespace velmora::usage {

std::optional<QDateTime> usageDayDate(const QString &day)
{
    return parseDayString(day);
}

QString dayMonthText(const QString &day, bool withYear)
{
    const std::optional<QDateTime> date = parseDayString(day);
    if (!date)
        return text::dash;
    return QLocale().toString(date->date(), withYear ? QStringLiteral("MMM d, yyyy") : QStringLiteral("MMM d"));
}

// Values 5, none, 7, none, 9 give 0, 1, 1, 2, 2, so numbers on either side of a gap never share a
// segment.
std::vector<int> gapSegments(const std::vector<std::optional<double>> &values)
{
    std::vector<int> segments;
    segments.reserve(values.size());
    int gaps = 0;
    for (const std::optional<double> &value : values) {
        if (!value)
            ++gaps;
        segments.push_back(gaps);
    }
    return segments;
}

} // namespace velmora::usage
