#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace velmora::usage {

// Local midnight of the day in the first ten characters; nothing when the text is no day.
std::optional<QDateTime> usageDayDate(const QString &day);
// "Mar 4" (with the year when asked); "–" for a text that is no day.
QString dayMonthText(const QString &day, bool withYear);
// For each position, how many absent values occur at or before it: a line drawn per number breaks at
// every gap.
std::vector<int> gapSegments(const std::vector<std::optional<double>> &values);

} // namespace velmora::usage
