/*
 * Decodes the lifetime answer. LifetimePayload is the entry point: it reads a list of
 * LifetimeEntry, each pairing an app with an optional AppLifetime, which in turn reads its totals,
 * daily series, ratings, releases and milestones. Each reader first checks for an object and hands
 * back a default value if there is none. Dates are taken over as text and lists in the form the
 * reader returns them; nothing is parsed, sorted or compared with other fields here.
 */
#include "pages/shared/overview/LifetimeData.h"

namespace velmora::overview {

AppLifetime::Totals AppLifetime::Totals::fromJson(const JsonReader &in)
{
    Totals totals;
    if (!in.expectObject())
        return totals;
    totals.downloads = in["downloads"].required<qint64>();
    totals.redownloads = in["redownloads"].required<qint64>();
    totals.proceeds = in["proceeds"].required<double>();
    totals.sales = in["sales"].required<double>();
    return totals;
}

AppLifetime::RunningDay AppLifetime::RunningDay::fromJson(const JsonReader &in)
{
    RunningDay day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.downloads = in["downloads"].required<qint64>();
    day.proceeds = in["proceeds"].required<double>();
    // A number read from its own key, not derived from date. Nothing here checks that the two
    // agree.
    day.day = in["day"].required<qint64>();
    return day;
}

AppLifetime::DayCount AppLifetime::DayCount::fromJson(const JsonReader &in)
{
    // One shape serves two series: the ratings' history and the top10 list of AppLifetime. A
    // change to its keys affects both.
    DayCount day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.count = in["count"].required<qint64>();
    return day;
}

AppLifetime::Ratings AppLifetime::Ratings::fromJson(const JsonReader &in)
{
    Ratings ratings;
    if (!in.expectObject())
        return ratings;
    ratings.count = in["count"].required<qint64>();
    // Optional, so that having no average stays distinct from an average of 0. The count beside it
    // is required and does not say whether an average exists.
    ratings.average = in["average"].optional<double>();
    ratings.series = in["series"].required<QList<DayCount>>();
    ratings.countries = in["countries"].required<qint64>();
    ratings.home = in["home"].optional<QString>();
    return ratings;
}

AppLifetime::Release AppLifetime::Release::fromJson(const JsonReader &in)
{
    Release release;
    if (!in.expectObject())
        return release;
    release.date = in["date"].required<QString>();
    release.version = in["version"].required<QString>();
    return release;
}

AppLifetime::Milestone AppLifetime::Milestone::fromJson(const JsonReader &in)
{
    Milestone milestone;
    if (!in.expectObject())
        return milestone;
    milestone.key = in["key"].required<QString>();
    milestone.label = in["label"].required<QString>();
    milestone.date = in["date"].required<QString>();
    // This and search are the only parts of a milestone that may be absent; test them before use.
    milestone.detail = in["detail"].optional<QString>();
    milestone.search = in["search"].optional<QString>();
    return milestone;
}

AppLifetime AppLifetime::fromJson(const JsonReader &in)
{
    AppLifetime lifetime;
    if (!in.expectObject())
        return lifetime;
    lifetime.appId = in["appId"].required<QString>();
    lifetime.launched = in["launched"].required<QString>();
    lifetime.latest = in["latest"].required<QString>();
    lifetime.totals = in["totals"].required<Totals>();
    lifetime.running = in["running"].required<QList<RunningDay>>();
    // The one optional part of a lifetime. The series and lists around it are required keys, so an
    // app without releases is expressed by an empty list.
    lifetime.ratings = in["ratings"].optional<Ratings>();
    lifetime.top10 = in["top10"].required<QList<DayCount>>();
    lifetime.releases = in["releases"].required<QList<Release>>();
    lifetime.milestones = in["milestones"].required<QList<Milestone>>();
    return lifetime;
}

LifetimeEntry LifetimeEntry::fromJson(const JsonReader &in)
{
    LifetimeEntry entry;
    if (!in.expectObject())
        return entry;
    entry.app = in["app"].required<App>();
    // An entry can name its app and still have no lifetime, so callers walking the list must test
    // this before reading any figures.
    entry.lifetime = in["lifetime"].optional<AppLifetime>();
    return entry;
}

LifetimePayload LifetimePayload::fromJson(const JsonReader &in)
{
    LifetimePayload payload;
    if (!in.expectObject())
        return payload;
    payload.lifetime = in["lifetime"].required<QList<LifetimeEntry>>();
    // Uses the same HomeFunnel type as the home block. Being lenient, a broken funnel is dropped
    // on its own and the list of lifetimes above is kept.
    payload.funnel = in["funnel"].lenient<HomeFunnel>();
    return payload;
}

} // namespace velmora::overview
