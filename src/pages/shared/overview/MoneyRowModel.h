#pragma once

#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverviewMoney.h"
#include "pages/shared/overview/ToneText.h"
#include "store/OverviewPeriod.h"

#include <QList>
#include <QString>

#include <optional>

// What the money row shows, computed from one money block and the page period: the tile texts, the
// earnings bars with their reference line and the hover pick. Pure functions, so the row only paints.
namespace velmora::overview {

// A run of days of the daily series, [lo, hi), with its id ("2026-03-04" or "2026-03") and label:
// the funnel's over-time buckets, so money and funnel cut a period alike.
using MoneyBucket = overview::OverTimeBucket;

struct MoneyBar
{
    QString id;
    QString label;
    double value = 0;
    friend bool operator==(const MoneyBar &, const MoneyBar &) = default;
};

QString earnedLabel(OverviewPeriod period); // "Earned, 30 days"
// "1,204 paying · 37 in trial"
QString mrrCaption(const OverviewMoney &money);
// The Earned tile's change line; none where the tile has no caption.
std::optional<ToneText> earnedCaption(const OverviewMoney &money, OverviewPeriod period);
// "+$412.50 in 30 days" or "Nothing new in 30 days".
QString last30Text(double last30);

// Where the period starts in the daily series: k (days from the series' first day to the period's)
// when that lands inside the series, n when it lies past it, else 0.
qsizetype moneyFirstIndex(std::optional<qint64> k, qsizetype n);
// The bars of the block for the period; empty without a usable series.
QList<MoneyBar> moneyBars(const OverviewMoney &money, OverviewPeriod period);
// One bar per bucket, summing the values in its range.
QList<MoneyBar> moneyBarsOf(const QList<double> &values, const QList<MoneyBucket> &buckets);
// The dashed line: the period's average for year and all, else the earlier period's.
std::optional<double> moneyReference(const OverviewMoney &money, OverviewPeriod period, qsizetype barCount);
// Top of the y scale: 1.12 × the largest of 1, the bars and the reference.
double moneyYTop(const QList<MoneyBar> &bars, std::optional<double> reference);
// The bar under a pointer x pixels into a plot `width` wide; the right edge is the last bar.
std::optional<qsizetype> hoveredMoneyBar(double x, double width, qsizetype count);
// "Mar" for a month id, "Mar 4" for a day id.
QString moneyEndLabel(const QString &id);

} // namespace velmora::overview
