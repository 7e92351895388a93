#pragma once

#include "design/Card.h"
#include "design/FunnelStep.h"
#include "design/KeyedColumn.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageSources.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class InsightCard;
class MiniBarRow;
class RDCardHeader;
}

namespace velmora::stages {

class ByAppLine;

// An insight card of the row under a stage's panels, with its content: the signed change bars, the
// now and before bars of a rate, or the rank moves.
InsightCard *makeStageInsightCard(const StageInsight &insight, FunnelStep stage);
// Feeds a card made by makeStageInsightCard another finding: its texts change in place and each bar
// row is kept for its label or search.
void setStageInsight(InsightCard *card, const StageInsight &insight);
// "Do this next": the service's action with a button that runs it.
InsightCard *makeNextStepCard(const NextStep &step, std::function<void()> run);
// Feeds a card made by makeNextStepCard another action: the same button shows its new title.
void setNextStep(InsightCard *card, const NextStep &step);

// "By app": each app's share of the stage's number; a line opens that app's page of the stage ("Other"
// opens nothing).
class ByAppCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByAppCard)

public:
    ByAppCard(const overview::OverviewFunnelModel::Row &row, FunnelStep stage, const QHash<QString, QUrl> &icons,
              std::function<void(const QString &, AppSection)> openApp, QWidget *parent = nullptr);
    // Each app's line is kept for its id and shows its new share.
    void setInput(const overview::OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons);

private:
    FunnelStep m_stage;
    std::function<void(const QString &, AppSection)> m_openApp;
    KeyedColumn<ByAppLine> m_lines;
};

// "Day 7 by source": how many new devices each source brought and how many of them were back on day 7.
class DaySevenCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DaySevenCard)

public:
    DaySevenCard(const QList<DaySevenRow> &rows, const std::optional<QString> &since, QWidget *parent = nullptr);
    // Each source's row is kept for its group and shows its new figures.
    void setInput(const QList<DaySevenRow> &rows, const std::optional<QString> &since);

private:
    RDCardHeader *m_header;
    KeyedColumn<MiniBarRow> m_rows;
};

} // namespace velmora::stages
