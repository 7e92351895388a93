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

void registerRatings()
{
    pagebench::registerPage("Ratings", ratingsBenchBytes(), decodedRatings, ratingsBenchInput, ratingsWidget, QSize(1180, 2000));
    // Fed again: the same payload, or in turn one whose first review reads otherwise.
    const auto inputs = std::make_shared<std::optional<std::pair<RatingsContentInput, RatingsContentInput>>>();
    const auto inputsOnce = [inputs]() -> const std::pair<RatingsContentInput, RatingsContentInput> & {
        if (!*inputs) {
            const RatingsContentInput a = ratingsBenchInput(decodedRatings(ratingsBenchBytes()).value());
            RatingsContentInput b = a;
            if (!b.data.reviews.empty())
                b.data.reviews.front().title = QStringLiteral("Edited after a week");
            *inputs = std::pair{a, b};
        }
        return **inputs;
    };
    pagebench::registerRefreshCases(
        "Ratings", [inputsOnce] { return ratingsWidget(inputsOnce().first); },
        [inputsOnce](QWidget &page, bool changed) {
            static_cast<RatingsContent &>(page).setInput(changed ? inputsOnce().second : inputsOnce().first);
        },
        QSize(1180, 2000));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerRatings);
}
