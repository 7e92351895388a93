/*
 * Draws the churn page as a column of keyed blocks fed from one ChurnInput. setInput() first asks
 * churnState() what the data allows: two answers show a single message block and stop, the third
 * goes on to the headline, tiles, trend cards, insights, tables and footer. Each block is looked
 * up by its key and made if absent, and the key joins a list. The closing reconcile() sets that
 * list against the blocks held, so a block whose key was not added this time leaves the page.
 */
#include "pages/subscribers/ChurnContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/FiguresCard.h"
#include "pages/shared/paying/InsightRow.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueTableRows.h"

#include <QVBoxLayout>

#include <tuple>

namespace velmora::subscribers {

using paying::ChurnFigures;
using paying::ChurnHeadline;
using paying::ChurnStat;
using paying::ChurnState;
using paying::TrendCount;
using paying::churnHeadline;
using paying::churnInsights;
using paying::churnState;
using paying::churnTiles;
using paying::churnTrendPoints;
using paying::churnTrendUnit;
using paying::payingGold;
using paying::sinceLaunchStats;

namespace {

// What the charts draw: the window's days and counts, not the rest of the window.
struct ChurnTrend
{
    chart::TimeUnit unit = chart::TimeUnit::day;
    QList<GrowthPoint> started;
    QList<GrowthPoint> stopped;
    QList<GrowthPoint> paying;
    // Covers the unit and the three series, so a payload that differs only in other figures still
    // gives an equal trend.
    friend bool operator==(const ChurnTrend &, const ChurnTrend &) = default;
};

ChurnTrend churnTrend(const RevRange &range)
{
    return { churnTrendUnit(range), churnTrendPoints(range, TrendCount::started), churnTrendPoints(range, TrendCount::stopped),
             churnTrendPoints(range, TrendCount::paying) };
}

// The least a trend card is given beside the other: its title stays whole on the line of its icon.
constexpr int kTrendCardMinimum = 260;

// The builder handed to the DrawnBlock in setInput(). It makes both cards anew from the trend, so
// whatever the cards show has to be part of ChurnTrend.
QWidget *churnTrendCards(const ChurnTrend &trend, QWidget *parent)
{
    GrowthMainCardInput flow;
    flow.step = FunnelStep::paying;
    flow.title = QStringLiteral("Started and stopped paying");
    flow.style = GrowthChartStyle::bars;
    flow.unit = trend.unit;
    flow.height = 180;
    flow.series = { GrowthSeries { QStringLiteral("started"), QStringLiteral("Started"), std::nullopt, payingGold(),
                                   trend.started },
                    GrowthSeries { QStringLiteral("stopped"), QStringLiteral("Stopped"), std::nullopt, RDColor::bad.withAlpha(0.7),
                                   trend.stopped } };
    // Copied once the step, unit and height are set, so both cards share them; title, style and
    // series are then replaced. A shared field set on flow after this line would not reach the
    // second card.
    GrowthMainCardInput paying = flow;
    paying.title = QStringLiteral("Paying subscribers");
    paying.style = GrowthChartStyle::line;
    paying.series = { GrowthSeries { QStringLiteral("paying"), QStringLiteral("Paying"), std::nullopt, payingGold(),
                                     trend.paying } };
    return pairedCards(new GrowthMainCard(flow), new GrowthMainCard(paying), kTrendCardMinimum, parent);
}

// Made without a parent, since the keyed block that asks for it puts it on the page. The plain
// widget around the footer is there to hold the 12 pixels of space above it.
QWidget *churnFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(new DataSourcesFooter({ DataSourceItem { QStringLiteral("Subscriptions"), QStringLiteral("arrow.triangle.2.circlepath"),
                                                               QStringLiteral("Payments and renewals"), true } },
                                            std::nullopt, nullptr, footer));
    return footer;
}

} // namespace

ChurnContent::ChurnContent(QWidget *parent)
    : QWidget(parent)
{
    stackBlocksIn(this, m_blocks);
}

// The cast is unchecked and holds because setInput() uses this key for a TableCard and nothing
// else. Where the block is absent, the null passes through the cast unchanged.
paying::TableCard *ChurnContent::whoStopped() const
{
    return static_cast<paying::TableCard *>(m_blocks.find(QStringLiteral("whoStopped")));
}

