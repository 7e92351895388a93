// Daily Sales, subscriber and subscription summary reports. The files are forwarded as App Store
// Connect delivers them, once they are known to be whole gzip files; nothing here reads them.
#include "sync/SyncEngine.h"

#include "platform/Log.h"
#include "sync/Gzip.h"
#include "sync/ReportItem.h"

namespace velmora {

namespace {

// One entry covers every report kind: once handleSalesFailure puts it into m_skipped,
// syncSalesReports returns at once for any kind, while finishSubscriptionSummary does not look at
// it.
const QString kSalesStep = QStringLiteral("sales");

QString salesRetrySentence()
{
    return QStringLiteral("Some Sales reports couldn't be read. They'll be tried again next sync.");
}

// The word goes into the item, the m_fetched key and the progress text, so a changed word also
// changes what is sent. The summary case leaves the switch for the last return, which gives every
// path a value.
QString kindWord(SalesReportKind kind)
{
    switch (kind) {
    case SalesReportKind::Sales:
        return QStringLiteral("sales");
    case SalesReportKind::Subscriber:
        return QStringLiteral("subscriber");
    case SalesReportKind::SubscriptionSummary:
        break;
    }
    return QStringLiteral("subscription_summary");
}

} // namespace

// Sorts a failed request by how far it reaches. Only a 401 returns an error and so ends the
// caller's work; the other statuses are noted in the engine's state and give Done.
SyncEngine::Step SyncEngine::handleSalesFailure(int status, const QString &detail)
{
    // A 400 can have other causes, so the detail must mention the vendor in some letter case; any
    // other 400 falls through to the retry branch at the end.
    if (status == 400 && detail.contains(QLatin1String("vendor"), Qt::CaseInsensitive)) {
        m_access.sales = false;
        addOnce(m_problems,
            QStringLiteral("App Store Connect doesn't know vendor number ") + m_vendor.value_or(QString())
                + QStringLiteral(". It's at the top of Payments and Financial Reports."));
        return Done {};
    }
    if (status == 401)
        return Unexpected(SyncFailure(SyncError::appleRejected()));
    if (status == 403) {
        m_access.sales = false;
        addOnce(m_problems,
            QStringLiteral("This key can't read Sales reports. Give it the Sales role in App Store Connect."));
        return Done {};
    }
    // m_access.sales stays as it was, because this failure says nothing about the key's rights;
    // finishSubscriptionSummary can therefore still make its own attempt.
    m_skipped.insert(kSalesStep);
    addOnce(m_localIssues, salesRetrySentence());
    qCCritical(lcSync, "Sales report failed: %d %s", status, qUtf8Printable(redactedForLog(detail)));
    return Done {};
}

// A body cut short or not gzip at all is not uploaded as a report: that one report waits for the next
// sync (the service still lists its day), and the run goes on.
bool SyncEngine::isWholeReport(const QString &kind, const QString &day, const QByteArray &file)
{
    if (gzipIsWhole(file, m_limits.maxReportBytes, m_stop))
        return true;
    // The gzip check is given m_stop as well, so false may mean a stopped run and not a bad file.
    // Asking here first keeps a retry notice from being added for a file that was never judged.
    if (stopped())
        return false; // the run is ending; the report is fetched again next time
    addOnce(m_localIssues, salesRetrySentence());
    qCWarning(lcSync, "The %s report of %s is not a whole gzip file, not uploaded", qUtf8Printable(kind),
        qUtf8Printable(day));
    return false;
}

// Asks for the days one by one in the order given and hands over one item for each answer, except
// for a report that is not whole.
SyncEngine::Step SyncEngine::syncSalesReports(SalesReportKind kind, const QStringList &days)
{
    if (!m_vendor || m_access.sales == false || m_skipped.contains(kSalesStep))
        return Done {};
    const QString word = kindWord(kind);
    QStringList pending;
    // Days already fetched are dropped before the loop so that the progress text counts only real
    // requests: of five days with two fetched, it runs from "1 of 3" to "3 of 3".
    for (const QString &day : days) {
        if (!m_fetched.contains(word + QLatin1Char(':') + day))
            pending.append(day);
    }

    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (const std::optional<SyncFailure> stop = stopped())
            return Unexpected(*stop);
        const QString &day = pending.at(i);
        report(QStringLiteral("Syncing %1, %2 of %3 days").arg(word).arg(i + 1).arg(pending.size()));

        auto answer = m_apple.salesReport(*m_vendor, day, kind, m_stop);
        if (!answer) {
            if (const AppleError *error = appleErrorToWord(answer.error())) {
                if (auto handled = handleSalesFailure(error->status, error->detail); !handled)
                    return handled;
                // A handled failure ends the whole call, not just this day: by now either
                // m_access.sales is false or the skip entry is set, and both hold for the
                // remaining days too.
                return Done {};
            }
            return Unexpected(fromApple(answer.error()));
        }
        // Marked as soon as an answer arrives and before the file is checked, so a day with a
        // broken file is not requested again while the entry stands. A failed request leaves no
        // mark.
        m_fetched.insert(word + QLatin1Char(':') + day);

        // Starts as "rows" with neither data nor a storage path. A stored report fills exactly one
        // of the two; the other answers change the status and leave both empty.
        ReportItem::FileItem item { word, day, QStringLiteral("rows"), std::nullopt, std::nullopt };
        switch (answer->kind) {
        case SalesReportAnswer::Kind::Report: {
            // This continue belongs to the for loop, so handOver below is passed over and the next
            // day is requested.
            if (!isWholeReport(word, day, answer->report))
                continue;
            auto stored = uploadLargeFile(answer->report);
            if (!stored)
                return Unexpected(stored.error());
            std::tie(item.data, item.storagePath) = std::move(*stored);
            break;
        }
        case SalesReportAnswer::Kind::NoSales:
            item.status = QStringLiteral("none");
            break;
        case SalesReportAnswer::Kind::NotAvailable:
            item.status = QStringLiteral("not_ready");
            break;
        }
        if (auto done = handOver(item.encode()); !done)
            return done;
    }
    return Done {};
}

