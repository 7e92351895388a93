#include "pages/ratings/RatingsContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/ratings/Arrivals.h"
#include "pages/ratings/ByCountry.h"
#include "pages/ratings/CountryPicker.h"
#include "pages/ratings/PeriodChart.h"
#include "pages/ratings/RatingsHeadline.h"
#include "pages/ratings/RatingsInsightRow.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/ReleaseTable.h"
#include "pages/ratings/Reviews.h"
#include "pages/ratings/Rivals.h"
#include "pages/shared/SmallViews.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

QWidget *ratingsChartCard(const Payload &data, const RatingsParts &parts, const QString &metric, QWidget *parent)
{
    const PeriodRange r = periodRangeOf(data);
    const bool average = metric == QLatin1String("average");
    if (parts.empty() && !average)
        return new PeriodChart(r, parent);
    QString unitWord = QStringLiteral("week");
    chart::TimeUnit unit = chart::TimeUnit::week;
    if (r.bucket == QLatin1String("day")) {
        unitWord = QStringLiteral("day");
        unit = chart::TimeUnit::day;
    } else if (r.bucket == QLatin1String("month")) {
        unitWord = QStringLiteral("month");
        unit = chart::TimeUnit::month;
    }
    GrowthMainCardInput input;
    input.step = FunnelStep::pageViews;
    input.title = average ? QStringLiteral("Average by ") + unitWord : QStringLiteral("New ratings each ") + unitWord;
    input.style = average ? GrowthChartStyle::line : GrowthChartStyle::bars;
    input.unit = unit;
    input.height = 210;
    if (average)
        input.format = [](double value) { return localeDecimalText(value, 1, 1).value_or(text::dash); };
    for (const RatingsWeekPoint &point : r.points) {
        const std::optional<QDateTime> date = periodPointDate(point);
        if (date && point.release)
            input.markers.append(GrowthMarker{*date, *point.release});
    }
    const auto seriesOf = [&](const QString &id, const QString &label, std::optional<QUrl> icon, DynamicColor colour,
                              const PeriodRange &range) {
        GrowthSeries series{id, label, icon, colour, {}};
        for (const RatingsWeekPoint &point : range.points) {
            if (const std::optional<QDateTime> date = periodPointDate(point))
                series.points.append(GrowthPoint{*date, average ? point.average : std::optional<double>(double(point.added))});
        }
        return series;
    };
    if (parts.empty()) {
        input.series.append(seriesOf(QStringLiteral("average"), QStringLiteral("Average"), std::nullopt, ratingsColour(), r));
    } else {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const TrackedApp &app = parts[i].app;
            input.series.append(seriesOf(app.id, shortAppName(app.name), appIconUrl(app.iconUrl),
                                         ratingsColour().withAlpha(appShadeOpacity(qsizetype(i))), periodRangeOf(parts[i].data)));
        }
    }
    return new GrowthMainCard(input, nullptr, parent);
}

} // namespace

RatingsContent::RatingsContent(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
}

void RatingsContent::setPage(const Payload &data, const RatingsParts &parts, OverviewPeriod period)
{
    m_data = data;
    m_parts = parts;
    m_period = period;
    m_loaded = true;
    rebuild();
}

void RatingsContent::setMetric(const QString &metric)
{
    if (m_metric == metric)
        return;
    m_metric = metric;
    rebuild();
}

void RatingsContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_appFilter == appId)
        return;
    m_appFilter = appId;
    rebuild();
}

void RatingsContent::setPickedCountry(const std::optional<QString> &country)
{
    if (m_country == country)
        return;
    m_country = country;
    if (m_loaded)
        rebuild();
}

QWidget *RatingsContent::arrivalsRow(const Payload &shown, const QList<TrackedApp> &apps)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new Arrivals(shown.arrivals, ratingsArrivalFlags(shown), apps, m_period, row), 1, Qt::AlignTop);
    auto *side = new QWidget(row);
    side->setObjectName(QStringLiteral("ratingsSideColumn"));
    side->setFixedWidth(kRatingsSideWidth);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!shown.countries.empty()) {
        auto *byCountry = new ByCountry(shown, m_period, side);
        connect(byCountry, &ByCountry::countryPicked, this, &RatingsContent::countryPicked);
        column->addWidget(byCountry);
    }
    if (!shown.releases.empty())
        column->addWidget(new ReleaseTable(shown.releases, apps, side));
    if (shown.rivals.size() >= 2)
        column->addWidget(new Rivals(shown, m_period, side));
    column->addStretch();
    layout->addWidget(side, 0, Qt::AlignTop);
    return row;
}

void RatingsContent::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_loaded)
        return;
    if (!ratingsHasCount(m_data, m_parts)) {
        m_column->addWidget(new EmptyState(QStringLiteral("No ratings yet"), QStringLiteral("Ratings show up after the first daily App Store check."),
                                           QStringLiteral("star"), std::nullopt, this));
        m_column->addStretch();
        return;
    }
    m_column->addWidget(new RatingsHeadline(m_data, m_parts.size(), m_period, this));
    if (m_data.countries.size() >= 2) {
        auto *picker = new CountryPicker(m_data.countries, m_country, this);
        connect(picker, &CountryPicker::picked, this, &RatingsContent::countryPicked);
        m_column->addWidget(picker);
    }
    auto *tiles = new GrowthTileRow(ratingsTiles(m_data, m_period), m_metric, true, this);
    connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) {
        QMetaObject::invokeMethod(this, [this, id] { setMetric(id); }, Qt::QueuedConnection);
    });
    m_column->addWidget(tiles);
    m_column->addWidget(ratingsChartCard(m_data, m_parts, m_metric, this));
    m_column->addWidget(makeRatingsInsightRow(ratingsInsights(m_data, m_parts, m_period), this));
    m_column->addWidget(topPadded(new RDSectionTitle(QStringLiteral("Where ratings come from"), countryShareSentence(m_data, m_period)), 12, this));

    QList<TrackedApp> apps;
    for (const RatingsPart &part : m_parts)
        apps.append(part.app);
    if (!m_parts.empty()) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_appFilter, this);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            QMetaObject::invokeMethod(this, [this, picked] { setAppFilter(picked); }, Qt::QueuedConnection);
        });
        m_column->addWidget(chips);
    }
    const Payload &shown = ratingsShownPayload(m_data, m_parts, m_appFilter);
    m_column->addWidget(arrivalsRow(shown, apps));
    m_column->addWidget(new Reviews(shown, apps, m_period, this));
    m_column->addWidget(topPadded(new DataSourcesFooter(ratingsSourceItems(m_data), std::nullopt, nullptr), 12, this));
    m_column->addStretch();
}

} // namespace velmora::ratings
