// App Analytics: for every visible app, the instances of the planned reports that the service does not
// hold yet, downloaded segment by segment and uploaded as analytics items. The step only uses the
// report requests the key check found; it never creates one.
#include "sync/SyncEngine.h"

#include "platform/Log.h"
#include "platform/Loopback.h"
#include "sync/AnalyticsPlanner.h"
#include "sync/ReportItem.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace velmora {

namespace {

// Entry in m_skipped that keeps later rounds of the same run from starting this step again.
const QString kAnalyticsStep = QStringLiteral("analytics");

// Segment files are pre-signed addresses on Apple's storage. They are fetched without the key's
// token, only over https (plain http only to this machine, for local fakes).
std::optional<QUrl> segmentUrl(const QString &text)
{
    // StrictMode turns a malformed address into an invalid URL instead of letting Qt repair it
    // into a different one.
    const QUrl url(text, QUrl::StrictMode);
    return isSecureOrLoopback(url) ? std::optional<QUrl>(url) : std::nullopt;
}

} // namespace

// Lists a report's instances once per run and answers later rounds from m_instancesCache. Only a
// successful listing is stored, an empty one included, so an instance that Apple adds during the
// run is not seen until the next sync.
AppleResult<QList<ReportInstanceRef>> SyncEngine::cachedInstances(const QString &reportId, const QString &granularity)
{
    const QString key = reportId + QLatin1Char(':') + granularity;
    if (auto cached = m_instancesCache.constFind(key); cached != m_instancesCache.cend())
        return *cached;
    auto instances = m_apple.instances(reportId, granularity, m_stop);
    if (instances)
        m_instancesCache.insert(key, *instances);
    return instances;
}

// Returns an open, empty file that the caller owns, or null when the folder or the file can't be
// created.
std::unique_ptr<QTemporaryFile> SyncEngine::newSegmentFile() const
{
    QString folder = m_limits.scratchFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder))
            return nullptr;
        // Only a folder created here is narrowed to its owner; one that already existed keeps its
        // permissions.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // QTemporaryFile creates the file for the user alone (0600) and removes it when it is destroyed; where
    // the file system allows, it never even gets a name, so not even a crash leaves it behind.
    auto file = std::make_unique<QTemporaryFile>(dir.filePath(QStringLiteral("segment-XXXXXX.gz")));
    if (!file->open())
        return nullptr;
    return file;
}

// All or nothing: the first failure drops the local list, which deletes the files already
// downloaded. The files keep the order of the addresses. Failures on this side carry status 0,
// while a refused download keeps its HTTP status for the callers to judge.
AppleResult<SyncEngine::SegmentFiles> SyncEngine::downloadSegmentFiles(const QStringList &addresses)
{
    SegmentFiles files;
    for (const QString &address : addresses) {
        const auto url = segmentUrl(address);
        if (!url)
            return Unexpected(AppleFailure(AppleError { 0, QStringLiteral("Bad segment URL") }));
        auto file = newSegmentFile();
        if (!file) {
            qCWarning(lcSync, "No temporary file for a segment in the cache folder");
            return Unexpected(AppleFailure(AppleError { 0, QStringLiteral("No room for a report download") }));
        }
        // The body goes straight to the file: a segment never sits in memory whole.
        HttpRequest request;
        request.url = *url;
        request.maxResponseBytes = m_limits.maxSegmentBytes;
        request.responseFile = file.get();
        auto answer = m_apple.send(std::move(request), false, m_stop);
        if (!answer)
            return Unexpected(answer.error());
        // An answer with an error status still counts as an answer to send(), so the status has to
        // be checked before the file is taken for a segment.
        if (answer->status < 200 || answer->status > 299) {
            return Unexpected(AppleFailure(
                AppleError { answer->status, QStringLiteral("Report download answered ") + QString::number(answer->status) }));
        }
        files.push_back(std::move(file));
    }
    return files;
}

// Has three results: the files, an empty optional when Apple lists no segments for the instance,
// or a failure. It makes at most two listings and two download attempts, and the second attempt
// fetches every segment again.
AppleResult<std::optional<SyncEngine::SegmentFiles>> SyncEngine::downloadSegments(const QString &instanceId)
{
    auto addresses = m_apple.segments(instanceId, m_stop);
    if (!addresses)
        return Unexpected(addresses.error());
    bool mayRetry = true;
    for (;;) {
        // Tested inside the loop so that an empty second listing also means "no segments" and not
        // a successful download of zero files.
        if (addresses->isEmpty())
            return std::optional<SegmentFiles>();
        auto files = downloadSegmentFiles(*addresses);
        if (files)
            return std::optional<SegmentFiles>(std::move(*files));
        // Null once a stop is requested, so a stopped run doesn't list and download again.
        const AppleError *error = appleErrorToWord(files.error());
        if (!error || error->lasting || !mayRetry)
            return Unexpected(files.error());
        // Pre-signed addresses expire; a fresh listing gives new ones.
        qCInfo(lcSync, "Segment download failed (%d), listing again", error->status);
        mayRetry = false;
        addresses = m_apple.segments(instanceId, m_stop);
        if (!addresses)
            return Unexpected(addresses.error());
    }
}

