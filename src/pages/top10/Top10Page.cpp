/*
 * Renders the top 10 page from one input value: a headline and tiles over all apps, then changes,
 * insights, release bars and a positions card per app, all following the filter. Blocks are kept
 * under string keys, so a render ensures each block it wants, feeds it, collects its key and
 * finally reconciles the page to the collected keys. Equal input is skipped before any of this.
 * The Esc shortcut is shared by all grids and is brought up to date after each render and whenever
 * a grid's pick changes.
 */
#include "pages/top10/Top10Page.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "pages/shared/SmallViews.h"
#include "pages/top10/Top10ChangesCard.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Insights.h"
#include "pages/top10/Top10ReleaseBars.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

constexpr DynamicColor kEnteredTint = dynamicColor(0xEAF6EF, 0x16332A);
constexpr DynamicColor kLeftTint = dynamicColor(0xFCEDED, 0x3A1C24);

// The summary's inputs as a value an equal feed compares with.
struct Top10SummaryInput
{
    QList<TrackedApp> apps;
    QHash<QString, Top10Payload> releases;
    QHash<QString, ranks::RankCompareData> compare;
    std::optional<QString> filter;

    explicit Top10SummaryInput(const Top10Inputs &in) : apps(in.apps), releases(in.releases), compare(in.compare), filter(in.filter) { }
    Top10Inputs inputs() const { return Top10Inputs{apps, releases, compare, filter}; }
    friend bool operator==(const Top10SummaryInput &, const Top10SummaryInput &) = default;
};

TileRow::Input top10Tiles(const Top10Summary &summary)
{
    TileRow::Input row;
    const std::vector<Top10Tile> values = summary.tiles();
    // Symbols and colours are matched to the summary's tiles by position, so a fifth tile would
    // need a fifth entry in both tables, and reordering the tiles means reordering these.
    const QStringList symbols { QStringLiteral("arrow.up.right"), QStringLiteral("arrow.down.right"), QStringLiteral("trophy"), QStringLiteral("star") };
    const std::vector<std::pair<DynamicColor, DynamicColor>> colours { { RDColor::good, kEnteredTint }, { RDColor::bad, kLeftTint },
                                                                       { RDColor::accent, RDColor::accentSoft }, { RDColor::accent, RDColor::accentSoft } };
    // Each tile stands for one figure, named by its symbol.
    for (std::size_t i = 0; i < values.size(); ++i)
        row.tiles.push_back({ symbols.at(qsizetype(i)),
                              { symbols.at(qsizetype(i)), values[i].label, values[i].value, values[i].note, colours[i].first, colours[i].second } });
    return row;
}

// The insight cards of the shown apps, each under its role.
Top10Insights::Input top10InsightsInput(const Top10Summary &summary)
{
    Top10Insights::Input input;
    const QList<TrackedApp> &apps = summary.inputs().apps;
    // The count is over the apps of the inputs, not those left by the filter.
    input.several = apps.size() >= 2;
    for (const TrackedApp &app : apps)
        input.barApps.insert(app.id, appIdentity(app));
    const auto add = [&](const QString &role, const Top10Insight &insight) {
        std::optional<AppIdentity> tag;
        if (insight.tagAppId) {
            // An insight that names an app the summary can't find is still shown, just without a
            // tag.
            if (const std::optional<TrackedApp> app = summary.appWithId(*insight.tagAppId))
                tag = appIdentity(*app);
        }
        input.cards.push_back({role, insight, tag});
    };
    if (const auto since = summary.sinceInsight())
        add(QStringLiteral("since"), *since);
    if (const auto closest = summary.closestInsight())
        add(QStringLiteral("closest"), *closest);
    // The other two insights can be absent; this one is added every time, so the row has at least
    // one card.
    add(QStringLiteral("moves"), summary.movesInsight());
    return input;
}

} // namespace

// One app's "Positions by release": its header and its release grid, kept while the app is shown.
class Top10Page::PositionsCard final : public Card
{
public:
    PositionsCard(const QString &appId, Top10Page *page) : Card(16, 16, page)
    {
        // The name is the same string render uses as the block's key.
        setObjectName(QStringLiteral("positions:") + appId);
        contentLayout()->setSpacing(12);
        m_header = new DrawnBlock<std::pair<TrackedApp, bool>>(QStringLiteral("positionsHeader"), {}, this);
        contentLayout()->addWidget(m_header);
    }

