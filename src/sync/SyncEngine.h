#pragma once

#include "appstoreconnect/AppleClient.h"
#include "appstoreconnect/KeyCheck.h"
#include "platform/Expected.h"
#include "platform/Sleeper.h"
#include "service/VelmoraAPI.h"
#include "sync/SyncError.h"
#include "sync/SyncOutcome.h"
#include "sync/UploadBatcher.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {

// One sync of the user's App Store Connect data to the Velmora service: the service's plan, the key
// check, then rounds of Sales and subscriber days, App Analytics instances and customer review pages,
// uploaded in batches, and a finishing upload. A worker: construct it on any thread, call run() once on a
// worker thread; it makes one request at a time and checks the stop token between steps.
class SyncEngine final
{
public:
    struct Limits
    {
        qint64 maxBodyBytes = 3'000'000; // estimated upload body a batch stays under
        int maxItems = 40; // items per batch
        qint64 largeFileBytes = 2'000'000; // files above it go to the service's file storage
        int maxRounds = 40;
        std::vector<std::chrono::milliseconds> postRetryDelays { std::chrono::seconds(2), std::chrono::seconds(5),
            std::chrono::seconds(15) }; // waits before the retries of a failed upload
        // Where analytics segments wait, one file each (0600, removed afterwards), between their download
        // and their upload; the user's cache folder when empty.
        QString scratchFolder;
        // Largest analytics segment accepted, checked as its bytes arrive: far above the large-file
        // threshold, so that a big day still passes while a runaway answer does not.
        qint64 maxSegmentBytes = 512LL * 1024 * 1024;
        // Largest Sales report accepted once unpacked: its check stops there rather than inflate a bomb.
        qint64 maxReportBytes = 256LL * 1024 * 1024;
    };

    // Receives short texts for the status line, on the worker thread.
    using Progress = std::function<void(QString)>;

    // `apple` and `sleeper` must outlive the engine. `today` is "yyyy-MM-dd" in Los Angeles time.
    SyncEngine(VelmoraAPI api, AppleClient &apple, std::optional<QString> vendor, QString today, Limits limits,
        Progress progress, Sleeper &sleeper);
    SyncEngine(const SyncEngine &) = delete;
    SyncEngine &operator=(const SyncEngine &) = delete;

    // The whole sync. Ends with the outcome, or with a SyncFailure: a SyncError for the user, a stop
    // (cancellation, which is no error), or an unexpected failure with its description. Call it once.
    Expected<SyncOutcome, SyncFailure> run(std::stop_token stop = {});

    // The one sentence for a service-client failure during a sync.
    static QString serviceErrorMessage(const VelmoraError &error);

private:
    using Step = Expected<Done, SyncFailure>;
    // What the analytics step's one App Store Connect handler catches, or what passes through it.
    using AnalyticsFailure = std::variant<AppleError, SyncFailure>;
    using AnalyticsStep = Expected<Done, AnalyticsFailure>;
    // (inline file, storage path): exactly one is present.
    using StoredFile = std::pair<std::optional<QByteArray>, std::optional<QString>>;
    // An instance's downloaded segments, in order; each file is removed when it is dropped.
    using SegmentFiles = std::vector<std::unique_ptr<QTemporaryFile>>;

    Step syncRounds(SyncPlan &current, int &rounds);

    // Uploads
    Expected<StoredFile, SyncFailure> uploadLargeFile(const QByteArray &file);
    Step sendItems(const QList<QByteArray> &items, bool finish);
    Step handOver(QByteArray item);

    // Sales and subscriber reports
    Step handleSalesFailure(int status, const QString &detail);
    Step syncSalesReports(SalesReportKind kind, const QStringList &days);
    Expected<std::optional<QByteArray>, SyncFailure> finishSubscriptionSummary(const QStringList &days);
    bool isWholeReport(const QString &kind, const QString &day, const QByteArray &file);

    // App Analytics
    AppleResult<QList<ReportInstanceRef>> cachedInstances(const QString &reportId, const QString &granularity);
    AppleResult<std::optional<SegmentFiles>> downloadSegments(const QString &instanceId);
    AppleResult<SegmentFiles> downloadSegmentFiles(const QStringList &addresses);
    std::unique_ptr<QTemporaryFile> newSegmentFile() const;
    Step syncAnalytics(const SyncPlan &plan);
    AnalyticsStep analyticsOfApps(const SyncPlan &plan);
    AnalyticsStep analyticsOfTriple(const PlanApp &app, const QList<ReportRequest> &requests,
        const AnalyticsReportSpec &spec, const QString &granularity, const AnalyticsPlan &plan);

    // Customer reviews
    Step syncReviews(const SyncPlan &plan);

    // The run's stop once it is requested, else nothing. A step returns it between requests, and a
    // failure that arrives after it is the stop, never an error to word.
    std::optional<SyncFailure> stopped() const;
    // Apple's answer for the step to word; none for any other failure, and none once the run is stopping
    // (a stop can surface as a transport error): fromApple words those.
    const AppleError *appleErrorToWord(const AppleFailure &failure) const;

    // Failure wording
    SyncFailure fromService(const VelmoraFailure &failure) const;
    SyncFailure fromApple(const AppleFailure &failure) const;
    void report(const QString &text) const;
    static void addOnce(QStringList &list, const QString &sentence);

    // Inputs
    VelmoraAPI m_api;
    AppleClient &m_apple;
    std::optional<QString> m_vendor;
    QString m_today;
    Limits m_limits;
    Progress m_progress;
    Sleeper &m_sleeper;
    std::stop_token m_stop;

    // State of the one run; rounds share it.
    QList<UploadApp> m_uploadApps;
    KeyAccess m_access;
    QStringList m_problems;
    QStringList m_localIssues;
    QList<PlanApp> m_visibleApps;
    QMap<qint64, QList<ReportRequest>> m_requestsByApp;
    QSet<QString> m_fetched; // what this run already did, so later rounds skip it
    QSet<QString> m_blocked; // analytics (app, report, granularity) streams held back until the next sync
    QSet<QString> m_skipped; // steps stopped for the rest of the run
    QHash<QString, QList<NamedResource>> m_reportsCache;
    QHash<QString, QList<ReportInstanceRef>> m_instancesCache;
    UploadBatcher m_batcher;
    std::optional<SyncPlan> m_latestPlan;
    int m_produced = 0;
    QMap<QString, qint64> m_saved;
    qint64 m_itemsSent = 0;
    qint64 m_requestsSent = 0;
    bool m_ran = false;
};

} // namespace velmora
