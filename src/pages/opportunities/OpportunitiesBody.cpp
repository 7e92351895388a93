/*
 * Builds the page's blocks once in the constructor and from then on refills them from the last
 * input. Data comes in through setInput, which stores it, has render push it into the blocks and
 * then animates the searches card. Clicks go the other way: a block calls an intent, the owner
 * changes its state, and the change shows when the owner calls setInput again. The headline counts
 * and the tiles are taken from the covered apps, while the card, the insights and the moves follow
 * the app filter.
 */
#include "pages/opportunities/OpportunitiesBody.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CrossFade.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/HeightSpring.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/opportunities/GroupPicker.h"
#include "pages/opportunities/OppInsights.h"
#include "pages/opportunities/OpportunitiesTexts.h"
#include "pages/opportunities/RivalMoves.h"
#include "pages/opportunities/SearchesTable.h"
#include "pages/shared/ListingParts.h"
#include "store/AppFilter.h"

#include <QVBoxLayout>

namespace velmora::opportunities {

namespace {

constexpr qsizetype kOppInitialMoves = 8;

// Walks the apps and looks each one up, because the hash has no dependable order. An app without a
// payload is left out, so the result can be shorter than the app list.
QList<OpportunitiesPayload> oppPayloadsOf(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &all)
{
    QList<OpportunitiesPayload> payloads;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found != all.constEnd())
            payloads.append(*found);
    }
    return payloads;
}

// Flattens the moves into one list, app by app and in payload order inside an app. Each entry
// carries its app, since a move by itself does not say whose search it touched.
QList<AppMove> oppMovesOf(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &all)
{
    QList<AppMove> moves;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        for (const RivalMove &move : found->moves)
            moves.append(AppMove{app, move});
    }
    return moves;
}

} // namespace

OpportunitiesBody::OpportunitiesBody(OppIntents intents, QWidget *parent)
    : QWidget(parent), m_intents(std::move(intents)), m_column(bareColumn(this, 16))
{
    setObjectName(QStringLiteral("opportunitiesBody"));

    // Starts with the title alone; render supplies the caption, metric and sentence.
    m_headline = new OverviewHeadline(OverviewHeadline::Input{QStringLiteral("Opportunities"), {}, {}, {}, {}}, nullptr, this);
    m_headline->setObjectName(QStringLiteral("oppHeadline"));
    m_column->addWidget(m_headline);
    m_tiles = new TileRow(this);
    m_tiles->setObjectName(QStringLiteral("oppTiles"));
    m_column->addWidget(m_tiles);

    m_searches = new Card(16, 16, this);
    m_searches->setObjectName(QStringLiteral("searchesCard"));
    QVBoxLayout *column = m_searches->contentLayout();
    column->setSpacing(12);
    m_searchesHeader = new QWidget(m_searches);
    m_searchesHeader->setObjectName(QStringLiteral("searchesHeader"));
    auto *headerRow = bareRow(m_searchesHeader, 10);
    auto *title = new TextLabel(QStringLiteral("Searches"), uiFont(14, QFont::DemiBold), RDColor::ink, m_searchesHeader);
    // The title keeps its width; the app chips beside it wrap instead.
    title->setSizePolicy(QSizePolicy::Fixed, title->sizePolicy().verticalPolicy());
    headerRow->addWidget(title, 0, Qt::AlignTop);
    headerRow->addStretch(1);
    column->addWidget(m_searchesHeader);
    m_picker = new GroupPicker([this](const QString &verdict) { pick(verdict); }, m_searches);
    column->addWidget(m_picker);
    // The callbacks test their intent first because calling an empty std::function throws, and the
    // owner may leave some of them unset.
    m_table = new SearchesTable(
        [this](const OppItem &item) {
            if (m_intents.open)
                m_intents.open(item.app.id, item.row.keywordId, item.row.term);
        },
        [this](bool on) {
            if (m_intents.showAll)
                m_intents.showAll(on);
        },
        m_searches);
    column->addWidget(m_table);
    m_column->addWidget(m_searches);

    m_insights = new OppInsights(this);
    m_column->addWidget(m_insights);

    m_moves = new RivalMoves({}, false, kOppInitialMoves, false, this);
    connect(m_moves, &RivalMoves::showAllChanged, this, [this](bool on) {
        if (m_intents.movesShowAll)
            m_intents.movesShowAll(on);
    });
    m_column->addWidget(m_moves);
}

void OpportunitiesBody::setInput(const Input &input)
{
    // The m_drawn test lets the first input through even when it equals the default one, as with
    // no apps and an untouched state. Without it that first render would be skipped.
    if (m_drawn && input == m_input)
        return;
    // A new pick springs the card over from its old look; opening or closing the table grows or shrinks it.
    const bool picked = m_drawn && input.state.picked != m_input.state.picked;
    // A pick can close an open table in the same input. It then counts as a pick and not as a
    // height change, so just one of the two animations runs on the card.
    const bool opened = m_drawn && !picked && input.state.showAll != m_input.state.showAll;
    // The old look and the old height have to be taken before render, which overwrites both.
    const CrossFadeShot before = picked ? crossFadeCapture(m_searches) : CrossFadeShot();
    // Zero means there is no height to spring from: nothing was opened or closed, or the card is
    // not on screen.
    const int heightBefore = opened && m_searches->isVisible() ? m_searches->height() : 0;
    // render and visibleApps read m_input and not the argument, so the input is stored first.
    m_input = input;
    m_drawn = true;
    render();
    if (picked)
        crossFadeFrom(m_searches, before, pageSpring());
    if (heightBefore > 0) {
        // The kept card learns its new height from its inner layouts first, then the column's.
        m_table->layout()->activate();
        m_searches->layout()->activate();
        m_column->activate();
        springHeightFrom(m_searches, heightBefore, 0.5, 0.85);
    }
}

