/*
 * Sets up, times and runs the benchmark cases of the application's pages. run creates the
 * application and its fonts, lets the caller register cases, then hands control to the benchmark
 * library. The register functions store copies of bytes and callbacks in lambdas, so the work of a
 * case starts when the library calls it. Those lambdas lead to the timing loops above them, and
 * the loops that make or feed widgets deliver Qt's posted events themselves, because run never
 * enters an event loop. sample and appSample produce the bytes that such cases read.
 */
#include "PageBench.h"

#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/Symbols.h"
#include "views/Views.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLayout>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace velmora::pagebench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    // A double duration without a ratio counts in seconds, which is the unit SetIterationTime
    // expects.
    return std::chrono::duration<double>(to - from).count();
}

// Both sides are timed in the same iteration, so a busy machine slows them alike and the ratio holds.
void decodeAgainstParse(benchmark::State &state, const QByteArray &fixture,
                        const std::function<bool(const QByteArray &)> &decode)
{
    // Both sums run over the iterations of one call, so vs_parse is a ratio of totals, not a mean
    // of ratios: 2 ms and 4 ms of parsing against 3 ms and 9 ms of decoding gives 12 / 6 = 2.
    double parsing = 0;
    double decoding = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            // The inner scope destroys the document before the next clock reading, so freeing the
            // tree counts as part of parsing.
            const QJsonDocument document = QJsonDocument::fromJson(fixture);
            benchmark::DoNotOptimize(document);
        }
        const auto parsed = Clock::now();
        const bool decoded = decode(fixture);
        const auto done = Clock::now();
        if (!decoded) {
            // SkipWithError marks the case as failed but does not leave the loop, hence the
            // return. The counters below are then not set.
            state.SkipWithError("the fixture did not decode");
            return;
        }
        parsing += secondsBetween(start, parsed);
        decoding += secondsBetween(parsed, done);
        // The library reports this figure as the time of the iteration, and it covers the decode
        // alone. It takes effect because registerDecodeCase asks for manual time.
        state.SetIterationTime(secondsBetween(parsed, done));
    }
    // The guard avoids a division by zero when the clock measured no parsing time.
    if (parsing > 0)
        state.counters["vs_parse"] = decoding / parsing;
    state.SetBytesProcessed(qint64(state.iterations()) * fixture.size());
}

// Times making, laying out and destroying the widget. The reset comes before the posted events are
// sent, so events addressed to the dead widget are already gone and the queue starts the next
// iteration empty.
void layOut(benchmark::State &state, const Hooks &hooks, QSize size)
{
    int height = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> widget = hooks.makeWidget();
        layOutWhole(*widget, size.width(), size.height());
        height = widget->height();
        widget.reset();
        QCoreApplication::sendPostedEvents();
    }
    // The height of the last widget made, reported so that a change in time can be read next to a
    // change in page size.
    state.counters["height"] = height;
}

// Serves both the paint and the total case; they differ in what make has to do before it returns a
// widget.
void paint(benchmark::State &state, const std::function<std::unique_ptr<QWidget>()> &make, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The image is allocated once for the loop, so each iteration has to cover the drawing
        // left by the one before.
        image.fill(RDColor::card.color());
        std::unique_ptr<QWidget> widget = make();
        widget->resize(size);
        // The widget is never shown, so nothing else has applied its style and fonts by now. They
        // affect size hints, so this has to come before the layout is activated.
        widget->ensurePolished();
        if (QLayout *layout = widget->layout())
            layout->activate();
        // What a window shows of the page: a widget taller than the image (a long list, a grid of many
        // rows) is drawn as far as the image reaches, as the window's scroll area would expose it.
        widget->render(&image, QPoint(), QRegion(QRect(QPoint(), size)));
        benchmark::DoNotOptimize(image.constBits());
        // The event loop of the application delivers what building posted (layout requests, updates)
        // before anything else happens; without it every widget destroyed here would search a queue that
        // only grows, which no user ever waits for.
        QCoreApplication::sendPostedEvents();
    }
}

void parse(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

} // namespace

const DemoSize &demoSize()
{
    // Counted once, on the first call, and kept for the life of the program; taking the snapshot
    // again for each caller would give the same figures.
    static const DemoSize size = [] {
        const dev::DemoAccount account = dev::DemoState(QStringLiteral("http://127.0.0.1:3000")).snapshot();
        DemoSize counted;
        const QList<dev::TrackedDemoApp> own = account.ownApps();
        counted.ownApps = int(own.size());
        for (const dev::TrackedDemoApp &app : own) {
            counted.rivals += int(account.competitorsOf(app.id).size());
            counted.searches += int(account.keywordsOf(app.id).size());
        }
        if (!own.isEmpty()) {
            // The heaviest figures describe whichever app ownApps lists first, so they depend on
            // that order.
            const QString heaviest = own.first().id;
            counted.heaviestRivals = int(account.competitorsOf(heaviest).size());
            counted.heaviestSearches = int(account.keywordsOf(heaviest).size());
            // The 1 counts a storefront that the countries table does not list. An app with two
            // entries there gives 3, and an app with no entry gives 1, as value returns an empty
            // default.
            counted.heaviestStorefronts = 1 + int(account.countries.value(heaviest).size());
        }
        return counted;
    }();
    return size;
}

void layOutWhole(QWidget &page, int width, int minHeight)
{
    // The first pass sets the width, so that the layout has real geometry before the height is
    // asked for.
    page.resize(width, minHeight);
    page.ensurePolished();
    if (QLayout *layout = page.layout())
        layout->activate();
    // Wrapped text makes height depend on width, so heightForWidth is preferred where the page
    // supports it. At 960 by 520, a wanted height of 800 gives 960 by 800, while 300 leaves 520.
    // An invalid size hint has height -1, which the max below also turns into minHeight.
    const int height = page.hasHeightForWidth() ? page.heightForWidth(width) : page.sizeHint().height();
    page.resize(width, std::max(minHeight, height));
    if (QLayout *layout = page.layout())
        layout->activate();
}

