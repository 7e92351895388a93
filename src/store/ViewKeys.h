#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velmora {

using ViewQuery = QMap<QString, QString>;

// The cache key of one app's server view: "a1|rankings|country=us|period=month". Pairs follow in
// ascending key order (QMap keeps them sorted); nothing is escaped.
QString viewKey(const QString &appId, const QString &view, const ViewQuery &query = {});

// The per-app keys joined with "&", for a loader of several apps ("" for no app).
QString combinedViewKey(const QStringList &appIds, const QString &view, const ViewQuery &query = {});

// The text that picks the disk cache: the service address, "|", the token.
QString cacheIdentity(const QUrl &baseURL, const QString &token);

// Marking an entry stale moves its date here; the bytes stay so the copy can still be shown.
QDateTime distantPast();

// Fresh: stored at or after the last upload (when known) and less than 900 s old (or dated ahead).
bool isFreshEntry(const QDateTime &at, const QDateTime &now, const std::optional<QDateTime> &sentDataAt);

constexpr qint64 kFreshSeconds = 900;

} // namespace velmora
