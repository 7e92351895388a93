#pragma once

#include "support/FakeServer.h"

#include <QDir>

namespace velmora::dev {

// The development service's answers for the service client's endpoints beyond the sign-in: the sync
// plan and uploads (the upload address is a path of this server), the three check plans with no work
// in them, the Mac views (from the data folder) and the named actions.
void addServiceRoutes(test::FakeServer &server, const QDir &data);

} // namespace velmora::dev
