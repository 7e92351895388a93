#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// "5 minutes ago", "yesterday", "last week", "in 2 hours": the largest whole unit of the time between
// date and now, with the named words for one day, week, month or year; "now" under a second. A month
// is 30 days and a year 365.
QString relativeTimeText(const QDateTime &date, const QDateTime &now);

} // namespace velmora
