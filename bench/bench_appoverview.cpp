// One app's overview of a week: decoding it (every block typed, the day, money and lifetime blocks
// included), building the cards' and the funnel's models, and laying out and painting the body.
#include "PageBench.h"

#include "pages/appoverview/AppOverviewBody.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/AppOverviewTexts.h"

#include <QCoreApplication>

using namespace velmora;
using namespace velmora::appoverview;
using namespace velmora::overview;

namespace {

// Keeps the results of the model step together with the data they came from. The widget maker
// reads data alone; the other fields are there so that building them is timed.
struct AppOverviewCards
{
    AppOverviewData data;
    std::optional<VsBestCard> best;
    std::optional<BiggestDropCard> drop;
    std::optional<NextAction> next;
    QList<DataSourceItem> sources;
    std::optional<overview::OverviewFunnelModel> funnel;
    QList<overview::DayGlance> days;
    bool money = false;
};

// A body laid out once, then fed again: the same answer (nothing to draw), and answers that differ in
// the release card only, in turn (that card drawn again, every other block left as it is).
void registerRefreshCases()
{
    // Uses the same view and query as the page's own fixture. If it does not decode, the refresh
    // cases are left out and the rest still run.
    auto decoded = decodeJson<AppOverviewData>(pagebench::appSample(QStringLiteral("overview"), QStringLiteral("period=week")));
    if (!decoded)
        return;
    // The library keeps and copies the lambdas below, so both answers are held by shared pointers
    // and live as long as a case refers to them.
    auto first = std::make_shared<AppOverviewData>(std::move(*decoded));
    auto second = std::make_shared<AppOverviewData>(*first);
    // An answer without a release block gets an empty one, since the append below needs an object
    // to write to.
    if (!second->version)
        second->version = AppOverviewData::Version {};
    // A version of "2.3" becomes "2.3.1", which is the one difference when the answer already had
    // a release block.
    second->version->version += QStringLiteral(".1");
    const auto makeBody = [first] {
        auto body = std::make_unique<AppOverviewBody>(PageContext {}, TrackedApp { first->app.id, first->app.name }, *first, OverviewPeriod::week);
        pagebench::layOutWhole(*body, pagebench::kPageArea.width(), pagebench::kPageArea.height());
        return body;
    };
    benchmark::RegisterBenchmark("AppOverview/refresh_equal", [first, makeBody](benchmark::State &state) {
        // The body is made and laid out before the loop, so only the feeds are timed.
        const auto body = makeBody();
        for (auto _ : state)
            body->setInput(*first, OverviewPeriod::week);
    });
    benchmark::RegisterBenchmark("AppOverview/refresh_changed", [first, second, makeBody](benchmark::State &state) {
        const auto body = makeBody();
        bool flip = false;
        for (auto _ : state) {
            // The body was built from first, so flipping before the feed makes second the first
            // input, and no feed repeats the one before it.
            flip = !flip;
            body->setInput(flip ? *second : *first, OverviewPeriod::week);
            // No event loop runs here, so widgets a feed hands to deleteLater would stay until the
            // case ends without this call.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "AppOverview", pagebench::appSample(QStringLiteral("overview"), QStringLiteral("period=week")),
            [](const QByteArray &bytes) -> std::optional<AppOverviewData> {
                auto decoded = decodeJson<AppOverviewData>(bytes);
                return decoded ? std::optional(std::move(*decoded)) : std::nullopt;
            },
            [](const AppOverviewData &data) {
                // The initializers follow the order of the fields, so a field added in the middle
                // of the struct has to be added here too.
                AppOverviewCards cards { data, {}, {}, {}, {}, {}, {}, false };
                // Both cards need the funnel. Without it they stay empty, while the steps below
                // still run.
                if (data.funnel) {
                    cards.best = vsBestCard(*data.funnel);
                    cards.drop = biggestDropCard(*data.funnel, OverviewPeriod::week, nullptr);
                }
                cards.next = nextAction(data, OverviewPeriod::week, data.app.id, nullptr);
                cards.sources = dataSources(data, OverviewPeriod::week, QDateTime::currentDateTime());
                cards.funnel = appFunnelModel(data, OverviewPeriod::week, nullptr, std::nullopt, std::nullopt);
                cards.days = overview::glanceDays(data.days, data.yesterday);
                // The first test protects the dereference in the second.
                cards.money = data.money && showsMoneyRow(*data.money);
                return cards;
            },
            [](const AppOverviewCards &cards) {
                // Takes the raw answer, not the cards built above, so the body's own preparation
                // of it counts toward layout and paint.
                return std::make_unique<AppOverviewBody>(PageContext {}, TrackedApp { cards.data.app.id, cards.data.app.name }, cards.data,
                                                         OverviewPeriod::week);
            });
        // This is the local function without parameters, which registers its two cases with the
        // library directly.
        registerRefreshCases();
    });
}
