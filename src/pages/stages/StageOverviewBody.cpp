#include "pages/stages/StageOverviewBody.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/SideBySideCard.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageFunnel.h"
#include "pages/stages/StageInsightViews.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageTexts.h"
#include "pages/stages/StageWidgets.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::stages {

using overview::OverviewFunnelModel;

StageOverviewBody::StageOverviewBody(PageContext context, FunnelStep stage, QList<TrackedApp> apps, OverviewPeriod period,
                                     QHash<QString, allapps::AppOverviewData> overviews, PayingSlots paying, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_stage(stage)
    , m_apps(std::move(apps))
    , m_period(period)
    , m_overviews(std::move(overviews))
    , m_slots(std::move(paying))
    , m_layout(bareColumn(this, 20))
{
    const QStringList ids = appIdsOf(m_apps);
    if (m_context.store) {
        m_load = new StageLoad(*m_context.store, m_stage, ids, m_period, this);
        connect(m_load, &StageLoad::changed, this, &StageOverviewBody::rebuild);
        connect(m_context.store, &MainStore::dashboardsChanged, this, &StageOverviewBody::rebuild);
    }
    if (m_stage == FunnelStep::pageViews && m_apps.size() >= 2) {
        m_sideBySide = new SideBySideCard(m_context.store, m_apps, m_period, [openApp = m_context.openApp](const QString &appId) {
            if (openApp)
                openApp(appId, AppSection::stagePageViews);
        });
    }
    rebuild();
}

StageOverviewBody::~StageOverviewBody()
{
    delete m_sideBySide; // not in the layout while the body is rebuilt
}

QString StageOverviewBody::taskIdentity(qint64 generation) const
{
    const QStringList ids = appIdsOf(m_apps);
    return ids.join(QLatin1Char(',')) + QLatin1Char('|') + overviewPeriodRawValue(m_period) + QLatin1Char('|')
        + QString::number(rawValue(m_stage)) + QLatin1Char('|') + QString::number(generation);
}

void StageOverviewBody::runTask(qint64 generation)
{
    const QString identity = taskIdentity(generation);
    if (identity == m_taskIdentity)
        return;
    m_taskIdentity = identity;
    m_generation = generation;
    if (m_load)
        m_load->run();
    if (m_sideBySide)
        m_sideBySide->load(generation);
}

StageInputs StageOverviewBody::inputs() const
{
    StageInputs in;
    in.stage = m_stage;
    in.apps = m_apps;
    in.period = m_period;
    in.overviews = m_overviews;
    if (m_context.store) {
        const auto found = m_context.store->dashboards().constFind(dashboardPeriod(m_period));
        if (found != m_context.store->dashboards().cend() && found.value())
            in.dashboard = found.value()->home();
    }
    if (m_load) {
        const StageLoadState &state = m_load->state();
        in.downloads = state.downloads;
        in.facts = state.facts;
        in.pageViews = state.pageViews;
        in.pageViewsTrend = state.pageViewsTrend;
        in.revenue = state.revenue;
    }
    return in;
}

std::optional<OverviewFunnelModel> StageOverviewBody::funnelModel() const
{
    return stageFunnelModel(inputs());
}

QStringList StageOverviewBody::sectionNames() const
{
    QStringList names;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget *section = m_layout->itemAt(i)->widget())
            names << section->objectName();
    }
    return names;
}

void StageOverviewBody::open(AppSection section) const
{
    if (m_context.openPage)
        m_context.openPage(section, std::nullopt);
}

void StageOverviewBody::rebuild()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != m_sideBySide) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const StageInputs in = inputs();
    const std::optional<OverviewFunnelModel> model = stageFunnelModel(in);
    const OverviewFunnelModel::Row *row = model ? model->row(m_stage) : nullptr;
    const auto add = [this](QWidget *section, const QString &name) {
        if (!section)
            return;
        section->setObjectName(name);
        m_layout->addWidget(section);
    };
    add(topRow(in, model), QStringLiteral("topRow"));
    const QHash<QString, RevenueData> &revenue = in.revenue;
    const QList<TrackedApp> shownApps = m_apps.size() >= 2 ? m_apps : QList<TrackedApp> {};
    if (m_stage == FunnelStep::paying && m_slots.customerMix) {
        const auto mix = payingMix(in.appIds(), revenue);
        if (showsPayingMix(mix))
            add(m_slots.customerMix({ *mix, payingCustomers(in.appIds(), revenue), m_period, shownApps }), QStringLiteral("customerMix"));
    }
    if (m_sideBySide) {
        m_layout->addWidget(m_sideBySide);
        m_sideBySide->show();
    }
    if (row && row->value)
        add(growthCard(in, row), QStringLiteral("growth"));
    if (m_stage == FunnelStep::paying && m_slots.timeline) {
        const auto range = payingRange(in.appIds(), revenue);
        if (showsPayingTimeline(range))
            add(m_slots.timeline({ *range->events, range->from, range->to, shownApps }), QStringLiteral("payingTimeline"));
    }
    add(detailRow(in, row), QStringLiteral("detail"));
    add(insightRow(in, model, row), QStringLiteral("insights"));
    add(improveSection(in), QStringLiteral("improve"));
    add(footer(in), QStringLiteral("footer"));
}

