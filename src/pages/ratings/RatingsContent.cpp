/*
 * Builds the ratings page from one input and keeps its cards alive between inputs. setInput drops
 * a repeated input and passes a new one to render, which shows either the empty state or a column
 * of blocks, each found by key, made if needed and then fed. The keys gathered on the way go to
 * m_blocks at the end, which settles what stays on the page. Picks made in the tiles, chips and
 * country controls leave as signals only; the page changes when a new input brings the pick back
 * in its state.
 */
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
#include "pages/ratings/RatingsInsights.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Reviews.h"
#include "pages/shared/SmallViews.h"
#include "store/AppFilter.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

// The chart's figures as the average metric shows them: one decimal.
QString ratingsAverageAxisText(double value)
{
    // A value that cannot be written as a decimal shows as a dash.
    return localeDecimalText(value, 1, 1).value_or(text::dash);
}

// The growth chart of the average, or of each app's new ratings; none for one app's new ratings,
// which the period chart shows.
std::optional<GrowthMainCardInput> ratingsGrowthChartInput(const Payload &data, const RatingsParts &parts, const QString &metric)
{
    const PeriodRange r = periodRangeOf(data);
    const bool average = metric == QLatin1String("average");
    // With no parts there is a single app, and its new ratings belong to the period chart. The
    // average is charted here either way: as one line without parts, as a line for each app with
    // them.
    if (parts.empty() && !average)
        return std::nullopt;
    QString unitWord = QStringLiteral("week");
    chart::TimeUnit unit = chart::TimeUnit::week;
    // Follows the same rule as periodChartModel: a bucket that is neither "day" nor "month" counts
    // as weeks.
    if (r.bucket == QLatin1String("day")) {
        unitWord = QStringLiteral("day");
        unit = chart::TimeUnit::day;
    } else if (r.bucket == QLatin1String("month")) {
        unitWord = QStringLiteral("month");
        unit = chart::TimeUnit::month;
    }
    GrowthMainCardInput input;
    input.step = FunnelStep::pageViews;
    // The unit word completes the title, as in "Average by month" or "New ratings each day".
    input.title = average ? QStringLiteral("Average by ") + unitWord : QStringLiteral("New ratings each ") + unitWord;
    input.style = average ? GrowthChartStyle::line : GrowthChartStyle::bars;
    input.unit = unit;
    input.height = 210;
    if (average)
        input.format = ratingsAverageAxisText;
    // Release markers come from the range of the whole page, not from the single parts, and a
    // release on a point without a readable date is dropped.
    for (const RatingsWeekPoint &point : r.points) {
        const std::optional<QDateTime> date = periodPointDate(point);
        if (date && point.release)
            input.markers.append(GrowthMarker{*date, *point.release});
    }
    // Makes one series from one range, for the page as a whole or for a single app. It reads
    // average from the enclosing function, so the values of each series match the title and the
    // style chosen above.
    const auto seriesOf = [&](const QString &id, const QString &label, std::optional<QUrl> icon, DynamicColor colour,
                              const PeriodRange &range) {
        GrowthSeries series{id, label, icon, colour, {}};
        for (const RatingsWeekPoint &point : range.points) {
            // A missing average is passed on as missing rather than as 0, which would pull the
            // line down to the axis. New ratings have a value at each dated point, even when it is
            // 0.
            if (const std::optional<QDateTime> date = periodPointDate(point))
                series.points.append(GrowthPoint{*date, average ? point.average : std::optional<double>(double(point.added))});
        }
        return series;
    };
    if (parts.empty()) {
        input.series.append(seriesOf(QStringLiteral("average"), QStringLiteral("Average"), std::nullopt, ratingsColour(), r));
    } else {
        // The position in parts sets the shade, so reordering the parts changes the colours of the
        // apps.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const TrackedApp &app = parts[i].app;
            // Each app brings its own range, so its points need not fall on the same dates as
            // those of another app.
            input.series.append(seriesOf(app.id, shortAppName(app.name), appIconUrl(app.iconUrl),
                                         ratingsColour().withAlpha(appShadeOpacity(qsizetype(i))), periodRangeOf(parts[i].data)));
        }
    }
    return input;
}

} // namespace

