// The ratings page of the demo's first app: decoding the "ratings" answer against the bare parse of the
// same bytes, the page's model, the page laid out and painted, and the page fed again with an equal
// payload or with one changed review.
#include "PageBench.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsInsights.h"

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::ratings;

namespace {

QByteArray ratingsBenchBytes()
{
    return pagebench::appSample(QStringLiteral("ratings"), QStringLiteral("period=month"));
}

// What one drawing of the page computes besides its widgets.
RatingsContentInput ratingsBenchInput(const Payload &payload)
{
    RatingsContentInput input{payload, {}, OverviewPeriod::month, {}};
    benchmark::DoNotOptimize(ratingsTiles(payload, OverviewPeriod::month));
    benchmark::DoNotOptimize(ratingsInsights(payload, {}, OverviewPeriod::month));
    benchmark::DoNotOptimize(ratingsHeadlineTexts(payload, 1, OverviewPeriod::month));
    return input;
}

std::unique_ptr<QWidget> ratingsWidget(const RatingsContentInput &input)
{
    auto content = std::make_unique<RatingsContent>();
    content->setInput(input);
    return content;
}

void registerRatings()
{
    pagebench::registerPage("Ratings", ratingsBenchBytes(), pagebench::decoded<Payload>, ratingsBenchInput, ratingsWidget);
    // Fed again: the same payload, or in turn one whose first review reads otherwise.
    const auto inputs = pagebench::equalAndChanged<RatingsContentInput>(
        [] { return ratingsBenchInput(pagebench::decoded<Payload>(ratingsBenchBytes()).value()); },
        [](RatingsContentInput &input) {
            if (!input.data.reviews.empty())
                input.data.reviews.front().title = QStringLiteral("Edited after a week");
        });
    pagebench::registerRefreshCases(
        "Ratings", [inputs] { return ratingsWidget(inputs(false)); },
        [inputs](QWidget &page, bool changed) { static_cast<RatingsContent &>(page).setInput(inputs(changed)); });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerRatings);
}
