#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The period of an overview request; the raw text is the "period" query value. The order of the
// enumeration is the order the dashboard prefetch walks.
enum class DashboardPeriod { Day, Week, Month, Quarter, Year, All };

const QList<DashboardPeriod> &allDashboardPeriods();
QString dashboardPeriodRawValue(DashboardPeriod period);
// Exact, case-sensitive: "Month" or " month" is no period.
std::optional<DashboardPeriod> dashboardPeriodFromRawValue(QStringView raw);

inline size_t qHash(DashboardPeriod period, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(period), seed);
}

} // namespace velmora
