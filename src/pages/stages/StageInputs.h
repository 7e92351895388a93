#pragma once

#include "design/FunnelStep.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/shared/overview/OverviewData.h"
#include "pages/shared/paying/RevenueData.h"
#include "pages/stages/StagePayloads.h"
#include "store/OverviewPeriod.h"
#include "store/PageViews.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::stages {

// Everything a stage page draws from, as plain values: the loaded overviews, the store's overview of
// the period (null when it has none) and what the page's load wrote. The page's models are pure
// functions of it.
struct StageInputs
{
    FunnelStep stage = FunnelStep::downloads;
    QList<TrackedApp> apps;
    OverviewPeriod period = OverviewPeriod::month;
    QHash<QString, overview::AppOverviewData> overviews;
    const overview::OverviewData *dashboard = nullptr;
    QHash<QString, StageDownloads> downloads;
    StageChildFacts facts;
    QHash<QString, double> pageViews;
    std::optional<PageViewsTrend> pageViewsTrend;
    QHash<QString, RevenueData> revenue; // the paying stage's, tagged with their app

    QStringList appIds() const;
    QString periodRaw() const;
    // Each app's short name: its overview's, else the part of its name after the first ":".
    QHash<QString, QString> shortNames() const;
};

// Week, month and quarter compare with the period before; year and all do not.
bool stageHasEarlierPeriod(OverviewPeriod period);

} // namespace velmora::stages
