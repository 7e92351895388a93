#pragma once

#include "DemoApps.h"
#include "support/FakeServer.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora::dev {

// Where the demo's App Store Connect lives on the development service; the demo configures
// "<service address>/appstoreconnect/" as its App Store Connect root (plain http is allowed there
// because the host is loopback).
inline constexpr const char *kAppStoreConnectPrefix = "/appstoreconnect/";

// The processing days of the demo's App Analytics instances: the two days before yesterday.
QList<QDate> demoAnalyticsDays(QDate today);

// A small App Store Connect for the demo's key check and sync: the account's own demo apps, Sales, subscriber and
// subscription summary reports for any day (gzipped, as App Store Connect sends them), a page of
// customer reviews per app, and one ongoing App Analytics request per app, of which the first two
// apps have a daily downloads report. Any request with a bearer JWT is accepted; others get a 401.
void addAppStoreConnectRoutes(test::FakeServer &server);

} // namespace velmora::dev
