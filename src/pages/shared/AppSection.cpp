/*
 * Answers what the program asks about a page: its id, title, symbol, place in the sidebar and
 * search words. One table holds a row for each page, found by the page's enum value, while the
 * stage pages take title and symbol from their funnel step. The sidebar order is derived from the
 * sidebar groups, each stage page standing ahead of its group's pages. The page lists are built on
 * first use and handed out by reference, so callers share one copy.
 */
#include "pages/shared/AppSection.h"

namespace velmora {

namespace {

struct SectionRow
{
    AppSection section;
    const char16_t *id;
    // Null for the stage pages, as is the symbol; sectionTitle() and sectionSymbol() must
    // therefore ask stageStep() before they read the row.
    const char16_t *title;
    const char16_t *symbol;
    bool periodSegments;
};

// Stage pages take their titles and symbols from their funnel step.
constexpr std::array<SectionRow, appSectionCount> rows { {
    { AppSection::overview, u"overview", u"Overview", u"house", false },
    { AppSection::rankings, u"rankings", u"Rankings", u"list.number", false },
    { AppSection::top10, u"top10", u"Top 10", u"trophy", true },
    { AppSection::countries, u"countries", u"Countries", u"globe", false },
    { AppSection::releases, u"releases", u"Releases", u"shippingbox", false },
    { AppSection::downloads, u"downloads", u"Sources", u"chart.bar", true },
    { AppSection::marketing, u"marketing", u"Posts", u"text.bubble", true },
    { AppSection::usage, u"usage", u"Retention", u"iphone", true },
    { AppSection::revenue, u"revenue", u"Revenue", u"chart.line.uptrend.xyaxis", true },
    { AppSection::churn, u"churn", u"Churn", u"person.crop.circle.badge.minus", true },
    { AppSection::ratings, u"ratings", u"Ratings", u"star", true },
    { AppSection::competitors, u"competitors", u"Competitors", u"person.2", false },
    { AppSection::recommendations, u"recommendations", u"Listing", u"wand.and.stars", false },
    { AppSection::opportunities, u"opportunities", u"Opportunities", u"scope", false },
    { AppSection::wording, u"wording", u"Keywords", u"character.textbox", false },
    { AppSection::metadata, u"metadata", u"Keywords", u"character.textbox", false },
    { AppSection::abTests, u"ab-tests", u"A/B tests", u"flask", false },
    { AppSection::stagePosts, u"stage-posts", nullptr, nullptr, true },
    { AppSection::stageImpressions, u"stage-impressions", nullptr, nullptr, true },
    { AppSection::stagePageViews, u"stage-page-views", nullptr, nullptr, true },
    { AppSection::stageDownloads, u"stage-downloads", nullptr, nullptr, true },
    { AppSection::stageRetained, u"stage-retained", nullptr, nullptr, true },
    { AppSection::stagePaying, u"stage-paying", nullptr, nullptr, true },
} };

// The enum value is the index, so the rows must stand in enum order. A new page needs its row at
// the matching place and a higher appSectionCount; a row out of place would hand out another
// page's id and title without any error.
const SectionRow &row(AppSection section)
{
    return rows[size_t(section)];
}

constexpr int firstStagePage = int(AppSection::stagePosts);

} // namespace

const std::array<AppSection, appSectionCount> &allAppSections()
{
    static const auto all = [] {
        std::array<AppSection, appSectionCount> sections {};
        // Relies on the enum running from 0 without gaps up to appSectionCount - 1.
        for (int i = 0; i < appSectionCount; ++i)
            sections[size_t(i)] = AppSection(i);
        return sections;
    }();
    return all;
}

QString rawValue(AppSection section)
{
    return QString::fromUtf16(row(section).id);
}

std::optional<AppSection> appSectionFromRaw(QStringView raw)
{
    // Searches by id because titles are not unique: wording and metadata are both called
    // "Keywords".
    for (const auto &candidate : rows) {
        if (raw == QStringView(candidate.id))
            return candidate.section;
    }
    return std::nullopt;
}

// Inverts stagePage() by trying each step, so the link between steps and pages is written down in
// one place only.
std::optional<FunnelStep> stageStep(AppSection section)
{
    for (const FunnelStep step : allFunnelSteps) {
        if (stagePage(step) == section)
            return step;
    }
    return std::nullopt;
}

// The stage pages must stay together in the enum, in the order of the steps' raw values.
// stagePosts is 17, so a step with raw value 2 gives 19, which is stagePageViews.
AppSection stagePage(FunnelStep step)
{
    return AppSection(firstStagePage + rawValue(step));
}

QString sectionTitle(AppSection section)
{
    if (const auto step = stageStep(section))
        return funnelStepTitle(*step);
    return QString::fromUtf16(row(section).title);
}

QString sectionSymbol(AppSection section)
{
    if (const auto step = stageStep(section))
        return funnelStepSymbol(*step);
    return QString::fromUtf16(row(section).symbol);
}

const QList<SidebarGroup> &sidebarGroups()
{
    // Overview and releases belong to no step and are put in front by sidebarOrder(). Wording is
    // left out too, since sidebarGroup() looks it up as metadata.
    static const QList<SidebarGroup> groups {
        { FunnelStep::posts, { AppSection::marketing } },
        { FunnelStep::impressions,
            { AppSection::rankings, AppSection::top10, AppSection::countries, AppSection::competitors,
                AppSection::opportunities, AppSection::metadata } },
        { FunnelStep::pageViews, { AppSection::recommendations, AppSection::ratings, AppSection::abTests } },
        { FunnelStep::downloads, { AppSection::downloads } },
        { FunnelStep::retained, { AppSection::usage } },
        { FunnelStep::paying, { AppSection::revenue, AppSection::churn } },
    };
    return groups;
}

std::optional<FunnelStep> sidebarGroup(AppSection section)
{
    if (const auto step = stageStep(section))
        return step;
    // Both Keywords tabs count as one sidebar entry, so wording reports the step of metadata,
    // impressions, instead of none.
    const AppSection listed = section == AppSection::wording ? AppSection::metadata : section;
    for (const auto &group : sidebarGroups()) {
        if (group.pages.contains(listed))
            return group.stage;
    }
    return std::nullopt;
}

const QList<AppSection> &sidebarOrder()
{
    static const QList<AppSection> order = [] {
        // Two pages without a group, six stage pages and the 14 pages of the groups make the 22
        // entries. A page added to a group shows up here by itself.
        QList<AppSection> pages { AppSection::overview, AppSection::releases };
        for (const auto &group : sidebarGroups()) {
            pages.append(stagePage(group.stage));
            pages.append(group.pages);
        }
        return pages;
    }();
    return order;
}

bool showsPeriodSegments(AppSection section)
{
    return row(section).periodSegments;
}

bool hasAllAppsView(AppSection section)
{
    return section != AppSection::churn;
}

QStringList searchWords(AppSection section)
{
    // Mostly words that the title lacks: the downloads page is titled "Sources" and is still found
    // by "Downloads". Both Keywords tabs share one list, so either is found by the other's words.
    switch (section) {
    case AppSection::downloads:
        return { QStringLiteral("Downloads") };
    case AppSection::marketing:
        return { QStringLiteral("Marketing") };
    case AppSection::usage:
        return { QStringLiteral("Usage") };
    case AppSection::churn:
        return { QStringLiteral("Cancellations"), QStringLiteral("Stopped paying"), QStringLiteral("Lost subscribers") };
    case AppSection::recommendations:
        return { QStringLiteral("Recommendations") };
    case AppSection::wording:
    case AppSection::metadata:
        return { QStringLiteral("Wording"), QStringLiteral("Metadata"), QStringLiteral("Words"), QStringLiteral("Pairs") };
    case AppSection::abTests:
        return { QStringLiteral("Product page optimization"), QStringLiteral("PPO"), QStringLiteral("Experiments"),
            QStringLiteral("Screenshot test") };
    default:
        return {};
    }
}

QString rawValue(KeywordsTab tab)
{
    return tab == KeywordsTab::words ? QStringLiteral("words") : QStringLiteral("pairs");
}

QString segmentLabel(KeywordsTab tab)
{
    return tab == KeywordsTab::words ? QStringLiteral("Words") : QStringLiteral("Pairs");
}

// Reads back exactly what rawValue() writes, in lower case; the label "Words" from segmentLabel()
// gives none.
std::optional<KeywordsTab> keywordsTabFromRaw(QStringView raw)
{
    if (raw == u"words")
        return KeywordsTab::words;
    if (raw == u"pairs")
        return KeywordsTab::pairs;
    return std::nullopt;
}

} // namespace velmora
