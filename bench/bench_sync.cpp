// A whole sync against the loopback fakes of the service and App Store Connect, without pacing:
// how many requests a second the engine gets through, and how much memory a large analytics segment
// costs on its way to the file storage. For the latter the fakes run in a child process and move the
// segment without copies of their own, so that the peak memory and the rate measured are the engine's.
// With the real pacing, a small sync is timed against its floor: App Store Connect requests × pacing.

#include "appstoreconnect/AppleClient.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Sleeper.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/ThrowawayKey.h"
#include "sync/Gzip.h"
#include "sync/SyncEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr qint64 kAppId = 1111111111;

// Resident-set high-water mark of this process in bytes; resetPeak() starts a new measurement.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Bench
{
    FakeVelmoraService service;
    FakeAppStoreConnect asc;
    CurlTransport transport;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    ThrowawayKey key = ThrowawayKey::generate();

    Bench()
    {
        asc.setApps({ FakeApp { kAppId, QStringLiteral("Pal"), QStringLiteral("com.example.pal"), QStringLiteral("PAL1") } });
        asc.addReportRequest(kAppId, true, QStringLiteral("req"));
        service.acceptUploads();
        service.server().on("POST", "/api/v1/asc/reports", FakeReply::json(R"({"saved":{}})"));
    }

    void setPlan(const QJsonObject &plan)
    {
        service.server().clearRequests();
        asc.server().clearRequests();
        service.server().on("GET", "/api/v1/asc/plan", FakeReply::json(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
    }

    SyncOutcome sync() { return sync(AppleClientSettings { std::chrono::milliseconds(0), 0 }, sleeper, clock); }

    // `settings` without its root, which is the fake's.
    SyncOutcome sync(AppleClientSettings settings, Sleeper &appleSleeper, const Clock &appleClock)
    {
        settings.apiRoot = asc.apiRoot();
        AppleClient apple(AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY123"), key.pkcs8Pem() }, transport,
            appleSleeper, appleClock, settings, [](int) { return 0; });
        SyncEngine engine(service.api(), apple, QStringLiteral("85012345"), QStringLiteral("2026-03-05"), SyncEngine::Limits {},
            [](QString) { }, sleeper);
        auto result = engine.run();
        return result ? *result : SyncOutcome {};
    }

    qint64 requestsSeen() { return service.server().requests().size() + asc.requests().size(); }
};

QJsonObject basePlan()
{
    return QJsonObject { { QStringLiteral("apps"),
        QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("a1") }, { QStringLiteral("app_store_id"), kAppId },
            { QStringLiteral("name"), QStringLiteral("Pal") } } } } };
}

// Many small report days and a few review pages: the cost per request of the engine and its clients.
void BM_SyncRequests(benchmark::State &state)
{
    Bench bench;
    const int days = int(state.range(0));
    QStringList list;
    for (int i = 0; i < days; ++i) {
        const QString day = QStringLiteral("2025-%1").arg(i, 3, 10, QLatin1Char('0'));
        bench.asc.setSalesReport(QStringLiteral("SALES"), day,
            FakeReply::text(gzipCompress("Provider\tSKU\tUnits\nAPPLE\tPAL1\t" + QByteArray::number(i) + '\n'), 200, "application/a-gzip"));
        list.append(day);
    }
    QJsonObject plan = basePlan();
    plan.insert(QStringLiteral("sales"), QJsonObject { { QStringLiteral("dates"), QJsonArray::fromStringList(list) } });
    plan.insert(QStringLiteral("reviews"),
        QJsonArray { QJsonObject { { QStringLiteral("app_store_id"), kAppId }, { QStringLiteral("pages"), 5 } } });

    qint64 requests = 0;
    for (auto _ : state) {
        bench.setPlan(plan);
        benchmark::DoNotOptimize(bench.sync());
        requests += bench.requestsSeen();
    }
    state.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
    state.counters["requests_per_sync"] = double(requests) / double(state.iterations());
}
BENCHMARK(BM_SyncRequests)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray noiseOfSize(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

QJsonObject largeSegmentPlan()
{
    QJsonObject plan = basePlan();
    plan.insert(QStringLiteral("analytics"),
        QJsonObject { { QStringLiteral("reports"),
            QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("sessions") }, { QStringLiteral("category"), QStringLiteral("APP_USAGE") },
                { QStringLiteral("name_pattern"), QStringLiteral("sessions") }, { QStringLiteral("granularities"), QJsonArray { QStringLiteral("DAILY") } } } } } });
    return plan;
}

