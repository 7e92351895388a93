#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The build of this copy, shown beside its version; absent when the build did not name one.
std::optional<QString> buildNumber();

} // namespace velmora
