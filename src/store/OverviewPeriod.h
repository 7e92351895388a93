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
// The days a period spans: 7, 30, 90, 365; none for all time, which has no fixed length.
std::optional<int> overviewPeriodDays(OverviewPeriod period);
// What a period is compared with: "the 30 days before"; none for a year and all time, which pages
// do not compare with an earlier window.
std::optional<QString> overviewPeriodBeforePhrase(OverviewPeriod period);
QString overviewPeriodSegment(OverviewPeriod period); // "30D"
// Exact words only; anything else is no period.
std::optional<OverviewPeriod> overviewPeriodFromRaw(QStringView raw);
// What the window hands to views that take a plain period: month for a text that names none.
OverviewPeriod overviewPeriodOrMonth(QStringView raw);
DashboardPeriod dashboardPeriod(OverviewPeriod period);

} // namespace velmora
