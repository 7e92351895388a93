#pragma once

#include "pages/rankings/RankingsMeta.h"

#include <QPair>
#include <QSet>

// What the rankings table works out from one labelled payload before the grid draws it.
namespace velmora::rankings {

enum class SortKey { rank, change, term, trend, demand, difficulty };

// The compared columns and the header texts that go with them.
struct CompareMarks
{
    std::optional<QString> now;
    std::optional<QString> then;
    QList<QPair<QString, QString>> spans; // closed ranges of days, lower first
    std::optional<QString> changeVs;
    bool nowIsMedian = false;
    std::optional<QString> thenHelp;

    bool spansContain(const QString &day) const;
    friend bool operator==(const CompareMarks &, const CompareMarks &) = default;
};

// The head-to-head counts on the latest day the app ranks.
struct DuelCounts
{
    qint64 both = 0;
    qint64 ahead = 0;
    qint64 behind = 0;
    friend bool operator==(const DuelCounts &, const DuelCounts &) = default;
};

// A row no day ranks (nor, against a rival, the rival's days).
bool isUnranked(const RankingsData::Row &row, bool withRival);
qsizetype unrankedCount(const RankingsData &data, bool withRival);
// Position of a trend label in the table's trend order; unknown labels after every known one.
int trendSortIndex(const std::optional<QString> &trend);
// The rows to list, in the order of `sort` (stable: equal rows keep the payload's order).
QList<RankingsData::Row> shownRows(const RankingsData &data, SortKey sort, bool showUnranked, bool withRival);

// Columns after the first ranked one on which no row has a rank.
QSet<QString> missedDays(const RankingsData &data);
// The leading columns on which no row was checked at all.
QSet<QString> daysBeforeTracking(const RankingsData &data);
CompareMarks compareMarks(const RankingsData &data, RankGroup group);
// What every Change cell's tooltip compares with: "vs a week ago (Mar 5 against Feb 26)".
QString changePhrase(const RankingsData &data, RankGroup group);
// The summary the table reports to the page.
RankingsMeta tableMeta(const RankingsData &data, RankGroup group);

std::optional<RankingsData::Competitor> rivalOf(const RankingsData &data, const std::optional<QString> &compareId,
                                                bool isCompetitor);
DuelCounts duelCounts(const RankingsData &data);

} // namespace velmora::rankings
