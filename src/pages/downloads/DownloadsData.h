#pragma once

#include "design/AllAppsRows.h"
#include "platform/Json.h"
#include "store/OverviewPeriod.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora {

// The day, funnel and country rows are shared with the all-apps merges; the "downloads" view reads them
// strictly: a wrong type anywhere fails the whole payload.
template<>
struct JsonRead<DLDayPoint>
{
    static std::optional<DLDayPoint> read(const JsonReader &in);
};
template<>
struct JsonRead<DLFunnelRow>
{
    static std::optional<DLFunnelRow> read(const JsonReader &in);
};
template<>
struct JsonRead<DLCountryRow>
{
    static std::optional<DLCountryRow> read(const JsonReader &in);
};

} // namespace velmora

namespace velmora::downloads {

// The three period objects the "downloads" view carries, in this order.
enum class DLPeriod { week, month, year };

const QList<DLPeriod> &allDLPeriods();
QString dlPeriodRawValue(DLPeriod period);
// Exactly "week", "month" or "year".
std::optional<DLPeriod> dlPeriodFromRaw(QStringView raw);
// The period object a page period shows: quarter, year and all read the year; no period reads the month.
DLPeriod dlPeriodFor(std::optional<OverviewPeriod> period);

struct DLRelease
{
    QString date;
    QString version;
    static DLRelease fromJson(const JsonReader &in);
    friend bool operator==(const DLRelease &, const DLRelease &) = default;
};

struct DLCountryTable
{
    struct Others
    {
        qint64 countries = 0;
        double downloads = 0;
        static Others fromJson(const JsonReader &in);
        friend bool operator==(const Others &, const Others &) = default;
    };

    std::vector<DLCountryRow> rows;
    Others others;
    double total = 0;

    // Several apps' tables: rows combined by country, shares over the summed total, most downloads first.
    static DLCountryTable merged(const std::vector<DLCountryTable> &tables);
    static DLCountryTable fromJson(const JsonReader &in);
    friend bool operator==(const DLCountryTable &, const DLCountryTable &) = default;
};

struct DLPeriodView
{
    struct Window
    {
        QString from;
        QString to;
        qint64 days = 0;
        static Window fromJson(const JsonReader &in);
        friend bool operator==(const Window &, const Window &) = default;
    };
    struct Totals
    {
        double downloads = 0;
        double redownloads = 0;
        std::optional<double> prevDownloads;
        std::optional<double> prevRedownloads;
        static Totals fromJson(const JsonReader &in);
        friend bool operator==(const Totals &, const Totals &) = default;
    };
    struct SearchSummary
    {
        std::optional<double> perDay, prevPerDay, top10, prevTop10;
        static SearchSummary fromJson(const JsonReader &in);
        friend bool operator==(const SearchSummary &, const SearchSummary &) = default;
    };

    Window window;
    std::vector<DLDayPoint> points;
    Totals totals;
    std::vector<DLFunnelRow> funnel;
    SearchSummary search;
    std::optional<DLCountryTable> countries;
    std::vector<DLRelease> releases;

    // Several apps' periods (at least one) as one.
    static DLPeriodView merged(const std::vector<DLPeriodView> &periods);
    static DLPeriodView fromJson(const JsonReader &in);
    friend bool operator==(const DLPeriodView &, const DLPeriodView &) = default;
};

// Counts of one source kind or referrer.
struct SourceCounts
{
    double downloads = 0, pageViews = 0, trials = 0, newPaying = 0;
    SourceCounts plus(const SourceCounts &other) const;
    friend bool operator==(const SourceCounts &, const SourceCounts &) = default;
};

struct SourceWindow
{
    struct Source
    {
        QString source;
        double downloads = 0, pageViews = 0, impressions = 0, trials = 0, newPaying = 0;
        static Source fromJson(const JsonReader &in);
        friend bool operator==(const Source &, const Source &) = default;
    };
    struct Referrer
    {
        QString source;
        QString id;
        QString name;
        double downloads = 0, pageViews = 0, trials = 0, newPaying = 0;
        SourceCounts counts() const { return { downloads, pageViews, trials, newPaying }; }
        static Referrer fromJson(const JsonReader &in);
        friend bool operator==(const Referrer &, const Referrer &) = default;
    };

    QString from;
    QString to;
    std::vector<Source> sources;
    std::vector<Referrer> referrers;

    // Several apps' windows of one period: none for none; sources in a fixed kind order, referrers by
    // downloads, then new paying customers, then trials.
    static std::optional<SourceWindow> merged(const std::vector<SourceWindow> &windows);
    static SourceWindow fromJson(const JsonReader &in);
    friend bool operator==(const SourceWindow &, const SourceWindow &) = default;
};

// The "downloads" view of one app (or several apps merged).
struct DownloadsData
{
    struct Periods
    {
        DLPeriodView week, month, year;
        const DLPeriodView &at(DLPeriod period) const;
        static Periods fromJson(const JsonReader &in);
        friend bool operator==(const Periods &, const Periods &) = default;
    };

    std::optional<QString> latest;
    std::optional<Periods> periods;
    std::optional<QStringList> tracked;
    std::optional<QMap<QString, SourceWindow>> sourceWindows;

    static DownloadsData merged(const std::vector<DownloadsData> &payloads);
    static DownloadsData fromJson(const JsonReader &in);
    friend bool operator==(const DownloadsData &, const DownloadsData &) = default;
};

} // namespace velmora::downloads
