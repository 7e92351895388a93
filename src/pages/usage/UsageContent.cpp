/*
 * Puts the usage page together from blocks stacked in one column and keeps them in step with the
 * data, period, metric and app filter. The setters store what changed and lead to renderInputs,
 * which does nothing until setPage has delivered data, then either shows the empty state alone or
 * feeds the blocks from top to bottom. A choice of tile or app chip comes back through setMetric
 * or setAppFilter. m_revision counts changes of the data, so that renderChart can tell cheaply
 * whether the chart of several apps has to be worked out again.
 */
#include "pages/usage/UsageContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/DataSourcesFooter.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/DownloadsDays.h"
#include "pages/shared/SmallViews.h"
#include "pages/usage/ActiveChart.h"
#include "pages/usage/EffectsCard.h"
#include "pages/usage/MiniStats.h"
#include "pages/usage/RetentionCard.h"

#include <QVBoxLayout>

namespace velmora::usage {

namespace {

// Each insight becomes a card, with a row per bar below its text when it has bars.
QWidget *insightRow(const std::vector<UsageInsight> &insights, QWidget *parent)
{
    auto *row = new QWidget(parent);
    AdaptiveGridLayout *layout = makeInsightRow();
    row->setLayout(layout);
    for (const UsageInsight &insight : insights) {
        // An empty detail is passed on as nullopt, so the card gets the same input as for an
        // insight without one.
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline,
                                     insight.detail && !insight.detail->isEmpty() ? insight.detail : std::nullopt, row);
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(6);
            for (const UsageInsightBar &bar : insight.bars) {
                // A bar that belongs to an app is led by the app's tag, any other by its plain
                // label. The casts give both branches of the conditional one type.
                QWidget *leading = bar.app ? static_cast<QWidget *>(new AppTag(appIdentity(*bar.app), 16, card))
                                           : static_cast<QWidget *>(new TextLabel(bar.label, uiFont(11), RDColor::secondary, card));
                card->contentLayout()->addWidget(
                    new MiniBarRow(bar.share, usageColour().withAlpha(bar.opacity), bar.value, RDColor::ink, 90, leading, card));
            }
        }
        layout->addWidget(card);
    }
    return row;
}

// Makes one series per app, coloured by its position in parts, and then adds the releases as
// markers. The earliest day plotted over all the series is tracked on the way, because the markers
// are cut off by it.
GrowthMainCardInput severalAppsChart(const UsageData &data, const UsageParts &parts, UsageMetric metric, const QString &periodRaw)
{
    GrowthMainCardInput input;
    input.step = FunnelStep::retained;
    input.title = usageMetricTitle(metric);
    input.style = metric == UsageMetric::session ? GrowthChartStyle::line : GrowthChartStyle::bars;
    input.unit = chart::TimeUnit::day;
    input.height = 210;
    // The metric is captured by value because the chart calls this function after severalAppsChart
    // has returned.
    input.format = [metric](double value) { return usageMetricValueText(metric, value); };
    std::optional<QDateTime> earliest;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TrackedApp &app = parts[i].app;
        GrowthSeries series{app.id, shortAppName(app.name), appIconUrl(app.iconUrl),
                            usageColour().withAlpha(appShadeOpacity(qsizetype(i))), {}};
        // Cuts each app's days to the chosen period before plotting, so a change of period changes
        // the series themselves.
        for (const UsageDay &day : usageLastDays(parts[i].data.days, usagePeriodDays(periodRaw))) {
            // A day the chart cannot place is left out.
            const std::optional<QDateTime> date = usageDayDate(day.date);
            if (!date)
                continue;
            series.points.append(GrowthPoint{*date, usageMetricValue(metric, day)});
            if (!earliest || *date < *earliest)
                earliest = *date;
        }
        input.series.append(series);
    }
    for (const UsageRelease &release : data.releases) {
        const std::optional<QDateTime> date = usageDayDate(release.date);
        // Releases before the first plotted day are dropped: if the series start on 3 June, one of
        // 1 June goes and one of 3 June stays. If no day could be plotted there is no lower limit,
        // and each release with a readable date is kept.
        if (date && (!earliest || *date >= *earliest))
            input.markers.append(GrowthMarker{*date, release.version});
    }
    return input;
}

} // namespace

