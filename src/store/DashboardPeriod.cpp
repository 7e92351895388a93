/*
 * Maps dashboard periods to their raw text and back; parsing compares against the forward mapping,
 * so both directions share one set of strings.
 */
#include "store/DashboardPeriod.h"

namespace velmora {

const QList<DashboardPeriod> &allDashboardPeriods()
{
    // A period left out of this list could still be written as text but would never parse back.
    static const QList<DashboardPeriod> periods { DashboardPeriod::Day, DashboardPeriod::Week, DashboardPeriod::Month,
                                                  DashboardPeriod::Quarter, DashboardPeriod::Year, DashboardPeriod::All };
    return periods;
}

QString dashboardPeriodRawValue(DashboardPeriod period)
{
    switch (period) {
    case DashboardPeriod::Day:
        return QStringLiteral("day");
    case DashboardPeriod::Week:
        return QStringLiteral("week");
    case DashboardPeriod::Month:
        return QStringLiteral("month");
    case DashboardPeriod::Quarter:
        return QStringLiteral("quarter");
    case DashboardPeriod::Year:
        return QStringLiteral("year");
    case DashboardPeriod::All:
        return QStringLiteral("all");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is a
    // null string.
    return {};
}

std::optional<DashboardPeriod> dashboardPeriodFromRawValue(QStringView raw)
{
    // "week" fails against "day" and matches on the second pass; empty text matches no period.
    for (DashboardPeriod period : allDashboardPeriods()) {
        if (raw == dashboardPeriodRawValue(period))
            return period;
    }
    return std::nullopt;
}

} // namespace velmora
