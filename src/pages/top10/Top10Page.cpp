#include "pages/top10/Top10Page.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/ShowMoreButton.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/shared/SmallViews.h"
#include "pages/top10/Top10Content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

constexpr DynamicColor kEnteredTint = dynamicColor(0xEAF6EF, 0x16332A);
constexpr DynamicColor kLeftTint = dynamicColor(0xFCEDED, 0x3A1C24);
constexpr qsizetype kShownMoves = 8;

QWidget *top10MoveRow(const Top10Move &move, bool entered, const std::optional<TrackedApp> &app, bool icons, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(8);
    if (icons)
        line->addWidget(new RowAppIcon(app ? std::optional<AppIdentity>(appIdentity(*app)) : std::nullopt, 18, row));
    line->addWidget(new TextLabel(move.term, uiFont(13), RDColor::ink, row), 1);
    line->addSpacing(8);
    const QFont digits = uiFont(12.5, QFont::Normal, 0.0, true);
    for (auto *label : { new TextLabel(Top10Summary::rankOrDash(move.from), digits, RDColor::muted, row),
                         new TextLabel(QStringLiteral("\u2192"), digits, RDColor::muted, row),
                         new TextLabel(Top10Summary::rankOrDash(move.to), uiFont(12.5, QFont::DemiBold, 0.0, true), entered ? RDColor::good : RDColor::bad, row) }) {
        label->setKeepsIdealWidth(true);
        line->addWidget(label);
    }
    return row;
}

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
    const QStringList symbols { QStringLiteral("arrow.up.right"), QStringLiteral("arrow.down.right"), QStringLiteral("trophy"), QStringLiteral("star") };
    const std::vector<std::pair<DynamicColor, DynamicColor>> colours { { RDColor::good, kEnteredTint }, { RDColor::bad, kLeftTint },
                                                                       { RDColor::accent, RDColor::accentSoft }, { RDColor::accent, RDColor::accentSoft } };
    // Each tile stands for one figure, named by its symbol.
    for (std::size_t i = 0; i < values.size(); ++i)
        row.tiles.push_back({ symbols.at(qsizetype(i)),
                              { symbols.at(qsizetype(i)), values[i].label, values[i].value, values[i].note, colours[i].first, colours[i].second } });
    return row;
}

class Top10Divider final : public QWidget
{
public:
    explicit Top10Divider(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace

void Top10Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::border.color());
}

