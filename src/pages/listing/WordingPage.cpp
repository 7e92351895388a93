/*
 * Draws the page from a list of apps and a map of wording payloads looked up by app id. Payloads,
 * filter changes and chip picks only update the stored state and request m_render; render() then
 * reads that state and feeds every part. The headline and rule tiles cover all apps, while the
 * insights and app blocks cover only those the filter lets through. Widgets are kept between
 * draws, and the chips and blocks find their place in the column relative to m_insights.
 */
#include "pages/listing/WordingPage.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/Tiles.h"
#include "pages/listing/ListingInsights.h"
#include "pages/listing/MetadataSummary.h"
#include "pages/listing/WordingContent.h"
#include "store/AppFilter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::listing {

namespace {

OverviewHeadline::Input pairsHeadline(const WordingHeadline &head)
{
    return {QStringLiteral("Pairs"), head.caption, head.metric, head.sentence, head.delta};
}

// The first four rules by their totals, each tile keyed by its kind of spelling difference.
TileRow::Input ruleTiles(const QList<RuleTotal> &totals)
{
    // The kind is also what render() looks a tile up by to set its tooltip, so the two must agree,
    // as must the limit of four. Fewer totals give fewer tiles. A total with same 5 and pairs 8
    // reads "5 of 8".
    TileRow::Input row;
    for (const RuleTotal &total : totals.mid(0, 4))
        row.tiles.push_back({total.kind, {QStringLiteral("textformat.abc"), total.label,
                                          QStringLiteral("%1 of %2").arg(total.same).arg(total.pairs),
                                          ChangeResult{QStringLiteral("Act as one"), std::nullopt}, RDColor::accent,
                                          RDColor::accentSoft}});
    return row;
}

} // namespace

// One shown app: its header when the page shows several apps, then its wording.
class WordingPage::AppBlock final : public QWidget
{
public:
    AppBlock(const QString &appId, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pairsBlock-") + appId);
        m_column = bareColumn(this, 12);
        m_header = new DrawnBlock<std::optional<AppIdentity>>(QStringLiteral("pairsBlockHeader"), {}, this);
        m_content = new WordingContent(this);
        m_column->addWidget(m_header);
        m_column->addWidget(m_content);
    }

    void setInput(const TrackedApp &app, const WordingPayload &payload, bool several)
    {
        // With a single app the identity is nullopt and the factory returns no widget, so the
        // block has no header.
        m_header->setInput(several ? std::optional<AppIdentity>(appIdentity(app)) : std::nullopt,
                           [](const std::optional<AppIdentity> &identity, QWidget *parent) -> QWidget * {
                               return identity ? new AppBlockHeader(*identity, parent) : nullptr;
                           });
        // The same flag turns on the app's own rule strip.
        m_content->setInput({ payload, several });
    }

private:
    QVBoxLayout *m_column;
    DrawnBlock<std::optional<AppIdentity>> *m_header;
    WordingContent *m_content;
};

WordingPage::WordingPage(QWidget *parent)
    : QWidget(parent)
    , m_column(bareColumn(this, 16))
    , m_headline(new OverviewHeadline(OverviewHeadline::Input{}, nullptr, this))
    , m_tiles(new TileRow(this))
    , m_insights(new ListingInsights(this))
    , m_chips(
          [this](AppFilterChips *chips) {
              chips->setObjectName(QStringLiteral("pairsFilter"));
              m_column->insertWidget(m_column->indexOf(m_insights) + 1, chips);
          },
          [this](const std::optional<QString> &picked) {
              // The pick is stored before the callback runs, so a listener that reads filter()
              // sees the new value, and one that passes it back to setFilter causes no further
              // request.
              m_state.filter = picked;
              if (m_filterChanged)
                  m_filterChanged(picked);
              m_render.request();
          })
{
    setObjectName(QStringLiteral("wordingPage"));
    m_headline->setObjectName(QStringLiteral("pairsHeadline"));
    m_tiles->setObjectName(QStringLiteral("ruleTiles"));
    m_insights->setObjectName(QStringLiteral("pairsInsights"));
    // Nothing shows before the first payload.
    m_headline->hide();
    m_tiles->hide();
    m_insights->hide();
    for (QWidget *block : { static_cast<QWidget *>(m_headline), static_cast<QWidget *>(m_tiles), static_cast<QWidget *>(m_insights) })
        m_column->addWidget(block);
    // The stretch stays last and takes the spare height; chips and blocks are inserted by index
    // above it.
    m_column->addStretch(1);
    // The app blocks stand under the summary and, while there are several apps, the chips.
    m_blocks.setPlacer([this](const QList<QWidget *> &ordered) {
        // The index is worked out on each placing because the chips come and go. With headline,
        // tiles and insights at 0, 1 and 2, blocks start at 3, or at 4 when the chips stand at 3.
        boxPlacer(m_column, m_column->indexOf(m_insights) + (m_chips.chips() ? 2 : 1))(ordered);
    });
}

