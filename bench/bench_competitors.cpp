// The competitors page over an overview answer of the demo account's size: reading the rival tables out
// of it against a bare parse of the same bytes, building the page's figures, and laying out and painting the
// head-to-head card with one app's role cards; and the "Also tracked" grid of every app's competitors
// without a role, as the page of all apps shows it.
#include "PageBench.h"

#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/AppRivalsBlock.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/competitors/RivalCards.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::competitors;

namespace {

// The demo account's own apps, each followed against as many rivals as its heaviest app; the last app's
// last rival holds no role, so that the grid of rivals without one is not empty.
int appCount()
{
    // A function and not a constant, so that the demo account is counted when first needed and not
    // during static initialization.
    return pagebench::demoSize().ownApps;
}

int rivalsPerApp()
{
    return pagebench::demoSize().heaviestRivals;
}

bool holdsRole(int app, int rival)
{
    // Rivals 0 to 2 hold roles, except the very last one. With 3 apps of 3 rivals each, rival 2 of
    // app 1 holds a role and rival 2 of app 2 does not. With 5 rivals each, the last has index 4
    // and holds none anyway, so the exception changes nothing.
    return rival < 3 && !(app == appCount() - 1 && rival == rivalsPerApp() - 1);
}

// Used for each direction separately, so a rival carries 12 movers in all.
constexpr int kMoversEachWay = 6;

QString appId(int app)
{
    // This id and rivalId join the tracked apps to the rows of the overview answer and to the
    // edits made in main. All of them must build ids through these two functions, or the rows
    // would not be found.
    return QStringLiteral("app-%1").arg(app);
}

QString rivalId(int app, int rival)
{
    return QStringLiteral("rival-%1-%2").arg(app).arg(rival);
}

// The tracked apps: own apps, each with its rivals (the first three holding the roles).
QList<TrackedApp> trackedApps()
{
    static const QStringList roles { QStringLiteral("leader"), QStringLiteral("target"), QStringLiteral("peer") };
    QList<TrackedApp> apps;
    for (int a = 0; a < appCount(); ++a) {
        TrackedApp own;
        own.id = appId(a);
        own.name = QStringLiteral("Own app %1").arg(a);
        own.appStoreId = 1000 + a;
        own.country = QStringLiteral("us");
        apps.append(own);
        for (int r = 0; r < rivalsPerApp(); ++r) {
            // Starts as a copy of the own app, which gives the rival its country. The id, name and
            // store number have to be replaced below.
            TrackedApp rival = own;
            rival.id = rivalId(a, r);
            rival.name = QStringLiteral("Rival %1 of app %2").arg(r).arg(a);
            // Rival 2 of app 1 gets 100102. The numbers stay distinct while an app has fewer than
            // 100 rivals, and clear of the own apps' numbers, which start at 1000.
            rival.appStoreId = 100000 + a * 100 + r;
            rival.isCompetitor = true;
            // Links the rival to its own app, so the flat list still says which rival belongs to
            // which app.
            rival.competesWithAppId = own.id;
            // holdsRole is true only for r below 3, so the index stays inside the three roles.
            if (holdsRole(a, r))
                rival.rivalRole = roles.at(r);
            rival.rivalReason = QStringLiteral("Ranks ahead of you on most of the searches you share.");
            rival.autoPicked = holdsRole(a, r);
            apps.append(rival);
        }
    }
    return apps;
}

// Makes one direction's list of searches for a rival. The seed shifts the numbers in the terms: 0
// gives terms 0 to 5, and 10 gives terms 10 to 15, so the two directions never share a term. Each
// entry's position number grows by two, such as from 3 to 5.
QJsonArray movers(int app, int rival, int seed)
{
    QJsonArray list;
    for (int m = 0; m < kMoversEachWay; ++m)
        list.append(QJsonObject { { QStringLiteral("keywordId"), QStringLiteral("kw-%1-%2-%3").arg(app).arg(rival).arg(m) },
                                  { QStringLiteral("term"), QStringLiteral("search term number %1").arg(m + seed) },
                                  { QStringLiteral("before"), 3 + m },
                                  { QStringLiteral("after"), 5 + m } });
    return list;
}

// An overview answer with the rival blocks the page reads and a share of other content it skips.
QByteArray largeOverview()
{
    QJsonArray apps;
    // trackedApps gives the same list on each call, so these entries agree with the list main
    // keeps for the models.
    for (const TrackedApp &app : trackedApps())
        apps.append(QJsonObject { { QStringLiteral("id"), app.id },
                                  { QStringLiteral("name"), app.name },
                                  { QStringLiteral("app_store_id"), app.appStoreId },
                                  { QStringLiteral("country"), app.country },
                                  { QStringLiteral("is_competitor"), app.isCompetitor },
                                  { QStringLiteral("auto_rivals_checked_at"), QStringLiteral("2026-03-01") } });
    QJsonArray overviews;
    for (int a = 0; a < appCount(); ++a) {
        QJsonArray rivals;
        // ahead runs from 0 to 6 and shared from 6 to 10, so a rival is never ahead on more
        // searches than it shares. Rival 6, for example, is ahead on 6 of 7. The update day runs
        // from 10 to 27, which keeps it at two digits and inside the month.
        for (int r = 0; r < rivalsPerApp(); ++r)
            rivals.append(QJsonObject { { QStringLiteral("appId"), rivalId(a, r) },
                                        { QStringLiteral("name"), QStringLiteral("Rival %1").arg(r) },
                                        { QStringLiteral("ahead"), r % 7 },
                                        { QStringLiteral("shared"), 6 + r % 5 },
                                        { QStringLiteral("passedYou"), movers(a, r, 0) },
                                        { QStringLiteral("youPassed"), movers(a, r, 10) },
                                        { QStringLiteral("update"), QJsonObject { { QStringLiteral("version"), QStringLiteral("2.%1").arg(r) },
                                                                                  { QStringLiteral("on"), QStringLiteral("2026-03-%1").arg(10 + r % 18) } } } });
        QJsonArray daily;
        // These 300 rows for each app make the bytes larger without adding to the rival tables, so
        // they weigh on the bare parse as well as on the decode.
        for (int d = 0; d < 300; ++d)
            daily.append(QJsonObject { { QStringLiteral("day"), QStringLiteral("2026-01-%1").arg(d % 28 + 1) }, { QStringLiteral("downloads"), d * 3 } });
        overviews.append(QJsonObject { { QStringLiteral("app"), QJsonObject { { QStringLiteral("id"), appId(a) } } },
                                       { QStringLiteral("rivals"), rivals },
                                       { QStringLiteral("daily"), daily } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("apps"), apps }, { QStringLiteral("overviews"), overviews } }).toJson(QJsonDocument::Compact);
}

// Everything the model step works out for the page. The widget made from it shows rows and roles;
// the other fields are filled so that their cost is timed.
struct PageFigures
{
    HeadToHead rows;
    std::array<RoleSlot, 3> roles;
    QList<RivalPair> others;
    CompetitorsHeadline headline;
    std::optional<ClosestFight> closest;
    std::optional<RivalPair> update;
    PassesCard passes;
};

// The parts of the page a store change feeds: head to head and every app's role cards, fed from the
// overview's rival tables.
class RefreshedRivals final : public QWidget
{
public:
    // Creates one block for each own app up front, so that a feed updates existing widgets instead
    // of making new ones. The layout and the widgets are children of this one, which deletes them,
    // so the members are plain pointers.
    RefreshedRivals()
    {
        auto *column = new QVBoxLayout(this);
        m_headToHead = new HeadToHeadCard({}, true, nullptr, this);
        column->addWidget(m_headToHead);
        for (int a = 0; a < appCount(); ++a) {
            m_blocks.append(new AppRivalsBlock({}, PageContext {}, this));
            column->addWidget(m_blocks.last());
        }
    }

