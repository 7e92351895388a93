#pragma once

// A sync against loopback fakes of the Velmora service and App Store Connect, run on the test's thread.

#include "appstoreconnect/AppleClient.h"
#include "platform/CurlTransport.h"
#include "platform/Json.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/IdleCapTransport.h"
#include "support/ThrowawayKey.h"
#include "sync/Gzip.h"
#include "sync/SyncEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace velmora::test {

inline QJsonObject jsonObject(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// A whole gzip file of exactly `size` bytes (at least 40): a short report padded with a header comment.
inline QByteArray gzipFileOfSize(qsizetype size)
{
    QByteArray packed = gzipCompress("Provider\tSKU\tUnits\n");
    const qsizetype pad = size - packed.size() - 1;
    packed[3] = char(packed[3] | 0x10); // FCOMMENT: a zero-terminated comment follows the fixed header
    packed.insert(10, QByteArray(pad, 'c') + '\0');
    return packed;
}

class SyncFixture
{
public:
    static constexpr qint64 kAppId = 1111111111;
    static constexpr qint64 kOtherAppId = 2222222222;

    // With liveRequests, each app has a live ongoing analytics request, so that the key check creates none.
    explicit SyncFixture(bool liveRequests = true)
    {
        asc.setApps({ FakeApp { kAppId, QStringLiteral("Pal"), QStringLiteral("com.example.pal"), QStringLiteral("PAL1") },
            FakeApp { kOtherAppId, QStringLiteral("Zed"), QStringLiteral("com.example.zed"), QStringLiteral("ZED1") } });
        if (liveRequests) {
            asc.addReportRequest(kAppId, true, QStringLiteral("req-pal"));
            asc.addReportRequest(kOtherAppId, true, QStringLiteral("req-zed"));
        }
        // Every large file gets its own stored path.
        const QByteArray target = service.server().url(QStringLiteral("storage/put")).toEncoded();
        service.server().on("POST", "/api/v1/asc/uploads", [this, target](const RecordedRequest &) {
            const int n = ++m_uploads;
            return FakeReply::json(R"({"path":"stored/)" + QByteArray::number(n) + R"(.gz","upload_url":")" + target + R"("})");
        });
    }

    // The plan for the two fake apps with nothing to fetch; tests add what they need.
    static QJsonObject plan()
    {
        return QJsonObject {
            { QStringLiteral("apps"),
                QJsonArray {
                    QJsonObject { { QStringLiteral("id"), QStringLiteral("a1") }, { QStringLiteral("app_store_id"), kAppId },
                        { QStringLiteral("name"), QStringLiteral("Pal") } },
                    QJsonObject { { QStringLiteral("id"), QStringLiteral("a2") }, { QStringLiteral("app_store_id"), kOtherAppId },
                        { QStringLiteral("name"), QStringLiteral("Zed") } },
                } },
        };
    }
    static QJsonObject dates(const QStringList &days)
    {
        return QJsonObject { { QStringLiteral("dates"), QJsonArray::fromStringList(days) } };
    }

    // Replies queue per route, so each of these is scripted once per test (run() adds the defaults).
    void setPlan(const QJsonObject &plan)
    {
        m_planScripted = true;
        service.server().on("GET", "/api/v1/asc/plan", FakeReply::json(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
    }
    // How the file storage answers PUTs (200 unless told).
    void onTransfer(FakeReply reply)
    {
        m_transferScripted = true;
        service.server().on("PUT", "/storage/put", std::move(reply));
    }
    void onReports(FakeReply reply)
    {
        m_reportsScripted = true;
        service.server().on("POST", "/api/v1/asc/reports", std::move(reply));
    }
    void onReports(FakeHandler handler)
    {
        m_reportsScripted = true;
        service.server().on("POST", "/api/v1/asc/reports", std::move(handler));
    }

    AppleClientSettings appleSettings() const
    {
        AppleClientSettings settings;
        settings.pacing = std::chrono::milliseconds(0);
        settings.maxRetries = 0;
        settings.apiRoot = asc.apiRoot();
        return settings;
    }

    SyncEngine &engine(SyncEngine::Limits limits = {}, std::optional<QString> vendor = QStringLiteral("85012345"))
    {
        if (!m_planScripted)
            setPlan(plan());
        if (!m_transferScripted)
            onTransfer(FakeReply::text({}, 200));
        if (!m_reportsScripted)
            onReports(FakeReply::json(R"({"saved":{}})")); // every upload is saved, no next plan
        if (limits.scratchFolder.isEmpty())
            limits.scratchFolder = scratch.path();
        m_apple = std::make_unique<AppleClient>(
            AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY123"), m_key.pkcs8Pem() }, appleTransport,
            appleSleeper, clock, appleSettings(), [](int) { return 0; });
        m_engine = std::make_unique<SyncEngine>(service.api(), *m_apple, std::move(vendor), QStringLiteral("2026-03-05"),
            std::move(limits), [this](QString text) {
                if (onProgress)
                    onProgress(text);
                std::lock_guard lock(m_progressMutex);
                progress.append(std::move(text));
            }, sleeper);
        return *m_engine;
    }

    Expected<SyncOutcome, SyncFailure> run(SyncEngine::Limits limits = {},
        std::optional<QString> vendor = QStringLiteral("85012345"), std::stop_token stop = {})
    {
        return engine(std::move(limits), std::move(vendor)).run(stop);
    }

    // A run on a worker thread, stopped once `underWay` holds: its result, and how long it took to end
    // after the stop (-1 when `underWay` never held). Hanging replies are released afterwards.
    struct StoppedRun
    {
        std::optional<Expected<SyncOutcome, SyncFailure>> result;
        qint64 msToEnd = -1;
    };
    StoppedRun runAndStopWhen(const std::function<bool()> &underWay)
    {
        SyncEngine &running = engine();
        StoppedRun run;
        std::stop_source stop;
        std::jthread worker([&] { run.result.emplace(running.run(stop.get_token())); });
        const bool reached = QTest::qWaitFor(underWay, 20000);
        QElapsedTimer timer;
        timer.start();
        stop.request_stop();
        if (!reached) {
            service.server().releaseHangs();
            asc.server().releaseHangs();
        }
        worker.join();
        if (reached)
            run.msToEnd = timer.elapsed();
        service.server().releaseHangs();
        asc.server().releaseHangs();
        return run;
    }

    // The posted upload envelopes, decoded.
    QList<QJsonObject> envelopes()
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : service.server().requests("POST", "/api/v1/asc/reports"))
            bodies.append(jsonObject(request.body));
        return bodies;
    }
    // Every item of every envelope, in upload order.
    QList<QJsonObject> items()
    {
        QList<QJsonObject> all;
        for (const QJsonObject &envelope : envelopes()) {
            for (const QJsonValue &item : envelope.value(QStringLiteral("items")).toArray())
                all.append(item.toObject());
        }
        return all;
    }
    QList<QJsonObject> itemsOfType(const QString &type)
    {
        QList<QJsonObject> found;
        for (const QJsonObject &item : items()) {
            if (item.value(QStringLiteral("type")).toString() == type)
                found.append(item);
        }
        return found;
    }
    // What the engine left in its scratch folder.
    QStringList scratchFiles() const { return QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden); }

    // App Store Connect requests to a path (the key check's included).
    QList<RecordedRequest> ascRequests(const QByteArray &path) { return asc.server().requests("GET", path); }
    QList<RecordedRequest> salesRequests(const QString &reportType)
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : ascRequests("/v1/salesReports")) {
            const QUrlQuery query(QString::fromLatin1(request.query));
            if (query.queryItemValue(QStringLiteral("filter[reportType]"), QUrl::FullyDecoded) == reportType)
                found.append(request);
        }
        return found;
    }

    QTemporaryDir scratch; // where downloaded segments wait
    FakeVelmoraService service;
    FakeAppStoreConnect asc;
    CurlTransport curl;
    IdleCapTransport appleTransport { curl }; // setCap() shortens App Store Connect's time-outs
    FakeClock clock;
    FakeSleeper appleSleeper { &clock };
    FakeSleeper sleeper; // the engine's own waits (upload retries)
    QStringList progress; // read it once the run is over
    std::function<void(const QString &)> onProgress; // called on the engine's thread

private:
    ThrowawayKey m_key = ThrowawayKey::generate();
    std::atomic<int> m_uploads { 0 };
    std::mutex m_progressMutex;
    bool m_planScripted = false;
    bool m_transferScripted = false;
    bool m_reportsScripted = false;
    std::unique_ptr<AppleClient> m_apple;
    std::unique_ptr<SyncEngine> m_engine;
};

} // namespace velmora::test
