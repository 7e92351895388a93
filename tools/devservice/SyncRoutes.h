#pragma once

#include "support/FakeServer.h"

namespace velmora::dev {

// A small App Store Connect for the demo's sync, under "/appstoreconnect/": the demo app, a daily
// Sales and subscriber report for any day, one page of customer reviews and one App Analytics report
// with one instance and one segment. The demo points its App Store Connect client at
// "<service address>/appstoreconnect/"; plain http is accepted there because the address is loopback.
void addSyncRoutes(test::FakeServer &server);

} // namespace velmora::dev
