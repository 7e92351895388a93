#include "views/ViewKit.h"

namespace velmora::dev::views {

// The app's brief is always written already.
QJsonObject briefView(const ViewContext &)
{
    return { { QStringLiteral("state"), QJsonObject { { QStringLiteral("status"), QStringLiteral("ready") } } } };
}

} // namespace velmora::dev::views
