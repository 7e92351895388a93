#pragma once

#include "pages/abtests/ABTest.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/PageTitles.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velmora::abtests {

enum class Metric { tapThrough, conversion };
QString metricTitle(Metric metric);

inline const QString kBeforeSeries = QStringLiteral("Before the test");
inline const QString kBothSeries = QStringLiteral("Both versions");

// The fixed variant colours of the charts, the screenshot rows and the viewer.
inline constexpr DynamicColor kOriginalColour = fixedColor(0x8A8FA8);
inline constexpr DynamicColor kTreatmentColour = fixedColor(0xA43FC2);
// The flask tile of the page's cards and its empty state.
inline constexpr DynamicColor kFlaskColour = dynamicColor(0xA43FC2, 0xD58BEA);
inline constexpr DynamicColor kFlaskTint = dynamicColor(0xF6EAFA, 0x33204A);

struct PerformancePoint
{
    QDateTime date; // 00:00 UTC of the day
    QString series;
    double rate = 0;

    friend bool operator==(const PerformancePoint &, const PerformancePoint &) = default;
};

// A variant's rate over the test so far; tap-through needs impressions, conversion falls back to page views.
std::optional<double> variantRate(const ABVariant &variant, Metric metric);

// The inputs of one test's performance block.
struct PerformanceInput
{
    ABTest test;
    std::optional<QList<ABVariant>> variants;
    PageTitles pages;
    QDateTime now;

    friend bool operator==(const PerformanceInput &, const PerformanceInput &) = default;

    // The Pacific start day of a started test.
    std::optional<QString> startDay() const;
    // 00:00 UTC of the start day, the chart's start mark; none when the day does not read as a day.
    std::optional<QDateTime> startInstant() const;
    // The app's tap-through and conversion over the days before the start; both or neither.
    std::optional<std::pair<double, double>> baselineRates() const;
    // The chart's points: the app's 7-day rates before the test and (unsplit) during it, then each
    // variant's running rate, then the point joining the two app lines.
    QList<PerformancePoint> points(Metric metric) const;
};

} // namespace velmora::abtests
