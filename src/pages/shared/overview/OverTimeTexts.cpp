/*
 * Turns a finished OverTimeMetric into the words and chart arithmetic of its tile, without keeping
 * any state. The text functions branch on isRate to choose between percentages and compact counts,
 * and an absent number gets wording of its own instead of reading as 0. yDomainTop and hoverTarget
 * supply the scale and the hit test of the chart, so hoverTarget has to divide the width just as
 * the painting does.
 */
#include "pages/shared/overview/OverTimeTexts.h"

#include "design/DayText.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::overview::OverTimeTexts {

namespace {

QString weeklyPrefix(const OverTimeMetric &metric)
{
    return metric.step == FunnelStep::retained ? QStringLiteral("~") : QString();
}

} // namespace

QString valueText(const OverTimeMetric &metric, std::optional<double> value)
{
    if (!value)
        return text::dash;
    if (metric.isRate)
        return percentText(value);
    return weeklyPrefix(metric) + overview::formatCompactCount(*value);
}

// A rate is compared as a difference through pointChangeText, a count as a percentage of the
// earlier figure.
std::optional<ChangeResult> changeText(const OverTimeMetric &metric)
{
    if (!metric.total || !metric.before)
        return std::nullopt;
    if (metric.isRate)
        return pointChangeText(metric.total, metric.before);
    const double total = *metric.total;
    const double before = *metric.before;
    // A percentage of 0 does not exist, so growth from 0 gets words of its own, and 0 against 0
    // gives no text.
    if (!(before > 0)) {
        if (total > 0)
            return ChangeResult{QStringLiteral("Up from 0"), true};
        return std::nullopt;
    }
    // 120 against 100 gives 20. 1,004 against 1,000 gives 0.4, which rounds to 0 and reads "Same"
    // with a neutral tone.
    const std::optional<std::int64_t> pct = roundedWhole((total - before) / before * 100.0);
    if (!pct)
        return std::nullopt;
    if (*pct == 0)
        return ChangeResult{QStringLiteral("Same"), std::nullopt};
    // The sign is dropped because the up or down mark in front already carries it.
    const QString magnitude = wholeNumberText(std::fabs(double(*pct)));
    return ChangeResult{(*pct > 0 ? text::up : text::down) + QLatin1Char(' ') + magnitude + QLatin1Char('%'), *pct > 0};
}

QString pointText(const OverTimeMetric &metric, const OverTimeMetric::Point &point)
{
    if (!point.value)
        return point.label + QStringLiteral(": not in yet");
    if (!metric.isRate)
        return point.label + QStringLiteral(": ") + weeklyPrefix(metric) + overview::formatCompactCount(*point.value);
    QString out = point.label + QStringLiteral(": ") + percentText(point.value);
    if (point.num && point.den)
        out += QStringLiteral(", ") + wholeNumberText(*point.num) + QStringLiteral(" of ") + wholeNumberText(*point.den);
    return out;
}

QString edgeLabel(const QString &id)
{
    // Seven characters mark a month id such as "2024-03"; a full day string has ten.
    if (id.size() != 7)
        return shortDayLabel(id);
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    bool ok = false;
    const int number = QStringView(id).right(2).toInt(&ok);
    // "2024-03" gives 3 and so index 2, "Mar". The clamp keeps the index inside the array for any
    // number, and text that is no number falls back to January.
    const int index = std::clamp(ok ? number : 1, 1, 12) - 1;
    return QString::fromLatin1(months.at(std::size_t(index)));
}

QString tileHelp(const OverTimeMetric &metric)
{
    if (!metric.levelLabel.isEmpty() && !metric.weekly)
        return QStringLiteral("Dashed: ") + metric.levelLabel.toLower();
    return metric.label;
}

double yDomainTop(const OverTimeMetric &metric)
{
    // The level takes part so that the dashed line fits inside the plot even when it lies above
    // every point.
    std::optional<double> largest = metric.level;
    for (const OverTimeMetric::Point &point : metric.points) {
        if (point.value)
            largest = std::max(largest.value_or(*point.value), *point.value);
    }
    if (!largest)
        return 1.12;
    // A largest value of 50 gives 56. The floors keep the top above 0 when all values are 0, so
    // the scale never has zero height; the one for rates is tiny because rates are fractions of 1.
    return std::max(*largest, metric.isRate ? 0.0001 : 1.0) * 1.12;
}

std::optional<QString> hoverTarget(const OverTimeMetric &metric, double x, double width)
{
    if (!(width > 0) || metric.points.isEmpty() || !(x >= 0) || x > width)
        return std::nullopt;
    const qsizetype count = metric.points.size();
    // With 30 points over a width of 300 each slot is 10 wide, so x = 95 falls in slot 9. At x =
    // width the division gives 30, one past the end, which the min below brings back to the last
    // point.
    const qsizetype slot = qsizetype(x / (width / double(count)));
    return metric.points.at(std::min(count - 1, slot)).id;
}

} // namespace velmora::overview::OverTimeTexts
