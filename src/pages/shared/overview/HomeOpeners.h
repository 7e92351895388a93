#pragma once

#include "pages/shared/AppSection.h"

#include <QString>

#include <functional>

namespace velmora::home {

// Opens one page of one app. The window hands it in.
using OpenAppPage = std::function<void(const QString &appId, AppSection section)>;

} // namespace velmora::home
