#pragma once

#include <QString>

#include <functional>

namespace velmora::home {

// Opens one page (by its page id, "downloads") of one app. The window hands it in.
using OpenAppPage = std::function<void(const QString &appId, const QString &pageId)>;

inline const QString kDownloadsPageId = QStringLiteral("downloads");

} // namespace velmora::home
