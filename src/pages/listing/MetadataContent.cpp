/*
 * Shows the word audit of the tracked apps: a summary, a header with filter chips, and one block
 * of field cards per app. setPayloads, setFilter and a pick in the chips store their values and
 * end in render, which goes through summary, header and blocks in that order. Widgets are made on
 * first need and then fed in place, so a field card outlives a refresh. The headline and tiles
 * cover all apps, while the insights and blocks follow the filter.
 */
#include "pages/listing/MetadataContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/LeadBlockLayout.h"
#include "design/Tiles.h"
#include "pages/listing/FieldCard.h"
#include "pages/listing/WordTable.h"
#include "pages/listing/ListingInsights.h"
#include "store/AppFilter.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::listing {

namespace {

// Each tile is entered under its label. A count of zero turns the note round: 0 idle words read
// "None" with true, 3 read "Room to reuse" with false. Earning passes no such verdict.
TileRow::Input auditTiles(const QList<TrackedApp> &apps, const AuditMap &all)
{
    const VerdictCounts counts = auditSummary::wordCounts(apps, all);
    const KeywordsChars chars = auditSummary::keywordsChars(apps, all);
    TileRow::Input row;
    auto tile = [&](const QString &symbol, const QString &label, const QString &value, std::optional<ChangeResult> note) {
        row.tiles.push_back({label, {symbol, label, value, note, RDColor::accent, RDColor::accentSoft}});
    };
    tile(QStringLiteral("checkmark"), QStringLiteral("Earning"), groupedIntegerText(counts.earning),
         ChangeResult{QStringLiteral("Best search in the top 30"), std::nullopt});
    tile(QStringLiteral("moon.zzz"), QStringLiteral("Idle"), groupedIntegerText(counts.notPullingWeight),
         counts.notPullingWeight == 0 ? ChangeResult{QStringLiteral("None"), true}
                                      : ChangeResult{QStringLiteral("Room to reuse"), false});
    tile(QStringLiteral("repeat"), QStringLiteral("Repeats"), groupedIntegerText(counts.repeats),
         counts.repeats == 0 ? ChangeResult{QStringLiteral("None"), true} : ChangeResult{QStringLiteral("Free characters"), false});
    tile(QStringLiteral("character.cursor.ibeam"), QStringLiteral("Keywords"), auditSummary::keywordsTileValue(chars),
         auditSummary::keywordsTileNote(chars));
    row.count = 4;
    return row;
}

OverviewHeadline::Input auditHeadline(const QList<TrackedApp> &apps, const AuditMap &all)
{
    const VerdictCounts counts = auditSummary::wordCounts(apps, all);
    return {QStringLiteral("Words"), QStringLiteral("Five-day median rank"), auditSummary::headlineMetric(counts),
            auditSummary::headlineSentence(apps.size()), auditSummary::headlineDelta(counts)};
}

// The result points into the given list, so it holds just as long as that list is neither changed
// nor destroyed. An unknown id gives null.
const TrackedApp *appWithId(const QList<TrackedApp> &apps, const QString &id)
{
    for (const TrackedApp &app : apps) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

} // namespace

// One app's fields: its header when several apps are shown, the title and subtitle side by side, then
// the keywords field. Each field card is made once for its field and fed again on every change.
class MetadataContent::AppBlock final : public QWidget
{
public:
    // The placers fix the layout: title and subtitle cards go into the grid, the keywords card is
    // appended to the column and so lands under it. The grid width is at least 380: a comfortable
    // table width of 340 gives 372 and is raised to 380, while 360 gives 392.
    AppBlock(const QString &appId, MainStore *store, QWidget *parent) : QWidget(parent), m_store(store)
    {
        setObjectName(QStringLiteral("wordsBlock-") + appId);
        m_column = bareColumn(this, 12);
        auto *grid = new QWidget(this);
        // Title and subtitle share a row only where each card has room for its words' best searches.
        m_grid = new AdaptiveGridLayout(std::max(380, WordTable::comfortableWidth() + 2 * 16), 12, 12, grid);
        m_column->addWidget(grid);
        m_gridCards.setPlacer(appendPlacer(m_grid));
        m_keywordsCard.setPlacer(appendPlacer(m_column));
    }

