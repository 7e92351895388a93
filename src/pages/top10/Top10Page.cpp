#include "pages/top10/Top10Page.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Card.h"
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

Top10Page::Top10Page(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void Top10Page::setApps(const QList<TrackedApp> &apps)
{
    QStringList before, after;
    for (const TrackedApp &app : m_inputs.apps)
        before.append(app.id);
    for (const TrackedApp &app : apps)
        after.append(app.id);
    if (before != after)
        m_inputs.filter.reset();
    m_inputs.apps = apps;
    scheduleRebuild();
}

void Top10Page::setData(const QHash<QString, Top10Payload> &releases, const QHash<QString, rankings::RankCompareData> &compare)
{
    m_inputs.releases = releases;
    m_inputs.compare = compare;
    m_hasData = true;
    rebuild();
}

void Top10Page::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_inputs.filter)
        return;
    m_inputs.filter = filter;
    scheduleRebuild();
}

void Top10Page::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    scheduleRebuild();
}

QList<Top10Content *> Top10Page::grids() const
{
    QList<Top10Content *> out;
    for (Top10Content *grid : m_grids) {
        if (grid->isVisibleTo(this))
            out.append(grid);
    }
    return out;
}

void Top10Page::scheduleRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

QWidget *Top10Page::changesCard(const Top10Summary &summary)
{
    const bool several = m_inputs.apps.size() >= 2;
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
        for (const TrackedApp &app : m_inputs.apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_inputs.filter, card);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) { setFilter(picked); });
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
        const qsizetype shown = m_showAll ? qsizetype(moves.size()) : std::min<qsizetype>(kShownMoves, qsizetype(moves.size()));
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
        more->setChecked(m_showAll);
        connect(more, &QAbstractButton::toggled, this, [this](bool on) { setShowAll(on); });
        stack->addWidget(more, 0, Qt::AlignLeft);
    }
    return card;
}

QWidget *Top10Page::insightRow(const Top10Summary &summary)
{
    const bool several = m_inputs.apps.size() >= 2;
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
    const bool several = m_inputs.apps.size() >= 2;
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

void Top10Page::rebuild()
{
    m_rebuildQueued = false;
    // Keep the grids: take them out of the old content before it goes.
    for (Top10Content *grid : m_grids) {
        grid->hide();
        grid->setParent(this);
    }
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (!m_hasData)
        return;
    const Top10Summary summary(m_inputs);
    m_content = new QWidget(this);
    auto *stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    m_layout->addWidget(m_content);

    if (!summary.hasSummary()) {
        stack->addWidget(new EmptyState(QStringLiteral("Your top 10 shows up after the first rank check"),
                                        QStringLiteral("Ranks are checked once a day. Each release you ship then adds a column here."),
                                        QStringLiteral("trophy"), std::nullopt, m_content));
        stack->addStretch(1);
        return;
    }
    const Top10Headline headline = summary.headline();
    stack->addWidget(new OverviewHeadline(QStringLiteral("Top 10"), headline.caption, headline.metric, headline.sentence, headline.delta, nullptr, m_content));

    auto *tiles = new TileRow(m_content);
    const std::vector<Top10Tile> values = summary.tiles();
    const QStringList symbols { QStringLiteral("arrow.up.right"), QStringLiteral("arrow.down.right"), QStringLiteral("trophy"), QStringLiteral("star") };
    const std::vector<std::pair<DynamicColor, DynamicColor>> colours { { RDColor::good, kEnteredTint }, { RDColor::bad, kLeftTint },
                                                                       { RDColor::accent, RDColor::accentSoft }, { RDColor::accent, RDColor::accentSoft } };
    for (std::size_t i = 0; i < values.size(); ++i)
        tiles->addTile(new RDTile(symbols.at(qsizetype(i)), values[i].label, values[i].value, values[i].note, colours[i].first, colours[i].second, tiles));
    tiles->finish(int(values.size()));
    stack->addWidget(tiles);

    stack->addWidget(changesCard(summary));
    stack->addWidget(insightRow(summary));
    if (QWidget *bars = barsCard(summary))
        stack->addWidget(bars);

    const bool several = m_inputs.apps.size() >= 2;
    for (const TrackedApp &app : summary.shownApps()) {
        const auto found = m_inputs.releases.constFind(app.id);
        if (found == m_inputs.releases.constEnd() || found->releaseColumns.isEmpty())
            continue;
        auto *card = new Card(16, 16, m_content);
        card->setObjectName(QStringLiteral("positions:") + app.id);
        card->contentLayout()->setSpacing(12);
        card->contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("Positions by release"), std::nullopt,
                                                          several ? new AppNameTag(appIdentity(app), 18) : nullptr, card));
        Top10Content *grid = m_grids.value(app.id);
        if (!grid || m_gridColumns.value(app.id) != found->releaseColumns) {
            // New columns: a new grid (a reload with the same columns keeps the followed search).
            delete grid;
            grid = new Top10Content(found->releaseColumns, found->keywords);
            m_grids.insert(app.id, grid);
            m_gridColumns.insert(app.id, found->releaseColumns);
        }
        grid->setParent(card);
        grid->show();
        card->contentLayout()->addWidget(grid);
        stack->addWidget(card);
    }
    stack->addStretch(1);
}

} // namespace velmora::top10
