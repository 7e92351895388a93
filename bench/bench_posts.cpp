// The Posts page: decoding a marketing answer of 2,000 posts, 400 days and 300 events against the bare
// parse of the same bytes, the model with every pattern, the page built and laid out whole, what a window
// shows of it painted, the whole page painted, the list expanded to every post, and the merge of two apps'
// kind lifts where one repeats a kind thousands of times.
#include "PageBench.h"
#include "design/AllAppsRows.h"
#include "design/Palette.h"
#include "pages/MarketingFixture.h"
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsTexts.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace velmora;
using namespace velmora::posts;

namespace {

QByteArray postsBytes()
{
    QJsonObject payload = test::marketingJson();
    QJsonObject campaigns = payload.value(QStringLiteral("campaigns")).toObject();
    QJsonObject growth = payload.value(QStringLiteral("growth")).toObject();
    const QJsonObject oneEvent = campaigns.value(QStringLiteral("events")).toArray().at(0).toObject();
    const QJsonObject oneDay = growth.value(QStringLiteral("days")).toArray().at(0).toObject();
    const QJsonObject onePost = growth.value(QStringLiteral("posts")).toArray().at(0).toObject();
    const QDate first(2025, 2, 1);
    QJsonArray days, promoDays, posts, events;
    QJsonObject impact;
    for (int i = 0; i < 400; ++i) {
        QJsonObject day = oneDay;
        day.insert(QStringLiteral("date"), first.addDays(i).toString(Qt::ISODate));
        day.insert(QStringLiteral("downloads"), 30 + i % 50);
        days.append(day);
        promoDays.append(QJsonObject{{QStringLiteral("date"), first.addDays(i).toString(Qt::ISODate)}, {QStringLiteral("views"), 900 + i},
                                     {QStringLiteral("searchViews"), 90}, {QStringLiteral("byPlatform"), QJsonObject{{QStringLiteral("tiktok"), 900}}}});
    }
    static const QStringList platforms{QStringLiteral("tiktok"), QStringLiteral("reddit"), QStringLiteral("instagram"), QStringLiteral("x")};
    for (int i = 0; i < 2000; ++i) {
        QJsonObject post = onePost;
        const QString id = QStringLiteral("p%1").arg(i);
        post.insert(QStringLiteral("id"), id);
        post.insert(QStringLiteral("platform"), platforms.at(i % platforms.size()));
        post.insert(QStringLiteral("postedOn"), first.addDays(i / 5).toString(Qt::ISODate));
        post.insert(QStringLiteral("postedAt"),
                    QString(first.addDays(i / 5).toString(Qt::ISODate) + QStringLiteral("T%1:15:00Z").arg(i % 24, 2, 10, QLatin1Char('0'))));
        post.insert(QStringLiteral("views"), 100 + (i * 37) % 5000);
        posts.append(post);
        impact.insert(id, QJsonObject{{QStringLiteral("estimated"), (i % 40) / 2.0}});
    }
    for (int i = 0; i < 300; ++i) {
        QJsonObject event = oneEvent;
        event.insert(QStringLiteral("id"), QStringLiteral("e%1").arg(i));
        event.insert(QStringLiteral("kind"), QStringLiteral("post"));
        event.insert(QStringLiteral("date"), first.addDays(i + 90).toString(Qt::ISODate));
        events.append(event);
    }
    growth.insert(QStringLiteral("days"), days);
    growth.insert(QStringLiteral("promoDays"), promoDays);
    growth.insert(QStringLiteral("posts"), posts);
    growth.insert(QStringLiteral("impact"), impact);
    campaigns.insert(QStringLiteral("events"), events);
    payload.insert(QStringLiteral("growth"), growth);
    payload.insert(QStringLiteral("campaigns"), campaigns);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

std::optional<Payload> postsDecoded(const QByteArray &bytes)
{
    auto decoded = decodeJson<Payload>(bytes);
    return decoded ? std::optional<Payload>(std::move(*decoded)) : std::nullopt;
}

std::unique_ptr<PostsPage> postsPageOf(const Payload &payload)
{
    auto page = std::make_unique<PostsPage>(PostsPageHooks{});
    page->setPeriod(OverviewPeriod::year);
    PostsPageData data;
    data.data = payload;
    page->setPage(std::move(data));
    QCoreApplication::sendPostedEvents();
    return page;
}

void registerPosts()
{
    const QByteArray bytes = postsBytes();
    // The page is made from the payload itself, decoded once here; the model case times the model alone.
    auto payloadOnce = std::make_shared<std::optional<Payload>>();
    pagebench::registerPage(
        "Posts", bytes, postsDecoded,
        [](const Payload &payload) {
            PostsModel model = PostsModel::make(payload, 365, false, QDate(2026, 3, 1));
            benchmark::DoNotOptimize(postsFindings(model, QTimeZone::utc()));
            benchmark::DoNotOptimize(topClimbs(model));
            return model;
        },
        [bytes, payloadOnce](const PostsModel &) {
            if (!*payloadOnce)
                *payloadOnce = postsDecoded(bytes);
            return postsPageOf(**payloadOnce);
        },
        QSize(1240, 900));
    // The page built, laid out whole ("Posts/layout") and every pixel of it painted, as a screenshot would.
    benchmark::RegisterBenchmark("Posts/paintWhole", [bytes](benchmark::State &state) {
        const Payload payload = *postsDecoded(bytes);
        for (auto _ : state) {
            std::unique_ptr<PostsPage> page = postsPageOf(payload);
            pagebench::layOutWhole(*page, 1240, 900);
            QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(RDColor::card.color());
            page->render(&image);
            benchmark::DoNotOptimize(image.constBits());
            page.reset();
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMillisecond);
    // A refresh that brings the payload shown: nothing is made or laid out again.
    benchmark::RegisterBenchmark("Posts/refreshEqualPayload", [bytes](benchmark::State &state) {
        const Payload payload = *postsDecoded(bytes);
        std::unique_ptr<PostsPage> page = postsPageOf(payload);
        pagebench::layOutWhole(*page, 1240, 900);
        for (auto _ : state) {
            PostsPageData data;
            data.data = payload;
            page->setPage(std::move(data));
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMicrosecond);
    // A refresh in which one post's title changed: its card is made again, the rest of the list stays.
    benchmark::RegisterBenchmark("Posts/refreshOneChangedCard", [bytes](benchmark::State &state) {
        const Payload payload = *postsDecoded(bytes);
        std::unique_ptr<PostsPage> page = postsPageOf(payload);
        pagebench::layOutWhole(*page, 1240, 900);
        int round = 0;
        for (auto _ : state) {
            PostsPageData data;
            data.data = payload;
            if (!data.data.growth.posts.empty())
                data.data.growth.posts.front().title = QStringLiteral("Retitled %1").arg(++round);
            page->setPage(std::move(data));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Posts/showAll", [bytes](benchmark::State &state) {
        PostsPageData data;
        data.data = *postsDecoded(bytes);
        PostsPage page{PostsPageHooks{}};
        page.setPeriod(OverviewPeriod::year);
        page.setPage(data);
        QCoreApplication::sendPostedEvents();
        page.resize(1240, 900);
        for (auto _ : state) {
            page.setShowAllPosts(true);
            page.resize(1240, page.sizeHint().height());
            QCoreApplication::sendPostedEvents();
            page.setShowAllPosts(false);
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMillisecond);
    // Two apps' kind lifts where one app repeats one kind `range` times: the merge grows with the lifts,
    // so the time per lift ("per_lift") stays flat from 1,000 to 8,000.
    benchmark::RegisterBenchmark("Posts/mergeRepeatedKindLifts", [](benchmark::State &state) {
        const auto lift = [](int i) {
            return MarketingKindLift{QStringLiteral("post"), 3,
                                     {MarketingKindLiftValue{QStringLiteral("k%1").arg(i % 50), 1.0 + i % 7, 2.0 + i % 5, 3}}};
        };
        RowLists<MarketingKindLift> lists(2);
        lists[0].push_back(lift(0));
        for (int i = 0; i < state.range(0); ++i)
            lists[1].push_back(lift(i));
        for (auto _ : state)
            benchmark::DoNotOptimize(mergeKindLifts(lists));
        state.counters["per_lift"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate
                                                                                    | benchmark::Counter::kInvert);
    })->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerPosts);
}
