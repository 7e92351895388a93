#pragma once

#include "design/InsightKind.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/keywords/CountriesPayload.h"
#include "store/AppFilter.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora::keywords {

using CountriesByApp = QHash<QString, CountriesPayload>;

// One country of one app in a table; the id keeps the same country of two apps apart.
struct StatRow
{
    TrackedApp app;
    CountryStat stat;

    QString id() const { return app.id + QLatin1Char('|') + stat.country; }
    friend bool operator==(const StatRow &, const StatRow &) = default;
};

// More top 10 first, then more ranked, then the lower median (a missing median last).
bool strongerCountry(const CountryStat &a, const CountryStat &b);
// The home row first, then strength.
bool trackedRowBefore(const StatRow &a, const StatRow &b);
// The first of the strongest (the earlier entry wins among equals).
std::optional<StatRow> strongestRow(const QList<StatRow> &rows);

// Every tracked entry of the shown apps, in tracked-row order (stable).
QList<StatRow> trackedRows(const QList<TrackedApp> &shown, const CountriesByApp &all);

// Counted over every app of the page, whatever the filter shows.
CountrySummary countriesSummary(const QList<TrackedApp> &apps, const CountriesByApp &all);

struct CountriesHeadlineTexts
{
    QString caption;
    QString metric;
    QString sentence;
    friend bool operator==(const CountriesHeadlineTexts &, const CountriesHeadlineTexts &) = default;
};
CountriesHeadlineTexts countriesHeadline(const QList<TrackedApp> &apps, const CountriesByApp &all);

struct CountryTileSpec
{
    QString symbol;
    QString label;
    QString value;
    std::optional<ChangeResult> note;
    friend bool operator==(const CountryTileSpec &, const CountryTileSpec &) = default;
};
// The four tiles: figures over every app, "Most" notes over the shown apps' tracked rows.
std::vector<CountryTileSpec> countryTiles(const QList<TrackedApp> &apps, const CountriesByApp &all,
                                          const QList<StatRow> &rows);

struct CountryInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    QString detail;
    std::optional<TrackedApp> app; // whose name tag the card carries on a page of several apps
    friend bool operator==(const CountryInsight &, const CountryInsight &) = default;
};
std::vector<CountryInsight> countryInsights(const QList<TrackedApp> &shown, const CountriesByApp &all,
                                            const QList<StatRow> &rows);

// The shown apps' pending checks added up (saturating; a missing count is 0).
std::int64_t pendingChecksSum(const QList<TrackedApp> &shown, const CountriesByApp &all);

// The storefronts the add menu offers, leaving out the ones the app tracks (compared in lower case).
const QStringList &addableCountryCodes();
QStringList addMenuCodes(const CountriesPayload &payload);

// The scan block's rows: the home baseline, then the scanned countries in payload order.
QList<StatRow> scanRows(const TrackedApp &app, const CountriesPayload::Scan &scan);
QString scanHeaderText(const CountriesPayload::Scan &scan);

// The top-10 bar's fill width: the share of checked searches, never wider than the track and at least
// 3 wide once one search is in the top 10.
qreal top10FillWidth(std::int64_t top10, std::int64_t checked, qreal trackWidth);

} // namespace velmora::keywords
