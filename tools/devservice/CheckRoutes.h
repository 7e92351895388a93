#pragma once

#include "support/FakeServer.h"

namespace velmora::dev {

// A small public App Store for the demo's checks, under "/appstore/": web search, search hints,
// lookups, review feeds, product pages and icons, with made-up but stable answers. The demo points
// its App Store clients at "<service address>/appstore".
void addAppStoreRoutes(test::FakeServer &server);

} // namespace velmora::dev
