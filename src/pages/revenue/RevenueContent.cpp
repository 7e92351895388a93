/*
 * Fills the revenue page with a column of blocks, each held in `m_blocks` under a text key.
 * `setInput` stores the new input, then `renderUpper` and `renderLower` fetch or make each block
 * by key, hand it its values and return the keys they used. The joined key list goes to
 * `reconcile`, so a block belongs to the page only while its condition holds. The upper half works
 * from the whole page's data, the lower half from data narrowed by the app filter. The getters
 * look blocks up by the same keys, so a key and its widget type must stay paired across the file.
 */
#include "pages/revenue/RevenueContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/DataSourcesFooter.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/InsightRow.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/NewPayingSection.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "pages/shared/paying/RevenueTrendCard.h"

#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace velmora::revenue {

using paying::AllTimeCard;
using paying::AllTimeFigure;
using paying::MonthChart;
using paying::MrrCard;
using paying::MrrFigures;
using paying::NewPayingSection;
using paying::RevenueHeadline;
using paying::RevenueInsight;
using paying::RevenuePart;
using paying::RevenueParts;
using paying::RevenueTrendCard;
using paying::StoppedPaying;
using paying::StoppedPayingCard;
using paying::TableCard;
using paying::TrialsCard;
using paying::allTimeFigures;
using paying::appShade;
using paying::appsOf;
using paying::churnFigures;
using paying::churnSentence;
using paying::countryColumns;
using paying::countryRows;
using paying::customerColumns;
using paying::customerRows;
using paying::fixedMoneyText;
using paying::giveawayColumns;
using paying::giveawayRows;
using paying::hasSubscriptionActivity;
using paying::mrrFigures;
using paying::payingPlans;
using paying::planColors;
using paying::planColumns;
using paying::planRows;
using paying::revenueHeadline;
using paying::revenueInsights;
using paying::sectionData;
using paying::sourceColumns;
using paying::sourceRows;
using paying::summaryTiles;
using paying::topChannelSentence;

namespace {

// The per-app proceeds chart draws these.
struct ProceedsInput
{
    // Shares its index with `months`: `months[i]` holds the figures of `apps[i]`, so both lists
    // must have the same length and order.
    QList<TrackedApp> apps;
    std::vector<std::vector<RevMonth>> months; // one list per app
    std::vector<RevRelease> releases;
    // Compares apps, months and releases by value, so two inputs built separately from the same
    // data are equal.
    friend bool operator==(const ProceedsInput &, const ProceedsInput &) = default;
};

// Finds a value block by object name among the holder's own children. The search goes through
// QWidget because a class template cannot carry Q_OBJECT, and the cast is unchecked: `Input` must
// be the very type the block was made with. Null when no direct child has that name.
template<class Input>
DrawnBlock<Input> *valueBlockIn(const QWidget *holder, const QString &name)
{
    return static_cast<DrawnBlock<Input> *>(holder->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly));
}

// The least the headline is given beside the MRR card: its title with the caption, and the change line.
constexpr int kHeadlineBesideMrr = 320;

// Wraps a section title in a box with 12 pixels of space above it and none on the other sides. It
// serves fixed titles and, with a sentence that changes, as the builder of a value block.
QWidget *revenueSectionTitle(const QString &title, const std::optional<QString> &sentence, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(new RDSectionTitle(title, sentence, box));
    return box;
}

// Walks `parts` once for the apps and once for the months, which relies on `appsOf` giving one app
// per part in the same order. With parts A and B, `months[1]` is B's list. The releases come from
// the page's data, not from the parts.
ProceedsInput proceedsInput(const RevenueData &data, const RevenueParts &parts)
{
    ProceedsInput input { appsOf(parts), {}, data.releases };
    for (const RevenuePart &part : parts)
        input.months.push_back(part.data.months);
    return input;
}

