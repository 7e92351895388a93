/*
 * Reads the downloads payload from JSON into plain structs and translates between period values,
 * their raw names and the page's own periods. Reading starts at DownloadsData::fromJson and works
 * down through the nested types, each of which checks for an object before it asks for its fields.
 * The JsonRead readers answer a non-object with nothing, while the fromJson functions answer with
 * a default struct, so there the failure cannot be told from the result and has to come from the
 * reader.
 */
#include "pages/downloads/DownloadsData.h"

namespace velmora {

// Only the date must be there. A count that is absent stays empty instead of becoming 0, which
// keeps a day without data apart from a day without downloads.
std::optional<DLDayPoint> JsonRead<DLDayPoint>::read(const JsonReader &in)
{
    DLDayPoint point;
    if (!in.expectObject())
        return std::nullopt;
    point.date = in["date"].required<QString>();
    point.downloads = in["downloads"].optional<double>();
    point.redownloads = in["redownloads"].optional<double>();
    point.search = in["search"].optional<double>();
    point.top10 = in["top10"].optional<double>();
    return point;
}

// The two rates are read as they are sent and not worked out from the counts, so nothing here
// divides by an impression count that may be zero or absent.
std::optional<DLFunnelRow> JsonRead<DLFunnelRow>::read(const JsonReader &in)
{
    DLFunnelRow row;
    if (!in.expectObject())
        return std::nullopt;
    row.key = in["key"].required<QString>();
    row.label = in["label"].required<QString>();
    row.impressions = in["impressions"].optional<double>();
    row.pageViews = in["pageViews"].optional<double>();
    row.downloads = in["downloads"].optional<double>();
    row.viewRate = in["viewRate"].optional<double>();
    row.conversion = in["conversion"].optional<double>();
    return row;
}

// The current figures are required, and only the earlier period's count may be absent. The entries
// of daily are optional one by one, so a gap keeps its position and the later days do not shift.
std::optional<DLCountryRow> JsonRead<DLCountryRow>::read(const JsonReader &in)
{
    DLCountryRow row;
    if (!in.expectObject())
        return std::nullopt;
    row.country = in["country"].required<QString>();
    row.downloads = in["downloads"].required<double>();
    row.redownloads = in["redownloads"].required<double>();
    row.prevDownloads = in["prevDownloads"].optional<double>();
    row.share = in["share"].required<double>();
    row.daily = in["daily"].required<std::vector<std::optional<double>>>();
    return row;
}

} // namespace velmora