    Top10Content *grid() const { return m_grid; }

    void setInput(const TrackedApp &app, bool several, const Top10Payload &payload, Top10Page *page)
    {
        m_header->setInput({app, several}, [](const std::pair<TrackedApp, bool> &in) {
            return new RDCardHeader(std::nullopt, QStringLiteral("Positions by release"), std::nullopt,
                                    in.second ? new AppNameTag(appIdentity(in.first), 18) : nullptr);
        });
        // An existing grid is updated instead of replaced, which is what keeps its followed search
        // and sideways scroll across feeds.
        if (m_grid) {
            m_grid->setInput(payload.releaseColumns, payload.keywords);
            return;
        }
        m_grid = new Top10Content(payload.releaseColumns, payload.keywords, this);
        // Connected only where the grid is made, so repeated feeds don't stack up connections.
        connect(m_grid, &Top10Content::pickedChanged, page, &Top10Page::updateEscape);
        contentLayout()->addWidget(m_grid);
    }

private:
    DrawnBlock<std::pair<TrackedApp, bool>> *m_header;
    Top10Content *m_grid = nullptr;
};

Top10Page::Top10Page(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addStretch(1);
    m_blocks.setPlacer(boxPlacer(m_layout));
    // Esc stops following in every grid that follows, and does nothing while none does.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] {
        for (Top10Content *grid : grids())
            grid->endFollowing();
    });
}

void Top10Page::setInput(const Top10PageInput &input)
{
    // The first call has to render even if its input equals the default m_input, which is what
    // m_rendered is for.
    if (m_rendered && input == m_input)
        return;
    // Stored before render, which takes everything it shows from m_input.
    m_input = input;
    m_rendered = true;
    render();
}

Top10Summary Top10Page::summary() const
{
    // This one carries the current filter; the headline and tiles in render use a separate summary
    // without it.
    return Top10Summary(Top10Inputs{m_input.apps, m_input.releases, m_input.compare, m_input.state.filter});
}

QList<Top10Content *> Top10Page::grids() const
{
    QList<Top10Content *> out;
    for (QWidget *widget : m_blocks.widgets()) {
        // The page's blocks are of several kinds, and only positions cards hold a grid. A card has
        // none until its first setInput, hence the second test.
        if (auto *card = dynamic_cast<PositionsCard *>(widget); card && card->grid())
            out.append(card->grid());
    }
    return out;
}

void Top10Page::updateEscape()
{
    // The shortcut is on only while at least one grid has a valid pick, because an enabled
    // QShortcut takes the key press away from other handlers. A pick can also lapse through new
    // input, when its keyword or its card goes, so render calls this on each of its ways out.
    bool following = false;
    for (const Top10Content *grid : grids())
        following = following || grid->followed().has_value();
    m_escape->setEnabled(following);
}

