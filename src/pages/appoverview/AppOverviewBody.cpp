/*
 * Draws one app's overview as a column of blocks, each kept under a text key. render() calls the
 * block methods from top to bottom; a method whose data is missing returns early, the others add
 * their key and feed their widget, and the finished key list is then reconciled with the widgets
 * on screen. The data comes from setInput(), the page views from runTask() and the dashboard from
 * the store, whose change signal asks for another render. Some blocks are long-lived widgets fed
 * in place, others are DrawnBlocks that are given a value and a function which builds a card from
 * it. A load started by runTask() carries a serial number, so that answers to an outdated request
 * are dropped.
 */
#include "pages/appoverview/AppOverviewBody.h"

#include "pages/appoverview/AppFunnelBlock.h"
#include "pages/appoverview/OverviewHairline.h"
#include "pages/appoverview/ShipCards.h"
#include "pages/appoverview/VsBestMeterRow.h"
#include "pages/appoverview/WhatMovedBlock.h"

#include "design/AdaptiveGridLayout.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Card.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/MilestonesCard.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::appoverview {

using overview::AppOverviewData;
using overview::BiggestDropCard;
using overview::NextAction;
using ranks::RankMovesChart;
using overview::ReleaseCardTexts;
using overview::StepChangeBar;
using overview::StepTone;
using overview::VsBestCard;
using overview::VsBestRow;
using overview::appFunnel;
using overview::appFunnelModel;
using overview::appOverTimeMetrics;
using overview::appOverview;
using overview::bestPostText;
using overview::biggestDropCard;
using overview::compactViewsText;
using overview::dataSources;
using overview::dimmedCount;
using overview::nextAction;
using overview::postsChangePercent;
using overview::postsCountText;
using overview::postsViewsText;
using overview::ranksChangeHelp;
using overview::releaseCardTexts;
using overview::rivalsHeadline;
using overview::showsMilestones;
using overview::showsMoneyRow;
using overview::stepToneColour;
using overview::vsBestCard;
using overview::whatMovedEmptyText;


