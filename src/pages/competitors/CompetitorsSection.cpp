/*
 * Draws the competitors page from the store's tracked apps and overview. Store signals and filter
 * picks ask for a render, and render() takes one input() snapshot, pairs the apps with their
 * rivals and then shows either the empty message or the body. The unfiltered pairs decide between
 * the two and feed the headline; the filtered ones feed what stands below the filter chips. The
 * body is built on the first render that has a pair, so its block pointers are null until then.
 */
#include "pages/competitors/CompetitorsSection.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Popups.h"
#include "design/Symbols.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/SmallViews.h"
#include "store/AppFilter.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

std::vector<AppIdentity> identities(const QList<TrackedApp> &apps)
{
    std::vector<AppIdentity> out;
    for (const TrackedApp &app : apps)
        out.push_back(appIdentity(app));
    return out;
}

// "No other rivals tracked" in a dashed outline.
class NoOtherRivals final : public QWidget
{
public:
    explicit NoOtherRivals(QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 18, 0, 18);
        auto *text = new TextLabel(QStringLiteral("No other rivals tracked"), uiFont(13), RDColor::muted, this);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintDashedOutline(painter, QRectF(rect()), 12);
    }
};

} // namespace

CompetitorsSection::CompetitorsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    // m_apps has to be filled before the render() below, which reads it through input().
    refreshApps();
    m_empty = new DrawnBlock<EmptyInput>(QStringLiteral("empty"), {}, this);
    contentColumn()->addWidget(m_empty);
    // The stretch stays last. buildBody() inserts the body just after m_empty, and so above this
    // stretch, which keeps the content at the top.
    contentColumn()->addStretch(1);
    if (MainStore *store = this->context().store) {
        // m_apps holds copies of the app records, so they are refreshed before the render. The
        // overview is read afresh by input(), which is why its signal needs the render alone.
        connect(store, &MainStore::appsChanged, this, [this] {
            refreshApps();
            requestRender();
        });
        connect(store, &MainStore::overviewChanged, this, &CompetitorsSection::requestRender);
    }
    render();
}

// On a single app's page this does not read ownApps(); refreshApps() then just looks up the
// target's apps in the store again.
void CompetitorsSection::ownAppsChanged()
{
    refreshApps();
    requestRender();
}

// Rebuilds m_apps and drops the filter when the set of ids differs. With apps A and B and the
// filter on B, adding C goes back to all apps, while renaming B keeps the filter because the ids
// are the same.
void CompetitorsSection::refreshApps()
{
    QList<TrackedApp> apps;
    if (target().allApps) {
        apps = ownApps();
    } else {
        // A single app's page follows the store's current record of that app.
        for (const TrackedApp &app : target().apps) {
            // Without a store, or when the store has no record of the app, the target's own copy
            // stands in, so the page never loses its app.
            const std::optional<TrackedApp> current = context().store ? context().store->app(app.id) : std::nullopt;
            apps.append(current.value_or(app));
        }
    }
    // Compared before m_apps is overwritten, as the old ids are gone afterwards.
    if (appIdsOf(apps) != appIdsOf(m_apps))
        m_view.filter.reset();
    m_apps = apps;
}

// Stores the pick as given, without checking that it names an app of the page; input() sorts that
// out when the page is drawn. Picking the current filter again asks for no render.
void CompetitorsSection::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_view.filter)
        return;
    m_view.filter = filter;
    requestRender();
}

// The filter in the result is the one to show, which can differ from m_view.filter. Without a
// store the tracked apps and rival data stay empty.
CompetitorsInput CompetitorsSection::input() const
{
    CompetitorsInput in;
    in.apps = m_apps;
    in.filter = shownAppFilter(m_apps, m_view.filter);
    if (MainStore *store = context().store) {
        in.tracked = store->apps();
        in.data = RivalData::fromOverview(store->overview());
    }
    return in;
}

void CompetitorsSection::addCompetitor(const TrackedApp &app)
{
    showAddAppSheet(context(), AddAppKind::competitorOf(app), this);
}

