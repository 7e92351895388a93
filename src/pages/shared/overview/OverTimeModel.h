#pragma once

#include "design/FunnelStep.h"
#include "pages/shared/overview/FunnelSeries.h"
#include "store/OverviewPeriod.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// One x position of an over-time chart: the day indexes [lo, hi) of a series.
struct OverTimeBucket
{
    QString id; // a day string, or "yyyy-MM" for a month
    QString label;
    qsizetype lo = 0;
    qsizetype hi = 0;
    friend bool operator==(const OverTimeBucket &, const OverTimeBucket &) = default;
};

// One tile of the funnel's over-time mode: a count or a rate between two steps.
struct OverTimeMetric
{
    struct Point
    {
        QString id;
        QString label;
        std::optional<double> value; // nothing known yet when absent
        std::optional<double> num; // a rate's summed numerator and denominator
        std::optional<double> den;
        friend bool operator==(const Point &, const Point &) = default;
    };

    QString id;
    QString label;
    std::optional<FunnelStep> from; // a rate's first step
    FunnelStep step = FunnelStep::downloads;
    bool isRate = false;
    QList<Point> points;
    std::optional<double> total;
    std::optional<double> before;
    std::optional<double> level; // the dashed reference line
    bool weekly = false;
    QString levelLabel;
    friend bool operator==(const OverTimeMetric &, const OverTimeMetric &) = default;
};

struct OverTimeMetrics
{
    QList<OverTimeMetric> counts;
    QList<OverTimeMetric> rates;
    friend bool operator==(const OverTimeMetrics &, const OverTimeMetrics &) = default;
};

// A rate over some days, with the sums it was made of.
struct WindowRate
{
    double rate = 0;
    double num = 0;
    double den = 0;
    friend bool operator==(const WindowRate &, const WindowRate &) = default;
};

namespace OverTimeModel {

// Cuts the day indexes [lo, hi) of a series starting at `start` (00:00 UTC) into chart positions: one
// per day for week and month, 7-day windows counted back from `hi` for quarter (only the oldest may be
// shorter), calendar months for year and all. Oldest first; empty when lo >= hi.
QList<OverTimeBucket> buckets(const QDateTime &start, qsizetype lo, qsizetype hi, OverviewPeriod period);

// The counts and rates of a series for the period that begins on `periodStart`; nothing when the
// per-day lists differ in length, are empty, the series has no first day or the period starts after it.
std::optional<OverTimeMetrics> metrics(const FunnelSeries &series, const QString &periodStart, OverviewPeriod period,
                                       bool hasPosts, bool hasPaid);

// The rate over days [a, b): days flagged `left` and days missing either number are skipped; none
// when nothing was added or the denominators sum to 0 or less.
std::optional<WindowRate> windowRate(qsizetype a, qsizetype b, const QList<std::optional<double>> &num,
                                     const QList<std::optional<double>> &den, const QList<bool> &left);

// What the dashed line stands for in a period ("The 30 days before", "Since launch").
QString levelLabel(OverviewPeriod period);

} // namespace OverTimeModel

} // namespace velmora::overview
