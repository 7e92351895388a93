#include "pages/competitors/CompetitorsSection.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/SmallViews.h"
#include "store/MainStore.h"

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
    , m_layout(contentColumn())
{
    refreshApps();
    if (MainStore *store = this->context().store) {
        connect(store, &MainStore::appsChanged, this, [this] { refreshApps(); rebuild(); });
        connect(store, &MainStore::overviewChanged, this, &CompetitorsSection::rebuild);
    }
    rebuild();
}

void CompetitorsSection::ownAppsChanged()
{
    refreshApps();
    rebuild();
}

void CompetitorsSection::refreshApps()
{
    QList<TrackedApp> apps;
    if (target().allApps) {
        apps = ownApps();
    } else {
        // A single app's page follows the store's current record of that app.
        for (const TrackedApp &app : target().apps) {
            const std::optional<TrackedApp> current = context().store ? context().store->app(app.id) : std::nullopt;
            apps.append(current.value_or(app));
        }
    }
    if (appIdsOf(apps) != appIdsOf(m_apps))
        m_filter.reset();
    m_apps = apps;
}

void CompetitorsSection::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
}

CompetitorsInput CompetitorsSection::input() const
{
    CompetitorsInput in;
    in.apps = m_apps;
    in.filter = m_filter;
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

QWidget *CompetitorsSection::addControl(const QList<TrackedApp> &visible)
{
    auto *button = new QPushButton(QStringLiteral("Add competitor"));
    setSymbolIcon(button, QStringLiteral("plus"), 12, RDColor::ink);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (visible.size() == 1) {
        const TrackedApp app = visible.first();
        connect(button, &QPushButton::clicked, this, [this, app] { addCompetitor(app); });
        return button;
    }
    auto *menu = new QMenu(button);
    for (const TrackedApp &app : visible)
        menu->addAction(plainButtonText(app.name), this, [this, app] { addCompetitor(app); });
    button->setMenu(menu);
    return button;
}

QWidget *CompetitorsSection::content()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const CompetitorsInput in = input();
    const bool severalApps = m_apps.size() >= 2;
    const QList<RivalPair> allPairs = rivalPairs(in.apps, in.tracked, in.data);
    const QList<TrackedApp> visible = filteredApps(in.apps, in.filter);

    if (allPairs.isEmpty()) {
        const QString host = context().store ? context().store->serviceAccess().baseURL.host() : QString();
        column->addWidget(new EmptyState(QStringLiteral("No competitors yet"), emptyPageMessage(in.apps, in.data, host),
                                         QStringLiteral("person.2"), std::nullopt, page));
        column->addWidget(addControl(visible), 0, Qt::AlignHCenter);
        column->addStretch(1);
        return page;
    }

    const CompetitorsHeadline headline = competitorsHeadline(rivalWeekTotals(rivalWeeks(allPairs)), in.apps.size());
    column->addWidget(new OverviewHeadline(QStringLiteral("Competitors"), QStringLiteral("This week"), headline.metric, headline.sentence,
                                           headline.delta, nullptr, page));

    const QList<RivalPair> pairs = rivalPairs(visible, in.tracked, in.data);
    AppFilterChips *chips = nullptr;
    if (severalApps) {
        chips = new AppFilterChips(identities(m_apps), m_filter);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            // Rebuilding deletes the chips that sent this.
            QMetaObject::invokeMethod(this, [this, picked] { setFilter(picked); }, Qt::QueuedConnection);
        });
    }
    column->addWidget(new HeadToHeadCard(headToHead(pairs), severalApps, chips, page));

    auto *insights = makeInsightRow();
    const auto tagFor = [&](InsightCard *card, const TrackedApp &app) {
        if (severalApps)
            card->contentLayout()->addWidget(new AppNameTag(appIdentity(app), 16, card), 0, Qt::AlignLeft);
    };
    if (const std::optional<ClosestFight> fight = closestFight(pairs)) {
        auto *card = new InsightCard(InsightKind::neutral, QStringLiteral("Closest fight"), fight->pair.rival.name, fight->detail(), page);
        tagFor(card, fight->pair.app);
        insights->addWidget(card, 1);
    }
    if (const std::optional<RivalPair> update = latestUpdate(pairs)) {
        auto *card = new InsightCard(InsightKind::neutral, QStringLiteral("Rival update"),
                                     update->rival.name + QLatin1Char(' ') + update->week->update->version,
                                     QStringLiteral("Shipped ") + dayTextOrAsIs(update->week->update->on), page);
        tagFor(card, update->app);
        insights->addWidget(card, 1);
    }
    const PassesCard passes = passesCard(pairs);
    auto *passCard = new InsightCard(passes.kind, passes.label, passes.headline, passes.detail, page);
    if (passes.pair)
        tagFor(passCard, passes.pair->app);
    insights->addWidget(passCard, 1);
    column->addLayout(insights);

    const OpenCompetitor open = [this](const TrackedApp &competitor) {
        if (context().openCompetitor)
            context().openCompetitor(competitor.id);
    };
    for (const TrackedApp &app : visible) {
        auto *block = new QVBoxLayout;
        block->setSpacing(10);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(10);
        auto *title = new RDSectionTitle(QStringLiteral("Baseline and targets"), std::nullopt, page);
        title->setToolTip(plainToolTip(QStringLiteral("Picked from who ranks on ") + app.name
                                       + QStringLiteral("'s searches and re-checked weekly. Search reach adds up every rank in the top 50, "
                                                        "weighted by how busy the search is.")));
        titleRow->addWidget(title);
        if (severalApps)
            titleRow->addWidget(new AppNameTag(appIdentity(app), 18, page));
        titleRow->addStretch(1);
        block->addLayout(titleRow);
        auto *roles = new QHBoxLayout;
        roles->setSpacing(12);
        for (const RoleSlot &slot : roleSlots(app, in.tracked, in.data)) {
            if (slot.competitor)
                roles->addWidget(new RivalCard(slot.role, *slot.competitor, slot.week, open, context(), page), 1);
            else
                roles->addWidget(new EmptyRoleCard(slot.role, slot.checked, page), 1);
        }
        block->addLayout(roles);
        column->addLayout(block);
    }

    const QList<RivalPair> others = otherRivals(pairs);
    auto *alsoRow = new QHBoxLayout;
    auto *alsoTitle = new RDSectionTitle(QStringLiteral("Also tracked"), std::nullopt, page);
    alsoTitle->setToolTip(QStringLiteral("Rivals belong to one app only. Your other apps keep their own lists."));
    alsoRow->addWidget(alsoTitle);
    alsoRow->addWidget(new TextLabel(plainIntegerText(others.size()), uiFont(20), RDColor::muted, page));
    alsoRow->addStretch(1);
    alsoRow->addWidget(addControl(visible));
    column->addLayout(alsoRow);
    if (others.isEmpty()) {
        column->addWidget(new NoOtherRivals(page));
    } else {
        auto *grid = new AlsoTrackedGrid(others, severalApps, open, context(), page);
        column->addWidget(grid);
    }
    column->addStretch(1);
    return page;
}

void CompetitorsSection::rebuild()
{
    QWidget *next = content();
    next->setParent(this);
    if (m_content) {
        m_layout->replaceWidget(m_content, next);
        m_content->deleteLater();
        m_content->hide();
    } else {
        m_layout->addWidget(next);
    }
    m_content = next;
}

} // namespace velmora::competitors