void Top10Page::render()
{
    QStringList keys;
    if (!m_input.hasData) {
        // Reconciling with no keys leaves the page without blocks.
        m_blocks.reconcile(keys);
        updateEscape();
        return;
    }
    const Top10Summary summary = this->summary();
    if (!summary.hasSummary()) {
        m_blocks.ensure(QStringLiteral("top10Empty"), [this] {
            return new EmptyState(QStringLiteral("Your top 10 shows up after the first rank check"),
                                  QStringLiteral("Ranks are checked once a day. Each release you ship then adds a column here."),
                                  QStringLiteral("trophy"), std::nullopt, this);
        });
        // The empty state stands alone: its key is the only one passed, so blocks from an earlier
        // render go.
        m_blocks.reconcile({QStringLiteral("top10Empty")});
        updateEscape();
        return;
    }
    // The headline and the tiles count every app; the rest follows the filter.
    const Top10Inputs all{m_input.apps, m_input.releases, m_input.compare, std::nullopt};
    const Top10Inputs filtered{m_input.apps, m_input.releases, m_input.compare, m_input.state.filter};
    // The headline and the tiles are made once and take the all-apps figures in place.
    const QString headlineKey = QStringLiteral("top10Headline");
    const QString tilesKey = QStringLiteral("top10Tiles");
    // The last two tests cover a return from a page without data. That path drops the blocks but
    // leaves m_allFed set, so when the same data comes back the inputs compare equal although
    // there is no headline to keep. A change of filter alone passes none of these tests, and the
    // all-apps summary isn't worked out again.
    if (!m_allFed || !(Top10SummaryInput{*m_allFed} == Top10SummaryInput{all}) || !m_blocks.find(headlineKey) || !m_blocks.find(tilesKey)) {
        m_allFed = all;
        const Top10Summary allSummary(all);
        const Top10Headline words = allSummary.headline();
        const OverviewHeadline::Input headline{QStringLiteral("Top 10"), words.caption, words.metric, words.sentence, words.delta};
        const TileRow::Input tiles = top10Tiles(allSummary);
        // The block is fed whether it was just made or kept. The cast, here and below, relies on a
        // key standing for the same widget type each time.
        static_cast<OverviewHeadline *>(m_blocks.ensure(headlineKey, [&] {
            auto *made = new OverviewHeadline(headline, nullptr, this);
            made->setObjectName(headlineKey);
            return made;
        }))->setInput(headline);
        static_cast<TileRow *>(m_blocks.ensure(tilesKey, [&] {
            auto *made = new TileRow(tiles, this);
            made->setObjectName(tilesKey);
            return made;
        }))->setInput(tiles);
    }
    // Added even when the step above was skipped; without their keys the reconcile at the end
    // would drop both blocks.
    keys << headlineKey << tilesKey;
    const Top10Summary shown(filtered);
    const Top10Changes changes = shown.shownChanges();
    // The signals are passed on from inside the maker, so each card is connected once however
    // often the page renders.
    auto *changesCard = static_cast<Top10ChangesCard *>(m_blocks.ensure(QStringLiteral("changesCard"), [this] {
        auto *made = new Top10ChangesCard(this);
        connect(made, &Top10ChangesCard::filterPicked, this, &Top10Page::filterPicked);
        connect(made, &Top10ChangesCard::showAllPicked, this, &Top10Page::showAllPicked);
        return made;
    }));
    // The entered and left lists follow the filter, while the app list is the full one.
    changesCard->setInput({m_input.apps, m_input.state.filter, shown.comparisonLabel(), changes.entered, changes.left, m_input.state.showAll});
    keys << QStringLiteral("changesCard");
    static_cast<Top10Insights *>(m_blocks.ensure(QStringLiteral("top10Insights"), [this] { return new Top10Insights(this); }))
        ->setInput(top10InsightsInput(shown));
    keys << QStringLiteral("top10Insights");
    const ReleaseBars bars = shown.releaseBars();
    // Without rows the key is left out too, so bars from an earlier render disappear.
    if (!bars.rows.empty()) {
        static_cast<Top10ReleaseBars *>(m_blocks.ensure(QStringLiteral("releaseBars"), [this] { return new Top10ReleaseBars(this); }))
            ->setInput({bars.rows, bars.scale, m_input.apps.size() >= 2});
        keys << QStringLiteral("releaseBars");
    }

    // Counted over all apps: with two apps and a filter on one, the remaining card still carries
    // its app's name.
    const bool several = m_input.apps.size() >= 2;
    for (const TrackedApp &app : summary.shownApps()) {
        const QString key = QStringLiteral("positions:") + app.id;
        const auto found = m_input.releases.constFind(app.id);
        // An app without a payload or without columns gets no card. The end test comes first
        // because found is dereferenced after it, and a repeated app id is skipped so that it
        // can't feed the same card twice.
        if (found == m_input.releases.constEnd() || found->releaseColumns.isEmpty() || keys.contains(key))
            continue;
        auto *card = static_cast<PositionsCard *>(m_blocks.ensure(key, [&] { return new PositionsCard(app.id, this); }));
        card->setInput(app, several, *found, this);
        keys << key;
    }
    // Done once all keys are gathered, since a block not listed is removed, such as the card of an
    // app that is now filtered out.
    m_blocks.reconcile(keys);
    // Has to follow the reconcile: before it, a grid about to be removed could still count as
    // following and leave Esc enabled.
    updateEscape();
}

} // namespace velmora::top10
