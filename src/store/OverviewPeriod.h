#pragma once

#include "store/DashboardPeriod.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The page period every page of the main window shares (the stored "overviewPeriod" text).
enum class OverviewPeriod { week, month, quarter, year, all };

const QList<OverviewPeriod> &allOverviewPeriods();
QString overviewPeriodRawValue(OverviewPeriod period);
QString overviewPeriodTitle(OverviewPeriod period); // "Last 30 days"
QString overviewPeriodSegment(OverviewPeriod period); // "30D"
// Exact words only; anything else is no period.
std::optional<OverviewPeriod> overviewPeriodFromRaw(QStringView raw);
// What the window hands to views that take a plain period: month for a text that names none.
OverviewPeriod overviewPeriodOrMonth(QStringView raw);
DashboardPeriod dashboardPeriod(OverviewPeriod period);

} // namespace velmora
