/*
 * Holds the fixed tables that turn a page period into its stored word, its labels, its length in
 * days and its dashboard period. Parsing goes the other way by comparing a text with the raw value
 * of each listed period, so both directions share one set of words. A new period needs an entry in
 * the list as well as in each switch.
 */
#include "store/OverviewPeriod.h"

namespace velmora {

const QList<OverviewPeriod> &allOverviewPeriods()
{
    // Built once on first use, so the returned reference stays good between calls.
    static const QList<OverviewPeriod> periods { OverviewPeriod::week, OverviewPeriod::month, OverviewPeriod::quarter,
                                                 OverviewPeriod::year, OverviewPeriod::all };
    return periods;
}

QString overviewPeriodRawValue(OverviewPeriod period)
{
    // Without a default label a compiler can warn about an enumerator that has no case; the return
    // below the switch serves values outside the enum.
    switch (period) {
    case OverviewPeriod::week: return QStringLiteral("week");
    case OverviewPeriod::month: return QStringLiteral("month");
    case OverviewPeriod::quarter: return QStringLiteral("quarter");
    case OverviewPeriod::year: return QStringLiteral("year");
    case OverviewPeriod::all: return QStringLiteral("all");
    }
    return QStringLiteral("month");
}

QString overviewPeriodTitle(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week: return QStringLiteral("Last 7 days");
    case OverviewPeriod::month: return QStringLiteral("Last 30 days");
    case OverviewPeriod::quarter: return QStringLiteral("Last 3 months");
    case OverviewPeriod::year: return QStringLiteral("Last 12 months");
    case OverviewPeriod::all: return QStringLiteral("Since launch");
    }
    return {};
}

std::optional<int> overviewPeriodDays(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week: return 7;
    case OverviewPeriod::month: return 30;
    // Lengths are fixed, whatever the calendar says: the "3 months" of the title count as 90 days
    // here.
    case OverviewPeriod::quarter: return 90;
    case OverviewPeriod::year: return 365;
    case OverviewPeriod::all: break;
    }
    return std::nullopt;
}

std::optional<QString> overviewPeriodBeforePhrase(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week: return QStringLiteral("the 7 days before");
    case OverviewPeriod::month: return QStringLiteral("the 30 days before");
    case OverviewPeriod::quarter: return QStringLiteral("the 3 months before");
    case OverviewPeriod::year:
    case OverviewPeriod::all: break;
    }
    return std::nullopt;
}

QString overviewPeriodSegment(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week: return QStringLiteral("7D");
    case OverviewPeriod::month: return QStringLiteral("30D");
    case OverviewPeriod::quarter: return QStringLiteral("3M");
    case OverviewPeriod::year: return QStringLiteral("1Y");
    case OverviewPeriod::all: return QStringLiteral("All");
    }
    return {};
}

std::optional<OverviewPeriod> overviewPeriodFromRaw(QStringView raw)
{
    for (OverviewPeriod period : allOverviewPeriods()) {
        // The match is exact and case-sensitive: "week" gives week, while "Week" and an empty text
        // give none.
        if (raw == overviewPeriodRawValue(period))
            return period;
    }
    return std::nullopt;
}

OverviewPeriod overviewPeriodOrMonth(QStringView raw)
{
    // So "Week" or an empty text ends up as month.
    return overviewPeriodFromRaw(raw).value_or(OverviewPeriod::month);
}

DashboardPeriod dashboardPeriod(OverviewPeriod period)
{
    // DashboardPeriod also has a Day, which no page period maps to.
    switch (period) {
    case OverviewPeriod::week: return DashboardPeriod::Week;
    case OverviewPeriod::month: return DashboardPeriod::Month;
    case OverviewPeriod::quarter: return DashboardPeriod::Quarter;
    case OverviewPeriod::year: return DashboardPeriod::Year;
    case OverviewPeriod::all: return DashboardPeriod::All;
    }
    return DashboardPeriod::Month;
}

} // namespace velmora
