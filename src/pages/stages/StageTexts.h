#pragma once

#include "design/DataSourcesFooter.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInputs.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::stages {

// The words of a stage page's headline and of its small funnel beside it.

// "your apps" with several apps, the one app's short name, "your app" without apps.
QString stageSubjectName(const StageInputs &in);
// "Last 30 days · Mar 5 to Apr 3" with the period's server funnel, else the period's title alone.
QString stagePeriodLabel(const StageInputs &in);
// "–" without a value; "~" in front of an estimate; the compact count.
QString stageRowValueText(const overview::OverviewFunnelModel::Row &row);
// The row's change with " vs the 30 days before" after an up or down change; none for year and all.
std::optional<overview::OverviewFunnelModel::ChangeText> stageRowChangeText(const overview::OverviewFunnelModel::Row &row,
                                                                              OverviewPeriod period);
// "people saw your apps in the App Store, 70% from search" and the like; none without a row.
std::optional<QString> stageHeadlineSentence(const StageInputs &in, const overview::OverviewFunnelModel &model,
                                             const overview::OverviewFunnelModel::Row *row);
// How a traffic source reads after "from": "search", "unknown sources", else the service's label.
QString stageSourcePhrase(const QString &key, const QString &label);

// A percent change rounded half away from zero: "Same" (no tone), or "▲ 20%" / "▼ 1%" with good for a
// rise; none when it is not a finite whole-number-sized value.
struct TriangleChange
{
    QString text;
    std::optional<bool> good;
};
std::optional<TriangleChange> triangleChange(double percent);

// The rows around the stage's row (the one before, the stage, the one after), clamped to the list.
QList<overview::OverviewFunnelModel::Row> neighbourWindow(qsizetype index, const QList<overview::OverviewFunnelModel::Row> &rows);
// The bar's share of the width: 30 % at least, growing with the logarithm of the value up to the scale.
double neighbourBarFraction(std::optional<double> value, double scale);

} // namespace velmora::stages

namespace velmora::stages {
// The stage page's data sources: the stage's own (posts, rank checks) then App Store Connect.
QList<DataSourceItem> stageDataSources(const StageInputs &in, const QDateTime &now);
} // namespace velmora::stages
