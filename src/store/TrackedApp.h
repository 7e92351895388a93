#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velmora {

// An app or competitor the account tracks, from the overview's "apps" (snake-case keys, no defaults:
// a missing required key fails the whole list).
struct TrackedApp
{
    QString id;
    QString name;
    qint64 appStoreId = 0;
    QString country;
    std::optional<QString> iconUrl;
    bool isCompetitor = false;
    std::optional<QString> competesWithAppId;
    std::optional<QString> rivalRole;
    std::optional<QString> rivalReason;
    std::optional<bool> autoPicked;

    static TrackedApp fromJson(const JsonReader &in);

    // The app's public App Store page: https://apps.apple.com/<country>/app/id<appStoreId>. A country
    // that is not a plain store-front code falls back to "us" so the path stays the path.
    QUrl appStoreURL() const;

    friend bool operator==(const TrackedApp &, const TrackedApp &) = default;
};

// The ids of the apps, in order.
QStringList appIdsOf(const QList<TrackedApp> &apps);
// The user's own apps among the tracked ones, in order.
QList<TrackedApp> ownAppsOf(const QList<TrackedApp> &apps);
// The tracked competitors of one user app, in order.
QList<TrackedApp> competitorsOf(const QList<TrackedApp> &apps, const QString &appId);

} // namespace velmora
