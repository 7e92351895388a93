/*
 * Holds the rules for moving between pages and apps, and works out from the navigation state which
 * page area, subtitle and browser address belong to it. The functions that open or choose
 * something change the WindowNavigation passed in; most page changes end in selectPage. The others
 * only read. A missing selection counts as the overview for the page area, and a drilled-down app
 * goes before the chosen one.
 */
#include "window/WindowNavigation.h"

#include "pages/shared/DashboardAddress.h"

#include <utility>

namespace velmora {

namespace {

qsizetype countOwn(const QList<TrackedApp> &apps)
{
    return std::count_if(apps.begin(), apps.end(), [](const TrackedApp &app) { return !app.isCompetitor; });
}

} // namespace

bool isAllAppsMode(const WindowNavigation &nav, qsizetype ownAppCount)
{
    // The flag alone isn't enough: with one own app it may stay set without effect, and it counts
    // again once there are two.
    return nav.allApps && ownAppCount > 1;
}

std::optional<QString> stageAppId(const WindowNavigation &nav, qsizetype ownAppCount)
{
    // An empty result means all apps here, but it is also what comes back when no app is chosen.
    if (isAllAppsMode(nav, ownAppCount))
        return std::nullopt;
    return nav.appId;
}

std::optional<TrackedApp> currentApp(const WindowNavigation &nav, const QList<TrackedApp> &apps)
{
    if (!nav.appId)
        return std::nullopt;
    for (const TrackedApp &app : apps) {
        if (app.id == *nav.appId)
            return app;
    }
    return std::nullopt;
}

void selectPage(WindowNavigation &nav, std::optional<AppSection> page, qsizetype ownAppCount)
{
    // Returns before the drill-down is cleared, so choosing the current page again would stay in
    // it. That is why openSection, openStage and goToAllApps reset it themselves first.
    if (nav.selection == page)
        return;
    nav.selection = page;
    nav.drillDown.reset();
    // Wording is not kept as a selection: it becomes metadata with the pairs tab. browserURL turns
    // the two back into wording.
    if (page == AppSection::wording) {
        nav.keywordsTab = KeywordsTab::pairs;
        nav.selection = AppSection::metadata;
        return;
    }
    // A page without a view for all apps needs a single app, so the mode ends here.
    if (page && nav.allApps && ownAppCount > 1 && !hasAllAppsView(*page))
        nav.allApps = false;
}

void setAppId(WindowNavigation &nav, const std::optional<QString> &appId)
{
    if (nav.appId == appId)
        return;
    nav.appId = appId;
    nav.drillDown.reset();
}

void openSection(WindowNavigation &nav, AppSection page, qsizetype ownAppCount)
{
    nav.drillDown.reset();
    // Set before selectPage, which returns early when metadata is already open; the tab still goes
    // back to words.
    if (page == AppSection::metadata)
        nav.keywordsTab = KeywordsTab::words;
    selectPage(nav, page, ownAppCount);
}

void openPage(WindowNavigation &nav, AppSection page, const std::optional<QString> &appId, qsizetype ownAppCount)
{
    // Without an app the chosen app and the all-apps flag stay as they are. With one, the flag is
    // cleared before the page is selected.
    if (appId) {
        setAppId(nav, appId);
        nav.allApps = false;
    }
    openSection(nav, page, ownAppCount);
}

void openStage(WindowNavigation &nav, FunnelStep step, qsizetype ownAppCount)
{
    nav.drillDown.reset();
    selectPage(nav, stagePage(step), ownAppCount);
}

void openFunnel(WindowNavigation &nav, const QString &appId, qsizetype ownAppCount)
{
    // Left in the state until takeScrollTarget collects it; nothing that openPage does clears it.
    nav.scrollTarget = QStringLiteral("funnel");
    openPage(nav, AppSection::overview, appId, ownAppCount);
}

std::optional<QString> takeScrollTarget(WindowNavigation &nav)
{
    // Reads and clears in one step, so a second call returns nothing and the page doesn't scroll
    // again.
    return std::exchange(nav.scrollTarget, std::nullopt);
}

void goToAllApps(WindowNavigation &nav, qsizetype ownAppCount)
{
    nav.drillDown.reset();
    nav.allApps = true;
    selectPage(nav, AppSection::overview, ownAppCount);
}

void handleOpenSectionRequest(WindowNavigation &nav, AppSection page, qsizetype ownAppCount)
{
    openSection(nav, page, ownAppCount);
}

void keepAppChosen(WindowNavigation &nav, const QList<TrackedApp> &apps)
{
    // A chosen competitor is kept too, as long as it is in the list. Otherwise the first own app
    // is taken, or none if there is no own app.
    if (nav.appId && std::any_of(apps.begin(), apps.end(), [&](const TrackedApp &app) { return app.id == *nav.appId; }))
        return;
    const auto own = std::find_if(apps.begin(), apps.end(), [](const TrackedApp &app) { return !app.isCompetitor; });
    setAppId(nav, own == apps.end() ? std::nullopt : std::optional<QString>(own->id));
}

void chooseAllAppsTile(WindowNavigation &nav, qsizetype ownAppCount)
{
    nav.drillDown.reset();
    nav.allApps = true;
    // Keeps the current page where it has a view for all apps, and goes to the overview if not.
    if (!hasAllAppsView(nav.selection.value_or(AppSection::overview)))
        selectPage(nav, AppSection::overview, ownAppCount);
}

void chooseAppTile(WindowNavigation &nav, const QString &appId)
{
    setAppId(nav, appId);
    nav.allApps = false;
}

std::optional<AppSection> movedSelection(std::optional<AppSection> selection, int delta)
{
    AppSection from = selection.value_or(AppSection::overview);
    // Moves from the page that stands for wording in the selection.
    if (from == AppSection::wording)
        from = AppSection::metadata;
    const QList<AppSection> &order = sidebarOrder();
    const qsizetype index = order.indexOf(from);
    if (index < 0)
        return std::nullopt;
    // Clamped, not wrapped: in a list of 10, index 9 with delta 1 stays 9, and the unchanged index
    // returns nothing. A page that isn't in the order returns nothing as well.
    const qsizetype next = std::clamp<qsizetype>(index + delta, 0, order.size() - 1);
    if (next == index)
        return std::nullopt;
    return order.at(next);
}

PageAreaChoice choosePageArea(const WindowNavigation &nav, const PageAreaFacts &facts)
{
    using Kind = PageAreaChoice::Kind;
    // The order of these checks decides. An error takes the area only while there are no apps to
    // show, and it comes before loading, which would otherwise hide it.
    if (facts.appsError && facts.apps.isEmpty())
        return { Kind::appsError, AppSection::overview, std::nullopt };
    if (!facts.overviewLoaded)
        return { Kind::loading, AppSection::overview, std::nullopt };
    const bool allAppsMode = isAllAppsMode(nav, countOwn(facts.apps));
    if (allAppsMode && (!nav.selection || *nav.selection == AppSection::overview))
        return { Kind::allAppsOverview, AppSection::overview, std::nullopt };
    // A drill-down skips this case, so its app is shown below although the all-apps mode is on.
    if (allAppsMode && nav.selection && hasAllAppsView(*nav.selection) && !nav.drillDown)
        return { Kind::allAppsPage, *nav.selection, std::nullopt };
    const std::optional<TrackedApp> app = nav.drillDown ? nav.drillDown : currentApp(nav, facts.apps);
    if (!app)
        return { Kind::noApps, AppSection::overview, std::nullopt };
    const AppSection chosen = nav.selection.value_or(AppSection::overview);
    // A competitor has fewer pages, so the page shown can differ from the selection, which is left
    // alone.
    return { Kind::appPage, app->isCompetitor ? competitorPage(chosen) : chosen, app };
}

bool showsToolbarPeriods(const WindowNavigation &nav, const PageAreaChoice &choice)
{
    using Kind = PageAreaChoice::Kind;
    // A drill-down hides the periods whatever the page area shows.
    if (nav.drillDown)
        return false;
    switch (choice.kind) {
    case Kind::allAppsOverview:
        return true;
    case Kind::allAppsPage:
    case Kind::appPage:
        return nav.selection && showsPeriodSegments(*nav.selection);
    case Kind::appsError:
    case Kind::loading:
    case Kind::noApps:
        return false;
    }
    return false;
}

AppSection competitorPage(AppSection page)
{
    switch (page) {
    case AppSection::rankings:
    case AppSection::top10:
    case AppSection::releases:
    case AppSection::ratings:
        return page;
    default:
        // Pages not listed above fall back to the rankings, including any section added later.
        return AppSection::rankings;
    }
}

QString subtitleText(AppSection page)
{
    static const QString separator = QStringLiteral(" \u00B7 ");
    // Tested before the group, so a stage's own page reads as its overview and not as a page
    // within a group.
    if (const auto step = stageStep(page))
        return funnelStepTitle(*step) + separator + QStringLiteral("Overview");
    if (const auto group = sidebarGroup(page))
        return funnelStepTitle(*group) + separator + sectionTitle(page);
    return sectionTitle(page);
}

bool showsStageStrip(AppSection page, bool competitor)
{
    return !competitor && sidebarGroup(page).has_value() && !stageStep(page).has_value();
}

QUrl browserURL(const QUrl &baseURL, const WindowNavigation &nav, const QList<TrackedApp> &apps)
{
    const QUrl dashboard = dashboardAddress(baseURL);
    if (!nav.selection)
        return dashboard;
    // Another page in all-apps mode doesn't stop here; it goes on with the chosen app's address.
    if (isAllAppsMode(nav, countOwn(apps)) && *nav.selection == AppSection::overview)
        return dashboard;
    const std::optional<TrackedApp> app = nav.drillDown ? nav.drillDown : currentApp(nav, apps);
    if (!app)
        return dashboard;

    // A stage's own page is swapped for the first page of its group, and stays as it is if the
    // group is empty. This comes before the tests below so that they also apply to the page put in
    // its place.
    AppSection tab = *nav.selection;
    if (const auto step = stageStep(tab)) {
        for (const SidebarGroup &group : sidebarGroups()) {
            if (group.stage == *step && !group.pages.isEmpty())
                tab = group.pages.first();
        }
    }
    // The rankings are addressed by the app alone, without a tab.
    if (tab == AppSection::rankings)
        return appDashboardAddress(baseURL, app->id, std::nullopt);
    // Churn shares the address of revenue.
    if (tab == AppSection::churn)
        tab = AppSection::revenue;
    if (tab == AppSection::metadata && nav.keywordsTab == KeywordsTab::pairs)
        tab = AppSection::wording;
    return appDashboardAddress(baseURL, app->id, rawValue(tab));
}

} // namespace velmora