namespace velmora::downloads {

// dlPeriodFromRaw searches this list, so a period added to the enum but not here could not be read
// back from its name.
const QList<DLPeriod> &allDLPeriods()
{
    static const QList<DLPeriod> all { DLPeriod::week, DLPeriod::month, DLPeriod::year };
    return all;
}

QString dlPeriodRawValue(DLPeriod period)
{
    switch (period) {
    case DLPeriod::week:
        return QStringLiteral("week");
    case DLPeriod::month:
        return QStringLiteral("month");
    case DLPeriod::year:
        return QStringLiteral("year");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new period is not handled.
    return QStringLiteral("month");
}

// Compares against dlPeriodRawValue, so the names are written down in one place. The match is
// exact: "Week" and "quarter" both give nothing.
std::optional<DLPeriod> dlPeriodFromRaw(QStringView raw)
{
    for (DLPeriod period : allDLPeriods()) {
        if (raw == dlPeriodRawValue(period))
            return period;
    }
    return std::nullopt;
}

// Several page periods share one answer, so the result cannot be turned back into the page's
// period; a caller that needs to tell quarter from year must keep the original.
DLPeriod dlPeriodFor(std::optional<OverviewPeriod> period)
{
    if (!period)
        return DLPeriod::month;
    switch (*period) {
    case OverviewPeriod::week:
        return DLPeriod::week;
    case OverviewPeriod::month:
        return DLPeriod::month;
    case OverviewPeriod::quarter:
    case OverviewPeriod::year:
    case OverviewPeriod::all:
        return DLPeriod::year;
    }
    return DLPeriod::month;
}

// The date stays text as it was sent; nothing here checks that it is a real day.
DLRelease DLRelease::fromJson(const JsonReader &in)
{
    DLRelease release;
    if (!in.expectObject())
        return release;
    release.date = in["date"].required<QString>();
    release.version = in["version"].required<QString>();
    return release;
}

DLCountryTable::Others DLCountryTable::Others::fromJson(const JsonReader &in)
{
    Others others;
    if (!in.expectObject())
        return others;
    others.countries = in["countries"].required<qint64>();
    others.downloads = in["downloads"].required<double>();
    return others;
}

// The total is taken from the payload and not compared with the sum of the rows and the others.
DLCountryTable DLCountryTable::fromJson(const JsonReader &in)
{
    DLCountryTable table;
    if (!in.expectObject())
        return table;
    table.rows = in["rows"].required<std::vector<DLCountryRow>>();
    table.others = in["others"].required<Others>();
    table.total = in["total"].required<double>();
    return table;
}

// The number of days is read on its own and not derived from the two dates.
DLPeriodView::Window DLPeriodView::Window::fromJson(const JsonReader &in)
{
    Window window;
    if (!in.expectObject())
        return window;
    window.from = in["from"].required<QString>();
    window.to = in["to"].required<QString>();
    window.days = in["days"].required<qint64>();
    return window;
}

// The earlier totals are optional, so having no earlier period to compare with stays different
// from an earlier total of 0.
DLPeriodView::Totals DLPeriodView::Totals::fromJson(const JsonReader &in)
{
    Totals totals;
    if (!in.expectObject())
        return totals;
    totals.downloads = in["downloads"].required<double>();
    totals.redownloads = in["redownloads"].required<double>();
    totals.prevDownloads = in["prevDownloads"].optional<double>();
    totals.prevRedownloads = in["prevRedownloads"].optional<double>();
    return totals;
}

// Each figure may be absent, but DLPeriodView requires the object that holds them.
DLPeriodView::SearchSummary DLPeriodView::SearchSummary::fromJson(const JsonReader &in)
{
    SearchSummary search;
    if (!in.expectObject())
        return search;
    search.perDay = in["perDay"].optional<double>();
    search.prevPerDay = in["prevPerDay"].optional<double>();
    search.top10 = in["top10"].optional<double>();
    search.prevTop10 = in["prevTop10"].optional<double>();
    return search;
}

// Countries are the one part that may be absent, and the page then shows a note in place of the
// table. The funnel and the releases must be sent, though their lists may be empty.
DLPeriodView DLPeriodView::fromJson(const JsonReader &in)
{
    DLPeriodView view;
    if (!in.expectObject())
        return view;
    view.window = in["window"].required<Window>();
    view.points = in["points"].required<std::vector<DLDayPoint>>();
    view.totals = in["totals"].required<Totals>();
    view.funnel = in["funnel"].required<std::vector<DLFunnelRow>>();
    view.search = in["search"].required<SearchSummary>();
    view.countries = in["countries"].optional<DLCountryTable>();
    view.releases = in["releases"].required<std::vector<DLRelease>>();
    return view;
}

// Leaves both operands alone and returns a new sum. The values are matched by position, so their
// order must follow the order in which SourceCounts declares its fields: {1, 2, 0, 0} plus {3, 4,
// 1, 0} is {4, 6, 1, 0}.
SourceCounts SourceCounts::plus(const SourceCounts &other) const
{
    return { downloads + other.downloads, pageViews + other.pageViews, trials + other.trials, newPaying + other.newPaying };
}

// Unlike the funnel rows, these counts are all required, so they can be added up without a test
// for absent values.
SourceWindow::Source SourceWindow::Source::fromJson(const JsonReader &in)
{
    Source source;
    if (!in.expectObject())
        return source;
    source.source = in["source"].required<QString>();
    source.downloads = in["downloads"].required<double>();
    source.pageViews = in["pageViews"].required<double>();
    source.impressions = in["impressions"].required<double>();
    source.trials = in["trials"].required<double>();
    source.newPaying = in["newPaying"].required<double>();
    return source;
}

// Carries no impressions, which are read for a source but not for a single referrer.
SourceWindow::Referrer SourceWindow::Referrer::fromJson(const JsonReader &in)
{
    Referrer referrer;
    if (!in.expectObject())
        return referrer;
    referrer.source = in["source"].required<QString>();
    referrer.id = in["id"].required<QString>();
    referrer.name = in["name"].required<QString>();
    referrer.downloads = in["downloads"].required<double>();
    referrer.pageViews = in["pageViews"].required<double>();
    referrer.trials = in["trials"].required<double>();
    referrer.newPaying = in["newPaying"].required<double>();
    return referrer;
}

SourceWindow SourceWindow::fromJson(const JsonReader &in)
{
    SourceWindow window;
    if (!in.expectObject())
        return window;
    window.from = in["from"].required<QString>();
    window.to = in["to"].required<QString>();
    window.sources = in["sources"].required<std::vector<Source>>();
    window.referrers = in["referrers"].required<std::vector<Referrer>>();
    return window;
}

// Returns a reference into this object, so the caller must keep the Periods alive and unchanged
// while using it. A value outside the enum reads the month, in step with dlPeriodRawValue.
const DLPeriodView &DownloadsData::Periods::at(DLPeriod period) const
{
    switch (period) {
    case DLPeriod::week:
        return week;
    case DLPeriod::month:
        return month;
    case DLPeriod::year:
        return year;
    }
    return month;
}

// All three views are required, so a payload has either every period or no periods object, and
// at() has something read to return for each.
DownloadsData::Periods DownloadsData::Periods::fromJson(const JsonReader &in)
{
    Periods periods;
    if (!in.expectObject())
        return periods;
    periods.week = in["week"].required<DLPeriodView>();
    periods.month = in["month"].required<DLPeriodView>();
    periods.year = in["year"].required<DLPeriodView>();
    return periods;
}

// Each field is optional, so an empty object is a valid payload with nothing in it; whoever uses
// the periods has to test for them first.
DownloadsData DownloadsData::fromJson(const JsonReader &in)
{
    DownloadsData data;
    if (!in.expectObject())
        return data;
    data.latest = in["latest"].optional<QString>();
    data.periods = in["periods"].optional<Periods>();
    data.tracked = in["tracked"].optional<QStringList>();
    data.sourceWindows = in["sourceWindows"].optional<QMap<QString, SourceWindow>>();
    return data;
}

} // namespace velmora::downloads