// Builds the whole card from one value, with one series per app and one marker per release. Its
// signature is that of a value block's builder, so `renderUpper` passes it by name.
QWidget *appProceedsChart(const ProceedsInput &proceeds, QWidget *parent)
{
    GrowthMainCardInput input;
    input.step = FunnelStep::paying;
    input.title = QStringLiteral("Proceeds by month");
    input.style = GrowthChartStyle::bars;
    input.unit = chart::TimeUnit::month;
    for (qsizetype i = 0; i < proceeds.apps.size(); ++i) {
        const TrackedApp &app = proceeds.apps.at(i);
        // The shade follows the app's position in the list, so a change in the order of the apps
        // also changes their colours.
        GrowthSeries series { app.id, shortAppName(app.name), std::nullopt, appShade(std::size_t(i)), {} };
        if (app.iconUrl) {
            const QUrl url(*app.iconUrl);
            // QUrl accepts relative text: "icons/a.png" is valid but has an empty scheme. Such an
            // address leaves the series without an icon.
            if (url.isValid() && !url.scheme().isEmpty())
                series.icon = url;
        }
        for (const RevMonth &month : proceeds.months.at(std::size_t(i))) {
            // A month whose text does not parse as a day is left out instead of being drawn as
            // zero; the app's other months still appear.
            if (const std::optional<QDateTime> date = parseDayString(month.month))
                series.points.append(GrowthPoint { *date, month.total });
        }
        // Appended even when no month gave a point, so every app keeps its series.
        input.series.append(series);
    }
    for (const RevRelease &release : proceeds.releases) {
        // A release without a readable date has no place on the time axis and gets no marker.
        if (const std::optional<QDateTime> date = parseDayString(release.date))
            input.markers.append(GrowthMarker { *date, release.version });
    }
    input.height = 210;
    input.format = [](double value) { return fixedMoneyText(0, value); };
    return new GrowthMainCard(input, nullptr, parent);
}

// Takes no input: the three sources are fixed text, so the footer needs no feeding after it is
// made.
QWidget *revenueFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(new DataSourcesFooter(
        { DataSourceItem { QStringLiteral("Sales reports"), QStringLiteral("dollarsign.circle"), QStringLiteral("App Store Connect, daily"), true },
          DataSourceItem { QStringLiteral("Subscriptions"), QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Trials and renewals"), true },
          DataSourceItem { QStringLiteral("Downloads"), QStringLiteral("arrow.down.circle"), QStringLiteral("By source"), true } },
        std::nullopt, nullptr, footer));
    return footer;
}

// Feeds a table card all its rows, built as far as the card shows them.
template<class Row, class RowsOf>
void feedTable(TableCard *card, std::vector<Row> rows, RowsOf rowsOf)
{
    // Read before the call below, because `rows` is moved into the lambda there and the order in
    // which arguments are evaluated is not fixed; `rows.size()` written as an argument could see
    // an emptied vector.
    const std::size_t count = rows.size();
    // The lambda owns the rows, so the card can ask for more of them after the caller's data is
    // gone. `rowsOf` is copied in as well and must capture by value for the same reason.
    card->setContent(count, [rows = std::move(rows), rowsOf](std::size_t limit) {
        // The limit is capped at the number of rows: 10 rows with a limit of 7 give the first 7,
        // while 4 rows with the same limit give all 4 instead of reading past the end.
        return rowsOf(std::vector<Row>(rows.begin(), rows.begin() + std::ptrdiff_t(std::min(limit, rows.size()))));
    });
}

} // namespace

// Only ties the block store to this widget; the first blocks are made by `setInput`. `openChurn`
// is kept for the card on customers who stopped paying.
RevenueContent::RevenueContent(std::function<void()> openChurn, QWidget *parent)
    : QWidget(parent)
    , m_openChurn(std::move(openChurn))
{
    stackBlocksIn(this, m_blocks);
}

// The block is there only when the data has a range and subscription activity, so callers must
// allow for null.
RevenueTrendCard *RevenueContent::trendCard() const
{
    return static_cast<RevenueTrendCard *>(m_blocks.find(QStringLiteral("trend")));
}

NewPayingSection *RevenueContent::newPaying() const
{
    return static_cast<NewPayingSection *>(m_blocks.find(QStringLiteral("newPaying")));
}

paying::CustomerMixSection *RevenueContent::customerMix() const
{
    return static_cast<paying::CustomerMixSection *>(m_blocks.find(QStringLiteral("mix")));
}

// Depends on the app filter: the card is left out when the narrowed data has no customers.
TableCard *RevenueContent::customersCard() const
{
    return static_cast<TableCard *>(m_blocks.find(QStringLiteral("customers")));
}

