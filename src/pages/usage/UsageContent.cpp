#include "pages/usage/UsageContent.h"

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

QWidget *insightRow(const std::vector<UsageInsight> &insights, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QHBoxLayout *layout = makeInsightRow();
    row->setLayout(layout);
    for (const UsageInsight &insight : insights) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline,
                                     insight.detail && !insight.detail->isEmpty() ? insight.detail : std::nullopt, row);
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(6);
            for (const UsageInsightBar &bar : insight.bars) {
                QWidget *leading = bar.app ? static_cast<QWidget *>(new AppTag(appIdentity(*bar.app), 16, card))
                                           : static_cast<QWidget *>(new TextLabel(bar.label, uiFont(11), RDColor::secondary, card));
                card->contentLayout()->addWidget(
                    new MiniBarRow(bar.share, usageColour().withAlpha(bar.opacity), bar.value, RDColor::ink, 90, leading, card));
            }
        }
        layout->addWidget(card, 1);
    }
    return row;
}

QWidget *severalAppsChart(const UsageData &data, const UsageParts &parts, UsageMetric metric, const QString &periodRaw,
                          QWidget *parent)
{
    GrowthMainCardInput input;
    input.step = FunnelStep::retained;
    input.title = usageMetricTitle(metric);
    input.style = metric == UsageMetric::session ? GrowthChartStyle::line : GrowthChartStyle::bars;
    input.unit = chart::TimeUnit::day;
    input.height = 210;
    input.format = [metric](double value) { return usageMetricValueText(metric, value); };
    std::optional<QDateTime> earliest;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TrackedApp &app = parts[i].app;
        GrowthSeries series{app.id, shortAppName(app.name), appIconUrl(app.iconUrl),
                            usageColour().withAlpha(appShadeOpacity(qsizetype(i))), {}};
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
        if (date && (!earliest || *date >= *earliest))
            input.markers.append(GrowthMarker{*date, release.version});
    }
    return new GrowthMainCard(input, nullptr, parent);
}

} // namespace

UsageContent::UsageContent(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
}

void UsageContent::setPage(const UsageData &data, const UsageParts &parts, const QString &periodRaw)
{
    m_data = data;
    m_parts = parts;
    m_periodRaw = periodRaw;
    m_loaded = true;
    rebuild();
}

void UsageContent::setPeriod(const QString &periodRaw)
{
    if (m_periodRaw == periodRaw)
        return;
    m_periodRaw = periodRaw;
    if (m_loaded)
        rebuild();
}

void UsageContent::setMetric(const QString &metric)
{
    if (m_metric == metric)
        return;
    m_metric = metric;
    rebuild();
}

void UsageContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_appFilter == appId)
        return;
    m_appFilter = appId;
    rebuild();
}

void UsageContent::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_loaded)
        return;
    if (!m_data.headline.latest) {
        m_column->addWidget(new EmptyState(QStringLiteral("No usage data yet"),
                                           QStringLiteral("Active devices, sessions and retention arrive from App Store Connect's "
                                                          "analytics reports after the first sync. Apple starts those reports a day "
                                                          "or two after they're switched on."),
                                           QStringLiteral("iphone"), std::nullopt, this));
        m_column->addStretch();
        return;
    }
    const UsageMetric metric = usageMetricFromRaw(m_metric).value_or(UsageMetric::active);
    const bool several = !m_parts.empty();

    const UsageHeadlineTexts headline = usageHeadlineTexts(m_data, m_parts.size());
    m_column->addWidget(new GrowthHeadline(QStringLiteral("Retention"), headline.caption, headline.metric, std::nullopt,
                                           headline.sentence, headline.delta, this));

    auto *tiles = new GrowthTileRow(usageTiles(m_data, m_periodRaw), m_metric, true, this);
    connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) {
        // The row is rebuilt with the page; let its click finish first.
        QMetaObject::invokeMethod(this, [this, id] { setMetric(id); }, Qt::QueuedConnection);
    });
    m_column->addWidget(tiles);

    if (several)
        m_column->addWidget(severalAppsChart(m_data, m_parts, metric, m_periodRaw, this));
    else
        m_column->addWidget(new ActiveChart(m_data, metric, usageRangeOfPeriod(m_periodRaw), this));
    m_column->addWidget(new MiniStats(m_data.headline, this));
    m_column->addWidget(insightRow(usageInsights(m_data, m_parts), this));

    const UsageData &filtered = usageFilteredData(m_data, m_parts, m_appFilter);
    m_column->addWidget(topPadded(new RDSectionTitle(QStringLiteral("Who comes back"), usageSearchSentence(filtered.retention)), 12, this));
    QList<TrackedApp> apps;
    for (const UsagePart &part : m_parts)
        apps.append(part.app);
    if (several) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_appFilter, this);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            QMetaObject::invokeMethod(this, [this, picked] { setAppFilter(picked); }, Qt::QueuedConnection);
        });
        m_column->addWidget(chips);
    }
    m_column->addWidget(new RetentionCard(filtered.retention, filtered.retentionFrom, this));
    m_column->addWidget(new EffectsCard(filtered.effects, apps, this));
    m_column->addWidget(topPadded(new DataSourcesFooter(usageSourceItems(m_data, QDateTime::currentDateTime()), std::nullopt, nullptr),
                                    12, this));
    m_column->addStretch();
}

} // namespace velmora::usage