// The app chips are missing from the list of blocks added below. Their callback puts them into the
// column when they are made, looking up where m_retention stands at that moment, so they land
// between the section title and the retention card.
UsageContent::UsageContent(QWidget *parent)
    : QWidget(parent)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
    , m_column(new QVBoxLayout(this))
    , m_empty(DrawnBlock<bool>::hiddenIn(this))
    , m_headline(DrawnBlock<GrowthHeadline::Input>::hiddenIn(this))
    , m_tiles(DrawnBlock<GrowthTileRow::Input>::hiddenIn(this))
    , m_activeChart(DrawnBlock<ActiveChart::Input>::hiddenIn(this))
    , m_appsChart(DrawnBlock<GrowthMainCard::Input>::hiddenIn(this))
    , m_miniStats(DrawnBlock<MiniStats::Input>::hiddenIn(this))
    , m_insights(DrawnBlock<std::optional<std::vector<UsageInsight>>>::hiddenIn(this))
    , m_returnTitle(DrawnBlock<std::optional<std::optional<QString>>>::hiddenIn(this))
    , m_appChips([this](AppFilterChips *chips) { m_column->insertWidget(m_column->indexOf(m_retention), chips); },
                 [this](const std::optional<QString> &picked) { setAppFilter(picked); })
    , m_retention(DrawnBlock<std::optional<RetentionInput>>::hiddenIn(this))
    , m_effects(DrawnBlock<EffectsCard::Input>::hiddenIn(this))
    , m_footer(DrawnBlock<DataSourcesFooter::Input>::hiddenIn(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // This list is the order of the page from top to bottom; a block left out would have no place
    // in the column.
    for (QWidget *block : std::initializer_list<QWidget *>{m_empty, m_headline, m_tiles, m_activeChart, m_appsChart, m_miniStats,
                                                           m_insights, m_returnTitle, m_retention, m_effects, m_footer})
        m_column->addWidget(block);
    m_returnTitle->layout()->setContentsMargins(0, 12, 0, 0);
    m_footer->layout()->setContentsMargins(0, 12, 0, 0);
    m_column->addStretch();
}

void UsageContent::setPage(const UsageData &data, const UsageParts &parts, const QString &periodRaw)
{
    // The revision moves only when the data or the parts really differ, or on the first load.
    // Sending an equal payload again therefore leaves the chart of several apps as it is.
    if (!m_loaded || !(data == m_data) || !(parts == m_parts)) {
        m_data = data;
        m_parts = parts;
        ++m_revision;
    }
    m_periodRaw = periodRaw;
    // Has to be set before renderInputs, which returns at once without it.
    m_loaded = true;
    renderInputs();
}

// Before the first setPage this just stores the period, since renderInputs returns early, and
// setPage then brings a period of its own.
void UsageContent::setPeriod(const QString &periodRaw)
{
    if (m_periodRaw == periodRaw)
        return;
    m_periodRaw = periodRaw;
    renderInputs();
}

// Stores the raw text unchecked; renderChart falls back to active devices when the text names no
// known metric.
void UsageContent::setMetric(const QString &metric)
{
    if (m_state.metric == metric)
        return;
    m_state.metric = metric;
    requestRender();
}

void UsageContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_state.appFilter == appId)
        return;
    m_state.appFilter = appId;
    requestRender();
}

// When the chips should not show they get an empty list, but the chosen filter is kept in m_state
// for when apps are there again.
void UsageContent::renderAppChips(bool shown)
{
    std::vector<AppIdentity> apps;
    if (shown) {
        for (const UsagePart &part : m_parts)
            apps.push_back(appIdentity(part.app));
    }
    m_appChips.setInput(apps, m_state.appFilter, this);
}

// Blocks fed in place are only hidden, so what they hold can be shown again, while those filled
// through setInput get nullopt. m_empty and the chips are not touched here; renderInputs deals
// with them before this call.
void UsageContent::hideBlocks()
{
    m_headline->hide();
    m_tiles->hide();
    m_activeChart->hide();
    m_appsChart->hide();
    m_miniStats->hide();
    m_insights->setInput(std::nullopt);
    m_returnTitle->setInput(std::nullopt);
    m_retention->setInput(std::nullopt);
    m_effects->hide();
    m_footer->hide();
}

// One app's chart takes its days in place; several apps' chart is worked out again only when the
// payload, the period or the metric moved.
void UsageContent::renderChart()
{
    const UsageMetric metric = usageMetricFromRaw(m_state.metric).value_or(UsageMetric::active);
    // No parts means the page is about one app, whose days are in m_data itself. Both branches
    // hide the other chart, so the two are not seen together.
    if (m_parts.empty()) {
        m_appsChart->hide();
        m_activeChart->feed<ActiveChart>(ActiveChartInput::of(m_data, metric, usageRangeOfPeriod(m_periodRaw)),
                                         [this](const ActiveChartInput &in, QWidget *parent) {
                                             return new ActiveChart(m_data, in.metric, in.range, parent);
                                         });
        return;
    }
    m_activeChart->hide();
    // The revision stands in for the data and the parts, which saves comparing them whole. The
    // period and the metric are listed because they change without moving the revision.
    const BlockInput fed{m_revision, m_periodRaw, std::nullopt, m_state.metric};
    if (m_appsChartFed == fed && m_appsChart->inside()) {
        // The chart may have been hidden since it was last fed, by hideBlocks or by the branch for
        // one app, while m_appsChartFed still matches, so it has to be shown again here.
        m_appsChart->show();
        return;
    }
    m_appsChartFed = fed;
    m_appsChart->feed<GrowthMainCard>(severalAppsChart(m_data, m_parts, metric, m_periodRaw),
                                      [](const GrowthMainCardInput &in, QWidget *parent) { return new GrowthMainCard(in, nullptr, parent); });
}

