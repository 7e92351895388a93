#include "views/FunnelBlocks.h"

namespace velmora::dev::views {

// The overview of one app: its funnel for the period asked for (week unless told).
QJsonObject appOverviewView(const ViewContext &context)
{
    const ViewRange range = viewRange(context, QStringLiteral("week"), figures::launch(context.app->app, context.today));
    return { { QStringLiteral("period"), range.period }, { QStringLiteral("funnel"), homeFunnel(context, { *context.app }, range) } };
}

} // namespace velmora::dev::views
