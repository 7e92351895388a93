// The overview answer of a month: decoding it, building the funnel model the stage strips show, and
// laying out and painting the downloads strip fed by that model; the Overview page's own blocks (day
// card, funnel, money row) built and painted from the same answer; and the decode of ten apps with a
// year of daily funnel values against a bare parse.
#include "PageBench.h"

#include "pages/shared/StageNumbers.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "platform/Settings.h"
#include "support/OverviewSamples.h"
#include "window/StageViews.h"

#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::overview;

namespace {

OverviewFunnelModel funnelModel(const DashboardPayload &payload)
{
    const OverviewData *overview = payload.home();
    const FunnelData *funnel = overview && overview->funnel ? &*overview->funnel : nullptr;
    const home::HomeFunnel homeFunnel = overview && overview->home && overview->home->funnel ? *overview->home->funnel
                                                                                 : home::HomeFunnel {};
    return buildFunnelModel(homeFunnel, funnel ? funnel->all : std::nullopt,
                            funnel ? funnel->apps : QList<FunnelData::Entry> {}, std::nullopt, {},
                            funnel && funnel->all ? funnel->all->byMonth : std::nullopt, {});
}

// What the ready page draws below its header.
struct PageBlocks
{
    OverviewFunnelModel funnel;
    QList<DayGlance> days;
    std::optional<OverviewMoney> money;
};

std::unique_ptr<QWidget> pageBlocks(const PageBlocks &blocks)
{
    static MemorySettings settings;
    auto page = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(page.get());
    if (!blocks.days.isEmpty())
        column->addWidget(new YesterdayRow(blocks.days, {}, &settings));
    column->addWidget(new OverviewFunnelView(blocks.funnel, true, {}, {}));
    if (blocks.money)
        column->addWidget(new MoneyRow(*blocks.money, OverviewPeriod::month));
    return page;
}

QByteArray tenAppsOfAYear()
{
    test::OverviewSampleOptions options;
    options.apps = 10;
    options.dailyDays = 365;
    options.period = QStringLiteral("year");
    return test::overviewSampleBody(options);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "Overview", pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            funnelModel,
            [](const OverviewFunnelModel &model) {
                auto numbers = std::make_shared<const StageNumbers>(StageNumbers { model });
                return std::make_unique<StageStrip>(FunnelStep::downloads, numbers, OverviewPeriod::month, false);
            },
            QSize(960, 96));
        pagebench::registerPage(
            "Overview page", pagebench::sample("/api/v1/mac/overview", QStringLiteral("period=month")),
            [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Month); },
            [](const DashboardPayload &payload) {
                const OverviewData *data = payload.home();
                return PageBlocks { funnelModel(payload), data ? glanceDays(data->days, data->yesterday) : QList<DayGlance> {},
                                    data ? data->money : std::nullopt };
            },
            pageBlocks, QSize(1100, 900));
        pagebench::registerDecodeCase("Overview/decode, ten apps of a year", tenAppsOfAYear(),
                                      [](const QByteArray &bytes) { return decodeOverview(bytes, DashboardPeriod::Year).has_value(); });
    });
}