// The chips lie inside a value block, not directly under the key, hence the second search. Without
// parts there is no such block and the result is null.
AppFilterChips *RevenueContent::appChips() const
{
    const QWidget *block = m_blocks.find(QStringLiteral("appChips"));
    return block ? block->findChild<AppFilterChips *>() : nullptr;
}

// Stands in for the per-app proceeds chart, so it belongs to the page only when the input has no
// parts.
MonthChart *RevenueContent::monthChart() const
{
    return static_cast<MonthChart *>(m_blocks.find(QStringLiteral("months")));
}

void RevenueContent::setInput(const RevenueInput &input)
{
    // `m_drawn` lets the first input through even if it equals the default-made `m_input`; without
    // it such a page would stay blank.
    if (m_drawn && input == m_input)
        return;
    // Stored before any rendering, because both render functions and the builder of the app chips
    // read `m_input` rather than a parameter.
    m_input = input;
    m_drawn = true;
    // Tests the plans of the whole page, before any app filter, so a filter that matches nothing
    // does not bring up the empty state.
    if (m_input.page.data.plans.empty()) {
        QStringList keys;
        keyedBlock<EmptyState>(this, m_blocks, keys, QStringLiteral("empty"), [this] {
            return new EmptyState(QStringLiteral("No revenue data yet"),
                                  QStringLiteral("Purchases, subscribers and how each buyer found the app arrive from App Store "
                                                 "Connect after the first sync, subscribers with up to a year of history."),
                                  QStringLiteral("dollarsign.circle"), std::nullopt, this);
        });
        m_blocks.reconcile(keys);
        return;
    }
    // The two calls may run in either order, but each fills a key list of its own, so the joined
    // list always has the upper blocks first. Neither may come to depend on the other having run.
    m_blocks.reconcile(renderUpper() + renderLower());
}

