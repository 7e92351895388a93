#pragma once

#include "support/FakeServer.h"

namespace velmora::dev {

// The service's side of the demo's sync: a plan that asks for a few recent report days, the demo
// apps' analytics and a page of reviews per app; the upload of report batches (answered with what was
// saved, per item type) and of large files (the upload address is a path of this server).
void addSyncRoutes(test::FakeServer &server);

} // namespace velmora::dev