// Decides what a failure of the analytics work means for the whole run. A 401 ends the sync, a 403
// switches analytics off and tells the user, and any other Apple error skips the step until the
// next sync. In the last two cases the step still returns Done, so reviews and the finishing
// upload go ahead.
SyncEngine::Step SyncEngine::syncAnalytics(const SyncPlan &plan)
{
    if (m_access.analytics == AnalyticsAccess::Off || m_skipped.contains(kAnalyticsStep) || m_visibleApps.isEmpty())
        return Done {};
    auto done = analyticsOfApps(plan);
    if (done)
        return Done {};
    // A stop, a failed upload or an unreadable file arrives as a SyncFailure and ends the run
    // unchanged.
    if (const auto *passing = std::get_if<SyncFailure>(&done.error()))
        return Unexpected(*passing);

    // The variant has just two alternatives, so after the test above this get can't throw.
    const AppleError &error = std::get<AppleError>(done.error());
    if (error.status == 401)
        return Unexpected(SyncFailure(SyncError::appleRejected()));
    if (error.status == 403) {
        // The check at the top of syncAnalytics reads this, so later rounds ask Apple nothing
        // more; the outcome reports it too.
        m_access.analytics = AnalyticsAccess::Off;
        addOnce(m_problems,
            QStringLiteral("This key can't read App Analytics reports. Give it the Sales role in App Store Connect."));
        return Done {};
    }
    m_skipped.insert(kAnalyticsStep);
    addOnce(m_localIssues, QStringLiteral("Some analytics reports couldn't be read. They'll be tried again next sync."));
    qCCritical(lcSync, "Analytics failed: %d %s", error.status, qUtf8Printable(redactedForLog(error.detail)));
    return Done {};
}

// Works through every visible app, planned report and granularity in turn. The first failure
// leaves the rest undone.
SyncEngine::AnalyticsStep SyncEngine::analyticsOfApps(const SyncPlan &plan)
{
    for (const PlanApp &app : std::as_const(m_visibleApps)) {
        const QList<ReportRequest> requests = m_requestsByApp.value(app.appStoreId);
        const bool hasOngoing = std::any_of(requests.cbegin(), requests.cend(), [](const ReportRequest &r) { return r.ongoing; });
        // An app with no requests, or only one-time ones, is passed over. NeedsAdmin doesn't stop
        // the step as Off does, so the remaining apps are still read.
        if (!hasOngoing) {
            // Without an ongoing request only an Admin key could start the daily stream.
            if (m_access.analytics == AnalyticsAccess::On)
                m_access.analytics = AnalyticsAccess::NeedsAdmin;
            continue;
        }
        for (const AnalyticsReportSpec &spec : plan.analytics.reports) {
            for (const QString &granularity : spec.granularities) {
                if (auto done = analyticsOfTriple(app, requests, spec, granularity, plan.analytics); !done)
                    return done;
            }
        }
    }
    return Done {};
}

