#pragma once

#include "design/FunnelStep.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

// The pages an app has. The page ids are also the names the service's payloads use for pages, so they
// are wire vocabulary: never rename one.
enum class AppSection {
    overview,
    rankings,
    top10,
    countries,
    releases,
    downloads,
    marketing,
    usage,
    revenue,
    churn,
    ratings,
    competitors,
    recommendations,
    opportunities,
    wording,
    metadata,
    abTests,
    stagePosts,
    stageImpressions,
    stagePageViews,
    stageDownloads,
    stageRetained,
    stagePaying,
};

inline constexpr int appSectionCount = 23;
const std::array<AppSection, appSectionCount> &allAppSections();

QString rawValue(AppSection section);
// Exact, case-sensitive page id; anything else is no page.
std::optional<AppSection> appSectionFromRaw(QStringView raw);

QString sectionTitle(AppSection section);
QString sectionSymbol(AppSection section);
// The funnel step a stage page stands for; none for the other pages.
std::optional<FunnelStep> stageStep(AppSection section);
AppSection stagePage(FunnelStep step);
// The step under which the sidebar lists a page; none for pages listed on their own.
std::optional<FunnelStep> sidebarGroup(AppSection section);
// Extra words the quick-open palette matches for a page (never shown).
QStringList searchWords(AppSection section);

struct SidebarGroup
{
    FunnelStep stage;
    QList<AppSection> pages;
};
const QList<SidebarGroup> &sidebarGroups();
// The 22 pages in sidebar order (the Keywords page's second tab, wording, is reached through the tab).
const QList<AppSection> &sidebarOrder();
bool showsPeriodSegments(AppSection section);
bool hasAllAppsView(AppSection section);

// The two tabs of the Keywords page.
enum class KeywordsTab { words, pairs };
QString rawValue(KeywordsTab tab);
QString segmentLabel(KeywordsTab tab);
std::optional<KeywordsTab> keywordsTabFromRaw(QStringView raw);

} // namespace velmora
