#pragma once

#include "pages/shared/AppSection.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace velmora {

// The main window's navigation state. The reducers below are the only writers, so the rules that tie
// the fields together (leaving a competitor's pages, the Keywords tabs, all-apps mode) live in one place.
struct WindowNavigation
{
    std::optional<AppSection> selection = AppSection::overview;
    bool allApps = true;
    std::optional<QString> appId;
    KeywordsTab keywordsTab = KeywordsTab::words;
    std::optional<QString> scrollTarget;
    std::optional<TrackedApp> drillDown;
    bool addingApp = false;
    std::optional<TrackedApp> settingsFor;

    friend bool operator==(const WindowNavigation &, const WindowNavigation &) = default;
};

// All apps together only with two or more own apps; with fewer the window works on one app.
bool isAllAppsMode(const WindowNavigation &nav, qsizetype ownAppCount);
// None (all apps) in all-apps mode, else the picked app.
std::optional<QString> stageAppId(const WindowNavigation &nav, qsizetype ownAppCount);
std::optional<TrackedApp> currentApp(const WindowNavigation &nav, const QList<TrackedApp> &apps);

// A new selection, followed by the window's reaction to it (nothing happens when it is unchanged).
void selectPage(WindowNavigation &nav, std::optional<AppSection> page, qsizetype ownAppCount);
// A new picked app; a change leaves any competitor's pages.
void setAppId(WindowNavigation &nav, const std::optional<QString> &appId);

void openPage(WindowNavigation &nav, AppSection page, const std::optional<QString> &appId, qsizetype ownAppCount);
void openSection(WindowNavigation &nav, AppSection page, qsizetype ownAppCount);
void openStage(WindowNavigation &nav, FunnelStep step, qsizetype ownAppCount);
void openFunnel(WindowNavigation &nav, const QString &appId, qsizetype ownAppCount);
// The place the next shown app overview scrolls to, taken once: a second call gives none.
std::optional<QString> takeScrollTarget(WindowNavigation &nav);
// The palette's "go to" without an app: the all-apps overview.
void goToAllApps(WindowNavigation &nav, qsizetype ownAppCount);
// A request raised through the store (a raw page id); an unknown id changes nothing.
void handleOpenSectionRequest(WindowNavigation &nav, AppSection page, qsizetype ownAppCount);
// A new list of tracked apps: keep the picked app while it is listed (even as a competitor), else
// take the first own app.
void keepAppChosen(WindowNavigation &nav, const QList<TrackedApp> &apps);

void chooseAllAppsTile(WindowNavigation &nav, qsizetype ownAppCount);
void chooseAppTile(WindowNavigation &nav, const QString &appId);

// The arrow keys: the neighbour in the sidebar order, clamped at both ends (none: no change).
std::optional<AppSection> movedSelection(std::optional<AppSection> selection, int delta);

// What the page area shows.
struct PageAreaChoice
{
    enum class Kind { appsError, loading, allAppsOverview, allAppsPage, appPage, noApps };
    Kind kind = Kind::loading;
    AppSection page = AppSection::overview; // the page actually shown (a competitor's mapped page)
    std::optional<TrackedApp> app; // appPage only

    friend bool operator==(const PageAreaChoice &, const PageAreaChoice &) = default;
};

struct PageAreaFacts
{
    bool appsError = false;
    QList<TrackedApp> apps; // competitors included
    bool overviewLoaded = false;
};

PageAreaChoice choosePageArea(const WindowNavigation &nav, const PageAreaFacts &facts);
// Whether the toolbar shows the period segments over a choice: the all-apps overview has them (it is
// only chosen with own apps), other pages when their section has a period; never while drilled down.
bool showsToolbarPeriods(const WindowNavigation &nav, const PageAreaChoice &choice);

// The page a competitor shows for a chosen page: its rankings, unless it has the page itself.
AppSection competitorPage(AppSection page);
// "Downloads · Sources", "Downloads · Overview" for a stage page, the title for ungrouped pages.
QString subtitleText(AppSection page);
bool showsStageStrip(AppSection page, bool competitor);

// The web dashboard address of what the window shows.
QUrl browserURL(const QUrl &baseURL, const WindowNavigation &nav, const QList<TrackedApp> &apps);

} // namespace velmora
