#pragma once

#include "pages/shared/overview/OverviewFunnelModel.h"
#include "store/OverviewPeriod.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <optional>

namespace velmora {

class MainStore;

// The figures of the six funnel stages of one app, or of all own apps, over one period. Replaced
// whole, never edited.
struct StageNumbers
{
    overview::OverviewFunnelModel model;
};

// "<app id or all>|<period>".
QString stageKey(const std::optional<QString> &appId, OverviewPeriod period);
// Nothing without a row for the step; "–" for a row without a value; else the compact count, "~"
// in front of an estimate.
std::optional<QString> stageValueText(const StageNumbers &numbers, FunnelStep step);
// The overview's funnel model as the stage figures use it: the funnel and the page-views total only,
// without per-app or by-month inputs.
overview::OverviewFunnelModel stageFunnelModel(const overview::HomeFunnel &funnel, std::optional<double> pageViews);
// Absent for no apps or when any app's figure is absent.
std::optional<double> totalPageViews(const QList<std::optional<double>> &values);
// The "funnel" of an overview payload; none when absent, null or when the payload does not decode.
std::optional<overview::HomeFunnel> decodeStageFunnel(const QByteArray &payload);

std::shared_ptr<const StageNumbers> cachedStageNumbers(const MainStore &store, const std::optional<QString> &appId,
                                                       OverviewPeriod period);

} // namespace velmora
