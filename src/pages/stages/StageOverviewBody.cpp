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
    m_overviews = overviews;
    ++m_overviewsVersion;
    if (period == m_period)
        return;
    m_period = period;
    if (m_load)
        m_load->setPeriod(period);
    if (m_sideBySide)
        m_sideBySide->setPeriod(period);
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
    return found != m_context.store->dashboards().cend() && found.value() ? found.value()->home() : nullptr;
}

std::optional<QDateTime> StageOverviewBody::lastSync() const
{
    return m_context.settings ? m_context.settings->date(SettingKey::lastSuccessfulSync) : std::nullopt;
}

StageOverviewBody::Sources StageOverviewBody::sources() const
{
    Sources sources;
    sources.overviews = m_overviewsVersion;
    sources.dashboard = dashboard();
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

template<class T>
void StageOverviewBody::placeSection(QStringList &names, const QString &name, std::optional<T> &shown, const T &drawn,
                                     const std::function<QWidget *()> &make)
{
    QWidget *holder = m_sections.find(name);
    if (holder && shown && *shown == drawn) {
        names << name;
        return;
    }
    QWidget *inside = make();
    if (!inside) {
        shown.reset(); // the section leaves with its block
        return;
    }
    shown = drawn;
    holder = m_sections.ensure(name, [&name] {
        auto *made = new QWidget;
        made->setObjectName(name);
        bareColumn(made, 0);
        return made;
    });
    if (QLayoutItem *item = holder->layout()->itemAt(0))
        retireWidget(item->widget());
    holder->layout()->addWidget(inside);
    holder->setSizePolicy(inside->sizePolicy());
    names << name;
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
    if (!kept || shown != input) {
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
    const RenderKey key { drawn, m_load && m_load->running(), lastSync(), now().date() };
    if (m_rendered == key)
        return;
    m_rendered = key;
    const StageInputs in = inputs();
    const std::optional<OverviewFunnelModel> model = stageFunnelModel(in);
    const OverviewFunnelModel::Row *row = model ? model->row(m_stage) : nullptr;
    QStringList names;

    // The headline and its funnel read the overviews, the period's dashboard and the page views; the
    // chart adds the revenue of the paying stage; the detail panels read everything.
    Sources headline = drawn;
    headline.load.downloads = headline.load.facts = headline.load.revenue = 0;
    Sources chart = drawn;
    chart.load.downloads = chart.load.facts = 0;
    placeSection(names, QStringLiteral("topRow"), m_drawn.topRow, headline, [&] { return topRow(in, model); });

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
    if (row && row->value)
        placeSection(names, QStringLiteral("growth"), m_drawn.growth, chart, [&] { return growthCard(in, row); });
    if (m_stage == FunnelStep::paying) {
        const auto range = payingRange(in.appIds(), in.revenue);
        std::optional<PayingTimelineInput> input;
        if (showsPayingTimeline(range))
            input = PayingTimelineInput { *range->events, range->from, range->to, shownApps };
        placePaying(names, QStringLiteral("payingTimeline"), input, m_drawn.timeline, m_slots.timeline);
    }
    placeSection(names, QStringLiteral("detail"), m_drawn.detail, drawn, [&] { return detailRow(in, row); });

    const Insights cards { whatMovedInsight(in, stageSourceRows(in), stageMonthCounts(in)), stageInsight(in, model, row), stageNextStep(in) };
    placeSection(names, QStringLiteral("insights"), m_drawn.insights, cards, [&] { return insightRow(cards); });

    ImproveCards improve;
    for (AppSection section : stageChildPages(m_stage))
        improve.append({ section, childFactRows(in, section) });
    placeSection(names, QStringLiteral("improve"), m_drawn.improve, improve,
                 [&]() -> QWidget * { return new ImproveSection(m_stage, improve, [this](AppSection section) { open(section); }); });

    const QList<DataSourceItem> items = stageDataSources(in, now().toLocalTime());
    footer()->setInput({ std::vector<DataSourceItem>(items.cbegin(), items.cend()), key.updated });
    m_sections.ensure(QStringLiteral("footer"), [this] { return m_footer.data(); });
    names << QStringLiteral("footer");

    m_sections.reconcile(names);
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
        input.compareLabel = overview::OverTimeModel::levelLabel(m_period);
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

QWidget *StageOverviewBody::insightRow(const Insights &cards)
{
    if (!cards.moved && !cards.insight && !cards.next)
        return nullptr;
    auto *row = new QWidget;
    QHBoxLayout *layout = makeInsightRow();
    row->setLayout(layout);
    if (cards.moved) {
        QWidget *card = makeStageInsightCard(*cards.moved, m_stage);
        card->setObjectName(QStringLiteral("whatMoved"));
        layout->addWidget(card, 1);
    }
    if (cards.insight) {
        QWidget *card = makeStageInsightCard(*cards.insight, m_stage);
        card->setObjectName(QStringLiteral("stageInsight"));
        layout->addWidget(card, 1);
    }
    if (cards.next) {
        QWidget *card = makeNextStepCard(*cards.next, [this, step = *cards.next] {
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
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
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

DataSourcesFooter *StageOverviewBody::footer()
{
    if (!m_footer) {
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
