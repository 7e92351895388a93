/*
 * Chooses which day the card shows and turns a day into the strings it displays or speaks. The
 * functions keep no state. storedBack() turns the optional setting into a number, and
 * shownDayIndex() and currentBack() match such a number against the days on offer. The text
 * functions build on the day's own labels, dates and metrics.
 */
#include "pages/shared/overview/YesterdayModel.h"

#include "design/DayText.h"
#include "pages/shared/overview/OverviewMoney.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <QStringList>

namespace velmora::overview::yesterday {

// Each fallback gets a pass of its own, so a stored match late in the list still beats an earlier
// day with 1. With days back 2, 1, 0 a stored 0 gives index 2 and a stored 5 gives index 1. An
// empty list gives -1, which is no usable index.
qsizetype shownDayIndex(const QList<DayGlance> &days, qint64 storedBack)
{
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (days.at(i).daysBack() == storedBack)
            return i;
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (days.at(i).daysBack() == 1)
            return i;
    }
    return days.size() - 1;
}

qint64 currentBack(const QList<DayGlance> &days, qint64 storedBack)
{
    for (const DayGlance &day : days) {
        if (day.daysBack() == storedBack)
            return storedBack;
    }
    return 1;
}

qint64 storedBack(const std::optional<qint64> &stored)
{
    return stored.value_or(1);
}

// An early metric that the day doesn't show has no effect.
bool mayStillChange(const DayGlance &day)
{
    for (DayGlance::Key key : day.shownKeys()) {
        if (day.metrics.metric(key).isEarly())
            return true;
    }
    return false;
}

QString segmentLabel(qint64 daysBack)
{
    return daysBack == 0 ? QStringLiteral("T") : QStringLiteral("T-") + QString::number(daysBack);
}

QString segmentTooltip(const DayGlance &day)
{
    return day.dayLabel() + QStringLiteral(", ") + glanceWeekday(day.date) + QLatin1Char(' ') + shortDayLabel(day.date);
}

QString dateLine(const DayGlance &day)
{
    const QString weekday = glanceWeekday(day.date);
    return weekday + QStringLiteral(", ") + shortDayLabel(day.date) + QStringLiteral(" \u00B7 vs last ") + weekday;
}

QString detailTitle(const DayGlance &day)
{
    return glanceWeekday(day.date) + QStringLiteral(", ") + shortDayLabel(day.date) + QStringLiteral(" vs ")
        + shortDayLabel(day.against);
}

QString cardTooltip(const DayGlance &day)
{
    return day.dayLabel() + QStringLiteral(" vs the same day last week. Click for each app and where the numbers come from.");
}

QString valueText(DayGlance::Key key, double value)
{
    return key == DayGlance::Key::earned ? formatDollars(value) : formatCompactCount(value);
}

QString spokenSummary(const DayGlance &day)
{
    QStringList metrics;
    for (DayGlance::Key key : day.shownKeys()) {
        const auto &metric = day.metrics.metric(key);
        // A missing value ends its entry here, before *metric.value is read below.
        if (!metric.value) {
            metrics.append(glanceKeyTitle(key) + QStringLiteral(" not in yet"));
            continue;
        }
        QString spoken = glanceKeyTitle(key) + QLatin1Char(' ') + valueText(key, *metric.value);
        if (const auto change = glanceChange(metric.value, metric.before))
            spoken += QStringLiteral(", ") + change->text;
        metrics.append(spoken);
    }
    // Metrics are joined with semicolons because commas already separate the parts inside one.
    return day.dayLabel() + QStringLiteral(", ") + shortDayLabel(day.date) + QStringLiteral(": ")
        + metrics.join(QStringLiteral("; "));
}

} // namespace velmora::overview::yesterday
