// The overview answer of a month: decoding it, building the funnel model the stage strips show, and
// laying out and painting the downloads strip fed by that model; the Overview page's own blocks (day
// card, funnel, money row) built and painted from the same answer; and the decode of ten apps with a
// year of daily funnel values against a bare parse; and the all-apps body fed a refresh that answers
// the same, and one that changes a single card.
#include "PageBench.h"

#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/shared/StageNumbers.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "support/OverviewSamples.h"
#include "window/StageViews.h"


using namespace velmora;
using namespace velmora::overview;

namespace {

OverviewFunnelModel funnelModel(const DashboardPayload &payload)
{
    const OverviewData *overview = payload.home();
    const FunnelData *funnel = overview && overview->funnel ? &*overview->funnel : nullptr;
    const overview::HomeFunnel homeFunnel = overview && overview->home && overview->home->funnel ? *overview->home->funnel
                                                                                 : overview::HomeFunnel {};
    return buildFunnelModel(homeFunnel, funnel ? funnel->all : std::nullopt,
                            funnel ? funnel->apps : QList<FunnelData::Entry> {}, std::nullopt, {},
                            funnel && funnel->all ? funnel->all->byMonth : std::nullopt, {});
}

// What the ready page is made from: the answer it keeps, and the funnel, day cards and money row its
// blocks draw.
struct PageBlocks
{
    std::shared_ptr<const DashboardPayload> payload;
    OverviewFunnelModel funnel;
    QList<DayGlance> days;
    std::optional<OverviewMoney> money;
};

std::unique_ptr<QWidget> pageBody(const PageBlocks &blocks)
{
    return std::make_unique<allappsoverview::AllAppsOverviewBody>(PageContext {}, blocks.payload, OverviewPeriod::month, QList<TrackedApp> {}, 0);
}

QByteArray tenAppsOfAYear()
{
    test::OverviewSampleOptions options;
    options.apps = 10;
    options.dailyDays = 365;
    options.period = QStringLiteral("year");
    return test::overviewSampleBody(options);
}

// The same answer with the first win of "What moved" dropped (else a dollar more MRR): one card of the
// body differs.
std::shared_ptr<const DashboardPayload> withOneCardChanged(const DashboardPayload &payload)
{
    DashboardPayload changed = payload;
    auto *data = std::get_if<OverviewData>(&changed.value);
    if (data && data->home && data->home->changes && !data->home->changes->wins.isEmpty())
        data->home->changes->wins.removeFirst();
    else if (data && data->money)
        data->money->mrr += 1;
    return std::make_shared<const DashboardPayload>(std::move(changed));
}

// A body of the month's answer, fed in turn the payloads `next` gives, one per iteration. Nothing is
// laid out: a feed only updates the kept blocks.
void registerRefreshCase(const std::string &name,
                         std::function<std::shared_ptr<const DashboardPayload>(const DashboardPayload &, qint64 iteration)> next)
{
    benchmark::RegisterBenchmark(name.c_str(), [next](benchmark::State &state) {
        const auto decoded = decodeOverview(pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")), DashboardPeriod::Month);
        if (!decoded || !decoded->home()) {
            state.SkipWithError("the sample does not decode");
            return;
        }
        const DashboardPayload payload = *decoded;
        allappsoverview::AllAppsOverviewBody body(PageContext {}, std::make_shared<const DashboardPayload>(payload), OverviewPeriod::month, {}, 0);
        qint64 iteration = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto fed = next(payload, iteration++);
            state.ResumeTiming();
            body.setPayload(std::move(fed));
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "OverviewStrip", pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            funnelModel,
            [](const OverviewFunnelModel &model) {
                auto numbers = std::make_shared<const StageNumbers>(StageNumbers { model });
                return std::make_unique<StageStrip>(FunnelStep::downloads, numbers, OverviewPeriod::month, false);
            },
            QSize(960, 96));
        pagebench::registerPage(
            "Overview", pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            [](const DashboardPayload &payload) {
                const OverviewData *data = payload.home();
                return PageBlocks { std::make_shared<const DashboardPayload>(payload), funnelModel(payload),
                                    data ? glanceDays(data->days, data->yesterday) : QList<DayGlance> {}, data ? data->money : std::nullopt };
            },
            pageBody);
        registerRefreshCase("Overview/refresh_equal",
                            [](const DashboardPayload &payload, qint64) { return std::make_shared<const DashboardPayload>(payload); });
        registerRefreshCase("Overview/refresh_changed", [](const DashboardPayload &payload, qint64 iteration) {
            return iteration % 2 == 0 ? withOneCardChanged(payload) : std::make_shared<const DashboardPayload>(payload);
        });
        pagebench::registerDecodeCase("OverviewTenAppsOfAYear/decode", tenAppsOfAYear(),
                                      [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Year).has_value(); });
    });
}