// One app's "Positions by release": its header and its release grid, kept while the app is shown.
class Top10Page::PositionsCard final : public Card
{
public:
    PositionsCard(const QString &appId, Top10Page *page) : Card(16, 16, page)
    {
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
        if (m_grid) {
            m_grid->setInput(payload.releaseColumns, payload.keywords);
            return;
        }
        m_grid = new Top10Content(payload.releaseColumns, payload.keywords, this);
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
    if (m_rendered && input == m_input)
        return;
    m_input = input;
    m_rendered = true;
    render();
}

Top10Summary Top10Page::summary() const
{
    return Top10Summary(Top10Inputs{m_input.apps, m_input.releases, m_input.compare, m_input.state.filter});
}

QList<Top10Content *> Top10Page::grids() const
{
    QList<Top10Content *> out;
    for (QWidget *widget : m_blocks.widgets()) {
        if (auto *card = dynamic_cast<PositionsCard *>(widget); card && card->grid())
            out.append(card->grid());
    }
    return out;
}

void Top10Page::updateEscape()
{
    bool following = false;
    for (const Top10Content *grid : grids())
        following = following || grid->followed().has_value();
    m_escape->setEnabled(following);
}

QWidget *Top10Page::changesCard(const Top10Summary &summary, bool showAll)
{
    const bool several = m_input.apps.size() >= 2;
    const Top10Changes changes = summary.shownChanges();
    auto *card = new Card(16, 16);
    card->setObjectName(QStringLiteral("changesCard"));
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TextLabel(QStringLiteral("Changes"), uiFont(14, QFont::DemiBold), RDColor::ink, card));
    if (several) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_input.apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_input.state.filter, card);
        connect(chips, &AppFilterChips::pickedChanged, this, &Top10Page::filterPicked);
        header->addWidget(chips);
    }
    header->addStretch(1);
    auto *against = new TextLabel(QStringLiteral("Vs ") + summary.comparisonLabel(), uiFont(11.5), RDColor::muted, card);
    against->setKeepsIdealWidth(true);
    header->addWidget(against);
    stack->addLayout(header);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    const auto column = [&](bool entered, const std::vector<Top10Move> &moves) {
        auto *box = new QWidget(card);
        box->setObjectName(entered ? QStringLiteral("enteredColumn") : QStringLiteral("leftColumn"));
        auto *list = new QVBoxLayout(box);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const DynamicColor tone = entered ? RDColor::good : RDColor::bad;
        auto *head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 8);
        head->setSpacing(6);
        auto *symbol = new QLabel(box);
        symbol->setPixmap(symbolIcon(entered ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"), 10, tone.color()).pixmap(10, 10));
        head->addWidget(symbol);
        auto *title = new TextLabel(entered ? QStringLiteral("Entered") : QStringLiteral("Left"), uiFont(12.5, QFont::DemiBold), tone, box);
        title->setKeepsIdealWidth(true);
        head->addWidget(title);
        auto *count = new TextLabel(plainIntegerText(std::int64_t(moves.size())), uiFont(12.5, QFont::DemiBold, 0.0, true), RDColor::muted, box);
        count->setKeepsIdealWidth(true);
        head->addWidget(count);
        head->addStretch(1);
        list->addLayout(head);
        if (moves.empty()) {
            auto *none = new TextLabel(QStringLiteral("None"), uiFont(13), RDColor::muted, box);
            none->setContentsMargins(0, 6, 0, 6);
            list->addWidget(none);
        }
        const qsizetype shown = showAll ? qsizetype(moves.size()) : std::min<qsizetype>(kShownMoves, qsizetype(moves.size()));
        for (qsizetype i = 0; i < shown; ++i) {
            if (i > 0)
                list->addWidget(new Top10Divider(box));
            const Top10Move &move = moves[std::size_t(i)];
            list->addWidget(top10MoveRow(move, entered, summary.appWithId(move.appId.value_or(QString())), several, box));
        }
        list->addStretch(1);
        columns->addWidget(box, 1);
    };
    column(true, changes.entered);
    column(false, changes.left);
    stack->addLayout(columns);
    const qsizetype longer = qsizetype(std::max(changes.entered.size(), changes.left.size()));
    if (longer > kShownMoves) {
        auto *more = new ShowMoreButton(longer, card);
        more->setChecked(showAll);
        connect(more, &QAbstractButton::toggled, this, &Top10Page::showAllPicked);
        stack->addWidget(more, 0, Qt::AlignLeft);
    }
    return card;
}

QWidget *Top10Page::insightRow(const Top10Summary &summary)
{
    const bool several = m_input.apps.size() >= 2;
    auto *row = new QWidget;
    QHBoxLayout *cards = makeInsightRow();
    row->setLayout(cards);
    std::vector<Top10Insight> insights;
    if (const auto since = summary.sinceInsight())
        insights.push_back(*since);
    if (const auto closest = summary.closestInsight())
        insights.push_back(*closest);
    insights.push_back(summary.movesInsight());
    for (const Top10Insight &insight : insights) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, row);
        if (insight.tagAppId) {
            if (const std::optional<TrackedApp> app = summary.appWithId(*insight.tagAppId))
                card->contentLayout()->addWidget(new AppNameTag(appIdentity(*app), 16, card), 0, Qt::AlignLeft);
        }
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(4);
            for (const Top10Bar &bar : insight.bars) {
                auto *leading = new QWidget;
                auto *line = new QHBoxLayout(leading);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(5);
                if (several) {
                    const std::optional<TrackedApp> app = summary.appWithId(bar.appId.value_or(QString()));
                    line->addWidget(new RowAppIcon(app ? std::optional<AppIdentity>(appIdentity(*app)) : std::nullopt, 14, leading));
                }
                line->addWidget(new TextLabel(bar.label, uiFont(12), RDColor::ink, leading), 1);
                card->contentLayout()->addWidget(new MiniBarRow(bar.share, RDColor::accent, bar.value, RDColor::ink, 150, leading, card));
            }
        }
        cards->addWidget(card, 1);
    }
    return row;
}