QWidget *StageOverviewBody::topRow(const StageInputs &in, const std::optional<OverviewFunnelModel> &model)
{
    const OverviewFunnelModel::Row *row = model ? model->row(m_stage) : nullptr;
    auto *top = new QWidget;
    auto *layout = bareRow(top, 16);

    auto *headline = new QWidget;
    auto *column = bareColumn(headline, 10);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new StepIcon(stepIconStyle(m_stage, 30)));
    titleRow->addWidget(new TextLabel(funnelStepTitle(m_stage), uiFont(17, QFont::DemiBold), RDColor::ink));
    titleRow->addStretch(1);
    auto *periodLabel = new TextLabel(stagePeriodLabel(in), uiFont(11), RDColor::muted);
    periodLabel->setObjectName(QStringLiteral("periodLabel"));
    titleRow->addWidget(periodLabel);
    column->addLayout(titleRow);

    auto *value = new TextLabel(row ? stageRowValueText(*row) : text::dash, uiFont(56, QFont::Bold, -1.2, true), RDColor::ink);
    value->setObjectName(QStringLiteral("stageValue"));
    value->setKeepsIdealWidth(true);
    value->setToolTip(row && row->detail ? plainToolTip(*row->detail) : QString());
    column->addWidget(value);
    if (model) {
        if (const auto sentence = stageHeadlineSentence(in, *model, row)) {
            auto *label = new TextLabel(*sentence, uiFont(15), RDColor::secondary);
            label->setObjectName(QStringLiteral("stageSentence"));
            label->setLines(TextLabel::Lines::wrap);
            column->addWidget(label);
        }
    }
    if (row) {
        if (const auto change = stageRowChangeText(*row, m_period)) {
            const DynamicColor tone = change->tone == OverviewFunnelModel::Tone::up ? RDColor::good
                : change->tone == OverviewFunnelModel::Tone::down                  ? RDColor::bad
                                                                                    : RDColor::muted;
            auto *label = new TextLabel(change->text, uiFont(13, QFont::Medium, 0, true), tone);
            label->setObjectName(QStringLiteral("stageChange"));
            column->addWidget(label);
        }
    }
    column->addStretch(1);
    layout->addWidget(headline, 1);
    if (model) {
        auto *card = new NeighbourRowsCard(*model, m_stage, [this](AppSection section) { open(section); });
        card->setObjectName(QStringLiteral("neighbours"));
        card->setFixedWidth(360);
        layout->addWidget(card, 0, Qt::AlignVCenter);
    }
    return top;
}

QWidget *StageOverviewBody::growthCard(const StageInputs &in, const OverviewFunnelModel::Row *row)
{
    const QList<MonthCount> months = stageMonthCounts(in);
    const bool anyDaily = std::any_of(row->daily.cbegin(), row->daily.cend(), [](double v) { return v > 0; });
    bool dayChart = false;
    if (!row->daily.isEmpty() && m_period != OverviewPeriod::all) {
        const bool monthAbove0 = std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value && *m.value > 0; });
        dayChart = anyDaily || !monthAbove0;
    }
    if (!dayChart) {
        const bool anyMonth = std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value.has_value(); });
        if (!anyMonth)
            return nullptr;
        return new MonthBarsCard(funnelStepTitle(m_stage) + QStringLiteral(" by month"), months, 200, m_stage);
    }
    GrowthMainCardInput input;
    input.step = m_stage;
    input.title = funnelStepTitle(m_stage) + QStringLiteral(" a day");
    input.series = stageGrowthSeries(in, *row);
    input.style = m_stage == FunnelStep::paying ? GrowthChartStyle::bars : GrowthChartStyle::line;
    input.markers = stageReleaseMarkers(in);
    if (in.apps.size() < 2)
        input.compare = stagePreviousPeriodPoints(*row);
    if (overviewPeriodBeforePhrase(m_period))
        input.compareLabel = home::OverTimeModel::levelLabel(m_period);
    input.height = 220;
    input.format = [](double value) { return overview::formatCompactCount(value); };
    return new GrowthMainCard(input);
}

