#pragma once

#include "design/DrawnBlock.h"
#include "design/FunnelStep.h"
#include "design/KeyedColumn.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"
#include "pages/stages/StageWidgets.h"
#include "store/OverviewPeriod.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace velmora {
class AdaptiveGridLayout;
class LeadBlockLayout;
class TextLabel;
}

namespace velmora::stages {

class NeighbourRowsCard;

// The three blocks at the top of a stage page, each made once and fed what it draws: an equal input
// leaves every widget as it is, another one changes only the parts that draw differently.

// What the headline row draws: the period, the stage's figure and its tooltip, the sentence, the change
// line, and the small funnel beside them (the neighbouring rows with only what the funnel shows of them).
struct StageHeadlineInput
{
    QString period;
    QString value;
    QString valueTip;
    std::optional<QString> sentence;
    std::optional<overview::OverviewFunnelModel::ChangeText> change;
    std::optional<overview::OverviewFunnelModel> neighbours;
    friend bool operator==(const StageHeadlineInput &, const StageHeadlineInput &) = default;
};

// The neighbours of `stage` in the model as the small funnel draws them: their steps and figures, and
// the conversion chips that lead into them.
overview::OverviewFunnelModel stageNeighbours(const overview::OverviewFunnelModel &model, FunnelStep stage);

// The headline row: the stage's icon and title over its figure, sentence and change, the small funnel
// at the right. The labels and the small funnel take new figures in place.
class StageHeadline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageHeadline)

public:
    using Input = StageHeadlineInput;

    StageHeadline(FunnelStep stage, std::function<void(AppSection)> open, QWidget *parent = nullptr);
    void setInput(const Input &input);
    const std::optional<Input> &input() const { return m_input; }

private:
    FunnelStep m_stage;
    std::function<void(AppSection)> m_open;
    std::optional<Input> m_input;
    TextLabel *m_period;
    TextLabel *m_value;
    TextLabel *m_sentence;
    TextLabel *m_change;
    LeadBlockLayout *m_row;
    NeighbourRowsCard *m_neighbours = nullptr; // made with the first model
};

// The month bars in place of the day chart.
using StageMonthBars = MonthBarsCard::Input;

// The growth card: the day chart, or the month bars when the days have nothing to show.
struct StageGrowthInput
{
    std::optional<GrowthMainCardInput> days;
    std::optional<StageMonthBars> months;
    friend bool operator==(const StageGrowthInput &, const StageGrowthInput &) = default;
};

// The growth card of a stage page: one day chart card kept for the page and fed in place, so its hover
// stays through new figures; the month bars when it has no days, kept and fed the same way.
class StageGrowthBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageGrowthBlock)

public:
    using Input = StageGrowthInput;

    explicit StageGrowthBlock(FunnelStep stage, QWidget *parent = nullptr);
    void setInput(const Input &input);
    // Null until the block first shows days.
    GrowthMainCard *dayCard() const { return m_days->insideAs<GrowthMainCard>(); }

private:
    FunnelStep m_stage;
    std::optional<Input> m_input;
    DrawnBlock<GrowthMainCard::Input> *m_days;
    DrawnBlock<MonthBarsCard::Input> *m_months;
};

// The detail row under the chart: by app, then by source, day 7 by source or the row's parts, then
// the months (their bars or the best of them). Each card is kept under its own name and takes new
// figures in place.
struct StageDetailInput
{
    struct ByApp
    {
        overview::OverviewFunnelModel::Row row;
        QHash<QString, QUrl> icons;
        friend bool operator==(const ByApp &, const ByApp &) = default;
    };
    struct Sources
    {
        QList<SourceRow> rows;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Sources &, const Sources &) = default;
    };
    struct DaySeven
    {
        QList<DaySevenRow> rows;
        std::optional<QString> since;
        friend bool operator==(const DaySeven &, const DaySeven &) = default;
    };
    struct Parts
    {
        QList<overview::Funnel::Part> parts;
        bool estimate = false;
        friend bool operator==(const Parts &, const Parts &) = default;
    };

    std::optional<ByApp> byApp;
    std::optional<Sources> sources;
    std::optional<DaySeven> daySeven;
    std::optional<Parts> parts;
    std::optional<QList<MonthCount>> months;
    std::optional<MonthCount> bestMonth;
    friend bool operator==(const StageDetailInput &, const StageDetailInput &) = default;
};

class StageDetailRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageDetailRow)

public:
    using Input = StageDetailInput;

    StageDetailRow(FunnelStep stage, std::function<void(const QString &, AppSection)> openApp, QWidget *parent = nullptr);
    void setInput(const Input &input);
    // The card kept under `key` ("byApp", "bySource", "daySeven", "parts", "months", "bestMonth").
    QWidget *card(const QString &key) const { return m_cards.find(key); }

private:
    // The card of `key` made by `make` the first time, else fed by `feed`; none when `input` is empty.
    template<class Card, class T, class Make, class Feed>
    void place(QStringList &keys, const QString &key, const std::optional<T> &input, Make make, Feed feed);

    FunnelStep m_stage;
    std::function<void(const QString &, AppSection)> m_openApp;
    std::optional<Input> m_input;
    AdaptiveGridLayout *m_layout;
    KeyedWidgets m_cards;
};

// The insight row under the detail: what moved, the stage's insight and the next step, each card kept
// under its own name and fed its own finding in place.
struct StageInsightsInput
{
    std::optional<StageInsight> moved;
    std::optional<StageInsight> insight;
    std::optional<NextStep> next;
    bool isEmpty() const { return !moved && !insight && !next; }
    friend bool operator==(const StageInsightsInput &, const StageInsightsInput &) = default;
};

class StageInsightRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageInsightRow)

public:
    using Input = StageInsightsInput;

    StageInsightRow(FunnelStep stage, std::function<void(const NextStep &)> run, QWidget *parent = nullptr);
    void setInput(const Input &input);

private:
    FunnelStep m_stage;
    std::function<void(const NextStep &)> m_run;
    std::optional<Input> m_input;
    AdaptiveGridLayout *m_layout;
    KeyedWidgets m_cards;
};

} // namespace velmora::stages
