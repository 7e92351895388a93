#pragma once

#include "design/DataSourcesFooter.h"
#include "design/InsightKind.h"
#include "design/RowMerge.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/downloads/DownloadsData.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QSet>

#include <optional>
#include <vector>

// What the downloads page shows, worked out from its payload without any widget.
namespace velmora::downloads {

using DownloadsPart = AppPart<TrackedApp, DownloadsData>;
using DownloadsParts = std::vector<DownloadsPart>;

// The Downloads colour and tint (the downloads step of the funnel).
DynamicColor downloadsColor();
DynamicColor downloadsTint();

// A per-day average: "–", one fraction digit under 10, a grouped whole number from 10 up.
QString perDayText(std::optional<double> value);
// A value of the daily chart: one fraction digit for a fraction under 10, else a grouped whole number.
QString chartValueText(double value);
// The release days that get a version label: sorted by day, each at least a minimum gap after the last
// labelled one (3 days for windows under 54 days, else days / 18).
QSet<QString> labelledReleaseDays(const std::vector<DLRelease> &releases, qint64 days);

// The page period as stored, and what follows from it.
struct DownloadsFrame
{
    std::optional<OverviewPeriod> period;
    QString periodRaw;

    static DownloadsFrame fromRaw(const QString &raw);
    DLPeriod dlPeriod() const { return dlPeriodFor(period); }
    bool comparisonAllowed() const;
    QString comparisonSuffix() const;
    QString periodWords() const;
    bool captionWithYear() const;
};

// Whether the payload has anything to show ("latest" and "periods").
bool hasDownloads(const DownloadsData &data);
// The part of the app the filter picks; none without a filter or when that app is no longer among the
// parts (the page then reads as all apps).
const DownloadsPart *pickedPart(const DownloadsParts &parts, const std::optional<QString> &appFilter);
// Whether country rows show the icons of their apps: several apps' parts and none of them picked.
bool showsCountryApps(const DownloadsParts &parts, const std::optional<QString> &appFilter);
// The period object the filtered sections read: the picked app's own when it has periods, else the page's.
const DLPeriodView &filteredPeriod(const DLPeriodView &page, const DownloadsParts &parts,
                                   const std::optional<QString> &appFilter, DLPeriod period);
// The sources and referrers of the stored period: the picked app's own, else the page payload's.
std::optional<SourceWindow> sourceWindowFor(const DownloadsData &data, const DownloadsParts &parts,
                                            const std::optional<QString> &appFilter, const QString &periodRaw);

struct DownloadsHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<ChangeResult> delta;
    friend bool operator==(const DownloadsHeadline &, const DownloadsHeadline &) = default;
};
DownloadsHeadline downloadsHeadline(const DownloadsData &data, const DLPeriodView &view, const DownloadsFrame &frame,
                                    std::size_t partCount, const std::optional<QString> &name);
std::vector<GrowthTile> downloadsTiles(const DLPeriodView &view, const DownloadsFrame &frame);

// The chart's metric: one of "downloads", "returning", "search", "top10"; anything else is "downloads".
QString chartMetric(const QString &metric);
GrowthMainCardInput dailyChart(const DLPeriodView &view, const DownloadsParts &parts, const DownloadsFrame &frame,
                               const QString &metric);

// "App Store search brought 62% of downloads. United States leads."; none without downloads.
std::optional<QString> sourcesSentence(const DLPeriodView &view);
std::vector<DataSourceItem> downloadsFooterItems(const DownloadsData &data, const DLPeriodView &view, const QDateTime &now);

// The insight cards share the revenue page's record.
using DownloadsInsight = paying::RevenueInsight;
std::optional<DownloadsInsight> bestDayInsight(const DLPeriodView &view);
std::optional<DownloadsInsight> newVsReturningInsight(const DLPeriodView &view);
std::optional<DownloadsInsight> bestAppInsight(const DLPeriodView &view, const DownloadsParts &parts, DLPeriod period);
std::optional<DownloadsInsight> releaseInsight(const DLPeriodView &view);
// The row's cards in order; the third is the best app for several apps, else the latest release.
std::vector<DownloadsInsight> downloadsInsights(const DLPeriodView &view, const DownloadsParts &parts, DLPeriod period);

// The apps whose own table for the period lists the country with downloads, in the page's order.
std::vector<TrackedApp> appsInCountry(const DownloadsParts &parts, DLPeriod period, const QString &country);

} // namespace velmora::downloads