// Makes and feeds the blocks down to the all-time figures, and returns their keys in display
// order. The app filter is not read here, so picking an app leaves these figures as they are.
QStringList RevenueContent::renderUpper()
{
    const RevenueData &data = m_input.page.data;
    const RevenueParts &parts = m_input.page.parts;
    const OverviewPeriod period = m_input.period;
    const bool activity = hasSubscriptionActivity(data);
    QStringList keys;

    QWidget *headline = keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("headline"), [] {
        auto *row = new QWidget;
        // The MRR card sits at the top beside the headline while the headline keeps its title and
        // caption whole there, and goes below it in a narrow window.
        auto *layout = new LeadBlockLayout(16, kHeadlineBesideMrr, row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setLeadAtEnd(true);
        // The headline is made once and takes every figure in place.
        auto *words = new GrowthHeadline(GrowthHeadline::Input{QStringLiteral("Revenue")}, row);
        words->setObjectName(QStringLiteral("words"));
        layout->addWidget(words);
        // The name given here is the one `valueBlockIn` searches for below. Without figures the
        // builder returns null and the block holds no card.
        auto *mrr = new DrawnBlock<std::optional<MrrFigures>>(QStringLiteral("mrr"),
                                                              [](const std::optional<MrrFigures> &figures, QWidget *parent) -> QWidget * {
                                                                  return figures ? new MrrCard(*figures, parent) : nullptr;
                                                              });
        layout->addWidget(mrr);
        layout->setAlignment(mrr, Qt::AlignTop);
        return row;
    });
    const RevenueHeadline words = revenueHeadline(data, parts.size(), period);
    // The row is kept between inputs, so its parts are found by name each time. The object name
    // set in the builder must match this one, as the result is used without a test.
    headline->findChild<GrowthHeadline *>(QStringLiteral("words"), Qt::FindDirectChildrenOnly)
        ->setInput({QStringLiteral("Revenue"), words.caption, words.metric, std::nullopt, words.sentence, words.change});
    std::optional<MrrFigures> mrr;
    if (activity)
        mrr = mrrFigures(data, period);
    // Fed on every pass, also with no value, so a card drawn for earlier data does not outlive the
    // subscription activity it showed.
    valueBlockIn<std::optional<MrrFigures>>(headline, QStringLiteral("mrr"))->setInput(mrr);

    // Both conditions are needed: the trend and stopped-paying blocks read `*data.range`, and
    // without activity the summary tiles take their place. Exactly one of the two branches adds
    // its keys.
    if (data.range && activity) {
        keyedBlock<RevenueTrendCard>(this, m_blocks, keys, QStringLiteral("trend"), [] { return new RevenueTrendCard; })->setInput({ data, *data.range, period });
        keyedBlock<DrawnBlock<StoppedPaying>>(this, m_blocks, keys, QStringLiteral("stopped"), [this] {
            return new DrawnBlock<StoppedPaying>(QString(), [this](const StoppedPaying &shown, QWidget *parent) {
                return new StoppedPayingCard(shown, m_openChurn, parent);
            });
        })->setInput(StoppedPaying { churnSentence(*data.range, period), churnFigures(data, *data.range) });
    } else {
        keyedBlock<DrawnBlock<std::vector<GrowthTile>>>(this, m_blocks, keys, QStringLiteral("summary"), [] {
            return new DrawnBlock<std::vector<GrowthTile>>(QString(), [](const std::vector<GrowthTile> &tiles, QWidget *parent) {
                return new GrowthTileRow(tiles, std::nullopt, false, parent);
            });
        })->setInput(summaryTiles(data));
    }

    // A mix that totals 0 adds no block; from a total of 1 on it does. The mix is a local copy,
    // used for both the test and the input.
    if (const RevMix mix = data.mixOrFromCustomers(); paying::mixTotal(mix) >= 1) {
        keyedBlock<paying::CustomerMixSection>(this, m_blocks, keys, QStringLiteral("mix"), [] { return new paying::CustomerMixSection; })
            ->setInput({ mix, data.customers, period, appsOf(parts) });
    }

    if (data.range && !data.range->newCustomers.empty()) {
        keyedBlock<NewPayingSection>(this, m_blocks, keys, QStringLiteral("newPaying"), [] { return new NewPayingSection; })->setInput({ *data.range, period, appsOf(parts) });
    }

    keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("overTime"), [] { return revenueSectionTitle(QStringLiteral("Over time"), std::nullopt, nullptr); });
    // With parts, the proceeds are drawn per app; without them, one chart draws the page's months
    // by plan.
    if (!parts.empty()) {
        keyedBlock<DrawnBlock<ProceedsInput>>(this, m_blocks, keys, QStringLiteral("appProceeds"), [] { return new DrawnBlock<ProceedsInput>(QString(), appProceedsChart); })
            ->setInput(proceedsInput(data, parts));
    } else {
        keyedBlock<MonthChart>(this, m_blocks, keys, QStringLiteral("months"), [] { return new MonthChart; })->setInput({ data, payingPlans(data.plans), planColors(data.plans) });
    }
    keyedBlock<paying::InsightRow>(this, m_blocks, keys, QStringLiteral("insights"), [] { return new paying::InsightRow; })->setInput(revenueInsights(data, parts));
    keyedBlock<DrawnBlock<std::vector<AllTimeFigure>>>(this, m_blocks, keys, QStringLiteral("allTime"), [] {
        return new DrawnBlock<std::vector<AllTimeFigure>>(QString(), [](const std::vector<AllTimeFigure> &figures, QWidget *parent) {
            return new AllTimeCard(figures, parent);
        });
    })->setInput(allTimeFigures(data));
    return keys;
}

