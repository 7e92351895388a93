#pragma once

#include "design/Card.h"
#include "design/FunnelStep.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageSources.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::stages {

// An insight card of the row under a stage's panels, with its content: the signed change bars, the
// now and before bars of a rate, or the rank moves.
QWidget *makeStageInsightCard(const StageInsight &insight, FunnelStep stage);
// "Do this next": the service's action with a button that runs it.
QWidget *makeNextStepCard(const NextStep &step, std::function<void()> run);

// "By app": each app's share of the stage's number; a line opens that app's page of the stage ("Other"
// opens nothing).
class ByAppCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByAppCard)

public:
    ByAppCard(const overview::OverviewFunnelModel::Row &row, FunnelStep stage, const QHash<QString, QUrl> &icons,
              std::function<void(const QString &, AppSection)> openApp, QWidget *parent = nullptr);
};

// "Day 7 by source": how many new devices each source brought and how many of them were back on day 7.
class DaySevenCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DaySevenCard)

public:
    DaySevenCard(const QList<DaySevenRow> &rows, const std::optional<QString> &since, QWidget *parent = nullptr);
};

} // namespace velmora::stages
