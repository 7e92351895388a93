#pragma once

#include "store/RankSummary.h"

#include <QDateTime>
#include <QTimeZone>

// The rankings headline's words.
namespace velmora::rankings {

// "today", "yesterday" or "Mar 3" for the day the ranks were last checked, seen from now in the zone;
// a stamp later than today also reads "today".
QString checkedLabel(const QString &latest, const QDateTime &now, const QTimeZone &zone);
// "of 42 searches across 3 apps, 5 of them in the top 3".
QString headlineSentence(const RankSummary &summary, qsizetype appCount);
// "▲ 3 vs best rank", "No change vs before".
QString headlineChangeText(qint64 change, const std::optional<QString> &vs);
// The moves row's tooltip: the summary's note on moves, else "Of 12 searches on Mar 5".
QString headlineMovesTooltip(const RankSummary &summary);

} // namespace velmora::rankings
