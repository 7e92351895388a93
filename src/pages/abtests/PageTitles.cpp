/*
 * Turns the service's JSON answer into plain structs, from PageTitles::fromJson down through its
 * lists of pages, days and overall numbers. Each reader returns a default object at once if its
 * value isn't an object; otherwise it reads field by field. Optional fields stay empty when
 * absent, so a missing count can be told from a 0.
 */
#include "pages/abtests/PageTitles.h"

#include "service/TextTrim.h"

namespace velmora::abtests {

PageTitles::Page PageTitles::Page::fromJson(const JsonReader &in)
{
    Page page;
    if (!in.expectObject())
        return page;
    page.pageTitle = in["page_title"].required<QString>();
    page.impressions = in["impressions"].optional<double>();
    page.pageViews = in["page_views"].optional<double>();
    page.downloads = in["downloads"].optional<double>();
    page.redownloads = in["redownloads"].optional<double>();
    return page;
}

PageTitles::Day PageTitles::Day::fromJson(const JsonReader &in)
{
    Day day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.pageTitle = in["page_title"].required<QString>();
    day.impressions = in["impressions"].optional<double>();
    day.pageViews = in["page_views"].optional<double>();
    day.downloads = in["downloads"].optional<double>();
    day.redownloads = in["redownloads"].optional<double>();
    return day;
}

PageTitles::Overall PageTitles::Overall::fromJson(const JsonReader &in)
{
    Overall overall;
    if (!in.expectObject())
        return overall;
    overall.date = in["date"].required<QString>();
    // Three of the counts are required here, unlike in Page and Day, so plain doubles hold them.
    overall.impressions = in["impressions"].required<double>();
    overall.storePageViews = in["store_page_views"].required<double>();
    overall.otherPageViews = in["other_page_views"].optional<double>();
    overall.downloads = in["downloads"].required<double>();
    return overall;
}

PageTitles PageTitles::fromJson(const JsonReader &in)
{
    PageTitles titles;
    if (!in.expectObject())
        return titles;
    titles.pages = in["pages"].required<QList<Page>>();
    titles.days = in["days"].optional<QList<Day>>();
    titles.overall = in["overall"].optional<QList<Overall>>();
    return titles;
}

// Titles compared through this match regardless of case: "Summer Sale " and "summer sale" both
// give "summer sale".
QString normalizedPageTitle(const QString &title)
{
    return trimBlanks(title).toLower();
}

} // namespace velmora::abtests