    void setInput(const TrackedApp &app, const AuditPayload &payload, bool several)
    {
        // The header is made again when the block changes between one app and several, or when the
        // app differs while a header stands. This has to run before m_app is overwritten below,
        // because it compares with the previous app.
        if (several != bool(m_appHeader) || (m_appHeader && app != m_app)) {
            retireWidget(std::exchange(m_appHeader, nullptr));
            if (several) {
                m_appHeader = new AppBlockHeader(appIdentity(app), this);
                m_column->insertWidget(0, m_appHeader);
            }
        }
        // Set before any feed call, which hands m_app to the cards.
        m_app = app;
        QStringList shown;
        for (const QLatin1StringView name : { fieldName::title, fieldName::subtitle }) {
            if (const AuditPayload::Source *source = payload.sourceNamed(QString(name))) {
                feed(m_gridCards, *source, payload);
                shown << source->source;
            }
        }
        // A field the payload lacks was not added to the list, so its card is dropped here. The
        // list is then cleared, because the keywords card is reconciled on its own and must not
        // see the grid's keys.
        m_gridCards.reconcile(shown);
        shown.clear();
        if (const AuditPayload::Source *source = payload.sourceNamed(QString(fieldName::keywords))) {
            feed(m_keywordsCard, *source, payload);
            shown << source->source;
        }
        m_keywordsCard.reconcile(shown);
    }

private:
    // A new card takes its input through the constructor, so only a card that was already there is
    // fed. Keeping the card for its key is what lets an open editor keep its draft through a
    // refresh.
    void feed(KeyedColumn<FieldCard> &cards, const AuditPayload::Source &source, const AuditPayload &payload)
    {
        bool made = false;
        FieldCard *card = cards.ensure(source.source, [&] {
            made = true;
            return new FieldCard(m_app, source, payload, m_store, this);
        });
        if (!made)
            card->setInput(m_app, source, payload);
    }