void OpportunitiesBody::pick(const QString &verdict)
{
    // Changes nothing here. The new group appears when the owner hands back a state with this
    // verdict picked.
    if (m_intents.pick)
        m_intents.pick(verdict);
}

QWidget *OpportunitiesBody::searchesCard() const
{
    return m_searches;
}

QList<TrackedApp> OpportunitiesBody::visibleApps() const
{
    return filteredApps(m_input.apps, m_input.state.filter);
}

void OpportunitiesBody::render()
{
    // The items are grouped twice: once over all the page's apps for the headline and tiles, once
    // over the filtered ones for the rest. Choosing an app in the filter therefore leaves the
    // tiles alone but can change the headline's caption, which takes its date from the visible
    // payloads.
    const OppGroupedItems covered = groupOppItems(makeOppItems(m_input.apps, m_input.all));
    const QList<TrackedApp> visibleApps = this->visibleApps();
    const OppGroupedItems visible = groupOppItems(makeOppItems(visibleApps, m_input.all));
    const QList<OpportunitiesPayload> visiblePayloads = oppPayloadsOf(visibleApps, m_input.all);
    const QList<AppMove> visibleMoves = oppMovesOf(visibleApps, m_input.all);
    // Counts the page's apps, not the visible ones. With two apps and a filter on one of them it
    // is still true, so the blocks go on being told that the page spans several apps.
    const bool several = m_input.apps.size() >= 2;

    const OppHeadline head = oppHeadline(covered, m_input.apps.size(), visiblePayloads);
    m_headline->setInput({QStringLiteral("Opportunities"), head.caption, head.metric, head.sentence, std::nullopt});

    TileRow::Input tiles;
    for (const OppTile &tile : oppTiles(covered))
        tiles.tiles.push_back({tile.label, {tile.symbol, tile.label, tile.value, tile.note, RDColor::accent, RDColor::accentSoft}});
    m_tiles->setInput(tiles);

    renderSearchesCard(visible, visiblePayloads);

    // The insights take bare moves, so the app of each entry is dropped here.
    QList<RivalMove> moves;
    for (const AppMove &entry : visibleMoves)
        moves.append(entry.move);
    m_insights->setInput(oppInsights(visible, moves, several));

    m_moves->setInput({ visibleMoves, several });
    // Setting the flag from code must not reach the page as a user's choice, because
    // showAllChanged is wired to the movesShowAll intent. The blocker lasts until the end of this
    // function, so it has to stay ahead of the setShowAll call.
    const QSignalBlocker quiet(m_moves);
    m_moves->setShowAll(m_input.state.movesShowAll);
}

void OpportunitiesBody::renderSearchesCard(const OppGroupedItems &visible, const QList<OpportunitiesPayload> &visiblePayloads)
{
    const bool several = m_input.apps.size() >= 2;
    std::vector<AppIdentity> identities;
    for (const TrackedApp &app : m_input.apps)
        identities.push_back(appIdentity(app));
    // The chips follow the page's apps: all apps' page takes every change of the own apps.
    if (m_chips)
        m_chips->setInput(identities, m_input.state.filter);
    // The chips are made on the first render with two or more apps, so a page of one app does
    // without them. Later renders refill the same widget, which keeps its signal connection
    // single.
    if (several && !m_chips) {
        m_chips = new AppFilterChips(identities, m_input.state.filter, m_searchesHeader);
        m_chips->setObjectName(QStringLiteral("oppFilter"));
        m_chips->setWraps(true);
        connect(m_chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            if (m_intents.filter)
                m_intents.filter(picked);
        });
        // Index 1 lies between the title and the stretch, so the stretch stays last. The cast is
        // needed because QLayout has no insertWidget, and it holds because bareRow gave the header
        // its row.
        static_cast<QBoxLayout *>(m_searchesHeader->layout())->insertWidget(1, m_chips);
    }
    if (m_chips)
        m_chips->setPicked(m_input.state.filter);
    m_searchesHeader->setToolTip(plainToolTip(oppHelpText(visiblePayloads)));

    const QList<OppGroup> groups = shownOppGroups(visible);
    // The picker and the table both get the resolved group and not the raw pick, so the marked
    // pill and the rows below it belong together. With no current group the picker is given no
    // verdict.
    const std::optional<OppGroup> current = currentOppGroup(groups, m_input.state.picked);
    m_picker->setInput({ groups, oppGroupCounts(visible), current ? std::optional<QString>(current->verdict) : std::nullopt });
    m_table->setInput(currentOppRows(visible, current), several, m_input.state.showAll);
}

} // namespace velmora::opportunities
