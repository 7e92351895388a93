// The overview answer of a month: decoding it, building the funnel model the stage strips show, and
// laying out and painting the downloads strip fed by that model.
#include "PageBench.h"

#include "pages/overview/DashboardPayload.h"
#include "window/StageNumbers.h"
#include "window/StageViews.h"

using namespace velmora;

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "Overview", pagebench::sample(QStringLiteral("api_v1_mac_overview.json")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            [](const DashboardPayload &payload) {
                const OverviewData *overview = payload.home();
                const FunnelData *funnel = overview && overview->funnel ? &*overview->funnel : nullptr;
                const HomeFunnel home = overview && overview->home && overview->home->funnel ? *overview->home->funnel
                                                                                             : HomeFunnel {};
                return buildFunnelModel(home, funnel ? funnel->all : std::nullopt,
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