QWidget *StageOverviewBody::detailRow(const StageInputs &in, const OverviewFunnelModel::Row *row)
{
    const QList<MonthCount> months = stageMonthCounts(in);
    const QList<SourceRow> sources = stageSourceRows(in);
    const QList<overview::Funnel::Part> parts = row ? row->parts : QList<overview::Funnel::Part> {};
    const bool hasDaily = m_period != OverviewPeriod::all && row
        && std::any_of(row->daily.cbegin(), row->daily.cend(), [](double v) { return v > 0; });
    auto *detail = new QWidget;
    auto *layout = bareRow(detail, 12);
    if (m_apps.size() >= 2 && m_stage != FunnelStep::pageViews && row && row->shares.size() >= 2)
        layout->addWidget(new ByAppCard(*row, m_stage, iconUrls(), m_context.openApp), 1, Qt::AlignTop);
    if (!sources.isEmpty()) {
        layout->addWidget(new BySourceCard(sources, m_stage, m_period), 1, Qt::AlignTop);
    } else if (m_stage == FunnelStep::retained) {
        if (const QList<DaySevenRow> daySeven = daySevenRows(in); !daySeven.isEmpty())
            layout->addWidget(new DaySevenCard(daySeven, daySevenSince(in)), 1, Qt::AlignTop);
    } else if (!parts.isEmpty()) {
        layout->addWidget(new PartsCard(parts, row && row->estimate, m_stage), 1, Qt::AlignTop);
    }
    const bool monthPanel = !(m_apps.size() >= 2 && (!sources.isEmpty() || !parts.isEmpty()));
    if (monthPanel && hasDaily) {
        if (std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value.has_value(); }))
            layout->addWidget(new MonthBarsCard(QStringLiteral("By month"), months, 120, m_stage), 1, Qt::AlignTop);
    } else if (monthPanel && m_period != OverviewPeriod::all) {
        if (const auto best = bestMonth(months); best && best->value)
            layout->addWidget(new BestMonthCard(*best, m_stage), 1, Qt::AlignTop);
    }
    detail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return detail;
}

QWidget *StageOverviewBody::insightRow(const StageInputs &in, const std::optional<OverviewFunnelModel> &model, const OverviewFunnelModel::Row *row)
{
    const auto moved = whatMovedInsight(in, stageSourceRows(in), stageMonthCounts(in));
    const auto insight = stageInsight(in, model, row);
    const auto next = stageNextStep(in);
    if (!moved && !insight && !next)
        return nullptr;
    auto *cards = new QWidget;
    QHBoxLayout *layout = makeInsightRow();
    cards->setLayout(layout);
    if (moved) {
        QWidget *card = makeStageInsightCard(*moved, m_stage);
        card->setObjectName(QStringLiteral("whatMoved"));
        layout->addWidget(card, 1);
    }
    if (insight) {
        QWidget *card = makeStageInsightCard(*insight, m_stage);
        card->setObjectName(QStringLiteral("stageInsight"));
        layout->addWidget(card, 1);
    }
    if (next) {
        QWidget *card = makeNextStepCard(*next, [this, step = *next] {
            if (step.appId) {
                if (m_context.openApp)
                    m_context.openApp(*step.appId, step.page);
            } else {
                open(step.page);
            }
        });
        card->setObjectName(QStringLiteral("nextStep"));
        layout->addWidget(card, 1);
    }
    cards->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return cards;
}

QHash<QString, QUrl> StageOverviewBody::iconUrls() const
{
    QHash<QString, QUrl> icons;
    for (const TrackedApp &app : m_apps) {
        if (!app.iconUrl)
            continue;
        const QUrl url(*app.iconUrl);
        if (url.isValid() && !url.isEmpty())
            icons.insert(app.id, url);
    }
    return icons;
}

QWidget *StageOverviewBody::improveSection(const StageInputs &in)
{
    QList<std::pair<AppSection, std::optional<ChildFact>>> cards;
    for (AppSection section : stageChildPages(m_stage))
        cards.append({ section, childFactRows(in, section) });
    return new ImproveSection(m_stage, cards, [this](AppSection section) { open(section); });
}

QWidget *StageOverviewBody::footer(const StageInputs &in)
{
    const QList<DataSourceItem> items = stageDataSources(in, QDateTime::currentDateTime());
    return new DataSourcesFooter(std::vector<DataSourceItem>(items.cbegin(), items.cend()), std::nullopt,
                                 [store = QPointer<MainStore>(m_context.store)] {
                                     if (store)
                                         store->refresh();
                                 });
}

} // namespace velmora::stages
