/*
 * Builds the blocks of a funnel stage's page: the headline with a small funnel beside it, the
 * growth charts, the row of detail panels and the row of insight cards. Each block is tied to one
 * stage when constructed and then receives its whole content through setInput, which does nothing
 * for an equal input and otherwise remembers it and updates the child widgets. Optional parts are
 * hidden or left out when their input is missing. The two card rows collect the keys of the wanted
 * cards first and then reconcile, so cards that stay are fed new figures and not rebuilt.
 * stageNeighbours prepares a reduced funnel model from the full one.
 */
#include "pages/stages/StageBlocks.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/InsightCard.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/stages/StageInsightViews.h"
#include "pages/stages/StageTexts.h"
#include "pages/stages/StageWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::stages {

using overview::OverviewFunnelModel;

namespace {

// A detail panel keeps its title and figures whole from this width; where the row leaves less, the
// panels go one under another.
constexpr int kDetailPanelWidth = 250;

// Presence decides visibility, not content: an empty string that is set leaves the label visible.
// Without a text the old one is cleared as well, so it cannot reappear later.
void showText(TextLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

// Reduces the funnel to the rows neighbourWindow picks around the stage. A stage that is not among
// the rows is passed on as index -1.
OverviewFunnelModel stageNeighbours(const OverviewFunnelModel &model, FunnelStep stage)
{
    const auto at = std::find_if(model.rows.cbegin(), model.rows.cend(), [stage](const auto &row) { return row.step == stage; });
    OverviewFunnelModel shown;
    for (const OverviewFunnelModel::Row &row : neighbourWindow(at == model.rows.cend() ? -1 : at - model.rows.cbegin(), model.rows)) {
        // Only the step, value and estimate are copied; whatever else a row holds keeps its
        // default and so stays out of the small funnel.
        OverviewFunnelModel::Row drawn;
        drawn.step = row.step;
        drawn.value = row.value;
        drawn.estimate = row.estimate;
        shown.rows.append(drawn);
    }
    for (const OverviewFunnelModel::Chip &chip : model.chips) {
        // A chip is kept when it leads into a shown row other than the first. With rows A, B and C
        // shown, the chips to B and C stay, while the one to A goes because the row before A is
        // not there. The std::min keeps the start from passing the end when no rows are shown.
        const bool leadsIn = std::any_of(shown.rows.cbegin() + std::min<qsizetype>(1, shown.rows.size()), shown.rows.cend(),
                                         [&chip](const auto &row) { return row.step == chip.to; });
        if (!leadsIn)
            continue;
        OverviewFunnelModel::Chip drawn = chip;
        // The copy is changed, not the model's own chip, so the full funnel keeps its server step
        // and months.
        drawn.serverStep.reset();
        drawn.months.reset();
        shown.chips.append(drawn);
    }
    return shown;
}

// The labels start empty and are filled by setInput. The small funnel is not made here, since an
// input may come without neighbours.
StageHeadline::StageHeadline(FunnelStep stage, std::function<void(AppSection)> open, QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_open(std::move(open))
    , m_period(new TextLabel(QString(), uiFont(11), RDColor::muted))
    , m_value(new TextLabel(QString(), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink))
    , m_sentence(new TextLabel(QString(), uiFont(15), RDColor::secondary))
    , m_change(new TextLabel(QString(), uiFont(13, QFont::Medium, 0, true), RDColor::muted))
{
    // The small funnel sits at the right while the headline keeps a comfortable width beside it, and
    // goes below the headline in a narrow window.
    auto *layout = new LeadBlockLayout(16, 320, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setLeadAtEnd(true);
    auto *headline = new QWidget;
    auto *column = bareColumn(headline, 10);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new StepIcon(stepIconStyle(m_stage, 30)));
    titleRow->addWidget(new TextLabel(funnelStepTitle(m_stage), uiFont(17, QFont::DemiBold), RDColor::ink));
    titleRow->addStretch(1);
    m_period->setObjectName(QStringLiteral("periodLabel"));
    titleRow->addWidget(m_period);
    column->addLayout(titleRow);
    m_value->setObjectName(QStringLiteral("stageValue"));
    m_value->setKeepsIdealWidth(true);
    column->addWidget(m_value);
    m_sentence->setObjectName(QStringLiteral("stageSentence"));
    m_sentence->setLines(TextLabel::Lines::wrap);
    column->addWidget(m_sentence);
    m_change->setObjectName(QStringLiteral("stageChange"));
    column->addWidget(m_change);
    column->addStretch(1);
    layout->addWidget(headline);

    // Kept so that setInput can add the small funnel after the headline, once there is one to
    // show.
    m_row = layout;
}

// Every label is set again on a changed input, including those whose new value is missing, so
// nothing of the earlier input stays visible.
void StageHeadline::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    m_period->setText(input.period);
    m_value->setText(input.value);
    // An empty tip is passed on as an empty string, which removes the tooltip of the input before.
    m_value->setToolTip(input.valueTip.isEmpty() ? QString() : plainToolTip(input.valueTip));
    showText(m_sentence, input.sentence);
    showText(m_change, input.change ? std::optional<QString>(input.change->text) : std::nullopt);
    // Without a change the label has just been hidden, so its old colour can stay until the next
    // change sets it.
    if (input.change) {
        const OverviewFunnelModel::Tone tone = input.change->tone;
        m_change->setColour(tone == OverviewFunnelModel::Tone::up ? RDColor::good : tone == OverviewFunnelModel::Tone::down ? RDColor::bad : RDColor::muted);
    }
    // The card is hidden and kept, so a later input with neighbours can reuse it.
    if (!input.neighbours) {
        if (m_neighbours)
            m_neighbours->hide();
        return;
    }
    if (m_neighbours) {
        // The card may have been hidden by an input without neighbours, hence the show after the
        // new model is set.
        m_neighbours->setModel(*input.neighbours);
        m_neighbours->show();
        return;
    }
    // Reached only for the first input that has neighbours. The callback goes through this
    // object's m_open and checks it, because calling an empty std::function throws.
    m_neighbours = new NeighbourRowsCard(*input.neighbours, m_stage, [this](AppSection section) {
        if (m_open)
            m_open(section);
    });
    m_neighbours->setObjectName(QStringLiteral("neighbours"));
    m_neighbours->setFixedWidth(360);
    m_row->addWidget(m_neighbours);
}

// Both blocks start hidden and stay so until an input carries their figures. The days sit above
// the months.
StageGrowthBlock::StageGrowthBlock(FunnelStep stage, QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_days(DrawnBlock<GrowthMainCard::Input>::hiddenIn(this))
    , m_months(DrawnBlock<MonthBarsCard::Input>::hiddenIn(this))
{
    auto *layout = bareColumn(this, 0);
    layout->addWidget(m_days);
    layout->addWidget(m_months);
}

// Days and months are independent: an input may show both, one or neither, and a missing part
// hides its block.
void StageGrowthBlock::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    if (input.days)
        m_days->feed<GrowthMainCard>(*input.days, [](const GrowthMainCardInput &days, QWidget *parent) { return new GrowthMainCard(days, nullptr, parent); });
    else
        m_days->hide();
    if (input.months) {
        // The stage is captured by value, so the function that makes the card does not depend on
        // this object.
        m_months->feed<MonthBarsCard>(*input.months, [stage = m_stage](const StageMonthBars &bars, QWidget *parent) {
            return new MonthBarsCard(bars.title, bars.months, bars.height, stage, parent);
        });
    } else {
        m_months->hide();
    }
}

// The placer has to be set before the first setInput, since it is what puts a new card into the
// grid.
StageDetailRow::StageDetailRow(FunnelStep stage, std::function<void(const QString &, AppSection)> openApp, QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_openApp(std::move(openApp))
    , m_layout(new AdaptiveGridLayout(kDetailPanelWidth, 12, 12, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setTileRows(true);
    m_cards.setPlacer(appendPlacer(m_layout));
}

// Adds one panel to the row, or updates it if it is already there. Without an input it returns
// before the key is handed on, so the reconcile that follows gets a list without this panel.
template<class Card, class T, class Make, class Feed>
void StageDetailRow::place(QStringList &keys, const QString &key, const std::optional<T> &input, Make make, Feed feed)
{
    if (!input)
        return;
    // Set only when the maker runs. A new card already got the input through its constructor, so
    // only a card that existed before is fed; otherwise a new one would be filled twice.
    bool made = false;
    auto *card = keyedBlock<Card>(this, m_cards, keys, key, [&]() -> QWidget * {
        made = true;
        return make(*input);
    });
    if (!made)
        feed(card, *input);
}

// Each panel has a fixed key, one function that makes it and one that feeds it. The makers also
// pass the stage and the open callback, which are set at construction, while the feeders pass only
// what can change between inputs.
void StageDetailRow::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    QStringList keys;
    place<ByAppCard>(
        keys, QStringLiteral("byApp"), input.byApp,
        [this](const Input::ByApp &byApp) { return new ByAppCard(byApp.row, m_stage, byApp.icons, m_openApp, this); },
        [](ByAppCard *card, const Input::ByApp &byApp) { card->setInput(byApp.row, byApp.icons); });
    place<BySourceCard>(
        keys, QStringLiteral("bySource"), input.sources,
        [this](const Input::Sources &sources) { return new BySourceCard(sources.rows, m_stage, sources.period, this); },
        [](BySourceCard *card, const Input::Sources &sources) { card->setInput(sources.rows, sources.period); });
    place<DaySevenCard>(
        keys, QStringLiteral("daySeven"), input.daySeven,
        [this](const Input::DaySeven &daySeven) { return new DaySevenCard(daySeven.rows, daySeven.since, this); },
        [](DaySevenCard *card, const Input::DaySeven &daySeven) { card->setInput(daySeven.rows, daySeven.since); });
    place<PartsCard>(
        keys, QStringLiteral("parts"), input.parts,
        [this](const Input::Parts &parts) { return new PartsCard(parts.parts, parts.estimate, m_stage, this); },
        [](PartsCard *card, const Input::Parts &parts) { card->setInput(parts.parts, parts.estimate); });
    // The height is given only when the card is made. The title goes through both paths and has to
    // be the same in each, or it would change with the first update.
    place<MonthBarsCard>(
        keys, QStringLiteral("months"), input.months,
        [this](const QList<MonthCount> &months) { return new MonthBarsCard(QStringLiteral("By month"), months, 120, m_stage, this); },
        [](MonthBarsCard *card, const QList<MonthCount> &months) { card->setInput(QStringLiteral("By month"), months); });
    place<BestMonthCard>(
        keys, QStringLiteral("bestMonth"), input.bestMonth, [this](const MonthCount &best) { return new BestMonthCard(best, m_stage, this); },
        [](BestMonthCard *card, const MonthCount &best) { card->setInput(best); });
    // Has to follow the last place call, as the keys are incomplete before that and a panel still
    // wanted would be missing from the list.
    m_cards.reconcile(keys);
    // Each panel keeps its own height at the top of its line.
    for (QWidget *card : m_cards.widgets())
        m_layout->setAlignment(card, Qt::AlignTop);
}

// The layout is created on its own and installed here; the placer then appends each new card to
// it.
StageInsightRow::StageInsightRow(FunnelStep stage, std::function<void(const NextStep &)> run, QWidget *parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_run(std::move(run))
    , m_layout(makeInsightRow())
{
    setLayout(m_layout);
    m_cards.setPlacer(appendPlacer(m_layout));
}

void StageInsightRow::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    QStringList keys;
    // Works like StageDetailRow::place, but every card here is an InsightCard, so the type is
    // fixed and only the key, the finding and the two functions vary.
    const auto place = [&](const QString &key, const auto &finding, auto make, auto feed) {
        if (!finding)
            return;
        bool made = false;
        auto *card = keyedBlock<InsightCard>(this, m_cards, keys, key, [&]() -> QWidget * {
            made = true;
            return make(*finding);
        });
        if (!made)
            feed(card, *finding);
    };
    // What moved and the stage's insight share one maker and one feeder; their different keys keep
    // them two separate cards.
    const auto insightCard = [this](const StageInsight &finding) { return makeStageInsightCard(finding, m_stage); };
    place(QStringLiteral("whatMoved"), input.moved, insightCard, &setStageInsight);
    place(QStringLiteral("stageInsight"), input.insight, insightCard, &setStageInsight);
    // The button runs the step shown at the time of the click.
    place(QStringLiteral("nextStep"), input.next, [this](const NextStep &step) {
        return makeNextStepCard(step, [this] {
            // Since the step is read from m_input, a card that is only fed new texts needs no new
            // callback. The checks cover an unset callback and an input that no longer has a step.
            if (m_run && m_input && m_input->next)
                m_run(*m_input->next);
        });
    }, &setNextStep);
    // When the input has no findings the list is empty, and the row is reconciled against no cards
    // at all.
    m_cards.reconcile(keys);
}

} // namespace velmora::stages
