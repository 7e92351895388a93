// The engine's way to the service: batched posts of upload envelopes and large files.
#include "sync/SyncEngine.h"

#include "platform/Log.h"
#include "platform/Saturating.h"
#include "sync/UploadEnvelope.h"

namespace velmora {

// Decides how a file travels. Up to and including largeFileBytes it goes inside the item; above
// that it is uploaded first and the item carries only the returned path. Exactly one member of the
// result is set.
Expected<SyncEngine::StoredFile, SyncFailure> SyncEngine::uploadLargeFile(const QByteArray &file)
{
    if (file.size() <= m_limits.largeFileBytes)
        return StoredFile { file, std::nullopt };
    auto path = m_api.upload(file, m_stop);
    if (!path)
        return Unexpected(fromService(path.error()));
    return StoredFile { std::nullopt, std::move(*path) };
}

SyncEngine::Step SyncEngine::sendItems(const QList<QByteArray> &items, bool finish)
{
    const qsizetype count = items.size();
    if (finish)
        report(QStringLiteral("Finishing up"));
    else
        report(QStringLiteral("Uploading %1 %2").arg(count).arg(count == 1 ? QStringLiteral("file") : QStringLiteral("files")));

    // Built once, so each retry posts the same bytes. The problems go out only with the finishing
    // post.
    QByteArray body = UploadEnvelope::write(m_uploadApps, m_access,
        finish ? std::optional<QStringList>(m_problems) : std::nullopt, finish, items);

    std::size_t attempt = 0;
    for (;;) {
        // Counts attempts, failed ones included, whereas m_itemsSent grows only after an accepted
        // post.
        ++m_requestsSent;
        auto answer = m_api.sendASCReports(body, m_stop);
        if (answer) {
            m_itemsSent += count;
            if (answer->saved) {
                for (auto it = answer->saved->cbegin(); it != answer->saved->cend(); ++it)
                    // The service's counts are outside input: a total at the 64-bit edge stays there.
                    m_saved[it.key()] = saturatedSum(m_saved.value(it.key()), it.value());
            }
            if (answer->plan)
                m_latestPlan = std::move(answer->plan);
            return Done {};
        }

        const VelmoraFailure &failure = answer.error();
        const VelmoraError *error = failure.serviceError();
        // Must come before the retry test, or a stopped run would go on posting. It also
        // guarantees that error is not null below.
        if (failure.isCancelled() || stopped() || !error)
            return Unexpected(fromService(failure));
        const bool passing = (error->kind == VelmoraError::Kind::Http && error->status >= 500)
            || error->kind == VelmoraError::Kind::Unreachable;
        if (passing) {
            // Each delay is used once, so three delays allow four posts before the failure is
            // returned.
            if (attempt >= m_limits.postRetryDelays.size())
                return Unexpected(SyncFailure(SyncError::server(serviceErrorMessage(*error))));
            qCInfo(lcSync, "Upload failed, trying again in %lld s",
                qlonglong(std::chrono::duration_cast<std::chrono::seconds>(m_limits.postRetryDelays[attempt]).count()));
            if (!m_sleeper.sleepFor(m_limits.postRetryDelays[attempt], m_stop))
                return Unexpected(SyncFailure::cancelled());
            ++attempt;
            continue;
        }
        // A body that is too large is halved, in order: five items become two and then three, each
        // half with its own retries. A single item or a finishing post cannot be split and fails
        // below.
        if (error->kind == VelmoraError::Kind::TooLarge && !finish && count >= 2) {
            // Frees the rejected body before the recursion, which builds new ones.
            body.clear();
            const qsizetype half = count / 2;
            if (auto done = sendItems(items.mid(0, half), false); !done)
                return done;
            return sendItems(items.mid(half), false);
        }
        return Unexpected(fromService(failure));
    }
}

// A full batch returned by the batcher does not contain this item, which stays held until a later
// add or takeAll. Done therefore means accepted, not yet posted.
SyncEngine::Step SyncEngine::handOver(QByteArray item)
{
    ++m_produced;
    if (auto full = m_batcher.add(std::move(item)))
        return sendItems(*full, false);
    return Done {};
}

} // namespace velmora
