// The usage and ratings pages: decoding a 500-day usage answer and a ratings answer of 500 reviews
// against the bare parse of the same bytes, merging four apps, the usage chart model and a reviews card
// of 100 rows.
#include "PageBench.h"
#include "pages/RatingsFixture.h"
#include "pages/UsageFixture.h"
#include "pages/ratings/Reviews.h"
#include "pages/usage/UsageContent.h"
#include "pages/usage/UsageModel.h"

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
    QJsonObject payload = test::usagePayload();
    QJsonArray days;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < 500; ++i)
        days.append(QJsonObject{{QStringLiteral("date"), first.addDays(i).toString(Qt::ISODate)},
                                {QStringLiteral("activeDevices"), 300 + i % 40},
                                {QStringLiteral("sessions"), 700 + i % 90},
                                {QStringLiteral("sessionSeconds"), 84000 + i},
                                {QStringLiteral("installs"), 40},
                                {QStringLiteral("deletions"), 4},
                                {QStringLiteral("crashes"), i % 3}});
    payload.insert(QStringLiteral("days"), days);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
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
std::optional<T> decodedOrNone(const QByteArray &bytes)
{
    auto decoded = decodeJson<T>(bytes);
    return decoded ? std::optional<T>(std::move(*decoded)) : std::nullopt;
}

template <typename T>
std::vector<std::pair<QString, T>> fourApps(const QByteArray &bytes)
{
    std::vector<std::pair<QString, T>> pairs;
    for (int i = 0; i < 4; ++i)
        pairs.emplace_back(QStringLiteral("app-%1").arg(i), *decodedOrNone<T>(bytes));
    return pairs;
}

void registerUsageAndRatings()
{
    const QByteArray usage = usageBytes();
    const QByteArray ratings = ratingsBytes();
    pagebench::registerDecodeCase("Usage/decode", usage, [](const QByteArray &b) { return decodedOrNone<usage::UsageData>(b).has_value(); });
    pagebench::registerDecodeCase("Ratings/decode", ratings,
                                  [](const QByteArray &b) { return decodedOrNone<ratings::Payload>(b).has_value(); });
    benchmark::RegisterBenchmark("Usage/merge4", [usage](benchmark::State &state) {
        const auto pairs = fourApps<usage::UsageData>(usage);
        for (auto _ : state)
            benchmark::DoNotOptimize(usage::UsageData::merged(pairs));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ratings/merge4", [ratings](benchmark::State &state) {
        const auto pairs = fourApps<ratings::Payload>(ratings);
        for (auto _ : state)
            benchmark::DoNotOptimize(ratings::Payload::merged(pairs));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Usage/chartModel", [usage](benchmark::State &state) {
        const usage::UsageData data = *decodedOrNone<usage::UsageData>(usage);
        for (auto _ : state)
            benchmark::DoNotOptimize(usage::activeChartModel(data, usage::UsageMetric::session, usage::UsageRange::all));
    })->Unit(benchmark::kMillisecond);
    // The card of 100 reviews built and laid out whole at 960 px, then painted: whole, as a window tall
    // enough to show every row would, or only the top 960 by 900 a window shows.
    const auto reviewsCard = [ratings](bool whole) {
        return [ratings, whole](benchmark::State &state) {
            const ratings::Payload data = *decodedOrNone<ratings::Payload>(ratings);
            QImage image;
            for (auto _ : state) {
                ratings::Reviews card(data, {}, OverviewPeriod::month);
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
    const auto refresh = [usage](bool changed) {
        return [usage, changed](benchmark::State &state) {
            const usage::UsageData data = *decodedOrNone<usage::UsageData>(usage);
            usage::UsageContent content;
            content.resize(1180, 3000);
            content.setPage(data, {}, QStringLiteral("quarter"));
            content.layout()->activate();
            int round = 0;
            for (auto _ : state) {
                usage::UsageData next = data;
                if (changed && !next.effects.empty())
                    next.effects.front().activeAfter = 300 + (++round % 2);
                content.setPage(next, {}, QStringLiteral("quarter"));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
    };
    benchmark::RegisterBenchmark("Usage/refreshEqualPayload", refresh(false))->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Usage/refreshOneChangedCard", refresh(true))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ratings/reviewsCard", reviewsCard(true))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ratings/reviewsCardWindow", reviewsCard(false))->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerUsageAndRatings);
}