// Makes the button without a parent, so the caller has to place it. With one visible app a click
// opens the sheet for it at once; with two, a click offers a menu of two entries.
QWidget *CompetitorsSection::addControl(const QList<TrackedApp> &visible)
{
    auto *button = new QPushButton(QStringLiteral("Add competitor"));
    setSymbolIcon(button, QStringLiteral("plus"), 12, RDColor::ink);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (visible.size() == 1) {
        // Copied for the lambda, since the list passed in may be gone by the time of the click.
        const TrackedApp app = visible.first();
        connect(button, &QPushButton::clicked, this, [this, app] { addCompetitor(app); });
        return button;
    }
    // One entry per app, in a menu made on each click that lives on the window: a render that replaces the
    // button while the menu is open frees nothing the menu needs.
    connect(button, &QPushButton::clicked, this, [this, button, visible] {
        PopupMenu menu(*this);
        for (const TrackedApp &app : visible)
            menu.addAction(plainButtonText(app.name), [this, app] { addCompetitor(app); });
        menu.popUp(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

// Makes the body's blocks with empty inputs, in their order from top to bottom. render() calls it
// once and feeds the blocks straight after.
void CompetitorsSection::buildBody()
{
    QVBoxLayout *layout = contentColumn();
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout->insertWidget(layout->indexOf(m_empty) + 1, m_body);

    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_headline = DrawnBlock<OverviewHeadline::Input>::hiddenIn(m_body);
    m_headline->setObjectName(QStringLiteral("headline"));
    column->addWidget(m_headline);
    // The chips are handed to the head-to-head card, so they are not added to this column
    // themselves.
    m_chips = new DrawnBlock<QList<TrackedApp>>(QStringLiteral("chips"), {}, m_body);
    m_headToHead = new HeadToHeadCard({}, false, m_chips, m_body);
    column->addWidget(m_headToHead);
    m_insights = new QWidget(m_body);
    m_insights->setObjectName(QStringLiteral("insights"));
    AdaptiveGridLayout *insightRow = makeInsightRow();
    m_insights->setLayout(insightRow);
    // The placer puts each keyed card into the row's layout, so it is set before renderInsights()
    // asks for the first card.
    m_insightCards.setPlacer(appendPlacer(insightRow));
    column->addWidget(m_insights);

    m_appsHolder = new QWidget(m_body);
    m_appsHolder->setObjectName(QStringLiteral("apps"));
    auto *appColumn = new QVBoxLayout(m_appsHolder);
    appColumn->setContentsMargins(0, 0, 0, 0);
    appColumn->setSpacing(16);
    m_appBlocks.setPlacer(boxPlacer(appColumn));
    column->addWidget(m_appsHolder);

    auto *alsoRow = new QHBoxLayout;
    auto *alsoTitle = new RDSectionTitle(QStringLiteral("Also tracked"), std::nullopt, m_body);
    alsoTitle->setToolTip(QStringLiteral("Rivals belong to one app only. Your other apps keep their own lists."));
    alsoRow->addWidget(alsoTitle);
    m_othersCount = new TextLabel(QString(), uiFont(20), RDColor::muted, m_body);
    alsoRow->addWidget(m_othersCount);
    alsoRow->addStretch(1);
    // A block rather than a bare button: the button's behaviour depends on the visible apps, so it
    // is made again when they change.
    m_addControl = new DrawnBlock<QList<TrackedApp>>(QStringLiteral("addCompetitor"), {}, m_body);
    m_addControl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    alsoRow->addWidget(m_addControl);
    column->addLayout(alsoRow);
    m_othersGrid = new AlsoTrackedGrid(
        [this](const TrackedApp &competitor) {
            if (context().openCompetitor)
                context().openCompetitor(competitor.id);
        },
        context(), m_body);
    m_othersGrid->setObjectName(QStringLiteral("others"));
    column->addWidget(m_othersGrid);
    // The note and the grid share this place; render() shows exactly one of them.
    m_noOthers = new NoOtherRivals(m_body);
    column->addWidget(m_noOthers);
}

// Null until the body is built. Visibility is asked relative to the body, so the answer is right
// even while the page itself is off screen, where isVisible() would be false for both.
QWidget *CompetitorsSection::othersBlock() const
{
    if (!m_othersGrid)
        return nullptr;
    return m_othersGrid->isVisibleTo(m_body) ? static_cast<QWidget *>(m_othersGrid) : m_noOthers;
}

void CompetitorsSection::render()
{
    const CompetitorsInput in = input();
    // Counts the page's apps, not the filtered ones: a page of three apps filtered to one still
    // shows the chips and names the app on its cards.
    const bool severalApps = m_apps.size() >= 2;
    // Left unfiltered on purpose of the check below: if picking an app without rivals led to the
    // empty page, the chips would vanish and the pick could not be undone.
    const QList<RivalPair> allPairs = rivalPairs(in.apps, in.tracked, in.data);
    const QList<TrackedApp> visible = filteredApps(in.apps, in.filter);

    if (allPairs.isEmpty()) {
        const QString host = context().store ? context().store->serviceAccess().baseURL.host() : QString();
        // The block compares this input with the last one, so the message and the button are made
        // again only when the text or the visible apps change. The builder reads its argument for
        // the same reason.
        m_empty->setInput({ emptyPageMessage(in.apps, in.data, host), visible }, [this](const EmptyInput &empty) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(16);
            column->addWidget(new EmptyState(QStringLiteral("No competitors yet"), empty.message, QStringLiteral("person.2"), std::nullopt, page));
            column->addWidget(addControl(empty.visible), 0, Qt::AlignHCenter);
            return page;
        });
        m_empty->show();
        // The body may not exist yet. Once built it is hidden rather than deleted, so its blocks
        // are still there when rivals return.
        if (m_body)
            m_body->hide();
        return;
    }
    m_empty->hide();
    if (!m_body)
        buildBody(); // the full page's blocks, made the first time there is something to show
    m_body->show();

    const CompetitorsHeadline headline = competitorsHeadline(rivalWeekTotals(rivalWeeks(allPairs)), in.apps.size());
    // Made once and fed in place, like every block of the body.
    m_headline->feed<OverviewHeadline>({QStringLiteral("Competitors"), QStringLiteral("This week"), headline.metric, headline.sentence, headline.delta},
                     [](const OverviewHeadline::Input &input, QWidget *parent) { return new OverviewHeadline(input, nullptr, parent); });

    // A page with one app feeds an empty list, for which the builder returns null and the block is
    // hidden below.
    m_chips->setInput(severalApps ? m_apps : QList<TrackedApp> {}, [this](const QList<TrackedApp> &apps) -> QWidget * {
        if (apps.isEmpty())
            return nullptr;
        auto *chips = new AppFilterChips(identities(apps), m_view.filter);
        // Under the card's title the chips take as many lines as a narrow card needs.
        chips->setWraps(true);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) { setFilter(picked); });
        return chips;
    });
    m_chips->setVisible(m_chips->inside() != nullptr);
    // A new pick does not change the block's input, which is the app list, so the chips are kept
    // and the shown filter is set on them here.
    if (auto *chips = qobject_cast<AppFilterChips *>(m_chips->inside()))
        chips->setPicked(in.filter);

    // From here on the pairs follow the filter.
    const QList<RivalPair> pairs = rivalPairs(visible, in.tracked, in.data);
    m_headToHead->setInput({ headToHead(pairs), severalApps });
    renderInsights(pairs, severalApps);
    renderAppBlocks(visible, in, severalApps);

    const QList<RivalPair> others = otherRivals(pairs);
    m_othersCount->setText(plainIntegerText(others.size()));
    m_addControl->setInput(visible, [this](const QList<TrackedApp> &apps) { return addControl(apps); });
    m_othersGrid->setInput({ others, severalApps });
    m_othersGrid->setVisible(!others.isEmpty());
    m_noOthers->setVisible(others.isEmpty());
    // Blocks made as the data comes join the Tab chain at its end: Tab follows the body top to bottom.
    orderTabStops({ m_headline, m_headToHead, m_insights, m_appsHolder, m_addControl, m_othersGrid, m_noOthers });
}

// Gathers one to three cards, as the passes card is always there, then feeds the kept ones and
// makes the rest. With no closest fight and no rival update, the row holds the passes card alone.
void CompetitorsSection::renderInsights(const QList<RivalPair> &pairs, bool severalApps)
{
    QList<Insight> cards;
    // Cards name their app only on a page of several apps, where it could be in doubt.
    const auto tagOf = [severalApps](const TrackedApp &app) { return severalApps ? std::optional<TrackedApp>(app) : std::nullopt; };
    if (const std::optional<ClosestFight> fight = closestFight(pairs))
        cards.append({ InsightKind::neutral, QStringLiteral("Closest fight"), fight->pair.rival.name, fight->detail(), tagOf(fight->pair.app) });
    // Week and update are read without a check, so latestUpdate() must return only a pair that has
    // both.
    if (const std::optional<RivalPair> update = latestUpdate(pairs))
        cards.append({ InsightKind::neutral, QStringLiteral("Rival update"), update->rival.name + QLatin1Char(' ') + update->week->update->version,
                       QStringLiteral("Shipped ") + shortDayLabelOrAsIs(update->week->update->on), tagOf(update->app) });
    const PassesCard passes = passesCard(pairs);
    cards.append({ passes.kind, passes.label, passes.headline, passes.detail, passes.pair ? tagOf(passes.pair->app) : std::nullopt });
    // Each card is kept by its label and fed its texts; the app it names changes with the app.
    QStringList keys;
    for (const Insight &insight : cards) {
        const InsightCard::Input input { insight.kind, insight.label, insight.headline, insight.detail };
        // Set only when ensure() has to make the card. A new card has no tag widget yet, whatever
        // the tag map says.
        bool made = false;
        InsightCard *card = m_insightCards.ensure(insight.label, [&] {
            made = true;
            return new InsightCard(input, m_insights);
        });
        card->setInput(input);
        if (made || m_insightTags.value(insight.label) != insight.tag) {
            // The old tag goes first, or the card would carry two.
            retireWidget(card->findChild<AppNameTag *>(QString(), Qt::FindDirectChildrenOnly));
            if (insight.tag)
                card->contentLayout()->addWidget(new AppNameTag(appIdentity(*insight.tag), 16, card), 0, Qt::AlignLeft);
            m_insightTags.insert(insight.label, insight.tag);
        }
        keys << insight.label;
    }
    m_insightCards.reconcile(keys);
    // Pruned with the same keys as the cards, so a card that comes back later is not compared with
    // the tag of its predecessor.
    m_insightTags.removeIf([&](const auto &tagged) { return !keys.contains(tagged.key()); });
}

// Keeps one block per visible app under the app's id, so a store change feeds the existing block
// instead of replacing it.
void CompetitorsSection::renderAppBlocks(const QList<TrackedApp> &visible, const CompetitorsInput &in, bool severalApps)
{
    const OpenCompetitor open = [this](const TrackedApp &competitor) {
        if (context().openCompetitor)
            context().openCompetitor(competitor.id);
    };
    QStringList keys;
    for (const TrackedApp &app : visible) {
        AppRivalsBlock *block = m_appBlocks.ensure(app.id, [&] {
            auto *made = new AppRivalsBlock(open, context(), m_appsHolder);
            // In Qt a child made under a parent that is already on screen starts hidden.
            made->show();
            return made;
        });
        block->setInput({ app, severalApps, roleSlots(app, in.tracked, in.data) });
        keys.append(app.id);
    }
    m_appBlocks.reconcile(keys);
}

} // namespace velmora::competitors
