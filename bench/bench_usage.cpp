// The usage page of every own app of the demo account: decoding the heaviest app's "usage" answer against
// the bare parse of the same bytes, the merge with the other apps' answers and the chart model, the page
// laid out and painted, and fed again. Beside it a ratings answer of 500 reviews merged for four apps,
// and the reviews card it fills.
#include "PageBench.h"
#include "pages/RatingsFixture.h"
#include "pages/ratings/Reviews.h"
#include "pages/usage/UsageContent.h"
#include "pages/usage/UsageModel.h"
#include "pages/usage/UsageSection.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QJsonDocument>
#include <QLayout>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

QByteArray usageBytes()
{
    return pagebench::appSample(QStringLiteral("usage"), QString());
}

QByteArray ratingsBytes()
{
    QJsonObject payload = test::ratingsPayload();
    const QJsonObject one = payload.value(QStringLiteral("reviews")).toArray().at(0).toObject();
    QJsonArray reviews;
    for (int i = 0; i < 500; ++i) {
        QJsonObject review = one;
        review.insert(QStringLiteral("id"), QStringLiteral("r%1").arg(i));
        review.insert(QStringLiteral("rating"), 1 + i % 5);
        review.insert(QStringLiteral("body"), QStringLiteral("Review number %1 says the app is fine and could sync faster.").arg(i));
        reviews.append(review);
    }
    payload.insert(QStringLiteral("reviews"), reviews);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

template <typename T>
std::vector<std::pair<QString, T>> fourApps(const QByteArray &bytes)
{
    std::vector<std::pair<QString, T>> pairs;
    for (int i = 0; i < 4; ++i)
        pairs.emplace_back(QStringLiteral("app-%1").arg(i), *pagebench::decoded<T>(bytes));
    return pairs;
}

// What the page shows of all apps: the heaviest app's answer decoded on the pool, the others' as they came.
struct UsagePage
{
    usage::UsageData data;
    usage::UsageParts parts;
};

UsagePage usageModel(const usage::UsageData &heaviest)
{
    static const QList<usage::UsageData> others = pagebench::otherAppPayloads(QStringLiteral("usage"), QString(),
                                                                               pagebench::decoded<usage::UsageData>);
    QList<TrackedApp> apps;
    QHash<QString, usage::UsageData> models;
    for (qsizetype i = 0; i <= others.size(); ++i) {
        TrackedApp app;
        app.id = QStringLiteral("app-%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        apps.append(app);
        models.insert(app.id, i == 0 ? heaviest : others.at(i - 1));
    }
    auto page = usage::UsageSection::pageOf(apps, models).value();
    benchmark::DoNotOptimize(usage::activeChartModel(page.first, usage::UsageMetric::session, usage::UsageRange::all));
    return { std::move(page.first), std::move(page.second) };
}

std::unique_ptr<QWidget> usageWidget(const UsagePage &page)
{
    auto content = std::make_unique<usage::UsageContent>();
    content->setPage(page.data, page.parts, QStringLiteral("quarter"));
    return content;
}

void registerUsageAndRatings()
{
    pagebench::registerPage("Usage", usageBytes(), pagebench::decoded<usage::UsageData>, usageModel, usageWidget);
    const QByteArray ratings = ratingsBytes();
    benchmark::RegisterBenchmark("RatingsReviews/merge4", [ratings](benchmark::State &state) {
        const auto pairs = fourApps<ratings::Payload>(ratings);
        for (auto _ : state)
            benchmark::DoNotOptimize(ratings::Payload::merged(pairs));
    })->Unit(benchmark::kMillisecond);
    // The card of 100 reviews built and laid out whole at 960 px, then painted: whole, as a window tall
    // enough to show every row would, or only the top 960 by 900 a window shows.
    const auto reviewsCard = [ratings](bool whole) {
        return [ratings, whole](benchmark::State &state) {
            const ratings::Payload data = *pagebench::decoded<ratings::Payload>(ratings);
            QImage image;
            for (auto _ : state) {
                ratings::Reviews card({ data, {}, OverviewPeriod::month });
                card.resize(960, card.heightForWidth(960));
                card.layout()->activate();
                const QRect shown = whole ? card.rect() : QRect(0, 0, 960, 900).intersected(card.rect());
                if (image.size() != shown.size())
                    image = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
                card.render(&image, QPoint(), QRegion(shown));
                benchmark::DoNotOptimize(image.constBits());
                benchmark::DoNotOptimize(card.rows().size());
                QCoreApplication::sendPostedEvents();
            }
        };
    };
    // The page fed again: with the payload it shows (nothing is made again), and with one card's figures
    // changed (one effect's numbers).
    const auto pages = pagebench::equalAndChanged<UsagePage>(
        [] { return usageModel(pagebench::decoded<usage::UsageData>(usageBytes()).value()); },
        [](UsagePage &page) {
            if (!page.data.effects.empty())
                page.data.effects.front().activeAfter = page.data.effects.front().activeAfter.value_or(300) + 1;
        });
    pagebench::registerRefreshCases(
        "Usage", [pages] { return usageWidget(pages(false)); },
        [pages](QWidget &content, bool changed) {
            const UsagePage &page = pages(changed);
            static_cast<usage::UsageContent &>(content).setPage(page.data, page.parts, QStringLiteral("quarter"));
        });
    benchmark::RegisterBenchmark("RatingsReviews/paint_whole", reviewsCard(true))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RatingsReviews/paint", reviewsCard(false))->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerUsageAndRatings);
}
