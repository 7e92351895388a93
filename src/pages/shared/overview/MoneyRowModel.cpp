/*
 * Turns a money block and a period into the row's wording, bars and chart geometry. For the bars,
 * moneyBars() finds where the period starts in the daily series, has the days cut into buckets and
 * lets moneyBarsOf() sum each one. Their count then goes to moneyReference(), and the bars with
 * that reference to moneyYTop(). Missing data comes out as an empty optional or list.
 */
#include "pages/shared/overview/MoneyRowModel.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "service/DayStrings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::overview {

QString earnedLabel(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week:
        return QStringLiteral("Earned, 7 days");
    case OverviewPeriod::month:
        return QStringLiteral("Earned, 30 days");
    case OverviewPeriod::quarter:
        return QStringLiteral("Earned, 3 months");
    case OverviewPeriod::year:
        return QStringLiteral("Earned, 12 months");
    case OverviewPeriod::all:
        break;
    }
    return QStringLiteral("Earned since launch");
}

QString mrrCaption(const OverviewMoney &money)
{
    QString caption = groupedIntegerText(money.paying) + QStringLiteral(" paying");
    if (money.inTrial >= 1)
        caption += QStringLiteral(" \u00B7 ") + groupedIntegerText(money.inTrial) + QStringLiteral(" in trial");
    return caption;
}

// Zero and negative amounts both read as nothing new.
QString last30Text(double last30)
{
    if (last30 > 0)
        return QLatin1Char('+') + formatDollars(last30) + QStringLiteral(" in 30 days");
    return QStringLiteral("Nothing new in 30 days");
}

// Compares with the earlier period where there is one: 150 after 120 gives 25% up, 90 after 120
// gives 25% down. Year, all and a missing earlier amount fall back to the last 30 days.
std::optional<ToneText> earnedCaption(const OverviewMoney &money, OverviewPeriod period)
{
    using Tone = ToneText::Tone;
    if (!money.before || period == OverviewPeriod::year || period == OverviewPeriod::all) {
        if (!money.last30)
            return std::nullopt;
        return ToneText { last30Text(*money.last30), Tone::neutral };
    }
    const double before = *money.before;
    // Handled apart because the percentage below divides by this amount.
    if (before <= 0) {
        if (money.proceeds > 0)
            return ToneText { QStringLiteral("Up from $0"), Tone::up };
        return ToneText { QStringLiteral("Same as before"), Tone::neutral };
    }
    const QString was = QStringLiteral("% \u00B7 was ") + formatDollars(before);
    const auto percent = roundedWhole((money.proceeds - before) / before * 100.0);
    // The smallest 64-bit integer has no positive counterpart, so negating it for the "down" text
    // would overflow.
    if (!percent || *percent == std::numeric_limits<std::int64_t>::min())
        return ToneText { text::dash, Tone::neutral };
    // Tested after rounding, so 1,003 against 1,000 still counts as the same.
    if (*percent == 0)
        return ToneText { QStringLiteral("Same \u00B7 was ") + formatDollars(before), Tone::neutral };
    if (*percent > 0)
        return ToneText { text::up + QLatin1Char(' ') + groupedIntegerText(*percent) + was, Tone::up };
    return ToneText { text::down + QLatin1Char(' ') + groupedIntegerText(-*percent) + was, Tone::down };
}

// With n = 90, a k of 30 gives 30, 120 gives 90, which leaves no days, and -5 gives 0.
qsizetype moneyFirstIndex(std::optional<qint64> k, qsizetype n)
{
    if (!k)
        return 0;
    const qint64 first = std::min<qint64>(*k, n);
    return first >= 1 ? qsizetype(first) : 0;
}

QList<MoneyBar> moneyBarsOf(const QList<double> &values, const QList<MoneyBucket> &buckets)
{
    QList<MoneyBar> bars;
    bars.reserve(buckets.size());
    for (const MoneyBucket &bucket : buckets) {
        double sum = 0;
        // The range is clamped to the series: a bucket [2, 5) over four values adds up indices 2
        // and 3. A bucket wholly outside still yields a bar, of 0.
        for (qsizetype i = std::max<qsizetype>(bucket.lo, 0); i < std::min(bucket.hi, values.size()); ++i)
            sum += values.at(i);
        bars.append({ bucket.id, bucket.label, sum });
    }
    return bars;
}

// Totals are divided by the number of bars to be comparable with a single one: 600 earned before,
// over 30 bars, puts the line at 20.
std::optional<double> moneyReference(const OverviewMoney &money, OverviewPeriod period, qsizetype barCount)
{
    if (barCount <= 0)
        return std::nullopt;
    if (period == OverviewPeriod::year || period == OverviewPeriod::all)
        return money.proceeds / double(barCount);
    if (!money.before)
        return std::nullopt;
    return *money.before / double(barCount);
}

double moneyYTop(const QList<MoneyBar> &bars, std::optional<double> reference)
{
    // Starting from 1 keeps the scale from collapsing when all amounts are zero.
    double top = std::max(1.0, reference.value_or(0.0));
    for (const MoneyBar &bar : bars)
        top = std::max(top, bar.value);
    return 1.12 * top;
}

std::optional<qsizetype> hoveredMoneyBar(double x, double width, qsizetype count)
{
    // The negated comparisons also turn away NaN.
    if (!(width > 0) || count <= 0 || !(x >= 0) || x > width)
        return std::nullopt;
    const double slot = width / double(count);
    // In a width of 200 with 10 bars, x = 45 falls in bar 2; x = 200 would give 10 and is held at
    // 9.
    return std::min<qsizetype>(count - 1, qsizetype(std::floor(x / slot)));
}

QString moneyEndLabel(const QString &id)
{
    // Seven characters mean a month id such as "2026-03", whose last two digits are the month.
    if (id.size() == 7) {
        bool ok = false;
        const int month = id.right(2).toInt(&ok);
        return monthAbbreviation(ok ? month : 1);
    }
    return shortDayLabel(id);
}

QList<MoneyBar> moneyBars(const OverviewMoney &money, OverviewPeriod period)
{
    if (!money.daily)
        return {};
    const auto start = utcDay(money.daily->from);
    if (!start)
        return {};
    const qsizetype n = money.daily->values.size();
    // Indices keep counting from the series' first day, so the buckets need that day along with
    // the offset.
    const qsizetype first = moneyFirstIndex(daysBetween(money.from, *start), n);
    return moneyBarsOf(money.daily->values, overview::OverTimeModel::buckets(*start, first, n, period));
}

} // namespace velmora::overview