// Gathers the wanted instances from all of the app's requests, sorts them, then downloads, encodes
// and hands over one at a time. Done can also mean that nothing was wanted or that the stream is
// held back.
SyncEngine::AnalyticsStep SyncEngine::analyticsOfTriple(const PlanApp &app, const QList<ReportRequest> &requests,
    const AnalyticsReportSpec &spec, const QString &granularity, const AnalyticsPlan &plan)
{
    // Apple's failures are handled by the step; everything else passes through it.
    const auto fail = [this](const AppleFailure &failure) -> AnalyticsStep {
        if (const AppleError *error = appleErrorToWord(failure))
            return Unexpected(AnalyticsFailure(*error));
        return Unexpected(AnalyticsFailure(fromApple(failure)));
    };
    const QString blockKey = QString::number(app.appStoreId) + QLatin1Char(':') + spec.key + QLatin1Char(':') + granularity;
    if (m_blocked.contains(blockKey))
        return Done {};

    const QRegularExpression pattern(spec.namePattern, QRegularExpression::CaseInsensitiveOption);
    QList<AnalyticsPlanner::Pending> pending;
    for (const ReportRequest &request : requests) {
        // Reports are cached per request and category, so specs of the same category, their
        // granularities and later rounds share one listing.
        const QString reportsKey = request.id + QLatin1Char(':') + spec.category;
        if (!m_reportsCache.contains(reportsKey)) {
            auto reports = m_apple.reports(request.id, spec.category, m_stop);
            if (!reports)
                return fail(reports.error());
            m_reportsCache.insert(reportsKey, *reports);
        }
        // An invalid pattern selects no report, so the triple ends without an error and without
        // items.
        if (!pattern.isValid())
            continue;
        const QList<NamedResource> &reports = m_reportsCache[reportsKey];
        // Takes the first report whose name contains a match; the pattern has to anchor itself if
        // it must cover the whole name.
        const auto report = std::find_if(reports.cbegin(), reports.cend(),
            [&pattern](const NamedResource &r) { return pattern.match(r.name).hasMatch(); });
        if (report == reports.cend())
            continue;

        const QString stateKey = AnalyticsPlanner::stateKey(request.id, spec.key, granularity);
        const auto through = plan.through.constFind(stateKey);
        auto instances = cachedInstances(report->id, granularity);
        if (!instances)
            return fail(instances.error());
        for (const ReportInstanceRef &instance : std::as_const(*instances)) {
            // An instance with an unreadable date is passed over. With no entry in the plan every
            // readable day is wanted; with an entry for the 3rd, an instance of the 3rd is dropped
            // and one of the 4th is kept.
            const auto day = AnalyticsPlanner::processingDay(instance.processingDate);
            if (!day || (through != plan.through.cend() && !(*day > *through)))
                continue;
            pending.append({ instance.id, request.id, request.ongoing, *day, stateKey });
        }
    }
    AnalyticsPlanner::sortPending(pending);
    // Removes what earlier rounds fetched before the loop starts, so the total in the progress
    // text counts only what is left.
    pending.removeIf([this](const AnalyticsPlanner::Pending &entry) {
        return m_fetched.contains(QStringLiteral("analytics:") + entry.instanceId);
    });

    for (qsizetype i = 0; i < pending.size(); ++i) {
        const AnalyticsPlanner::Pending &entry = pending.at(i);
        if (const std::optional<SyncFailure> stop = stopped())
            return Unexpected(AnalyticsFailure(*stop));
        const QString fetchedKey = QStringLiteral("analytics:") + entry.instanceId;
        if (m_fetched.contains(fetchedKey))
            continue; // listed twice in one stream
        report(QStringLiteral("Syncing %1 analytics, %2 of %3").arg(app.name).arg(i + 1).arg(pending.size()));

        auto segments = downloadSegments(entry.instanceId);
        if (!segments)
            return fail(segments.error());
        // The block key holds no request id, so the app's other requests for this report and
        // granularity are held back as well.
        if (!*segments) {
            // Later instances of this stream wait for the next sync, so the service never gets a gap.
            m_blocked.insert(blockKey);
            return Done {};
        }
        // Marking it before the upload loses nothing: from here on each failure is a SyncFailure,
        // which ends the run.
        m_fetched.insert(fetchedKey);

        ReportItem::AnalyticsItem item { app.appStoreId, spec.key, granularity, entry.requestId, entry.ongoing,
            entry.processingDate, std::nullopt, std::nullopt };
        qint64 total = 0;
        for (const auto &file : std::as_const(**segments))
            total += file->size();
        // The sum decides, not the single file. With the default limit, three segments of 800,000
        // bytes make 2,400,000 and all go to storage; a total of exactly 2,000,000 stays inline.
        if (total > m_limits.largeFileBytes) {
            QStringList paths;
            for (const auto &file : std::as_const(**segments)) {
                auto path = m_api.upload(*file, m_stop);
                if (!path)
                    return Unexpected(AnalyticsFailure(fromService(path.error())));
                paths.append(*path);
            }
            item.segmentPaths = std::move(paths);
        } else {
            // Small enough to travel inline in the item.
            QList<QByteArray> small;
            for (const auto &file : std::as_const(**segments)) {
                // readAll() starts at the current position, so without the rewind it could miss
                // bytes the download wrote.
                if (!file->seek(0))
                    return Unexpected(AnalyticsFailure(SyncFailure::unexpected(QStringLiteral("A downloaded report could not be read"))));
                small.append(file->readAll());
            }
            item.segments = std::move(small);
        }
        // Deletes the temporary files now; their content is in storage or in the item.
        segments->reset();
        QByteArray encoded = item.encode();
        // Frees the raw segments so that only the encoded bytes remain in memory during the
        // hand-over.
        item = {};
        if (auto done = handOver(std::move(encoded)); !done)
            return Unexpected(AnalyticsFailure(done.error()));
    }
    return Done {};
}

} // namespace velmora
