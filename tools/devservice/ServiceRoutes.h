#pragma once

#include "DemoState.h"
#include "support/FakeServer.h"

#include <memory>

namespace velmora::dev {

// The development service's answers for the service client's endpoints beyond the sign-in and the
// sync: the three check plans and their uploads, the Mac views (built by views/ from the account's
// current state and the request's query) and the named actions that change that state.
void addServiceRoutes(test::FakeServer &server, std::shared_ptr<DemoState> state);

} // namespace velmora::dev
