/*
 * Opens a URL through QDesktopServices only once isWebLink has accepted it.
 */
#include "design/WebAddress.h"

#include "platform/WebLink.h"

#include <QDesktopServices>

namespace velmora {

bool openWebAddress(const QUrl &url)
{
    if (!isWebLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace velmora
