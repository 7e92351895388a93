#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// How one app's (or all apps') tracked searches rank; compared over every field, in this order.
struct RankSummary
{
    qint64 tracked = 0;
    qint64 top3 = 0;
    qint64 top10 = 0;
    qint64 top50 = 0;
    qint64 climbing = 0;
    qint64 slipping = 0;
    QString when;
    std::optional<QString> movers;
    bool pastTense = false;
    std::optional<qint64> top3Change;
    std::optional<qint64> top10Change;
    std::optional<qint64> top50Change;
    std::optional<QString> vs;
    std::optional<QString> latest;

    friend bool operator==(const RankSummary &, const RankSummary &) = default;
};

struct AppRankSummary
{
    QString appId;
    RankSummary summary;

    const QString &id() const { return appId; }
    friend bool operator==(const AppRankSummary &, const AppRankSummary &) = default;
};

using RankCountField = qint64 RankSummary::*;
using OptionalRankCountField = std::optional<qint64> RankSummary::*;

// The "All apps" sums: 0 for no summaries.
qint64 sumRankCount(const QList<RankSummary> &summaries, RankCountField field);
// Absent as soon as one summary lacks the value; 0 for no summaries.
std::optional<qint64> sumOptionalRankCount(const QList<RankSummary> &summaries, OptionalRankCountField field);

} // namespace velmora
