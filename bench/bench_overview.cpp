// The overview answer of a month: decoding it, building the funnel model the stage strips show, and
// laying out and painting the downloads strip fed by that model.
#include "PageBench.h"

#include "pages/overview/DashboardPayload.h"
#include "pages/shared/StageNumbers.h"
#include "window/StageViews.h"

using namespace velmora;
using namespace velmora::overview;

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "Overview", pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            [](const DashboardPayload &payload) {
                const OverviewData *overview = payload.home();
                const FunnelData *funnel = overview && overview->funnel ? &*overview->funnel : nullptr;
                const home::HomeFunnel homeFunnel = overview && overview->home && overview->home->funnel ? *overview->home->funnel
                                                                                             : home::HomeFunnel {};
                return buildFunnelModel(homeFunnel, funnel ? funnel->all : std::nullopt,
                                        funnel ? funnel->apps : QList<FunnelData::Entry> {}, std::nullopt, {},
                                        funnel && funnel->all ? funnel->all->byMonth : std::nullopt, {});
            },
            [](const OverviewFunnelModel &model) {
                auto numbers = std::make_shared<const StageNumbers>(StageNumbers { model });
                return std::make_unique<StageStrip>(FunnelStep::downloads, numbers, OverviewPeriod::month, false);
            },
            QSize(960, 96));
    });
}