// Makes and feeds the blocks below the all-time figures. `section` is the page's data for the
// current app filter and feeds the tables, while `apps` stays the full list, so the chips go on
// offering every app.
QStringList RevenueContent::renderLower()
{
    const RevenueParts &parts = m_input.page.parts;
    const QList<TrackedApp> apps = appsOf(parts);
    const RevenueData section = sectionData(m_input.page.data, parts, m_input.appFilter);
    QStringList keys;

    keyedBlock<DrawnBlock<std::optional<QString>>>(this, m_blocks, keys, QStringLiteral("howTheyPay"), [] {
        return new DrawnBlock<std::optional<QString>>(QString(), [](const std::optional<QString> &sentence, QWidget *parent) {
            return revenueSectionTitle(QStringLiteral("How they pay"), sentence, parent);
        });
    })->setInput(topChannelSentence(section.sources));

    if (!parts.empty()) {
        auto *chips = keyedBlock<DrawnBlock<std::vector<AppIdentity>>>(this, m_blocks, keys, QStringLiteral("appChips"), [this] {
            return new DrawnBlock<std::vector<AppIdentity>>(QString(), [this](const std::vector<AppIdentity> &identities, QWidget *parent) {
                auto *view = new AppFilterChips(identities, m_input.appFilter, parent);
                // A pick only leaves as a signal here; `m_input.appFilter` changes when the owner
                // sends a new input through `setInput`.
                connect(view, &AppFilterChips::pickedChanged, this, &RevenueContent::appFilterPicked);
                return view;
            });
        });
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : apps)
            identities.push_back(appIdentity(app));
        chips->setInput(identities);
        // The filter is not part of the block's input, so the same apps with another pick would
        // not show as a change. It is set on its own, after `setInput`, when `inside()` is the
        // view for the current apps.
        static_cast<AppFilterChips *>(chips->inside())->setPicked(m_input.appFilter);
    }

    QWidget *plansAndChannels = keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("plansAndChannels"), [] {
        auto *plans = new TableCard(QStringLiteral("Plans"), planColumns(), false, 7);
        plans->setObjectName(QStringLiteral("plans"));
        auto *channels = new TableCard(QStringLiteral("Channels"), sourceColumns(), false, 7);
        channels->setObjectName(QStringLiteral("channels"));
        return pairedCards(plans, channels, 0);
    });
    const QHash<QString, DynamicColor> colours = planColors(section.plans);
    // Searches at any depth, as `pairedCards` decides where the cards sit. The colours and apps
    // are captured by value because the card keeps the function beyond this call.
    feedTable(plansAndChannels->findChild<TableCard *>(QStringLiteral("plans")), section.plans,
              [colours, apps](const std::vector<RevPlan> &shown) { return planRows(shown, colours, apps); });
    feedTable(plansAndChannels->findChild<TableCard *>(QStringLiteral("channels")), section.sources,
              [](const std::vector<RevSource> &shown) { return sourceRows(shown); });

    QWidget *countriesAndTrials = keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("countriesAndTrials"), [] {
        auto *countries = new TableCard(QStringLiteral("Countries"), countryColumns(), false, 6);
        countries->setObjectName(QStringLiteral("countries"));
        auto *trials = new DrawnBlock<std::optional<RevTrials>>(QStringLiteral("trials"),
                                                                 [](const std::optional<RevTrials> &funnel, QWidget *parent) -> QWidget * {
                                                                     return funnel ? new TrialsCard(*funnel, parent) : nullptr;
                                                                 });
        return pairedCards(countries, trials, 0);
    });
    // Copied out of `section`, which is local to this function, so the row function can hold its
    // own home country.
    const QString home = section.homeCountry;
    feedTable(countriesAndTrials->findChild<TableCard *>(QStringLiteral("countries")), section.countries,
              [home](const std::vector<RevCountry> &shown) { return countryRows(shown, home); });
    // With 0 trials started the block gets no value and shows no card, while Countries stays in
    // place; 1 started trial is enough to bring the funnel in.
    static_cast<DrawnBlock<std::optional<RevTrials>> *>(countriesAndTrials->findChild<QWidget *>(QStringLiteral("trials")))
        ->setInput(section.trials.started >= 1 ? std::optional<RevTrials>(section.trials) : std::nullopt);

    // An empty list adds no key, so the page has no card with a bare header. The customers below
    // follow the same rule, and both can come and go with the app filter.
    if (!section.giveaways.empty()) {
        feedTable(keyedBlock<TableCard>(this, m_blocks, keys, QStringLiteral("giveaways"), [] { return new TableCard(QStringLiteral("Giveaways and free unlocks"), giveawayColumns(), false, 7); }),
                  section.giveaways, [apps](const std::vector<RevGiveaway> &shown) { return giveawayRows(shown, apps); });
    }
    if (!section.customers.empty()) {
        feedTable(keyedBlock<TableCard>(this, m_blocks, keys, QStringLiteral("customers"), [] { return new TableCard(QStringLiteral("Customers"), customerColumns(), true, 6); }),
                  section.customers, [apps](const std::vector<RevCustomer> &shown) { return customerRows(shown, apps); });
    }

    // Added last and without a condition, which keeps the sources at the bottom whichever blocks
    // came before.
    keyedBlock<QWidget>(this, m_blocks, keys, QStringLiteral("footer"), [] { return revenueFooter(); });
    return keys;
}

} // namespace velmora::revenue
