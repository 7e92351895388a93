#pragma once

#include "pages/shared/AppSection.h"

#include <QString>

#include <functional>

namespace velmora::overview {

// Opens one page of one app. The window hands it in.
using OpenAppPage = std::function<void(const QString &appId, AppSection section)>;

} // namespace velmora::overview