// m_fed lets the first feed through even when it equals the default state, such as no apps and no
// filter. The filter given here replaces the stored one, including one set earlier through
// setFilter, so the caller must pass the filter it wants kept.
void WordingPage::setPayloads(const QList<TrackedApp> &apps, const WordingMap &all, const std::optional<QString> &filter)
{
    // A refresh or a sync hands the same wording again: nothing to draw.
    if (m_fed && apps == m_apps && all == m_all && filter == m_state.filter)
        return;
    m_apps = apps;
    m_all = all;
    m_state.filter = filter;
    m_fed = true;
    m_render.request();
}

// Before the first payload the filter is only stored, as there is nothing to draw. Unlike a chip
// pick, a change made here is not reported to m_filterChanged.
void WordingPage::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_state.filter)
        return;
    m_state.filter = filter;
    if (m_fed)
        m_render.request();
}

std::optional<QString> WordingPage::shownFilter() const
{
    return shownAppFilter(m_apps, m_state.filter);
}

void WordingPage::render()
{
    // Counted over all apps, not the shown ones: three apps narrowed to one still get chips, a
    // block header and the rule strip.
    const bool several = m_apps.size() >= 2;
    const std::optional<QString> filter = shownFilter();
    const QList<TrackedApp> shown = filteredApps(m_apps, filter);

    m_headline->setInput(pairsHeadline(wordingSummary::headline(m_apps, m_all)));
    m_headline->show();
    const QList<RuleTotal> totals = wordingSummary::ruleTotals(m_apps, m_all);
    m_tiles->setInput(ruleTiles(totals));
    for (const RuleTotal &total : totals.mid(0, 4)) {
        // The tooltip can only be set once setInput has fed the tiles, and a kind without a tile
        // is skipped.
        if (RDTile *tile = m_tiles->tile(total.kind))
            tile->setToolTip(plainToolTip(total.answer));
    }
    m_tiles->setVisible(!totals.isEmpty());
    ListingInsights::Input insights;
    for (const WordingInsight &insight : wordingSummary::insights(shown, m_all)) {
        std::optional<AppIdentity> tag;
        // An insight is tagged with its app only when there are several to tell apart. An id that
        // matches no app leaves the card untagged.
        if (several && insight.appId) {
            for (const TrackedApp &app : m_apps) {
                if (app.id == *insight.appId) {
                    tag = appIdentity(app);
                    break;
                }
            }
        }
        insights.push_back({insight.label, {insight.kind, insight.label, insight.headline, insight.detail}, tag});
    }
    m_insights->setInput(insights);

    std::vector<AppIdentity> identities;
    if (several) {
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
    }
    // Fed before the blocks are reconciled, since their placer asks whether the chips exist. With
    // fewer than two apps the identities are empty.
    m_chips.setInput(identities, filter, this);

    QStringList keys;
    for (const TrackedApp &app : shown) {
        const auto payload = m_all.constFind(app.id);
        // An app without wording gets no block. A repeated id is skipped too, or it would feed the
        // first app's block again and list its key twice.
        if (payload == m_all.cend() || keys.contains(app.id))
            continue;
        AppBlock *block = m_blocks.ensure(app.id, [&] { return new AppBlock(app.id, this); });
        // New and kept blocks are both fed here, because the AppBlock constructor takes only the
        // id.
        block->setInput(app, *payload, several);
        keys << app.id;
    }
    m_blocks.reconcile(keys);
}

} // namespace velmora::listing
