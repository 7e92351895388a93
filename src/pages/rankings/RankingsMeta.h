#pragma once

#include "pages/rankings/RankingsData.h"
#include "store/RankSummary.h"
#include "store/TextFormats.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::rankings {

using ranks::RankCompareData;

// What the table tells the page: the headline summary, the baselines, countries and competitors.
struct RankingsMeta
{
    std::optional<RankingsData::Countries> countries;
    QList<RankingsData::Competitor> competitors;
    std::optional<RankSummary> summary;
    QList<RankCompareData::Option> options;
    std::optional<RankCompareData::Option> picked;
    std::optional<qint64> count;
    QList<AppRankSummary> perApp;

    friend bool operator==(const RankingsMeta &, const RankingsMeta &) = default;
};

// What the moves chart tells the page.
struct CompareMeta
{
    QList<RankCompareData::Option> options;
    std::optional<RankCompareData::Option> picked;
    std::optional<RankingsData::Countries> countries;
    std::optional<RankSummary> full;
    QList<AppRankSummary> perApp;
    QString title;
    QString span;
    bool best = false;
    bool moved = false;

    friend bool operator==(const CompareMeta &, const CompareMeta &) = default;
};

enum class RankingsMode { table, chart };
// "chart" is the chart; any other stored text the table.
RankingsMode rankingsModeFromRaw(const QString &raw);
QString rankingsModeRaw(RankingsMode mode);

// The count changes of the top 3, 10 and 50 between the baseline and now over every pair: a search
// ranked now at N or better adds one, one ranked at N or better at the baseline takes one away.
struct RankBandChanges
{
    qint64 top3 = 0;
    qint64 top10 = 0;
    qint64 top50 = 0;
};
RankBandChanges rankBandChanges(const QMap<QString, RankCompareData::Pair> &ranks);

// "Vs a week ago", "Vs best rank".
QString compareOptionLabel(const RankCompareData::Option &option);
// "2.3 · shipped Mar 5" for "Before 2.3" released on 2025-03-05.
QString releaseOptionTitle(const RankCompareData::Option &option);
// The Change column's subtitle: "vs best", "vs 2.3", "vs week ago".
QString optionVsText(const RankCompareData::Option &option);
// "since the week before".
QString rankGroupSinceText(RankGroup group);
// "on Mar 5", or "by median rank Mar 1 to Mar 7".
QString compareSpanLabel(const RankCompareData::Span &span);
// The compared days, "Mar 5 against Feb 26"; none without now, a baseline or its date.
std::optional<QString> compareRangeText(const RankCompareData &data);

// The summary of a compare payload over `tracked` searches; none without counts or a baseline.
std::optional<RankSummary> compareRankSummary(const RankCompareData &data, qint64 tracked);
// The searches a compare payload covers: its ranks map's size, else the compared count of its moves.
qint64 comparedSearchCount(const RankCompareData &data);

QString compareTitle(const RankCompareData &data);
QString compareSpanText(const RankCompareData &data);
CompareMeta makeCompareMeta(const RankCompareData &data);

} // namespace velmora::rankings
