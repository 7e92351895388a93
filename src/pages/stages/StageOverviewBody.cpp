/*
 * Builds a stage page as a column of named sections and keeps it in step with its data. The data
 * comes from the overviews given to setOverviews, the store's dashboards and a StageLoad, and
 * inputs() gathers it into the one StageInputs that the section inputs are derived from. Changes
 * only emit renderWanted: render() has to be called from outside, and so does runTask, which
 * starts the loads. render() first compares counters with those of the last drawing, then places
 * the sections from top to bottom and hands their names to m_sections.reconcile. Without a store
 * there is no StageLoad and no dashboard.
 */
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
#include "pages/stages/StageBlocks.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageFunnel.h"
#include "pages/stages/StageInsightViews.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageTexts.h"
#include "pages/stages/StageWidgets.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::stages {

using overview::OverviewFunnelModel;

StageOverviewBody::StageOverviewBody(PageContext context, FunnelStep stage, QList<TrackedApp> apps, OverviewPeriod period, PayingSlots paying,
                                     QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_stage(stage)
    , m_apps(std::move(apps))
    , m_period(period)
    , m_slots(std::move(paying))
    , m_layout(bareColumn(this, 20))
{
    m_sections.setPlacer(boxPlacer(m_layout));
    if (m_context.store) {
        m_load = new StageLoad(*m_context.store, m_stage, appIdsOf(m_apps), m_period, this);
        connect(m_load, &StageLoad::changed, this, &StageOverviewBody::renderWanted);
        // Every period's overview lands here, prefetches included; a render redraws only when the
        // page's own period changed.
        connect(m_context.store, &MainStore::dashboardsChanged, this, &StageOverviewBody::renderWanted);
    }
    // This card compares the apps on the page-views stage, which is why detailInput leaves its
    // by-app block out for that stage.
    if (m_stage == FunnelStep::pageViews && m_apps.size() >= 2) {
        m_sideBySide = new SideBySideCard(m_context.store, m_apps, m_period, [openApp = m_context.openApp](const QString &appId) {
            if (openApp)
                openApp(appId, AppSection::stagePageViews);
        });
        m_sideBySide->setObjectName(QStringLiteral("sideBySide"));
    }
}

StageOverviewBody::~StageOverviewBody()
{
    delete m_sideBySide; // made before its first render places it
}

void StageOverviewBody::setOverviews(OverviewPeriod period, const QHash<QString, overview::AppOverviewData> &overviews)
{
    // New overviews alone emit nothing here; they only move the counter that the next render()
    // compares.
    if (overviews != m_overviews) {
        m_overviews = overviews;
        ++m_overviewsVersion; // equal answers (a refresh) leave the render nothing to do
    }
    if (period == m_period)
        return;
    // m_period is set before the load is told, because StageLoad::setPeriod emits changed, which
    // asks for a render, and a render reads m_period.
    m_period = period;
    if (m_load)
        m_load->setPeriod(period);
    if (m_sideBySide)
        m_sideBySide->setPeriod(period);
}

void StageOverviewBody::setApps(const QList<TrackedApp> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    // The load is only pointed at the new ids here. They are part of the task identity, so the
    // next runTask starts a run for them. When the apps differ in something other than their ids,
    // a running load carries on.
    if (m_load)
        m_load->setAppIds(appIdsOf(apps));
    if (m_sideBySide)
        m_sideBySide->setApps(apps);
    emit renderWanted();
}

StageOverviewBody::TaskIdentity StageOverviewBody::taskIdentity(qint64 generation) const
{
    return {appIdsOf(m_apps), m_period, m_stage, generation};
}

void StageOverviewBody::runTask(qint64 generation)
{
    const TaskIdentity identity = taskIdentity(generation);
    // Asking again for the same apps, period, stage and generation starts nothing, so a running
    // load is not restarted. Another generation loads an unchanged page anew.
    if (identity == m_taskIdentity)
        return;
    m_taskIdentity = identity;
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
    in.dashboard = dashboard();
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

const overview::OverviewData *StageOverviewBody::dashboard() const
{
    if (!m_context.store)
        return nullptr;
    const auto found = m_context.store->dashboards().constFind(dashboardPeriod(m_period));
    // Null has three causes that callers need not tell apart: the period has no entry, its entry
    // is empty, or the answer holds no home data.
    return found != m_context.store->dashboards().cend() && found.value() ? found.value()->home() : nullptr;
}

std::optional<QDateTime> StageOverviewBody::lastSync() const
{
    return m_context.settings ? m_context.settings->date(SettingKey::lastSuccessfulSync) : std::nullopt;
}

StageOverviewBody::Sources StageOverviewBody::sources() const
{
    // Counters stand for the data here, so render() can tell whether anything changed without
    // comparing whole payloads. Data that a section starts to use from a new origin needs its own
    // mark in this record, or its changes will not be drawn.
    Sources sources;
    sources.overviews = m_overviewsVersion;
    sources.dashboard = m_context.store ? m_context.store->dashboardTicket(dashboardPeriod(m_period)) : 0;
    if (m_load)
        sources.load = m_load->versions();
    sources.period = m_period;
    return sources;
}

std::optional<OverviewFunnelModel> StageOverviewBody::funnelModel() const
{
    return stageFunnelModel(inputs());
}

QStringList StageOverviewBody::sectionNames() const
{
    QStringList names;
    for (int i = 0; i < m_layout->count(); ++i) {
        // A section hidden on purpose waits for its data; one just placed shows on the next turn.
        QWidget *section = m_layout->itemAt(i)->widget();
        if (section && !(section->isHidden() && section->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            names << section->objectName();
    }
    return names;
}

void StageOverviewBody::open(AppSection section) const
{
    if (m_context.openPage)
        m_context.openPage(section, std::nullopt);
}

QDateTime StageOverviewBody::now() const
{
    return m_context.clock ? m_context.clock->now() : QDateTime::currentDateTimeUtc();
}

template<class Block, class Make>
Block *StageOverviewBody::placeBlock(QStringList &names, const QString &name, Make make)
{
    names << name;
    // The cast relies on a name belonging to one Block type: a section found under this name is
    // taken to be a Block without a check. The object name set here is also what sectionNames
    // reports.
    return static_cast<Block *>(m_sections.ensure(name, [&name, &make]() -> QWidget * {
        Block *made = make();
        made->setObjectName(name);
        return made;
    }));
}

template<class Input>
void StageOverviewBody::placePaying(QStringList &names, const QString &name, const std::optional<Input> &input, std::optional<Input> &shown,
                                    const std::function<QWidget *(QWidget *kept, const Input &)> &slot)
{
    QWidget *kept = m_sections.find(name);
    if (!input) {
        // A reload (another period, a refresh) starts without the revenue it will bring back: the
        // section keeps its place out of sight until then, so what the user picked in it stays.
        if (kept && m_load && m_load->running()) {
            kept->hide();
            names << name;
        }
        return;
    }
    QWidget *section = kept;
    // With the same input as last time a kept section is left untouched, so returning figures only
    // bring it back into view. Without a kept section the slot runs even for equal input, since
    // there is no widget to show.
    if (!kept || shown != input) {
        // For a kept section the slot has to update that widget and return it: any other widget
        // returned would not be placed, because only the branch for a missing section calls
        // ensure. A missing slot or a null result leaves the section out.
        section = slot ? slot(kept, *input) : nullptr;
        if (!section)
            return;
        shown = input;
    }
    if (kept) {
        kept->show(); // it may have waited out of sight for this input
    } else {
        section->setObjectName(name);
        m_sections.ensure(name, [section] { return section; });
    }
    names << name;
}

void StageOverviewBody::render()
{
    const Sources drawn = sources();
    // The running flag is part of the key because placePaying treats missing input differently
    // while a load runs, so the same data can need another drawing once it ends. The date is in it
    // so that a page left open is drawn again on a new day.
    const RenderKey key { drawn, m_load && m_load->running(), lastSync(), now().date() };
    if (m_rendered == key)
        return;
    m_rendered = key;
    const StageInputs in = inputs();
    const std::optional<OverviewFunnelModel> model = stageFunnelModel(in);
    // The row points into the model, so the model has to live as long as the row is used below.
    const OverviewFunnelModel::Row *row = model ? model->row(m_stage) : nullptr;
    QStringList names;

    placeBlock<StageHeadline>(names, QStringLiteral("topRow"), [this] {
        return new StageHeadline(m_stage, [this](AppSection section) { open(section); });
    })->setInput(headlineInput(in, model));

    // Empty for a page of one app, so the paying sections get an app list only when there are apps
    // to tell apart.
    const QList<TrackedApp> shownApps = m_apps.size() >= 2 ? m_apps : QList<TrackedApp> {};
    if (m_stage == FunnelStep::paying) {
        const auto mix = payingMix(in.appIds(), in.revenue);
        std::optional<PayingMixInput> input;
        if (showsPayingMix(mix))
            input = PayingMixInput { *mix, payingCustomers(in.appIds(), in.revenue), m_period, shownApps };
        placePaying(names, QStringLiteral("customerMix"), input, m_drawn.customerMix, m_slots.customerMix);
    }
    if (m_sideBySide) {
        m_sections.ensure(QStringLiteral("sideBySide"), [this] { return m_sideBySide.data(); });
        names << QStringLiteral("sideBySide");
    }
    // Without a figure for the stage there is no growth section, even if month counts exist.
    if (row && row->value) {
        if (const std::optional<StageGrowthInput> growth = growthInput(in, *row))
            placeBlock<StageGrowthBlock>(names, QStringLiteral("growth"), [this] { return new StageGrowthBlock(m_stage); })->setInput(*growth);
    }
    if (m_stage == FunnelStep::paying) {
        const auto range = payingRange(in.appIds(), in.revenue);
        std::optional<PayingTimelineInput> input;
        if (showsPayingTimeline(range))
            input = PayingTimelineInput { *range->events, range->from, range->to, shownApps };
        placePaying(names, QStringLiteral("payingTimeline"), input, m_drawn.timeline, m_slots.timeline);
    }
    placeBlock<StageDetailRow>(names, QStringLiteral("detail"), [this] {
        return new StageDetailRow(m_stage, m_context.openApp);
    })->setInput(detailInput(in, row));

    // All three parts are optional, and the row is placed only when at least one of them is there.
    const StageInsightsInput insights { whatMovedInsight(in, stageSourceRows(in), stageMonthCounts(in)), stageInsight(in, model, row),
                                        stageNextStep(in) };
    if (!insights.isEmpty()) {
        placeBlock<StageInsightRow>(names, QStringLiteral("insights"), [this] {
            return new StageInsightRow(m_stage, [this](const NextStep &step) {
                // A step that names an app goes through openApp; one without opens its page for
                // the current selection.
                if (!step.appId)
                    open(step.page);
                else if (m_context.openApp)
                    m_context.openApp(*step.appId, step.page);
            });
        })->setInput(insights);
    }

    ImproveCards improve;
    for (AppSection section : stageChildPages(m_stage))
        improve.append({ section, childFactRows(in, section) });
    placeBlock<ImproveSection>(names, QStringLiteral("improve"), [&] {
        return new ImproveSection(m_stage, improve, [this](AppSection section) { open(section); });
    })->setInput(improve);

    const QList<DataSourceItem> items = stageDataSources(in, now().toLocalTime());
    // The time shown is the one stored in the key, so what is drawn and what the next render()
    // compares are the same value.
    footer()->setInput({ std::vector<DataSourceItem>(items.cbegin(), items.cend()), key.updated });
    m_sections.ensure(QStringLiteral("footer"), [this] { return m_footer.data(); });
    names << QStringLiteral("footer");

    // The list now holds this drawing's sections in display order, so a section must add its name
    // before this call to be kept.
    m_sections.reconcile(names);
}

StageHeadlineInput StageOverviewBody::headlineInput(const StageInputs &in, const std::optional<OverviewFunnelModel> &model) const
{
    const OverviewFunnelModel::Row *row = model ? model->row(m_stage) : nullptr;
    StageHeadlineInput input;
    input.period = stagePeriodLabel(in);
    // A stage without a row still gets its headline, with a dash as the value and no change. The
    // sentence needs only the model and is built even when the row is null.
    input.value = row ? stageRowValueText(*row) : text::dash;
    if (row && row->detail)
        input.valueTip = *row->detail;
    if (model) {
        input.sentence = stageHeadlineSentence(in, *model, row);
        input.neighbours = stageNeighbours(*model, m_stage);
    }
    if (row)
        input.change = stageRowChangeText(*row, m_period);
    return input;
}

// Chooses between a chart by day and bars by month, and gives none when neither has anything to
// draw.
std::optional<StageGrowthInput> StageOverviewBody::growthInput(const StageInputs &in, const OverviewFunnelModel::Row &row) const
{
    const QList<MonthCount> months = stageMonthCounts(in);
    const bool anyDaily = std::any_of(row.daily.cbegin(), row.daily.cend(), [](double v) { return v > 0; });
    bool dayChart = false;
    if (!row.daily.isEmpty() && m_period != OverviewPeriod::all) {
        const bool monthAbove0 = std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value && *m.value > 0; });
        // Days win if one of them is above zero, or if the months have nothing above zero either.
        // Days 0, 0, 0 with months 0 and 40 give the month bars; the same days with months 0 and 0
        // give a flat day chart.
        dayChart = anyDaily || !monthAbove0;
    }
    StageGrowthInput growth;
    if (!dayChart) {
        // A month counted as 0 is enough for the bars, unlike the test above; only months without
        // any value leave the section out.
        const bool anyMonth = std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value.has_value(); });
        if (!anyMonth)
            return std::nullopt;
        growth.months = StageMonthBars { funnelStepTitle(m_stage) + QStringLiteral(" by month"), months, 200 };
        return growth;
    }
    GrowthMainCardInput input;
    input.step = m_stage;
    input.title = funnelStepTitle(m_stage) + QStringLiteral(" a day");
    input.series = stageGrowthSeries(in, row);
    input.style = m_stage == FunnelStep::paying ? GrowthChartStyle::bars : GrowthChartStyle::line;
    input.markers = stageReleaseMarkers(in);
    // The previous period is drawn for one app only; with several apps the chart shows their
    // series without it.
    if (in.apps.size() < 2)
        input.compare = stagePreviousPeriodPoints(row);
    if (overviewPeriodBeforePhrase(m_period))
        input.compareLabel = overview::OverTimeModel::levelLabel(m_period);
    input.height = 220;
    // A plain function, so that equal inputs compare equal.
    input.format = &overview::formatCompactCount;
    growth.days = std::move(input);
    return growth;
}

