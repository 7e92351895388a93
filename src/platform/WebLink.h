#pragma once

#include <QUrl>

namespace velmora {

// The one rule for addresses handed to the browser or loaded from outside data: http or https with a host.
inline bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace velmora
