#pragma once

#include "pages/shared/overview/DayGlance.h"

#include <QList>
#include <QString>

#include <optional>

// What the yesterday card picks and says for its list of days and the stored day ("dayCardBack").
namespace velmora::overview::yesterday {

// The day with the stored days back, else the first without "back" or with 1, else the newest.
qsizetype shownDayIndex(const QList<DayGlance> &days, qint64 storedBack);
// The days back the switch marks: the stored value when a day has it, else 1.
qint64 currentBack(const QList<DayGlance> &days, qint64 storedBack);
// The stored value as the card reads it: an integer, else 1.
qint64 storedBack(const std::optional<qint64> &stored);
// A metric shown for the day is still early.
bool mayStillChange(const DayGlance &day);
// "T" for today, "T-2" two days back.
QString segmentLabel(qint64 daysBack);
// "Yesterday, Mon Jun 3"
QString segmentTooltip(const DayGlance &day);
// "Mon, Jun 3 · vs last Mon"
QString dateLine(const DayGlance &day);
// "Mon, Jun 3 vs May 27"
QString detailTitle(const DayGlance &day);
QString cardTooltip(const DayGlance &day);
// The value of a metric: a compact count, dollars for earned.
QString valueText(DayGlance::Key key, double value);
// "Yesterday, Jun 3: Downloads 1,234, ▲ 5%; Earned not in yet"
QString spokenSummary(const DayGlance &day);

} // namespace velmora::overview::yesterday