namespace {

// Makes a label that wraps. The parent may be left out, because adding the label to a widget's
// layout gives it one.
TextLabel *overviewText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent = nullptr)
{
    auto *label = new TextLabel(text, uiFont(size, weight), colour, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

// The least a card of a pair is given beside the other: below it their names and figures get cut.
constexpr int kPairColumnMinimum = 260;

// Two cards side by side in equal columns.
QWidget *overviewPair(QWidget *left, QWidget *right)
{
    // Two halves of the row, or one above the other once a card would get narrower than it can be;
    // a card alone keeps to its half.
    auto *row = new QWidget;
    auto *layout = new AdaptiveGridLayout(kPairColumnMinimum, 12, 12, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setTileRows(true, 2);
    // The right card may be null, as it is for the funnel cards when there is no biggest drop.
    layout->addWidget(left);
    if (right)
        layout->addWidget(right);
    return row;
}

// A first line over an optional second one, with a link at the right, `linkGap` further off.
QWidget *overviewLinesWithLink(QWidget *line1, const std::optional<QString> &line2, QWidget *link, int linkGap)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(line1);
    if (line2)
        texts->addWidget(overviewText(*line2, 13, QFont::Normal, RDColor::secondary));
    layout->addLayout(texts, 1);
    // This space comes on top of the layout's spacing of 16: a linkGap of 12 puts the link 28 away
    // from the texts, and 0 leaves 16.
    layout->addSpacing(linkGap);
    layout->addWidget(link, 0, Qt::AlignVCenter);
    return row;
}

QWidget *termSentence(const QList<TermText::Part> &parts, double size, int weight)
{
    return TermText::painted(parts, false, size, weight);
}

} // namespace

// boxPlacer() reads m_layout, so m_layout has to be declared before m_blocks in the class; members
// are initialised in the order of their declaration.
AppOverviewBody::AppOverviewBody(PageContext context, TrackedApp app, AppOverviewData data, OverviewPeriod period, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_app(std::move(app))
    , m_data(std::move(data))
    , m_period(period)
    , m_layout(new QVBoxLayout(this))
    , m_blocks(boxPlacer(m_layout))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(24);
    // The stretch takes the spare height when the page is taller than its blocks.
    m_layout->addStretch(1);
    if (m_context.store)
        connect(m_context.store, &MainStore::dashboardsChanged, this, &AppOverviewBody::renderLater);
    // The first render uses the data passed in; loading the page views and the dashboard waits for
    // runTask().
    render();
}

// Names what a load is for. A difference in the app, the period or the generation makes it a new
// one.
AppOverviewBody::TaskIdentity AppOverviewBody::taskIdentity(qint64 generation) const
{
    return {m_app.id, m_period, generation};
}

// Draws what the store has cached, loads the page views, then loads the dashboard. Calling it
// again with the same app, period and generation does nothing, so a caller raises the generation
// to load the same period anew: generation 1 twice loads once, and generation 2 loads again.
void AppOverviewBody::runTask(qint64 generation)
{
    const TaskIdentity identity = taskIdentity(generation);
    if (identity == m_taskIdentity || !m_context.store)
        return;
    m_taskIdentity = identity;
    // Each callback keeps the number its task began with. If task 2 starts while task 1 is
    // waiting, the answer to task 1 finds 1 != 2 and changes nothing.
    const quint64 serial = ++m_taskSerial;
    m_taskRunning = true;
    MainStore &store = *m_context.store;
    const QString period = overviewPeriodRawValue(m_period);
    // Both figures are replaced before the render below, so that the views of the period shown
    // earlier do not stay beside the new one.
    m_pageViews = store.cachedPageViews(m_app.id, period);
    m_pageViewsTrend = store.pageViewsTrends({ m_app.id }, period);
    render();
    continueOn(store.pageViews(m_app.id, period), this, [this, serial, period](std::optional<double> views) {
        if (serial != m_taskSerial || !m_context.store)
            return;
        // An answer without views leaves the cached figure in place.
        if (views)
            m_pageViews = views;
        // The trend is read again once the load has ended, even if it brought no views.
        m_pageViewsTrend = m_context.store->pageViewsTrends({ m_app.id }, period);
        renderLater();
        // The dashboard's arrival redraws the cards that read it (dashboardsChanged); a failure is ignored.
        continueOn(m_context.store->loadDashboard(dashboardPeriod(m_period)), this, [this, serial](const ViewAnswer &) {
            // Only the latest task may clear the flag; an older one ending late would otherwise
            // report a running load as finished.
            if (serial == m_taskSerial)
                m_taskRunning = false;
        });
    });
}

QStringList AppOverviewBody::blockNames() const
{
    return m_blocks.keys();
}

// The cast relies on dayBlock() storing a YesterdayRow under this same key. The other getters
// depend in the same way on the key and type used by their block method, so both places have to
// change together.
overview::YesterdayRow *AppOverviewBody::dayRow() const
{
    return static_cast<overview::YesterdayRow *>(m_blocks.find(QStringLiteral("day")));
}

overview::OverviewFunnelView *AppOverviewBody::funnelView() const
{
    // The block is absent while the data has no funnel, hence the null check before asking it for
    // its view.
    const auto *funnel = static_cast<AppFunnelBlock *>(m_blocks.find(QStringLiteral("funnel")));
    return funnel ? funnel->view() : nullptr;
}

overview::FunnelCardHeader *AppOverviewBody::funnelHeader() const
{
    const auto *funnel = static_cast<AppFunnelBlock *>(m_blocks.find(QStringLiteral("funnel")));
    return funnel ? funnel->header() : nullptr;
}

overview::MoneyRow *AppOverviewBody::moneyRow() const
{
    return static_cast<overview::MoneyRow *>(m_blocks.find(QStringLiteral("money")));
}

RankMovesChart *AppOverviewBody::rankMoves() const
{
    const auto *moved = static_cast<WhatMovedBlock *>(m_blocks.find(QStringLiteral("whatMoved")));
    return moved ? moved->chart() : nullptr;
}

// Gives null without a store, without an entry for the period or with an empty entry. The pointer
// leads into the store's data, so it is fetched anew for each render and not kept in a member.
const overview::OverviewData *AppOverviewBody::dashboard() const
{
    if (!m_context.store)
        return nullptr;
    const auto found = m_context.store->dashboards().constFind(dashboardPeriod(m_period));
    if (found == m_context.store->dashboards().cend() || !found.value())
        return nullptr;
    return found.value()->home();
}

// A number that tells one dashboard from another, so the funnel's sources can be compared without
// holding the dashboard itself; it is 0 without a store.
quint64 AppOverviewBody::dashboardTicket() const
{
    return m_context.store ? m_context.store->dashboardTicket(dashboardPeriod(m_period)) : 0;
}

// Does nothing when the context has no way to open an app.
void AppOverviewBody::open(AppSection section) const
{
    if (m_context.openApp)
        m_context.openApp(m_app.id, section);
}

// The link is returned without a parent; the layout it is put into adopts it.
QWidget *AppOverviewBody::openLink(const QString &page, AppSection section)
{
    auto *link = new RDLink(QStringLiteral("Open ") + page);
    connect(link, &QAbstractButton::clicked, this, [this, section] { open(section); });
    return link;
}

// Redraws from what is at hand and starts no load; the page views for a new period come through
// runTask(). Equal data for the same period costs one comparison and no render.
void AppOverviewBody::setInput(AppOverviewData data, OverviewPeriod period)
{
    if (period == m_period && data == m_data)
        return;
    m_data = std::move(data);
    m_period = period;
    render();
}

void AppOverviewBody::setData(AppOverviewData data)
{
    setInput(std::move(data), m_period);
}

// For callers that must not have widgets changed under them at once, such as the funnel's mode
// picker, and for the store's signals.
void AppOverviewBody::renderLater()
{
    m_render.request();
}

void AppOverviewBody::render()
{
    // Read once, so all blocks of this render draw from the same dashboard.
    const overview::OverviewData *board = dashboard();
    QStringList keys;
    // The order of these calls is the order of the blocks on the page. With no optional data at
    // all, just "whatMoved" and "footer" remain, as those two methods have no early return.
    dayBlock(keys);
    funnelBlock(keys, board);
    moneyBlock(keys);
    nextActionBlock(keys, board);
    funnelCardsBlock(keys, board);
    milestonesBlock(keys);
    releaseBlock(keys, board);
    whatMovedBlock(keys);
    shipBlock(keys);
    searchRanksBlock(keys);
    footerBlock(keys);
    // Must come after all block methods: a key still missing here stands for a block that is no
    // longer wanted.
    m_blocks.reconcile(keys);
}

void AppOverviewBody::dayBlock(QStringList &keys)
{
    QList<overview::DayGlance> days = overview::glanceDays(m_data.days, m_data.yesterday);
    if (days.isEmpty())
        return;
    auto *row = keyedBlock<overview::YesterdayRow>(this, m_blocks, keys, QStringLiteral("day"), [this, &days] {
        return new overview::YesterdayRow(days, {}, m_context.settings);
    });
    // A row that already shows these days is left alone. The list is moved from here, after its
    // last use by the function above that makes the row.
    if (row->days() != days)
        row->setDays(std::move(days), {});
}

void AppOverviewBody::funnelBlock(QStringList &keys, const overview::OverviewData *board)
{
    if (!m_data.funnel)
        return;
    const overview::Funnel *server = appFunnel(board, m_app.id);
    AppFunnelInput input;
    // Whatever the model function below reads has to be listed here, with the ticket standing for
    // the dashboard's funnel. A value left out could change without the model being worked out
    // again.
    input.sources = { m_data.funnel, m_data.seen, m_data.downloads, dashboardTicket(), m_pageViews, m_pageViewsTrend, m_period };
    // The function holds a pointer into the dashboard. That is fine because
    // AppFunnelBlock::setInput() calls it on the spot, if at all, and does not store it.
    input.model = [this, server] { return appFunnelModel(m_data, m_period, server, m_pageViews, m_pageViewsTrend); };
    input.metrics = appOverTimeMetrics(server, m_period);
    input.mode = m_context.settings ? m_context.settings->string(SettingKey::funnelViewMode).value_or(QStringLiteral("snapshot"))
                                    : QStringLiteral("snapshot");
    auto *funnel = keyedBlock<AppFunnelBlock>(this, m_blocks, keys, QStringLiteral("funnel"), [this] {
        // The pick takes a round trip: it is written to the settings, and the next render reads it
        // back as input.mode. Nothing is set on the card directly.
        return new AppFunnelBlock([this](const QString &picked) {
            if (m_context.settings)
                m_context.settings->setValue(SettingKey::funnelViewMode, picked);
            renderLater(); // the picker that asked is still on the stack
        });
    });
    funnel->setInput(input);
}

void AppOverviewBody::moneyBlock(QStringList &keys)
{
    if (!m_data.money || !showsMoneyRow(*m_data.money))
        return;
    if (auto *money = static_cast<overview::MoneyRow *>(m_blocks.find(QStringLiteral("money")))) {
        // This path does not go through keyedBlock(), so it adds the key itself; without it the
        // row would be missing from the list given to reconcile().
        keys.append(QStringLiteral("money"));
        money->setMoney(*m_data.money, m_period);
        return;
    }
    // A new row gets its money and period through the constructor, so no setMoney() follows here.
    keyedBlock<overview::MoneyRow>(this, m_blocks, keys, QStringLiteral("money"), [this] {
        return new overview::MoneyRow(*m_data.money, m_period, [this] { open(AppSection::revenue); });
    });
}

void AppOverviewBody::milestonesBlock(QStringList &keys)
{
    // The lifetime figures are dereferenced below without another check, which relies on
    // showsMilestones() answering false when there are none.
    if (!showsMilestones(m_period, m_data.lifetime))
        return;
    keyedBlock<overview::MilestonesCard>(this, m_blocks, keys, QStringLiteral("milestones"), [this] {
        return new overview::MilestonesCard(*m_data.lifetime);
    })->setInput(*m_data.lifetime);
}

// Shows one suggested step with a link to the section it concerns. The action is worked out anew
// at each render, since it depends on the dashboard as well as on the page's data.
void AppOverviewBody::nextActionBlock(QStringList &keys, const overview::OverviewData *board)
{
    const auto next = nextAction(m_data, m_period, m_app.id, board);
    if (!next)
        return;
    using Block = DrawnBlock<NextAction>;
    keyedBlock<Block>(this, m_blocks, keys, QStringLiteral("nextAction"), [this] {
        return new Block([this](const NextAction &action) {
            auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"));
            auto *link = new RDLink(action.button);
            // The section is copied into the handler, because the action is a reference that is
            // only sure to last for this call.
            connect(link, &QAbstractButton::clicked, this, [this, section = action.section] { open(section); });
            card->contentLayout()->addWidget(overviewLinesWithLink(termSentence(action.parts, 15, QFont::DemiBold), action.reason, link, 0));
            return card;
        });
    })->setInput(*next);
}

namespace {

// Everything the two cards show, as one value that can be compared.
struct FunnelCardsInput
{
    VsBestCard best;
    // Empty when there is no drop to tell of; the other card then stands alone in its half.
    std::optional<BiggestDropCard> drop;
    friend bool operator==(const FunnelCardsInput &, const FunnelCardsInput &) = default;
};

// Puts the headline and detail in the card itself and the meter rows in a container of their own
// below, in the order given.
QWidget *vsBestInsight(const VsBestCard &best)
{
    auto *card = new InsightCard(InsightKind::neutral, QStringLiteral("Vs your best"), best.headline, best.detail);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("vsBestRows"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(12);
    for (const VsBestRow &row : best.rows) {
        auto *line = new VsBestMeterRow(row.key);
        line->setInput(row);
        layout->addWidget(line);
    }
    card->contentLayout()->addWidget(rows);
    return card;
}

QWidget *biggestDropInsight(const BiggestDropCard &drop)
{
    auto *card = new InsightCard(drop.kind, drop.label, drop.headline, drop.detail);
    // Without bars the card ends with its texts, and no empty container adds its margin of 10.
    if (drop.bars.isEmpty())
        return card;
    auto *bars = new QWidget;
    auto *layout = new QVBoxLayout(bars);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(7);
    for (const StepChangeBar &bar : drop.bars) {
        // A bar's key stands for the step between two funnel stages, which label the bar as a
        // pair.
        const auto [from, to] = overview::funnelStepPair(bar.key);
        // The figure takes the bar's colour, except for a neutral bar, whose figure is drawn in
        // the normal text colour.
        layout->addWidget(new MiniBarRow(bar.share, stepToneColour(bar.tone), bar.valueText,
                                         bar.tone == StepTone::neutral ? RDColor::ink : stepToneColour(bar.tone), 62, new StepPair(from, to)));
    }
    card->contentLayout()->addWidget(bars);
    return card;
}

QWidget *funnelCards(const FunnelCardsInput &input)
{
    return overviewPair(vsBestInsight(input.best), input.drop ? biggestDropInsight(*input.drop) : nullptr);
}


} // namespace

void AppOverviewBody::funnelCardsBlock(QStringList &keys, const overview::OverviewData *board)
{
    // Stricter than funnelBlock(): a funnel without steps still gets its own block but no cards.
    if (!m_data.funnel || m_data.funnel->steps.isEmpty())
        return;
    using Block = DrawnBlock<FunnelCardsInput>;
    // The drawing function is a plain one that captures nothing, as these cards hold no links back
    // to the page.
    keyedBlock<Block>(this, m_blocks, keys, QStringLiteral("funnelCards"), [] { return new Block(funnelCards); })
        ->setInput({ vsBestCard(*m_data.funnel), biggestDropCard(*m_data.funnel, m_period, appFunnel(board, m_app.id)) });
}

void AppOverviewBody::releaseBlock(QStringList &keys, const overview::OverviewData *board)
{
    // The version alone decides whether the card appears. The ship data and the dashboard are
    // passed on as they are and may be missing.
    if (!m_data.version)
        return;
    using Block = DrawnBlock<ReleaseCardTexts>;
    keyedBlock<Block>(this, m_blocks, keys, QStringLiteral("release"), [this] {
        return new Block([this](const ReleaseCardTexts &texts) {
            auto *card = new InsightCard(texts.kind, texts.label);
            card->contentLayout()->addWidget(
                overviewLinesWithLink(overviewText(texts.line1, 15, QFont::DemiBold, RDColor::ink), texts.line2,
                                      openLink(QStringLiteral("Releases"), AppSection::releases), 12));
            return card;
        });
    })->setInput(releaseCardTexts(*m_data.version, m_data.ship, appOverview(board, m_app.id)));
}

// This block is present for all data; with no moves to list it has the text from
// whatMovedEmptyText() to show.
void AppOverviewBody::whatMovedBlock(QStringList &keys)
{
    AppMovesInput input { m_data.moves, std::nullopt, whatMovedEmptyText(m_data, m_period) };
    // The explanation is passed on for the week alone, and only if a brief came with it. For a
    // month, input.why stays empty even when the data has one.
    if (m_period == OverviewPeriod::week && m_data.brief && m_data.why)
        input.why = m_data.why;
    keyedBlock<WhatMovedBlock>(this, m_blocks, keys, QStringLiteral("whatMoved"), [this] {
        return new WhatMovedBlock(openLink(QStringLiteral("Rankings"), AppSection::rankings));
    })->setInput(input);
}

// Builds the left card of the pair: the views with their change, the earlier figure and the best
// post, leaving out each of the last three when there is nothing to say.
QWidget *AppOverviewBody::postsCard(const AppOverviewData::Posts &posts)
{
    auto *postsCard = new Card(16, 16);
    postsCard->contentLayout()->setSpacing(12);
    auto *openPosts = new RDLink(QStringLiteral("Open Posts"));
    connect(openPosts, &QAbstractButton::clicked, this, [this] { open(AppSection::marketing); });
    postsCard->contentLayout()->addWidget(
        new RDCardHeader(stepIconStyle(FunnelStep::posts, 30), QStringLiteral("Posts"), postsCountText(posts.count), openPosts));
    auto *views = new QHBoxLayout;
    views->setSpacing(8);
    views->addWidget(new TextLabel(postsViewsText(posts), uiFont(22, QFont::DemiBold, 0, true), RDColor::ink), 0, Qt::AlignBaseline);
    const auto change = postsChangePercent(posts);
    // The change is dereferenced only once there is a text for it, so percentChangeText() has to
    // give none for a missing change. A change of 12 gets the good colour, and one of -5 the bad
    // one.
    if (const auto changeText = percentChangeText(change))
        views->addWidget(new TextLabel(*changeText, uiFont(12, QFont::Medium), *change >= 1 ? RDColor::good : RDColor::bad), 0, Qt::AlignBaseline);
    // An earlier figure of zero is left out, so the line does not read "was 0".
    if (posts.before && *posts.before > 0)
        views->addWidget(new TextLabel(QStringLiteral("was ") + compactViewsText(*posts.before), uiFont(12), RDColor::muted), 0, Qt::AlignBaseline);
    views->addStretch(1);
    postsCard->contentLayout()->addLayout(views);
    if (const auto best = bestPostText(posts)) {
        auto *line = overviewText(*best, 12.5, QFont::Normal, RDColor::secondary);
        line->setObjectName(QStringLiteral("bestPost"));
        line->setMaxLines(2); // a post's title may be a whole paragraph
        postsCard->contentLayout()->addWidget(line);
    }
    // The stretch keeps the content at the top if the card is made taller than it needs.
    postsCard->contentLayout()->addStretch(1);
    return postsCard;
}

// Builds the right card from the whole ShipInput rather than the rivals alone, because the chips
// are prepared there.
QWidget *AppOverviewBody::rivalsCard(const ShipInput &input)
{
    const AppOverviewData::Rivals &rivals = input.ship.rivals;
    auto *card = new Card(16, 16);
    card->setObjectName(QStringLiteral("rivals"));
    card->contentLayout()->setSpacing(12);
    card->contentLayout()->addWidget(new RDCardHeader(StepIconStyle { QStringLiteral("person.2"), RDColor::accent, RDColor::accentSoft, 30 },
                                                      QStringLiteral("Rivals"), QString::number(rivals.tracked) + QStringLiteral(" tracked"),
                                                      openLink(QStringLiteral("Competitors"), AppSection::competitors)));
    card->contentLayout()->addWidget(overviewText(rivalsHeadline(rivals), 15, QFont::DemiBold, RDColor::ink));
    // With no rival passed the line of chips is left out, and the rows follow the headline
    // directly.
    if (!rivals.passed.isEmpty())
        card->contentLayout()->addWidget(passedChips(input.passedChips, rivals.passed.size()));
    for (const auto &row : rivals.rows)
        card->contentLayout()->addWidget(rivalRow(row));
    card->contentLayout()->addStretch(1);
    return card;
}

void AppOverviewBody::shipBlock(QStringList &keys)
{
    if (!m_data.ship)
        return;
    using Block = DrawnBlock<ShipInput>;
    keyedBlock<Block>(this, m_blocks, keys, QStringLiteral("ship"), [this] {
        // Both cards are built from the same value, which shipInput() makes from the ship data and
        // the search moves.
        return new Block([this](const ShipInput &input) { return overviewPair(postsCard(input.ship.posts), rivalsCard(input)); });
    })->setInput(shipInput(*m_data.ship, m_data.moves));
}

void AppOverviewBody::searchRanksBlock(QStringList &keys)
{
    if (!m_data.top10)
        return;
    using Block = DrawnBlock<AppOverviewData::Top10>;
    keyedBlock<Block>(this, m_blocks, keys, QStringLiteral("searchRanks"), [this] {
        return new Block([this](const AppOverviewData::Top10 &top10) { return searchRanksCard(top10); });
    })->setInput(*m_data.top10);
}

// Draws the counts as a bar and a legend, then the history as a chart. In Top10, "now" is today's
// number of searches in the top 10, so it fills the top-10 slot of both.
QWidget *AppOverviewBody::searchRanksCard(const AppOverviewData::Top10 &top10)
{
    // Splits the points in two: the first dim go to the chart as the earlier part, the rest as the
    // current one. With 60 points and dim 30, points 0 to 29 are the earlier part and 30 to 59 the
    // current. The loop below reads points by index, so dim must not exceed their number.
    const qsizetype dim = dimmedCount(top10.points.size(), top10.dimBefore);
    const QList<AppOverviewData::Point> rest = top10.points.mid(dim);
    auto *card = new Card(16, 16);
    card->contentLayout()->setSpacing(14);
    card->contentLayout()->addWidget(new RDCardHeader(StepIconStyle { QStringLiteral("trophy"), RDColor::accent, RDColor::accentSoft, 30 },
                                                      QStringLiteral("Search ranks"), QString::number(top10.tracked) + QStringLiteral(" searches tracked"),
                                                      openLink(QStringLiteral("Rankings"), AppSection::rankings)));
    card->contentLayout()->addWidget(new RanksBar(top10.top3, top10.now, top10.top50, top10.tracked, 14));

    RanksLegend::Counts counts;
    counts.top3 = top10.top3;
    counts.top10 = top10.now;
    counts.top50 = top10.top50;
    counts.tracked = top10.tracked;
    counts.top10Change = top10.change;
    counts.changeHelp = ranksChangeHelp(top10);
    card->contentLayout()->addWidget(new RanksLegend(counts));
    card->contentLayout()->addWidget(new OverviewHairline);
    card->contentLayout()->addWidget(new TextLabel(QStringLiteral("Top 10"), uiFont(13, QFont::DemiBold), RDColor::ink));

    TrendChartInput input;
    for (qsizetype i = 0; i < dim; ++i)
        input.before.append(top10.points.at(i).value);
    for (const auto &point : rest)
        input.now.append(point.value);
    for (const auto &marker : top10.releases) {
        // Release marks count from the start of the current part, not of all points: in that
        // example a release on point 32 gets index 2. One that falls in the earlier part is not
        // marked.
        const auto at = std::find_if(rest.cbegin(), rest.cend(), [&marker](const auto &point) { return point.date == marker.date; });
        if (at != rest.cend())
            input.releases.append({ int(at - rest.cbegin()), marker.version });
    }
    // The left date is that of the very first point, the earlier part included.
    if (!top10.points.isEmpty())
        input.firstDate = shortDayLabel(top10.points.first().date);
    // If all points belong to the earlier part, rest is empty and has no last day to read, so the
    // right date stays unset.
    if (!rest.isEmpty())
        input.lastDate = shortDayLabel(rest.last().date);
    input.color = RDColor::accent;
    input.height = 120;
    card->contentLayout()->addWidget(new TrendChart(std::move(input)));
    return card;
}

void AppOverviewBody::footerBlock(QStringList &keys)
{
    // The footer's times are the page's clock, and "Updated …" is the last sync that went through.
    const auto now = [clock = m_context.clock] { return clock ? clock->now() : QDateTime::currentDateTimeUtc(); };
    // The items are worked out with the local time at this render, while the footer below gets the
    // function itself and can ask for the time again.
    const QList<DataSourceItem> items = dataSources(m_data, m_period, now().toLocalTime());
    const std::optional<QDateTime> updated =
        m_context.settings ? m_context.settings->date(SettingKey::lastSuccessfulSync) : std::nullopt;
    auto *footer = keyedBlock<DataSourcesFooter>(this, m_blocks, keys, QStringLiteral("footer"), [this, now] {
        // The QPointer turns null when the store is destroyed, so a refresh asked for after that
        // does nothing.
        auto *made = new DataSourcesFooter([store = QPointer<MainStore>(m_context.store)] {
            if (store)
                store->refresh();
        });
        made->setObjectName(QStringLiteral("footer"));
        made->setNow(now);
        return made;
    });
    // Runs for a new footer and a kept one alike, so the sources and the time of the last sync
    // follow each render.
    footer->setInput({ std::vector<DataSourceItem>(items.cbegin(), items.cend()), updated });
}

} // namespace velmora::appoverview