QWidget *Top10Page::barsCard(const Top10Summary &summary)
{
    const ReleaseBars bars = summary.releaseBars();
    if (bars.rows.empty())
        return nullptr;
    const bool several = m_input.apps.size() >= 2;
    auto *card = new Card(16, 16);
    card->setObjectName(QStringLiteral("releaseBars"));
    card->contentLayout()->setSpacing(12);
    card->contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("Top 10 by release"), std::nullopt, nullptr, card));
    auto *row = new QHBoxLayout;
    row->setSpacing(28);
    for (const ReleaseBarsRow &appRow : bars.rows) {
        auto *column = new QWidget(card);
        auto *stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        if (several)
            stack->addWidget(new AppNameTag(appIdentity(appRow.app), 16, column), 0, Qt::AlignLeft);
        for (std::size_t i = 0; i < appRow.bars.size(); ++i) {
            const bool now = i + 1 == appRow.bars.size();
            auto *label = new TextLabel(appRow.bars[i].first, uiFont(12), RDColor::ink);
            stack->addWidget(new MiniBarRow(double(appRow.bars[i].second) / double(bars.scale), now ? RDColor::accent : RDColor::accent.withAlpha(0.45),
                                            groupedIntegerText(appRow.bars[i].second), RDColor::ink, 120, label, column));
        }
        stack->addStretch(1);
        row->addWidget(column, 1);
    }
    card->contentLayout()->addLayout(row);
    return card;
}

void Top10Page::render()
{
    QStringList keys;
    if (!m_input.hasData) {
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
        m_blocks.reconcile({QStringLiteral("top10Empty")});
        updateEscape();
        return;
    }
    // The headline and the tiles count every app; the rest follows the filter.
    const Top10Inputs all{m_input.apps, m_input.releases, m_input.compare, std::nullopt};
    const Top10Inputs filtered{m_input.apps, m_input.releases, m_input.compare, m_input.state.filter};
    const auto redraw = [&](const QString &key, const auto &input, auto make) {
        using Input = std::decay_t<decltype(input)>;
        auto *block = static_cast<DrawnBlock<Input> *>(m_blocks.ensure(key, [&] { return new DrawnBlock<Input>(key, {}, this); }));
        block->setInput(input, make);
        keys << key;
    };
    // The headline and the tiles are made once and take the all-apps figures in place.
    const QString headlineKey = QStringLiteral("top10Headline");
    const QString tilesKey = QStringLiteral("top10Tiles");
    if (!m_allFed || !(Top10SummaryInput{*m_allFed} == Top10SummaryInput{all}) || !m_blocks.find(headlineKey) || !m_blocks.find(tilesKey)) {
        m_allFed = all;
        const Top10Summary allSummary(all);
        const Top10Headline words = allSummary.headline();
        const OverviewHeadline::Input headline{QStringLiteral("Top 10"), words.caption, words.metric, words.sentence, words.delta};
        const TileRow::Input tiles = top10Tiles(allSummary);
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
    keys << headlineKey << tilesKey;
    redraw(QStringLiteral("changesCard"), std::pair{Top10SummaryInput{filtered}, m_input.state.showAll},
           [this](const std::pair<Top10SummaryInput, bool> &in) { return changesCard(Top10Summary(in.first.inputs()), in.second); });
    redraw(QStringLiteral("top10Insights"), Top10SummaryInput{filtered},
           [this](const Top10SummaryInput &in) { return insightRow(Top10Summary(in.inputs())); });
    if (!summary.releaseBars().rows.empty())
        redraw(QStringLiteral("releaseBars"), Top10SummaryInput{filtered}, [this](const Top10SummaryInput &in) { return barsCard(Top10Summary(in.inputs())); });

    const bool several = m_input.apps.size() >= 2;
    for (const TrackedApp &app : summary.shownApps()) {
        const QString key = QStringLiteral("positions:") + app.id;
        const auto found = m_input.releases.constFind(app.id);
        if (found == m_input.releases.constEnd() || found->releaseColumns.isEmpty() || keys.contains(key))
            continue;
        auto *card = static_cast<PositionsCard *>(m_blocks.ensure(key, [&] { return new PositionsCard(app.id, this); }));
        card->setInput(app, several, *found, this);
        keys << key;
    }
    m_blocks.reconcile(keys);
    updateEscape();
}

} // namespace velmora::top10
