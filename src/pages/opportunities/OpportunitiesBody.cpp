#include "pages/opportunities/OpportunitiesBody.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CrossFade.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/HeightSpring.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/opportunities/GroupPicker.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/opportunities/OpportunitiesTexts.h"
#include "pages/opportunities/RivalMoves.h"
#include "pages/shared/ListingParts.h"
#include "store/AppFilter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::opportunities {

namespace {

constexpr qsizetype kOppInitialMoves = 8;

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

OpportunitiesBody::OpportunitiesBody(QWidget *parent) : QWidget(parent), m_column(bareColumn(this, 16))
{
    setObjectName(QStringLiteral("opportunitiesBody"));
}

void OpportunitiesBody::setInput(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &all,
                                 const std::optional<QString> &filter)
{
    m_apps = apps;
    m_all = all;
    m_filter = filter;
    rebuild();
}

void OpportunitiesBody::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (!m_apps.isEmpty())
        rebuild();
}

void OpportunitiesBody::pick(const QString &verdict)
{
    // The group is current at once; the searches card only springs over from its old look.
    const QPixmap before = crossFadeCapture(searchesCard());
    m_picked = verdict;
    m_showAll = false;
    rebuild();
    crossFadeFrom(searchesCard(), before, pageSpring());
}

QWidget *OpportunitiesBody::searchesCard() const
{
    return findChild<QWidget *>(QStringLiteral("searchesCard"), Qt::FindDirectChildrenOnly);
}

void OpportunitiesBody::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    const QWidget *old = searchesCard();
    const int before = old && old->isVisible() ? old->height() : 0;
    rebuild();
    // The rows are in place at once; the card's height follows on the page's spring.
    QWidget *card = searchesCard();
    if (!card || before <= 0)
        return;
    card->show();
    m_column->activate();
    springHeightFrom(card, before, 0.5, 0.85);
}

void OpportunitiesBody::resetState()
{
    m_picked.reset();
    m_showAll = false;
    m_movesShowAll = false;
}

QList<TrackedApp> OpportunitiesBody::visibleApps() const
{
    return filteredApps(m_apps, m_filter);
}

void OpportunitiesBody::rebuild()
{
    // A rebuild may start inside a signal of a widget it replaces: those go later, out of sight now.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const OppGroupedItems covered = groupOppItems(makeOppItems(m_apps, m_all));
    const QList<TrackedApp> visibleApps = this->visibleApps();
    const OppGroupedItems visible = groupOppItems(makeOppItems(visibleApps, m_all));
    const QList<OpportunitiesPayload> visiblePayloads = oppPayloadsOf(visibleApps, m_all);
    const QList<AppMove> visibleMoves = oppMovesOf(visibleApps, m_all);

    const OppHeadline head = oppHeadline(covered, m_apps.size(), visiblePayloads);
    auto *headline = new OverviewHeadline(QStringLiteral("Opportunities"), head.caption, head.metric, head.sentence,
                                          std::nullopt, nullptr, this);
    headline->setObjectName(QStringLiteral("oppHeadline"));
    m_column->addWidget(headline);

    auto *tiles = new TileRow(this);
    tiles->setObjectName(QStringLiteral("oppTiles"));
    const QList<OppTile> tileTexts = oppTiles(covered);
    for (const OppTile &tile : tileTexts)
        tiles->addTile(new RDTile(tile.symbol, tile.label, tile.value, tile.note, RDColor::accent, RDColor::accentSoft, tiles));
    tiles->finish(int(tileTexts.size()));
    m_column->addWidget(tiles);

    m_column->addWidget(makeSearchesCard(visible, visiblePayloads));
    QList<RivalMove> moves;
    for (const AppMove &entry : visibleMoves)
        moves.append(entry.move);
    m_column->addWidget(makeInsights(visible, moves));

    auto *rivalMoves = new RivalMoves(visibleMoves, m_apps.size() >= 2, kOppInitialMoves, m_movesShowAll, this);
    connect(rivalMoves, &RivalMoves::showAllChanged, this, [this](bool on) { m_movesShowAll = on; });
    m_column->addWidget(rivalMoves);
}

