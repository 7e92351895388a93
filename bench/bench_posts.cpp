// The Posts page of the demo's heaviest app: decoding its marketing answer against the bare parse of the
// same bytes, the model with every pattern, the page built and laid out whole, what a window
// shows of it painted, the whole page painted, the list expanded to every post, and the merge of two apps'
// kind lifts where one repeats a kind thousands of times.
#include "PageBench.h"
#include "design/AllAppsRows.h"
#include "design/Palette.h"
#include "pages/posts/PostsPage.h"
#include "pages/posts/PostsTexts.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace velmora;
using namespace velmora::posts;

namespace {

// The development service's marketing answer of the demo's heaviest app: its posts, days and events.
QByteArray postsBytes()
{
    return pagebench::appSample(QStringLiteral("marketing"), QString());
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
        "Posts", bytes, pagebench::decoded<Payload>,
        [](const Payload &payload) {
            PostsModel model = PostsModel::make(payload, 365, false, QDate(2026, 3, 1));
            benchmark::DoNotOptimize(postsFindings(model, QTimeZone::utc()));
            benchmark::DoNotOptimize(topClimbs(model));
            return model;
        },
        [bytes, payloadOnce](const PostsModel &) {
            if (!*payloadOnce)
                *payloadOnce = pagebench::decoded<Payload>(bytes);
            return postsPageOf(**payloadOnce);
        });
    // The page built, laid out whole ("Posts/layout") and every pixel of it painted, as a screenshot would.
    benchmark::RegisterBenchmark("Posts/paint_whole", [bytes](benchmark::State &state) {
        const Payload payload = *pagebench::decoded<Payload>(bytes);
        for (auto _ : state) {
            std::unique_ptr<PostsPage> page = postsPageOf(payload);
            pagebench::layOutWhole(*page, pagebench::kPageArea.width(), pagebench::kPageArea.height());
            QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(RDColor::card.color());
            page->render(&image);
            benchmark::DoNotOptimize(image.constBits());
            page.reset();
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMillisecond);
    // Fed again: the payload shown (nothing is made or laid out again), or in turn one in which one post's
    // title changed (its card and the blocks that name it take the new title in place).
    const auto payloads = pagebench::equalAndChanged<Payload>([bytes] { return pagebench::decoded<Payload>(bytes).value(); },
                                                              [](Payload &payload) {
                                                                  if (!payload.growth.posts.empty())
                                                                      payload.growth.posts.front().title = QStringLiteral("Retitled");
                                                              });
    pagebench::registerRefreshCases(
        "Posts", [payloads] { return std::unique_ptr<QWidget>(postsPageOf(payloads(false))); },
        [payloads](QWidget &page, bool changed) {
            PostsPageData data;
            data.data = payloads(changed);
            static_cast<PostsPage &>(page).setPage(std::move(data));
            QCoreApplication::sendPostedEvents();
        });
    benchmark::RegisterBenchmark("Posts/show_all", [bytes](benchmark::State &state) {
        PostsPageData data;
        data.data = *pagebench::decoded<Payload>(bytes);
        PostsPage page{PostsPageHooks{}};
        page.setPeriod(OverviewPeriod::year);
        page.setPage(data);
        QCoreApplication::sendPostedEvents();
        page.resize(pagebench::kPageArea);
        for (auto _ : state) {
            page.setShowAllPosts(true);
            page.resize(pagebench::kPageArea.width(), page.sizeHint().height());
            QCoreApplication::sendPostedEvents();
            page.setShowAllPosts(false);
            QCoreApplication::sendPostedEvents();
        }
    })->Unit(benchmark::kMillisecond);
    // Two apps' kind lifts where one app repeats one kind `range` times: the merge grows with the lifts,
    // so the time per lift ("per_lift") stays flat from 1,000 to 8,000.
    benchmark::RegisterBenchmark("PostsKindLifts/merge", [](benchmark::State &state) {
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
