#pragma once

#include "views/ViewKit.h"

#include <QJsonObject>

namespace velmora::dev::views {

// The answer of the period "all" in its lifetime form: one lifetime record per own app (launch,
// totals, running totals by week, days in the top 10, releases, milestones) and the funnel since launch.
QJsonObject lifetimeOverview(const ViewContext &context, const QList<TrackedDemoApp> &apps, const ViewRange &range);

} // namespace velmora::dev::views
