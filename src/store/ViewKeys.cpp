/*
 * Builds the texts that identify cached views and decides whether a stored copy is still fresh.
 * The functions keep no state, and the current time is passed in.
 */
#include "store/ViewKeys.h"

#include <QTimeZone>

namespace velmora {

QString viewKey(const QString &appId, const QString &view, const ViewQuery &query)
{
    QStringList parts { appId, view };
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        parts.append(it.key() + QLatin1Char('=') + it.value());
    return parts.join(QLatin1Char('|'));
}

QString combinedViewKey(const QStringList &appIds, const QString &view, const ViewQuery &query)
{
    QStringList keys;
    keys.reserve(appIds.size());
    for (const QString &id : appIds)
        keys.append(viewKey(id, view, query));
    return keys.join(QLatin1Char('&'));
}

QString cacheIdentity(const QUrl &baseURL, const QString &token)
{
    return baseURL.toString(QUrl::FullyEncoded) + QLatin1Char('|') + token;
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

bool isFreshEntry(const QDateTime &at, const QDateTime &now, const std::optional<QDateTime> &sentDataAt)
{
    // An upload outdates older copies whatever their age: stored at 12:00 with an upload at 12:05,
    // a copy is stale at 12:06.
    if (sentDataAt && sentDataAt->isValid() && at < *sentDataAt)
        return false;
    // Compared in milliseconds: 899,999 is fresh, 900,000 is not.
    return at.msecsTo(now) < kFreshSeconds * 1000;
}

} // namespace velmora