// Walks the days in order and returns the encoded item of the first one that has an answer,
// leaving the sending to the caller. With three days where the first is not available and the
// second has no sales, the second gives a "none" item and the third is never requested. An empty
// optional means there is nothing to send.
Expected<std::optional<QByteArray>, SyncFailure> SyncEngine::finishSubscriptionSummary(const QStringList &days)
{
    // A passing Sales failure earlier in the run ("sales" skipped) does not stop the summary.
    if (!m_vendor || m_access.sales == false || days.isEmpty())
        return std::optional<QByteArray>();
    const QString word = kindWord(SalesReportKind::SubscriptionSummary);
    for (const QString &day : days) {
        auto answer = m_apple.salesReport(*m_vendor, day, SalesReportKind::SubscriptionSummary, m_stop);
        if (!answer) {
            const AppleError *error = appleErrorToWord(answer.error());
            if (!error)
                return Unexpected(fromApple(answer.error()));
            // Only a rejected key is passed on as a failure. Any other Apple status, 403 included,
            // is logged and gives up the summary without touching m_access or the problem lists.
            if (error->status == 401)
                return Unexpected(SyncFailure(SyncError::appleRejected()));
            qCCritical(lcSync, "Subscription report failed: %d", error->status);
            return std::optional<QByteArray>();
        }
        ReportItem::FileItem item { word, day, QStringLiteral("none"), std::nullopt, std::nullopt };
        switch (answer->kind) {
        case SalesReportAnswer::Kind::NotAvailable:
            // The one answer that moves on to the next day; unlike in syncSalesReports, no
            // "not_ready" item is made for it.
            continue;
        case SalesReportAnswer::Kind::NoSales:
            break;
        case SalesReportAnswer::Kind::Report: {
            // A broken file ends the search; later days are not tried in its place.
            if (!isWholeReport(word, day, answer->report))
                return std::optional<QByteArray>();
            auto stored = uploadLargeFile(answer->report);
            if (!stored)
                return Unexpected(stored.error());
            item.status = QStringLiteral("rows");
            std::tie(item.data, item.storagePath) = std::move(*stored);
            break;
        }
        }
        return std::optional<QByteArray>(item.encode());
    }
    return std::optional<QByteArray>();
}

} // namespace velmora