    MainStore *m_store;
    TrackedApp m_app;
    QVBoxLayout *m_column;
    AdaptiveGridLayout *m_grid;
    AppBlockHeader *m_appHeader = nullptr;
    KeyedColumn<FieldCard> m_gridCards;
    KeyedColumn<FieldCard> m_keywordsCard;
};

// Builds just the column and the hooks; summary, header and blocks wait for the first render. The
// chips callback adds to m_headerRow, so the chips may not be fed before renderHeader has made
// that row.
MetadataContent::MetadataContent(MainStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_column(bareColumn(this, 16))
    , m_chips(
          [this](AppFilterChips *chips) {
              chips->setObjectName(QStringLiteral("wordsFilter"));
              m_headerRow->addWidget(chips);
          },
          [this](const std::optional<QString> &picked) {
              // Stored before the callback runs, so a listener that passes the same pick back
              // through setFilter meets the equality check and causes no second render.
              m_filter = picked;
              if (m_filterChanged)
                  m_filterChanged(picked);
              render();
          })
{
    setObjectName(QStringLiteral("metadataContent"));
    // The stretch stays the last item, since everything else is inserted before it; it takes the
    // spare height and keeps the content at the top.
    m_column->addStretch(1);
    // The summary and the header stand above the app blocks once they are made.
    m_blocks.setPlacer([this](const QList<QWidget *> &ordered) {
        // Counted at each placing rather than once, as neither widget exists yet when this hook is
        // set. After the first render both do, and the blocks start at index 2.
        const int first = (m_summary ? 1 : 0) + (m_header ? 1 : 0);
        boxPlacer(m_column, first)(ordered);
    });
}

// m_summary doubles as the sign that something was drawn: a first call with no apps equals the
// default members and still has to render.
void MetadataContent::setPayloads(const QList<TrackedApp> &apps, const AuditMap &all, const std::optional<QString> &filter)
{
    // A refresh or a sync hands the same audits again: nothing to draw.
    if (m_summary && apps == m_apps && all == m_all && filter == m_filter)
        return;
    m_apps = apps;
    m_all = all;
    m_filter = filter;
    render();
}

void MetadataContent::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // Without apps the pick is just kept; it takes effect when setPayloads brings some.
    if (!m_apps.isEmpty())
        render();
}

void MetadataContent::render()
{
    // A pick of an app that left shows all apps until the app comes back.
    const QList<TrackedApp> visible = filteredApps(m_apps, shownAppFilter(m_apps, m_filter));
    renderSummary(visible);
    renderHeader();
    // Counts all apps, not the visible ones: with three apps filtered down to one, the remaining
    // block still carries its app header.
    const bool several = m_apps.size() >= 2;
    DistinctKeys keys;
    for (const TrackedApp &app : visible) {
        const auto payload = m_all.constFind(app.id);
        // An app without an audit is skipped before a key is taken, so a block it had earlier is
        // missing from the list below and gets dropped.
        if (payload == m_all.cend())
            continue;
        AppBlock *block = m_blocks.ensure(keys.take(app.id), [&] { return new AppBlock(app.id, m_store, this); });
        block->setInput(app, *payload, several);
    }
    m_blocks.reconcile(keys.list());
}

void MetadataContent::renderSummary(const QList<TrackedApp> &visible)
{
    const OverviewHeadline::Input headline = auditHeadline(m_apps, m_all);
    const TileRow::Input tiles = auditTiles(m_apps, m_all);
    // The headline and tiles are made with their first input and fed from then on. The insights
    // start empty and get theirs at the end of this method on both paths.
    if (!m_summary) {
        m_summary = new QWidget(this);
        m_summary->setObjectName(QStringLiteral("wordsSummary"));
        auto *column = bareColumn(m_summary, 16);
        m_headline = new OverviewHeadline(headline, nullptr, m_summary);
        m_headline->setObjectName(QStringLiteral("wordsHeadline"));
        column->addWidget(m_headline);
        m_tiles = new TileRow(tiles, m_summary);
        m_tiles->setObjectName(QStringLiteral("wordsTiles"));
        column->addWidget(m_tiles);
        m_insights = new ListingInsights(m_summary);
        m_insights->setObjectName(QStringLiteral("wordsInsights"));
        column->addWidget(m_insights);
        m_column->insertWidget(0, m_summary);
    } else {
        m_headline->setInput(headline);
        m_tiles->setInput(tiles);
    }

    // A finding is known by its label; several apps shown, it names its app.
    const bool several = m_apps.size() >= 2;
    ListingInsights::Input insights;
    for (const AuditInsight &insight : auditSummary::insights(visible, m_all)) {
        // Looked up in m_apps, which outlives the loop, so the pointer stays valid while the entry
        // is built. With a single app, or an id not in the list, the insight carries no app tag.
        const TrackedApp *app = several ? appWithId(m_apps, insight.appId) : nullptr;
        insights.push_back({insight.label, {insight.kind, insight.label, insight.headline, insight.detail},
                            app ? std::optional<AppIdentity>(appIdentity(*app)) : std::nullopt});
    }
    m_insights->setInput(insights);
}

void MetadataContent::renderHeader()
{
    if (!m_header) {
        m_header = new QWidget(this);
        // The chips stand right of the title, or below it where the two do not fit side by side.
        m_headerRow = new LeadBlockLayout(10, 0, m_header);
        m_headerRow->setContentsMargins(0, 0, 0, 0);
        auto *title = new RDSectionTitle(QStringLiteral("Listing"), std::nullopt, m_header);
        title->setToolTip(QStringLiteral(
            "Each word of your live title, subtitle and keywords field, with the best tracked search it serves (five-day "
            "median rank). Apple combines the three fields and weighs the title most, so a word only needs to be in one of "
            "them: a repeat in a lighter field is free room for a new word. Searches in other languages don't count for an "
            "English listing."));
        m_headerRow->addWidget(title);
        // render calls renderSummary first, so the summary is at 0 and the header goes to 1, ahead
        // of the blocks.
        m_column->insertWidget(m_summary ? 1 : 0, m_header);
    }
    // Chips only while there is more than one app to pick from.
    std::vector<AppIdentity> identities;
    if (m_apps.size() >= 2) {
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
    }
    // Fewer than two apps hand over an empty list. The filter passed is the one in effect, which
    // can differ from m_filter when the picked app is gone.
    m_chips.setInput(identities, shownAppFilter(m_apps, m_filter), m_header);
    // Measured after the feed, because the width the chips need depends on the apps they name;
    // there may be no chips to measure.
    if (const AppFilterChips *chips = m_chips.chips())
        m_headerRow->setBesideFrom(chips->sizeHint().width());
}

} // namespace velmora::listing
