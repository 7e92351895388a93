// Customer reviews, newest first with the developer's responses, page by page. A page is forwarded as
// App Store Connect wrote it; only its link to the next page is read.
#include "sync/SyncEngine.h"

#include "service/JSONValue.h"
#include "sync/ReportItem.h"

namespace velmora {

SyncEngine::Step SyncEngine::syncReviews(const SyncPlan &plan)
{
    if (m_access.reviews == false)
        return Done {};
    QHash<qint64, QString> names;
    for (const PlanApp &app : std::as_const(m_visibleApps)) {
        if (!names.contains(app.appStoreId))
            names.insert(app.appStoreId, app.name);
    }

    for (const ReviewPlan &wanted : plan.reviews) {
        const auto name = names.constFind(wanted.appStoreId);
        if (name == names.cend())
            continue;
        const QString fetchedKey = QStringLiteral("reviews:") + QString::number(wanted.appStoreId);
        if (m_fetched.contains(fetchedKey))
            continue;
        m_fetched.insert(fetchedKey);
        report(QStringLiteral("Syncing reviews for ") + *name);

        // A page is handed over only once the next one is read, so the app's final page can say "last".
        QString next = QStringLiteral("/apps/") + QString::number(wanted.appStoreId)
            + QStringLiteral("/customerReviews?limit=200&sort=-createdDate&include=response");
        std::optional<QByteArray> held;
        qint64 pagesWithNext = 0;
        for (;;) {
            // getData sends the key's token only to the App Store Connect host over https; a next link
            // anywhere else fails like an unreadable page.
            auto body = m_apple.getData(next, "GET", std::nullopt, m_stop);
            if (!body) {
                const AppleError *error = appleErrorToWord(body.error());
                if (!error)
                    return Unexpected(fromApple(body.error()));
                if (error->status == 401)
                    return Unexpected(SyncFailure(SyncError::appleRejected()));
                if (error->status == 403) {
                    m_access.reviews = false;
                    addOnce(m_problems,
                        QStringLiteral("This key can't read reviews. Add the Customer Support role in App Store Connect "
                                       "if you want them."));
                    return Done {};
                }
                addOnce(m_localIssues, QStringLiteral("Some reviews couldn't be read. They'll be tried again next sync."));
                if (held) {
                    if (auto done = handOver(ReportItem::reviewPage(wanted.appStoreId, *held, false)); !done)
                        return done;
                }
                break;
            }

            const auto page = JSONValue::parse(*body);
            if (!page)
                return Unexpected(SyncFailure::unexpected(QStringLiteral("A review page is not JSON: ") + page.error().text()));
            std::optional<QString> link;
            if (const auto links = (*page)[QStringLiteral("links")])
                link = (*links)[QStringLiteral("next")].value_or(JSONValue()).toString();

            if (held) {
                if (auto done = handOver(ReportItem::reviewPage(wanted.appStoreId, *held, false)); !done)
                    return done;
                held.reset();
            }
            if (!link) {
                if (auto done = handOver(ReportItem::reviewPage(wanted.appStoreId, *body, true)); !done)
                    return done;
                break;
            }
            ++pagesWithNext;
            held = std::move(*body);
            next = *link;
            if (wanted.pages < 1 || pagesWithNext >= wanted.pages) {
                if (auto done = handOver(ReportItem::reviewPage(wanted.appStoreId, *held, true)); !done)
                    return done;
                break;
            }
        }
    }
    return Done {};
}

} // namespace velmora