void ChurnContent::setInput(const ChurnInput &input)
{
    // Equality alone is not enough: a first input equal to a default ChurnInput would match the
    // untouched m_input and leave the page blank, so m_drawn lets the first call through.
    if (m_drawn && input == m_input)
        return;
    m_input = input;
    m_drawn = true;
    const RevenueData &data = m_input.page.data;
    const QString symbol = QStringLiteral("person.crop.circle.badge.minus");
    QStringList keys;
    // The two message states add one key, reconcile and return, which clears blocks left from an
    // earlier payload with content. The same happens the other way round: the content path never
    // adds the message keys, so the message goes once there are figures.
    switch (churnState(data)) {
    case ChurnState::needsUpdate:
    keyedBlock<EmptyState>(this, m_blocks, keys, QStringLiteral("needsUpdate"), [&] {
            return new EmptyState(QStringLiteral("Churn needs the latest Velmora"),
                                  QStringLiteral("Open Revenue after the next update to see who stopped paying."), symbol, std::nullopt);
        });
        m_blocks.reconcile(keys);
        return;
    case ChurnState::noSubscribers:
    keyedBlock<EmptyState>(this, m_blocks, keys, QStringLiteral("noSubscribers"), [&] {
            return new EmptyState(QStringLiteral("No subscribers yet"),
                                  QStringLiteral("Churn shows who stopped paying a subscription. This app has no subscribers in "
                                                 "App Store Connect yet."),
                                  symbol, std::nullopt);
        });
        m_blocks.reconcile(keys);
        return;
    case ChurnState::content:
        break;
    }
    // The range is read without a check, so ChurnState::content must stand only for data that has
    // one.
    const RevRange &range = *data.range;
    const ChurnFigures figures = ChurnFigures::of(paying::ChurnMath { range, data.recurring });

    // The headline and the tiles are made once and take every figure in place.
    const ChurnHeadline headline = churnHeadline(range, figures, m_input.period);
    const GrowthHeadline::Input headlineInput{QStringLiteral("Churn"), headline.caption, headline.metric, QStringLiteral("stopped paying"),
                                              headline.sentence, headline.delta};
                                              // The factory runs only when the block is missing,
                                              // while setInput() runs on every pass; that second
                                              // call is what brings new figures to a headline that
                                              // was kept.
                                              keyedBlock<GrowthHeadline>(this, m_blocks, keys, QStringLiteral("headline"), [&] { return new GrowthHeadline(headlineInput); })->setInput(headlineInput);

    const GrowthTileRow::Input tiles{churnTiles(figures), std::nullopt, false};
    keyedBlock<GrowthTileRow>(this, m_blocks, keys, QStringLiteral("tiles"), [&] { return new GrowthTileRow(tiles); })->setInput(tiles);

    keyedBlock<DrawnBlock<ChurnTrend>>(this, m_blocks, keys, QStringLiteral("trend"), [] { return new DrawnBlock<ChurnTrend>(QString(), churnTrendCards); })
        ->setInput(churnTrend(range));

        keyedBlock<paying::InsightRow>(this, m_blocks, keys, QStringLiteral("insights"), [] { return new paying::InsightRow; })->setInput(churnInsights(data, range, figures));

    // With nobody stopped the key is not added, so the card is dropped and whoStopped() returns
    // null.
    if (figures.stopped > 0) {
        auto *card = keyedBlock<paying::TableCard>(this, m_blocks, keys, QStringLiteral("whoStopped"), [] {
            return new paying::TableCard(QStringLiteral("Who stopped"), paying::peopleColumns(paying::PeopleKind::stopped), true, 7);
        });
        // The row builder below captures its own copies of the customers and apps. References
        // would point into m_input, which the next setInput() overwrites.
        const std::vector<RevCustomer> churned = range.churned;
        const QList<TrackedApp> apps = paying::appsOf(m_input.page.parts);
        card->setContent(churned.size(), [churned, apps](std::size_t limit) {
            // The limit is capped at the list's size so that the end iterator stays inside the
            // vector: a limit of 7 gives 7 of 20 customers, but 3 of 3.
            const std::vector<RevCustomer> shown(churned.begin(), churned.begin() + std::ptrdiff_t(std::min(limit, churned.size())));
            return paying::peopleRows(shown, paying::PeopleKind::stopped, apps);
        });
    }
    // Absent stats leave the card out, in the same way as an empty list of stopped customers.
    if (const std::optional<std::vector<ChurnStat>> stats = sinceLaunchStats(data)) {
        keyedBlock<paying::FiguresCard>(this, m_blocks, keys, QStringLiteral("sinceLaunch"), [] { return new paying::FiguresCard(QStringLiteral("Since launch"), std::nullopt); })
            ->setInput(*stats);
    }
    keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("footer"), [] { return churnFooter(); });
    // Has to come after the last keyedBlock() call, as a block whose key is not yet in the list
    // would count as gone.
    m_blocks.reconcile(keys);
}

} // namespace velmora::subscribers
