#pragma once

#include "pages/downloads/DownloadsData.h"
#include "pages/shared/paying/RevenueTable.h"
#include "store/TrackedApp.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

// The rows of the channels, referrers and countries tables of the downloads page, free of widgets.
namespace velmora::downloads {

// A share as a percent: up to one fraction digit below 0.1, none from 0.1 up ("4.6%", "12%"); "–" when absent.
QString sharePercentText(std::optional<double> fraction);

// The bar scale of the channels: the best conversion, never below 0.0001.
double conversionScale(const std::vector<DLFunnelRow> &rows);
std::vector<paying::TableColumn> funnelColumns();
std::vector<paying::TableRow> funnelTableRows(const std::vector<DLFunnelRow> &rows);

// One line of "Who sent them".
struct WhoSentRow
{
    QString id;
    QString label;
    std::optional<QString> sub;
    bool indent = false;
    SourceCounts counts;
    friend bool operator==(const WhoSentRow &, const WhoSentRow &) = default;
};
// The referrers Apple names: app and web referrers, in the window's order.
std::vector<SourceWindow::Referrer> namedReferrers(const SourceWindow &window);
// Search, browse, the named referrers (the first `limit` unless all are shown), the links Apple does not
// name, and unknown sources; lines whose counts are all zero are left out.
std::vector<WhoSentRow> whoSentRows(const SourceWindow &window, bool showAll, qint64 limit);
std::vector<paying::TableColumn> whoSentColumns();
std::vector<paying::TableRow> whoSentTableRows(const std::vector<WhoSentRow> &rows);

// The change of a country against the period before: "▲ 12%", "▼ 8%", "Same", "new" or nothing.
struct CountryChange
{
    QString text;
    DynamicColor colour = RDColor::ink;
    bool semibold = false;
};
std::optional<CountryChange> countryChangeText(std::optional<double> fraction);
std::optional<CountryChange> countryChange(const DLCountryRow &row);
std::vector<paying::TableColumn> countryColumns(DLPeriod period);
using AppsInCountry = std::function<std::vector<TrackedApp>(const QString &country)>;
// Each row ends with the country's daily line, the release days marked at `markers`.
std::vector<paying::TableRow> countryTableRows(const DLCountryTable &table, DLPeriod period, const QSet<QString> &tracked,
                                                const AppsInCountry &apps, const std::vector<int> &markers = {});
// "12 more countries with 340 downloads"; none when no other country had downloads.
std::optional<QString> otherCountriesText(const DLCountryTable::Others &others);
// The positions of the points that fall on a release day.
std::vector<int> releaseMarkers(const DLPeriodView &view);

} // namespace velmora::downloads