void registerRefreshCases(const std::string &page, const std::function<std::unique_ptr<QWidget>()> &make,
                          const std::function<void(QWidget &, bool changed)> &feed, QSize size)
{
    // The lambda copies make, feed and size, because it runs after this function has returned. The
    // widget is made and laid out before the loop, so its cost is not timed.
    for (const bool changes : {false, true}) {
        const std::string name = page + (changes ? "/refresh_changed" : "/refresh_equal");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) {
            const std::unique_ptr<QWidget> widget = make();
            layOutWhole(*widget, size.width(), size.height());
            bool changed = false;
            for (auto _ : state) {
                // With changes set this runs true, false, true and so on, so the first timed feed
                // already differs from the state make should leave behind. Without changes it
                // stays false.
                changed = changes && !changed;
                feed(*widget, changed);
                // What the event loop does next: the layouts the feed asked for, the updates, and the
                // deletes. Left in the queue, they would pile up and every later post search them.
                QCoreApplication::sendPostedEvents();
                // The general call above holds back deletes posted at the current loop level, so
                // deleteLater takes effect only when this event type is named.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        })->Unit(benchmark::kMicrosecond);
    }
}

void registerDecodeCase(const std::string &name, const QByteArray &bytes,
                        const std::function<bool(const QByteArray &)> &decode)
{
    // Without manual time the library would time the whole iteration, and the bare parse would be
    // added to the decode.
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) { decodeAgainstParse(state, bytes, decode); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

void registerParseCase(const std::string &page, const QByteArray &bytes)
{
    benchmark::RegisterBenchmark((page + "/parse").c_str(), [=](benchmark::State &state) { parse(state, bytes); })
        ->Unit(benchmark::kMicrosecond);
}

void registerPaintCases(const std::string &page, const std::function<std::unique_ptr<QWidget>()> &make,
                        const std::function<std::unique_ptr<QWidget>()> &makeFromPayload, QSize size)
{
    // Both cases run the same loop at the same size, so the gap between their times is the cost of
    // what makeFromPayload does beyond make.
    benchmark::RegisterBenchmark((page + "/paint").c_str(), [=](benchmark::State &state) { paint(state, make, size); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((page + "/total").c_str(),
                                 [=](benchmark::State &state) { paint(state, makeFromPayload, size); })
        ->Unit(benchmark::kMicrosecond);
}

void registerCases(const std::string &page, const QByteArray &fixture, const Hooks &hooks, QSize size)
{
    registerParseCase(page, fixture);
    registerDecodeCase(page + "/decode", fixture, hooks.decode);
    benchmark::RegisterBenchmark((page + "/model").c_str(),
                                 [=](benchmark::State &state) {
                                     // The result is not seen here, so the hook itself must keep
                                     // it from being optimized away, as the one registerPage
                                     // builds does.
                                     for (auto _ : state)
                                         hooks.buildModel();
                                 })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((page + "/layout").c_str(),
                                 [=](benchmark::State &state) { layOut(state, hooks, size); })
        ->Unit(benchmark::kMicrosecond);
    registerPaintCases(page, hooks.makeWidget, hooks.makeFromPayload, size);
}

QByteArray sample(const QByteArray &path, const QString &query)
{
    const auto view = dev::views::accountViews().value(path);
    // qFatal ends the program, so a misspelled view cannot leave a case timing an empty answer.
    if (!view)
        qFatal("the development service has no view %s", path.constData());
    const QString base = QStringLiteral("http://127.0.0.1:3000");
    const dev::DemoState state(base);
    dev::views::ViewContext context { QDate(2026, 6, 15), base, state.snapshot(), QUrlQuery(query) };
    return QJsonDocument(view(context)).toJson(QJsonDocument::Compact);
}

QByteArray appSample(const QString &view, const QString &query, int index)
{
    const auto build = dev::views::appViews().value(view);
    if (!build)
        qFatal("the development service has no app view %s", qPrintable(view));
    const QString base = QStringLiteral("http://127.0.0.1:3000");
    const dev::DemoState state(base);
    dev::views::ViewContext context { QDate(2026, 6, 15), base, state.snapshot(), QUrlQuery(query) };
    const QList<dev::TrackedDemoApp> own = context.account.ownApps();
    if (index < 0 || index >= own.size())
        qFatal("the demo account has no own app %d", index);
    // This is a pointer into own, so that list has to outlive the build call below.
    context.app = &own.at(index);
    return QJsonDocument(build(context)).toJson(QJsonDocument::Compact);
}

int run(int argc, char **argv, const std::function<void()> &registerPages)
{
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // first. A value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDesignFonts();
    // The window draws its sidebar's symbols before any page shows, so the icon font is in by then.
    // Adding a font resets Qt's font caches: left to a case's first iteration, that reset would make
    // the next one match and load every font again, which no page the user opens pays.
    loadSymbolFont();
    const DemoSize &demo = demoSize();
    benchmark::AddCustomContext("sample", QStringLiteral("the demo account: %1 own apps, %2 rivals, %3 searches; its heaviest app %4 rivals, "
                                                         "%5 searches, %6 storefronts")
                                              .arg(demo.ownApps).arg(demo.rivals).arg(demo.searches).arg(demo.heaviestRivals)
                                              .arg(demo.heaviestSearches).arg(demo.heaviestStorefronts).toStdString());
    registerPages();
    // QApplication has already removed the arguments it knows, and this removes the library's.
    // What is left is unrecognized, and the program returns 1 without running a case.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::pagebench
