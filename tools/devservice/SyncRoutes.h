#pragma once

#include "DemoState.h"
#include "support/FakeServer.h"

#include <memory>

namespace velmora::dev {

// The service's side of the demo's sync: a plan that asks, for the account's own apps, for a few
// recent report days, their analytics and a page of reviews per app; the upload of report batches (answered with what was
// saved, per item type) and of large files (the upload address is a path of this server).
void addSyncRoutes(test::FakeServer &server, std::shared_ptr<const DemoState> state);

} // namespace velmora::dev
