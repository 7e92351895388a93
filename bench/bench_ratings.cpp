// The ratings page of the demo's first app: decoding the "ratings" answer against the bare parse of the
// same bytes, the page's model, the page laid out and painted, and the page fed again with an equal
// payload or with one changed review.
#include "PageBench.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsInsights.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::ratings;

namespace {

QByteArray ratingsBenchBytes()
{
    return pagebench::appSample(QStringLiteral("ratings"), QStringLiteral("period=month"));
}

std::optional<Payload> decodedRatings(const QByteArray &bytes)
{
    auto decoded = decodeJson<Payload>(bytes);
    return decoded ? std::optional<Payload>(std::move(*decoded)) : std::nullopt;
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

// A laid-out page fed again: the same payload (which should cost nearly nothing), or, in turn, a payload
// whose first review reads otherwise (its row and the cards that draw every review are drawn again).
void ratingsRefresh(benchmark::State &state, bool changed)
{
    const std::optional<Payload> payload = decodedRatings(ratingsBenchBytes());
    if (!payload) {
        state.SkipWithError("the sample does not decode");
        return;
    }
    const RatingsContentInput a = ratingsBenchInput(*payload);
    RatingsContentInput b = a;
    if (!b.data.reviews.empty())
        b.data.reviews.front().title = QStringLiteral("Edited after a week");
    RatingsContent content;
    content.setInput(a);
    pagebench::layOutWhole(content, 1180, 2000);
    bool toB = true;
    for (auto _ : state) {
        content.setInput(changed && toB ? b : a);
        toB = !toB;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void registerRatings()
{
    pagebench::registerPage("Ratings", ratingsBenchBytes(), decodedRatings, ratingsBenchInput, ratingsWidget, QSize(1180, 2000));
    benchmark::RegisterBenchmark("Ratings/refresh_equal", ratingsRefresh, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Ratings/refresh_one_changed", ratingsRefresh, true)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerRatings);
}
