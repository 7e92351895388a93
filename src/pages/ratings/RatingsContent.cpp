#include "pages/ratings/RatingsContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/ratings/CountryPicker.h"
#include "pages/ratings/PeriodChart.h"
#include "pages/ratings/RatingsArrivalsRow.h"
#include "pages/ratings/RatingsHeadline.h"
#include "pages/ratings/RatingsInsightRow.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Reviews.h"
#include "pages/shared/SmallViews.h"
#include "store/AppFilter.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <tuple>

namespace velmora::ratings {

namespace {

using RatingsHeadlineInput = std::tuple<Payload, std::size_t, OverviewPeriod>;
using RatingsPickerInput = std::tuple<std::vector<RatingsCountryRating>, std::optional<QString>>;
using RatingsTilesInput = std::tuple<Payload, OverviewPeriod>;
using RatingsChartInput = std::tuple<Payload, RatingsParts, QString>;
using RatingsInsightsInput = std::tuple<Payload, RatingsParts, OverviewPeriod>;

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
    m_column->addStretch();
    m_blocks.setPlacer(boxPlacer(m_column));
}

GrowthTileRow *RatingsContent::tiles() const
{
    const auto *block = static_cast<DrawnBlock<RatingsTilesInput> *>(m_blocks.find(QStringLiteral("ratingsTiles")));
    return block ? static_cast<GrowthTileRow *>(block->inside()) : nullptr;
}

AppFilterChips *RatingsContent::chips() const
{
    const auto *block = static_cast<DrawnBlock<QList<TrackedApp>> *>(m_blocks.find(QStringLiteral("ratingsChips")));
    return block ? static_cast<AppFilterChips *>(block->inside()) : nullptr;
}

RatingsArrivalsRow *RatingsContent::arrivalsRow() const
{
    return static_cast<RatingsArrivalsRow *>(m_blocks.find(QStringLiteral("ratingsArrivalsRow")));
}

Reviews *RatingsContent::reviews() const
{
    return static_cast<Reviews *>(m_blocks.find(QStringLiteral("ratingsReviews")));
}

void RatingsContent::setInput(const RatingsContentInput &input)
{
    if (m_input && *m_input == input)
        return;
    m_input = input;
    render(input);
}

template<class Input, class Make>
void RatingsContent::redraw(QStringList &keys, const QString &key, const Input &input, Make make)
{
    auto *block = static_cast<DrawnBlock<Input> *>(m_blocks.ensure(key, [&] { return new DrawnBlock<Input>(key, {}, this); }));
    block->setInput(input, make);
    keys << key;
}

void RatingsContent::render(const RatingsContentInput &in)
{
    QStringList keys;
    if (!ratingsHasCount(in.data, in.parts)) {
        m_blocks.ensure(QStringLiteral("ratingsEmpty"), [this] {
            return new EmptyState(QStringLiteral("No ratings yet"), QStringLiteral("Ratings show up after the first daily App Store check."),
                                  QStringLiteral("star"), std::nullopt, this);
        });
        m_blocks.reconcile({QStringLiteral("ratingsEmpty")});
        return;
    }
    const Payload &data = in.data;
    const OverviewPeriod period = in.period;
    redraw(keys, QStringLiteral("ratingsHeadline"), RatingsHeadlineInput{data, in.parts.size(), period},
           [](const RatingsHeadlineInput &h) { return new RatingsHeadline(std::get<0>(h), std::get<1>(h), std::get<2>(h)); });
    if (data.countries.size() >= 2) {
        redraw(keys, QStringLiteral("ratingsCountryPicker"), RatingsPickerInput{data.countries, in.state.country}, [this](const RatingsPickerInput &p) {
            auto *picker = new CountryPicker(std::get<0>(p), std::get<1>(p));
            connect(picker, &CountryPicker::picked, this, &RatingsContent::countryPicked);
            return picker;
        });
    }
    redraw(keys, QStringLiteral("ratingsTiles"), RatingsTilesInput{data, period}, [this](const RatingsTilesInput &t) {
        auto *row = new GrowthTileRow(ratingsTiles(std::get<0>(t), std::get<1>(t)), QStringLiteral("new"), true);
        connect(row, &GrowthTileRow::selectedChanged, this, &RatingsContent::metricPicked);
        return row;
    });
    tiles()->setSelected(in.state.metric);
    redraw(keys, QStringLiteral("ratingsChart"), RatingsChartInput{data, in.parts, in.state.metric},
           [](const RatingsChartInput &c) { return ratingsChartCard(std::get<0>(c), std::get<1>(c), std::get<2>(c), nullptr); });
    redraw(keys, QStringLiteral("ratingsInsights"), RatingsInsightsInput{data, in.parts, period}, [](const RatingsInsightsInput &i) {
        return makeRatingsInsightRow(ratingsInsights(std::get<0>(i), std::get<1>(i), std::get<2>(i)));
    });
    redraw(keys, QStringLiteral("ratingsWhere"), RatingsTilesInput{data, period}, [](const RatingsTilesInput &w) {
        return topPadded(new RDSectionTitle(QStringLiteral("Where ratings come from"), countryShareSentence(std::get<0>(w), std::get<1>(w))), 12);
    });

    QList<TrackedApp> apps;
    for (const RatingsPart &part : in.parts)
        apps.append(part.app);
    const std::optional<QString> filter = shownAppFilter(apps, in.state.appFilter);
    if (!in.parts.empty()) {
        redraw(keys, QStringLiteral("ratingsChips"), apps, [this](const QList<TrackedApp> &shownApps) {
            std::vector<AppIdentity> identities;
            for (const TrackedApp &app : shownApps)
                identities.push_back(appIdentity(app));
            auto *chips = new AppFilterChips(identities, std::nullopt);
            connect(chips, &AppFilterChips::pickedChanged, this, &RatingsContent::appFilterPicked);
            return chips;
        });
        chips()->setPicked(filter);
    }
    const Payload &shown = ratingsShownPayload(data, in.parts, filter);
    auto *arrivals = static_cast<RatingsArrivalsRow *>(m_blocks.ensure(QStringLiteral("ratingsArrivalsRow"), [this] {
        auto *row = new RatingsArrivalsRow(this);
        row->setObjectName(QStringLiteral("ratingsArrivalsRow"));
        connect(row, &RatingsArrivalsRow::countryPicked, this, &RatingsContent::countryPicked);
        return row;
    }));
    arrivals->setInput(shown, apps, period);
    keys << QStringLiteral("ratingsArrivalsRow");
    bool madeReviews = false;
    auto *reviewsCard = static_cast<Reviews *>(m_blocks.ensure(QStringLiteral("ratingsReviews"), [&] {
        madeReviews = true;
        auto *card = new Reviews(shown, apps, period, this);
        card->setObjectName(QStringLiteral("ratingsReviews"));
        return card;
    }));
    if (!madeReviews)
        reviewsCard->setInput(shown, apps, period);
    keys << QStringLiteral("ratingsReviews");
    redraw(keys, QStringLiteral("ratingsFooter"), data, [](const Payload &footer) {
        return topPadded(new DataSourcesFooter(ratingsSourceItems(footer), std::nullopt, nullptr), 12);
    });
    m_blocks.reconcile(keys);
}

} // namespace velmora::ratings
