#pragma once

#include "views/ViewKit.h"

namespace velmora::dev::views {

// The funnel from post views to paying customers of one or several apps (added up), in the two
// shapes the service sends: the overview's funnel with daily numbers, and the home block's funnel
// with its sentences.
QJsonObject serverFunnel(const QList<TrackedDemoApp> &apps, const ViewRange &range, QDate today);
QJsonObject homeFunnel(const ViewContext &context, const QList<TrackedDemoApp> &apps, const ViewRange &range);

// Added up over the apps, per day.
double totalOf(const QList<TrackedDemoApp> &apps, double (*perDay)(const DemoApp &, QDate), QDate from, QDate to);

QJsonObject appRecord(const ViewContext &context, const TrackedDemoApp &app, const char *iconKey);

} // namespace velmora::dev::views