StageDetailInput StageOverviewBody::detailInput(const StageInputs &in, const OverviewFunnelModel::Row *row) const
{
    const QList<MonthCount> months = stageMonthCounts(in);
    const QList<SourceRow> sources = stageSourceRows(in);
    const QList<overview::Funnel::Part> parts = row ? row->parts : QList<overview::Funnel::Part> {};
    // The days test matches the one in growthInput: where it holds, the growth section draws days,
    // so the months are still free to be shown here.
    const bool hasDaily = m_period != OverviewPeriod::all && row
        && std::any_of(row->daily.cbegin(), row->daily.cend(), [](double v) { return v > 0; });
    StageDetailInput detail;
    // A split by app needs at least two shares; with one there is nothing to compare.
    if (m_apps.size() >= 2 && m_stage != FunnelStep::pageViews && row && row->shares.size() >= 2) {
        // The card reads the shares alone.
        OverviewFunnelModel::Row shares;
        shares.step = row->step;
        shares.estimate = row->estimate;
        shares.shares = row->shares;
        detail.byApp = StageDetailInput::ByApp { shares, iconUrls() };
    }
    // At most one of the three blocks is filled, and sources come first. The retained stage does
    // not fall back to its parts: without day-seven rows the block stays empty.
    if (!sources.isEmpty()) {
        detail.sources = StageDetailInput::Sources { sources, m_period };
    } else if (m_stage == FunnelStep::retained) {
        if (const QList<DaySevenRow> daySeven = daySevenRows(in); !daySeven.isEmpty())
            detail.daySeven = StageDetailInput::DaySeven { daySeven, daySevenSince(in) };
    } else if (!parts.isEmpty()) {
        detail.parts = StageDetailInput::Parts { parts, row && row->estimate };
    }
    // With several apps the month panel gives way to sources or parts. Two apps with sources get
    // no month panel; one app with the same sources does, and so do two apps with neither.
    const bool monthPanel = !(m_apps.size() >= 2 && (!sources.isEmpty() || !parts.isEmpty()));
    // With daily figures the panel lists the months. Without them the growth section may already
    // draw the months as bars, so only the best one is named here. The all-time period gets
    // neither, as hasDaily is false for it.
    if (monthPanel && hasDaily) {
        if (std::any_of(months.cbegin(), months.cend(), [](const MonthCount &m) { return m.value.has_value(); }))
            detail.months = months;
    } else if (monthPanel && m_period != OverviewPeriod::all) {
        if (const auto best = bestMonth(months); best && best->value)
            detail.bestMonth = *best;
    }
    return detail;
}

QHash<QString, QUrl> StageOverviewBody::iconUrls() const
{
    QHash<QString, QUrl> icons;
    for (const TrackedApp &app : m_apps) {
        if (!app.iconUrl)
            continue;
        const QUrl url(*app.iconUrl);
        // Apps whose address is empty or does not parse are left out of the map, so a lookup finds
        // either a usable address or nothing.
        if (url.isValid() && !url.isEmpty())
            icons.insert(app.id, url);
    }
    return icons;
}

DataSourcesFooter *StageOverviewBody::footer()
{
    if (!m_footer) {
        // Made on first use and kept for later drawings, which only set its input. The button
        // holds the store through a QPointer, so a press after the store is gone does nothing.
        m_footer = new DataSourcesFooter([store = QPointer<MainStore>(m_context.store)] {
            if (store)
                store->refresh();
        });
        m_footer->setObjectName(QStringLiteral("footer"));
        m_footer->setNow([this] { return now(); });
    }
    return m_footer;
}

} // namespace velmora::stages