// Where the large segment comes from and goes to, in the fakes' process: the segment is served from
// the one buffer that holds it, and its upload is compared with that buffer as it arrives and not
// kept, so that the fakes' own copies cost neither memory nor time in the figures.
class SegmentStorage
{
public:
    explicit SegmentStorage(const QByteArray &segment) : m_segment(segment)
    {
        m_server.Get("/segment.gz", [this](const httplib::Request &, httplib::Response &response) {
            response.set_content_provider(size_t(m_segment.size()), "application/gzip",
                [this](size_t offset, size_t length, httplib::DataSink &sink) {
                    constexpr size_t kPiece = 1024 * 1024;
                    return sink.write(m_segment.constData() + offset, std::min(length, kPiece));
                });
        });
        // A PUT that brings exactly the segment is stored; anything else is refused, failing the sync.
        m_server.Put("/put", [this](const httplib::Request &, httplib::Response &response, const httplib::ContentReader &read) {
            size_t received = 0;
            bool same = true;
            read([&](const char *data, size_t length) {
                same = same && received + length <= size_t(m_segment.size())
                    && std::memcmp(m_segment.constData() + received, data, length) == 0;
                received += length;
                return true;
            });
            response.status = same && received == size_t(m_segment.size()) ? 200 : 400;
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~SegmentStorage()
    {
        m_server.stop();
        m_thread.join();
    }
    SegmentStorage(const SegmentStorage &) = delete;
    SegmentStorage &operator=(const SegmentStorage &) = delete;

    QByteArray url(const char *path) const { return "http://127.0.0.1:" + QByteArray::number(m_port) + path; }

private:
    const QByteArray &m_segment;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// The fakes of one analytics instance with a single segment of the given size, served from a child
// process: whatever the fakes hold there is not this process's.
class FakesInChild
{
public:
    explicit FakesInChild(qsizetype segmentBytes)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(segmentBytes, fromChild[1], toChild[0]);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_toChild = toChild[1];
        QByteArray answer;
        char buffer[512];
        for (ssize_t n; !answer.contains('\n') && (n = read(fromChild[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, n);
        close(fromChild[0]);
        const QList<QByteArray> urls = answer.trimmed().split(' ');
        if (urls.size() == 2) {
            serviceBase = QUrl::fromEncoded(urls.at(0));
            ascRoot = QUrl::fromEncoded(urls.at(1));
        }
    }
    ~FakesInChild()
    {
        if (m_toChild >= 0)
            close(m_toChild); // the child's end of the pipe sees the end and it leaves
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
    }
    FakesInChild(const FakesInChild &) = delete;
    FakesInChild &operator=(const FakesInChild &) = delete;

    bool ready() const { return serviceBase.isValid() && ascRoot.isValid(); }

    QUrl serviceBase;
    QUrl ascRoot;

private:
    static void serve(qsizetype segmentBytes, int report, int untilClosed)
    {
        const QByteArray segment = noiseOfSize(segmentBytes);
        SegmentStorage storage(segment);
        FakeVelmoraService service;
        FakeAppStoreConnect asc;
        asc.setApps({ FakeApp { kAppId, QStringLiteral("Pal"), QStringLiteral("com.example.pal"), QStringLiteral("PAL1") } });
        asc.addReportRequest(kAppId, true, QStringLiteral("req"));
        asc.addReport(QStringLiteral("req"), QStringLiteral("APP_USAGE"), QStringLiteral("rep"), QStringLiteral("App Sessions"));
        asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst"), QStringLiteral("2026-03-01"));
        const QJsonObject listing { { QStringLiteral("data"),
                                        QJsonArray { FakeAppStoreConnect::resource(QStringLiteral("analyticsReportSegments"),
                                            QStringLiteral("big"),
                                            QJsonObject { { QStringLiteral("url"), QString::fromLatin1(storage.url("/segment.gz")) } }) } },
            { QStringLiteral("links"), QJsonObject {} } };
        asc.server().on("GET", "/v1/analyticsReportInstances/inst/segments",
            FakeReply::json(QJsonDocument(listing).toJson(QJsonDocument::Compact)));
        service.server().on("POST", "/api/v1/asc/uploads",
            FakeReply::json(R"({"path":"stored/big.gz","upload_url":")" + storage.url("/put") + R"("})"));
        service.server().on("POST", "/api/v1/asc/reports", FakeReply::json(R"({"saved":{}})"));
        const QByteArray plan = QJsonDocument(largeSegmentPlan()).toJson(QJsonDocument::Compact);
        service.server().on("GET", "/api/v1/asc/plan", [&service, &asc, plan](const RecordedRequest &) {
            // Each sync starts here: the previous sync's recorded requests can go.
            service.server().clearRequests();
            asc.server().clearRequests();
            return FakeReply::json(plan);
        });
        const QByteArray line = service.baseUrl().toEncoded() + ' ' + asc.apiRoot().toEncoded() + '\n';
        if (write(report, line.constData(), size_t(line.size())) != ssize_t(line.size()))
            return;
        close(report);
        char byte;
        while (read(untilClosed, &byte, 1) > 0) { }
    }

    pid_t m_child = -1;
    int m_toChild = -1;
};

// One analytics instance whose only segment is state.range(0) MB: downloaded, then stored through the
// service, with the fakes in a child process.
void BM_LargeSegment(benchmark::State &state)
{
    const qsizetype size = qsizetype(state.range(0)) * 1024 * 1024;
    FakesInChild fakes(size);
    if (!fakes.ready()) {
        state.SkipWithError("the fakes' process did not start");
        return;
    }
    CurlTransport transport;
    FakeClock clock;
    FakeSleeper sleeper { &clock };
    const ThrowawayKey key = ThrowawayKey::generate();
    AppleClientSettings settings { std::chrono::milliseconds(0), 0 };
    settings.apiRoot = fakes.ascRoot;
    QTemporaryDir scratch;
    SyncEngine::Limits limits;
    limits.scratchFolder = scratch.path();

    qint64 peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const qint64 before = peakResidentBytes();
        state.ResumeTiming();
        AppleClient apple(AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY123"), key.pkcs8Pem() }, transport,
            sleeper, clock, settings, [](int) { return 0; });
        SyncEngine engine(VelmoraAPI(fakes.serviceBase, QString::fromLatin1(FakeVelmoraService::kToken), transport,
                              QStringLiteral("1.0 (1); Test OS 1")),
            apple, QStringLiteral("85012345"), QStringLiteral("2026-03-05"), limits, [](QString) { }, sleeper);
        const auto result = engine.run();
        if (!result || result->itemsSent != 1) {
            state.SkipWithError("the sync did not store the segment");
            return;
        }
        peakAbove = std::max(peakAbove, peakResidentBytes() - before);
    }
    state.counters["peak_MB_above_start"] = double(peakAbove) / (1024.0 * 1024.0);
    state.counters["segment_MB"] = double(size) / (1024.0 * 1024.0);
    state.counters["peak_over_segment"] = double(peakAbove) / double(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LargeSegment)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A small sync (the key check, two Sales days and one review page) with the sync's own pacing and real
// waits. Every App Store Connect request but the first waits for its turn, so the floor is close to
// requests × pacing and the ratio shows what the engine and the loopback add on top.
void BM_PacedSync(benchmark::State &state)
{
    Bench bench;
    QStringList days;
    for (const char *day : { "2026-03-01", "2026-03-02" }) {
        bench.asc.setSalesReport(QStringLiteral("SALES"), QString::fromLatin1(day),
            FakeReply::text(gzipCompress("Provider\tSKU\tUnits\nAPPLE\tPAL1\t3\n"), 200, "application/a-gzip"));
        days.append(QString::fromLatin1(day));
    }
    QJsonObject plan = basePlan();
    plan.insert(QStringLiteral("sales"), QJsonObject { { QStringLiteral("dates"), QJsonArray::fromStringList(days) } });
    plan.insert(QStringLiteral("reviews"),
        QJsonArray { QJsonObject { { QStringLiteral("app_store_id"), kAppId }, { QStringLiteral("pages"), 1 } } });

    const AppleClientSettings paced = AppleClientSettings::forSync();
    RealSleeper realSleeper;
    SystemClock systemClock;
    qint64 appleRequests = 0;
    std::chrono::duration<double> spent { 0 };
    for (auto _ : state) {
        bench.setPlan(plan);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.sync(paced, realSleeper, systemClock));
        spent += std::chrono::steady_clock::now() - start;
        appleRequests += bench.asc.requests().size();
    }
    const double iterations = double(state.iterations());
    const double perSync = double(appleRequests) / iterations;
    const double floorSeconds = perSync * std::chrono::duration<double>(paced.pacing).count();
    state.counters["asc_requests_per_sync"] = perSync;
    state.counters["pacing_floor_s"] = floorSeconds;
    state.counters["sync_s"] = spent.count() / iterations;
    // Below 1 when the engine adds little: the first request does not wait for its turn.
    state.counters["time_over_floor"] = floorSeconds > 0 ? spent.count() / iterations / floorSeconds : 0.0;
}
BENCHMARK(BM_PacedSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
