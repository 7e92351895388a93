#pragma once

#include "support/FakeServer.h"

#include <QDir>

namespace velmora::dev {

// The development service's answers for the service client's endpoints beyond the sign-in and the
// sync: the three check plans and their uploads, the Mac views (from the data folder) and the named
// actions.
void addServiceRoutes(test::FakeServer &server, const QDir &data);

} // namespace velmora::dev