RatingsContent::RatingsContent(QWidget *parent)
    : QWidget(parent)
{
    stackBlocksIn(this, m_blocks);
}

GrowthTileRow *RatingsContent::tiles() const
{
    return static_cast<GrowthTileRow *>(m_blocks.find(QStringLiteral("ratingsTiles")));
}

// The chips sit one level down, inside the DrawnBlock that builds them from the app list. They are
// looked up on each call because a new app list may bring new chips, so do not hold on to the
// pointer across setInput. The type in the cast must match the block made in render.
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
    // An input not yet set differs from any given one, so the first call renders.
    if (m_input && *m_input == input)
        return;
    m_input = input;
    render(input);
}

void RatingsContent::render(const RatingsContentInput &in)
{
    QStringList keys;
    // Without a count the empty state is the only key handed over, and the early return keeps the
    // cards below from being made or fed.
    if (!ratingsHasCount(in.data, in.parts)) {
        m_blocks.ensure(QStringLiteral("ratingsEmpty"), [this] {
            return new EmptyState(QStringLiteral("No ratings yet"), QStringLiteral("Ratings show up after the first daily App Store check."),
                                  QStringLiteral("star"), std::nullopt, this);
        });
        m_blocks.reconcile({QStringLiteral("ratingsEmpty")});
        return;
    }
    // Each block is made once for its key and fed only what it draws, so a change elsewhere in the
    // payload leaves it as it is.
    const Payload &data = in.data;
    const OverviewPeriod period = in.period;
    // The texts are worked out before the block is looked up, because they serve both as the
    // constructor argument of a new headline and as the input of a kept one. The blocks below
    // follow the same pattern.
    const RatingsHeadline::Input headline = ratingsHeadlineTexts(data, in.parts.size(), period);
    // keys reaches the blocks through keyedBlock and is not added to elsewhere in this function,
    // so a block made without it would be missing from the final reconcile.
    keyedBlock<RatingsHeadline>(this, m_blocks, keys, QStringLiteral("ratingsHeadline"), [&] { return new RatingsHeadline(headline, this); })
        ->setInput(headline);
    // With fewer than two countries there is nothing to choose, so the menu is left out.
    if (data.countries.size() >= 2) {
        const CountryPicker::Input picker{data.countries, in.state.country};
        keyedBlock<CountryPicker>(this, m_blocks, keys, QStringLiteral("ratingsCountryPicker"), [&] {
            auto *made = new CountryPicker(picker, this);
            connect(made, &CountryPicker::picked, this, &RatingsContent::countryPicked);
            return made;
        })->setInput(picker);
    }
    const GrowthTileRow::Input tiles{ratingsTiles(data, period), in.state.metric, true};
    keyedBlock<GrowthTileRow>(this, m_blocks, keys, QStringLiteral("ratingsTiles"), [&] {
        auto *row = new GrowthTileRow(tiles, this);
        connect(row, &GrowthTileRow::selectedChanged, this, &RatingsContent::metricPicked);
        return row;
    })->setInput(tiles);
    // The two charts have separate keys and just one of them is fed in a pass. Going from
    // "average" to "new" on a page without parts therefore swaps the block instead of refeeding
    // it.
    if (const std::optional<GrowthMainCardInput> growth = ratingsGrowthChartInput(data, in.parts, in.state.metric)) {
        keyedBlock<GrowthMainCard>(this, m_blocks, keys, QStringLiteral("ratingsGrowthChart"), [&] {
            return new GrowthMainCard(*growth, nullptr, this);
        })->setInput(*growth);
    } else {
        const PeriodRange range = periodRangeOf(data);
        keyedBlock<PeriodChart>(this, m_blocks, keys, QStringLiteral("ratingsChart"), [&] { return new PeriodChart(range, this); })
            ->setInput(range);
    }
    const RatingsInsightRow::Input insights = ratingsInsights(data, in.parts, period);
    keyedBlock<RatingsInsightRow>(this, m_blocks, keys, QStringLiteral("ratingsInsights"), [&] { return new RatingsInsightRow(insights, this); })
        ->setInput(insights);
    const RDSectionTitle::Input where{QStringLiteral("Where ratings come from"), countryShareSentence(data, period)};
    // The block under this key is the padded wrapper, not the title, so the title is looked up
    // inside it before it is fed. The result is used unchecked: the wrapper must keep an
    // RDSectionTitle among its children.
    keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("ratingsWhere"), [&] { return topPadded(new RDSectionTitle(where), 12, this); })
        ->findChild<RDSectionTitle *>()
        ->setInput(where);

    QList<TrackedApp> apps;
    for (const RatingsPart &part : in.parts)
        apps.append(part.app);
    // Resolved against the apps on the page, so a pick of an app that has left does not reach the
    // chips or the payload below. Use filter from here on, not in.state.appFilter.
    const std::optional<QString> filter = shownAppFilter(apps, in.state.appFilter);
    if (!in.parts.empty()) {
        auto *block = keyedBlock<DrawnBlock<QList<TrackedApp>>>(this, m_blocks, keys, QStringLiteral("ratingsChips"), [this] {
            return new DrawnBlock<QList<TrackedApp>>(QString(), {}, this);
        });
        // The block's input is the app list alone and the chips start without a pick. The pick is
        // set separately below, so changing it does not alter what the block is built from.
        block->setInput(apps, [this](const QList<TrackedApp> &shownApps) {
            std::vector<AppIdentity> identities;
            for (const TrackedApp &app : shownApps)
                identities.push_back(appIdentity(app));
            auto *chips = new AppFilterChips(identities, std::nullopt);
            connect(chips, &AppFilterChips::pickedChanged, this, &RatingsContent::appFilterPicked);
            return chips;
        });
        // Needs the block to be fed first, since chips() returns what that feeding built.
        chips()->setPicked(filter);
    }
    // Only the arrivals row and the reviews follow the app filter. The blocks above and the footer
    // draw from data, so picking an app leaves their figures alone.
    const Payload &shown = ratingsShownPayload(data, in.parts, filter);
    keyedBlock<RatingsArrivalsRow>(this, m_blocks, keys, QStringLiteral("ratingsArrivalsRow"), [this] {
        auto *row = new RatingsArrivalsRow(this);
        connect(row, &RatingsArrivalsRow::countryPicked, this, &RatingsContent::countryPicked);
        return row;
    })->setInput({ shown, apps, period });
    const RatingsShownInput reviews { shown, apps, period };
    // A new Reviews card already got its input in the constructor; the flag keeps it from being
    // fed the same input a second time.
    bool madeReviews = false;
    auto *reviewsCard = keyedBlock<Reviews>(this, m_blocks, keys, QStringLiteral("ratingsReviews"), [&] {
        madeReviews = true;
        return new Reviews(reviews, this);
    });
    if (!madeReviews)
        reviewsCard->setInput(reviews);
    const DataSourcesFooter::Input footer{ratingsSourceItems(data), std::nullopt};
    // Padded like the section title above, so the footer itself is again found inside its wrapper.
    keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("ratingsFooter"), [&] {
        return topPadded(new DataSourcesFooter(footer.items, footer.updated, nullptr), 12, this);
    })->findChild<DataSourcesFooter *>()->setInput(footer);
    // Comes last, when keys names each block of this pass. Called earlier, it would treat the
    // blocks still to come as gone.
    m_blocks.reconcile(keys);
}

} // namespace velmora::ratings
