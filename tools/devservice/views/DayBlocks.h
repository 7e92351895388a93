#pragma once

#include "views/ViewKit.h"

#include <QJsonArray>
#include <QJsonObject>

// The overview's money block and its day glances ("yesterday" and the recent "days"), made from the
// demo figures of the own apps.
namespace velmora::dev::views {

QJsonObject moneyBlock(const QList<TrackedDemoApp> &apps, const ViewRange &range, QDate today);
// back 0 is today, 1 yesterday, 2 the day before: today's earnings are pending and its impressions
// early, yesterday's downloads early, and the day before has no post views to count.
QJsonObject dayGlance(const QList<TrackedDemoApp> &apps, QDate today, int back);
QJsonArray recentDays(const QList<TrackedDemoApp> &apps, QDate today);

} // namespace velmora::dev::views