    // Works the pairs and role slots out again from the tracked list on each call, so the refresh
    // cases time that calculation together with the widgets' update.
    void feed(const QList<TrackedApp> &tracked, const RivalData &data)
    {
        const QList<TrackedApp> own = ownAppsOf(tracked);
        m_headToHead->setInput({ headToHead(rivalPairs(own, tracked, data)), true });
        // Blocks and own apps are matched by index, in the order trackedApps lists them. The loop
        // stops at the shorter list, so an app without a block is left out and a block without an
        // app keeps its last input.
        for (qsizetype a = 0; a < own.size() && a < m_blocks.size(); ++a)
            m_blocks.at(a)->setInput({ own.at(a), true, roleSlots(own.at(a), tracked, data) });
    }

private:
    HeadToHeadCard *m_headToHead;
    QList<AppRivalsBlock *> m_blocks;
};

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        // Made once, before any case runs, so building it is not timed. The lambdas below read it
        // without a capture because it is static.
        static const QList<TrackedApp> tracked = trackedApps();
        pagebench::registerPage(
            "Competitors", largeOverview(),
            [](const QByteArray &bytes) -> std::optional<RivalData> {
                // Decoding has two steps, reading the answer into OverviewRivals and turning that
                // into RivalData, and the decode case times both.
                auto decoded = decodeJson<OverviewRivals>(bytes);
                return decoded ? std::optional<RivalData>(RivalData::from(*decoded)) : std::nullopt;
            },
            [](const RivalData &data) {
                const QList<TrackedApp> own = ownAppsOf(tracked);
                // The pairs are built once and passed to the functions below that need them, so
                // the model case counts this step a single time.
                const QList<RivalPair> pairs = rivalPairs(own, tracked, data);
                PageFigures figures;
                figures.headline = competitorsHeadline(rivalWeekTotals(rivalWeeks(pairs)), own.size());
                figures.rows = headToHead(pairs);
                figures.closest = closestFight(pairs);
                figures.update = latestUpdate(pairs);
                figures.passes = passesCard(pairs);
                // One app's roles are enough for the page drawn below. first() needs a list that
                // is not empty, so the demo account must have at least one own app.
                figures.roles = roleSlots(own.first(), tracked, data);
                figures.others = otherRivals(pairs);
                return figures;
            },
            [](const PageFigures &figures) {
                // The page owns every card through its parent argument, so destroying the page at
                // the end of an iteration frees them all.
                auto page = std::make_unique<QWidget>();
                auto *column = new QVBoxLayout(page.get());
                column->addWidget(new HeadToHeadCard(figures.rows, true, nullptr, page.get()));
                // Has no parent until addLayout hands it to the column below.
                auto *roles = new QHBoxLayout;
                for (const RoleSlot &slot : figures.roles) {
                    // An empty slot still gets a card, and both kinds have stretch 1, so the row
                    // keeps the same number of columns whichever roles are filled.
                    if (slot.competitor)
                        roles->addWidget(new RivalCard(slot.role, *slot.competitor, slot.week, {}, PageContext {}, page.get()), 1);
                    else
                        roles->addWidget(new EmptyRoleCard(slot.role, slot.checked, page.get()), 1);
                }
                column->addLayout(roles);
                return page;
            });
        // Uses the same bytes and the same decoding as the page above; the model and the widget
        // are what differ.
        pagebench::registerPage(
            "CompetitorsAlsoTracked", largeOverview(),
            [](const QByteArray &bytes) -> std::optional<RivalData> {
                auto decoded = decodeJson<OverviewRivals>(bytes);
                return decoded ? std::optional<RivalData>(RivalData::from(*decoded)) : std::nullopt;
            },
            [](const RivalData &data) { return otherRivals(rivalPairs(ownAppsOf(tracked), tracked, data)); },
            [](const QList<RivalPair> &others) {
                return std::make_unique<AlsoTrackedGrid>(others, true, OpenCompetitor {}, PageContext {});
            });

