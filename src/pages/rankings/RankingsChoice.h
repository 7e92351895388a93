#pragma once

#include "pages/rankings/RankingsMeta.h"
#include "store/OverviewPeriod.h"
#include "store/ViewKeys.h"

// What the page asks the service for: the period's column width, the baselines on offer, the
// compare-against choice and the two views' queries.
namespace velmora::rankings {

using ranks::RankCompareData;

RankGroup periodGroup(OverviewPeriod period);
// The baselines offered until the service has sent its own.
const QList<RankCompareData::Option> &builtinCompareOptions();
// The table's options, else the chart's, else the built-in list.
QList<RankCompareData::Option> compareOptions(const RankingsMeta &meta, const CompareMeta &compareMeta);

// The period's own baseline when it is offered (or the options are the built-in ones), else "first",
// else the last time span, else "week".
QString defaultAgainst(OverviewPeriod period, const QList<RankCompareData::Option> &options);

// The stored choice and the period it was made in.
struct AgainstChoice
{
    QString against = QStringLiteral("week");
    QString madeFor;
};

// A choice holds only in the period it was made in; a release baseline ("v:") of one app is never
// sent for several.
QString effectiveAgainst(const AgainstChoice &choice, OverviewPeriod period,
                         const QList<RankCompareData::Option> &options, qsizetype appCount);
std::optional<RankCompareData::Option> pickedOption(const QString &effective, const QList<RankCompareData::Option> &options,
                                                    const RankingsMeta &meta, const CompareMeta &compareMeta);

ViewQuery rankingsQuery(OverviewPeriod period, const QString &against, const std::optional<QString> &country,
                        const std::optional<QString> &competitor, const QString &today);
ViewQuery compareQuery(const QString &against, const std::optional<QString> &country);

// The menu button's two texts: the widest label (reserving width) and the picked one.
QString againstMenuWidest(const QList<RankCompareData::Option> &options);
QString againstMenuTitle(const std::optional<RankCompareData::Option> &picked);

} // namespace velmora::rankings