void UsageContent::renderInputs()
{
    if (!m_loaded)
        return;
    // The headline's latest value decides for the whole page: without it the other blocks are not
    // fed, even if the data holds something for them.
    const bool none = !m_data.headline.latest;
    m_empty->setInput(none, [](bool empty, QWidget *parent) -> QWidget * {
        if (!empty)
            return nullptr;
        return new EmptyState(QStringLiteral("No usage data yet"),
                              QStringLiteral("Active devices, sessions and retention arrive from App Store Connect's "
                                             "analytics reports after the first sync. Apple starts those reports a day "
                                             "or two after they're switched on."),
                              QStringLiteral("iphone"), std::nullopt, parent);
    });
    renderAppChips(!none);
    if (none) {
        // The empty state stands alone.
        hideBlocks();
        return;
    }
    // The headline and the tiles are made once and fed in place: the tile the user is on stays.
    const UsageHeadlineTexts headline = usageHeadlineTexts(m_data, m_parts.size());
    m_headline->feed<GrowthHeadline>({QStringLiteral("Retention"), headline.caption, headline.metric, std::nullopt, headline.sentence, headline.delta},
                                     [](const GrowthHeadline::Input &in, QWidget *parent) { return new GrowthHeadline(in, parent); });
    m_tiles->feed<GrowthTileRow>({usageTiles(m_data, m_periodRaw), m_state.metric, true}, [this](const GrowthTileRow::Input &in, QWidget *parent) {
        auto *tiles = new GrowthTileRow(in, parent);
        // Connected where the row is made, so feeding it later adds no second connection.
        // setMetric ignores an id that is already chosen, so a repeated signal asks for no new
        // render.
        connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) { setMetric(id); });
        return tiles;
    });
    renderChart();
    m_miniStats->feed<MiniStats>(m_data.headline, [](const UsageHeadline &in, QWidget *parent) { return new MiniStats(in, parent); });
    m_insights->setInput(usageInsights(m_data, m_parts), [](const std::optional<std::vector<UsageInsight>> &in, QWidget *parent) {
        // The dereference holds because the input passed along with this function is a real list;
        // nullopt comes from hideBlocks, which passes no function.
        return insightRow(*in, parent);
    });

    // The filter reaches the section title, the retention card and the effects. The headline,
    // tiles, chart, small figures, insights and footer read m_data and so stay the same whichever
    // app is picked.
    const UsageData &shown = usageFilteredData(m_data, m_parts, m_state.appFilter);
    // The two optionals mean different things: an empty outer one leaves the block without a
    // title, and an empty inner one is a title without a sentence. std::in_place fills the outer
    // one even when there is no sentence.
    m_returnTitle->setInput(std::optional<std::optional<QString>>(std::in_place, usageSearchSentence(shown.retention)),
                           [](const std::optional<std::optional<QString>> &sentence, QWidget *parent) {
        return new RDSectionTitle(QStringLiteral("Who comes back"), *sentence, parent);
    });
    m_retention->setInput(RetentionInput{shown.retention, shown.retentionFrom}, [](const std::optional<RetentionInput> &in, QWidget *parent) {
        return new RetentionCard(in->first, in->second, parent);
    });
    // The list holds all the apps, not just the filtered one, and EffectsCard looks up each
    // effect's icon in it. For a page about one app m_parts is empty, so the effects show no icon.
    QList<TrackedApp> apps;
    for (const UsagePart &part : m_parts)
        apps.append(part.app);
    m_effects->feed<EffectsCard>({shown.effects, apps}, [](const EffectsCard::Input &in, QWidget *parent) { return new EffectsCard(in.effects, in.apps, parent); });
    // The source items are worked out with the time of this render, while the footer is given the
    // clock function itself and can ask for the time later.
    m_footer->feed<DataSourcesFooter>({usageSourceItems(m_data, m_now()), std::nullopt}, [this](const DataSourcesFooter::Input &in, QWidget *parent) {
        auto *footer = new DataSourcesFooter(in.items, in.updated, nullptr, parent);
        footer->setNow(m_now);
        return footer;
    });
}

} // namespace velmora::usage