        // The overview as read, and a copy in which the first app's leader gained one search.
        static const std::pair<RivalData, RivalData> datas = [] {
            const RivalData data = RivalData::from(*decodeJson<OverviewRivals>(largeOverview()));
            RivalData changed = data;
            // Rival 0 starts with 0 ahead of 6 shared, so the copy reads 1 of 6 and the figures
            // stay consistent. The edit goes to the copy, and data keeps the values as read.
            changed.weeks[appId(0)][rivalId(0, 0)].ahead += 1;
            return std::pair { data, changed };
        }();
        // The grid fed again: the same rivals, or in turn one whose week gained a shared search.
        static const std::pair<QList<RivalPair>, QList<RivalPair>> others = [] {
            // Reads datas, so it has to be initialized after it. It takes the unchanged half,
            // which keeps the two edits apart.
            const QList<RivalPair> same = otherRivals(rivalPairs(ownAppsOf(tracked), tracked, datas.first));
            QList<RivalPair> changed = same;
            // first() needs at least one rival without a role, which is what the exception in
            // holdsRole provides even when each app has only three rivals.
            changed.first().week->shared += 1;
            return std::pair { same, changed };
        }();
        pagebench::registerRefreshCases(
            "CompetitorsAlsoTracked",
            [] { return std::unique_ptr<QWidget>(std::make_unique<AlsoTrackedGrid>(others.first, true, OpenCompetitor {}, PageContext {})); },
            [](QWidget &grid, bool changed) { static_cast<AlsoTrackedGrid &>(grid).setInput({ changed ? others.second : others.first, true }); },
            QSize(1100, 6000));
        pagebench::registerRefreshCases(
            "Competitors",
            [] {
                // Uses RefreshedRivals and not the page built above, because it can be fed again.
                // The feed here happens before the timed loop, so an equal refresh begins with a
                // page that already shows the same data.
                auto page = std::make_unique<RefreshedRivals>();
                page->feed(tracked, datas.first);
                return std::unique_ptr<QWidget>(std::move(page));
            },
            [](QWidget &page, bool changed) { static_cast<RefreshedRivals &>(page).feed(tracked, changed ? datas.second : datas.first); });
    });
}