QWidget *OpportunitiesBody::makeSearchesCard(const OppGroupedItems &visible,
                                             const QList<OpportunitiesPayload> &visiblePayloads)
{
    const bool several = m_apps.size() >= 2;
    auto *card = new Card(16, 16, this);
    card->setObjectName(QStringLiteral("searchesCard"));
    QVBoxLayout *column = card->contentLayout();
    column->setSpacing(12);

    auto *header = new QWidget(card);
    header->setObjectName(QStringLiteral("searchesHeader"));
    auto *headerRow = bareRow(header, 10);
    headerRow->addWidget(new TextLabel(QStringLiteral("Searches"), uiFont(14, QFont::DemiBold), RDColor::ink, header));
    if (several) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_filter, header);
        chips->setObjectName(QStringLiteral("oppFilter"));
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            if (picked == m_filter)
                return;
            m_filter = picked;
            if (m_filterChanged)
                m_filterChanged(picked);
            rebuild();
        });
        headerRow->addWidget(chips);
    }
    headerRow->addStretch(1);
    header->setToolTip(plainToolTip(oppHelpText(visiblePayloads)));
    column->addWidget(header);

    const QList<OppGroup> groups = shownOppGroups(visible);
    const std::optional<OppGroup> current = currentOppGroup(groups, m_picked);
    auto *picker = new GroupPicker(groups, oppGroupCounts(visible),
                                   current ? std::optional<QString>(current->verdict) : std::nullopt,
                                   [this](const QString &verdict) { pick(verdict); }, card);
    column->addWidget(picker);

    auto *table = new QWidget(card);
    table->setObjectName(QStringLiteral("searchesTable"));
    auto *tableColumn = bareColumn(table, 0);
    tableColumn->addWidget(new TableHeader(several, table));
    tableColumn->addWidget(new listing::Hairline(table));
    const QList<OppItem> rows = currentOppRows(visible, current);
    const QList<OppItem> shown = shownOppRows(rows, m_showAll);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            tableColumn->addWidget(new listing::Hairline(table));
        const OppItem &item = shown.at(i);
        auto *row = new KeywordRow(item.row, several ? std::optional<TrackedApp>(item.app) : std::nullopt, table);
        connect(row, &QAbstractButton::clicked, this, [this, appId = item.app.id, keywordId = item.row.keywordId,
                                                     term = item.row.term] {
            if (m_open)
                m_open(appId, keywordId, term);
        });
        tableColumn->addWidget(row);
    }
    if (oppRowsNeedToggle(rows.size())) {
        tableColumn->addWidget(new listing::Hairline(table));
        tableColumn->addSpacing(8);
        auto *toggle = new ShowMoreButton(rows.size(), table);
        toggle->setObjectName(QStringLiteral("rowsToggle"));
        toggle->setChecked(m_showAll);
        connect(toggle, &QAbstractButton::toggled, this, [this](bool on) { setShowAll(on); });
        tableColumn->addWidget(toggle);
        tableColumn->addSpacing(8);
    }
    column->addWidget(table);
    return card;
}

QWidget *OpportunitiesBody::makeInsights(const OppGroupedItems &visible, const QList<RivalMove> &visibleMoves)
{
    auto *insights = new QWidget(this);
    insights->setObjectName(QStringLiteral("oppInsights"));
    QHBoxLayout *row = makeInsightRow();
    insights->setLayout(row);
    insights->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    for (const OppInsight &insight : oppInsights(visible, visibleMoves, m_apps.size() >= 2)) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, insights);
        if (insight.app)
            card->contentLayout()->addWidget(new AppNameTag(appIdentity(*insight.app), 16, card), 0, Qt::AlignLeft);
        if (insight.moreWords) {
            auto *more = new TextLabel(*insight.moreWords, uiFont(12), RDColor::muted, card);
            more->setObjectName(QStringLiteral("moreWords"));
            more->setLines(TextLabel::Lines::wrap);
            card->contentLayout()->addWidget(more);
        }
        row->addWidget(card, 1);
    }
    return insights;
}

} // namespace velmora::opportunities
