#pragma once

#include "appstoreconnect/AppleClient.h"
#include "service/AccountRecords.h"
#include "service/SyncRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <variant>

namespace velmora {

// What an App Store Connect key may read, found with a handful of cheap requests.
struct KeyCheckResult
{
    QList<ASCApp> ascApps; // every app the key sees, in Apple's order
    QList<ASCApp> matched; // the tracked ones among them, each once
    KeyAccess access;
    QStringList problems; // sentences for the user, in the order they arose
    bool vendorRejected = false;
    QMap<qint64, QList<ReportRequest>> requests; // the analytics report requests per probed app

    // The apps as the sync names them in its uploads.
    QList<UploadApp> uploadApps() const;

    friend bool operator==(const KeyCheckResult &, const KeyCheckResult &) = default;
};

enum class KeyCheckError {
    AppleRejected, // 401 on the apps list, the Sales or reviews probe, or a listing of ongoing requests
    CannotSeeApps, // 403 on the apps list
};

// A check ends with its own verdict, or with the client's failure passed on unchanged.
using KeyCheckFailure = std::variant<KeyCheckError, AppleFailure>;

// `today` is a "yyyy-MM-dd" day; the Sales probe asks for the day four days before it.
Expected<KeyCheckResult, KeyCheckFailure> checkKey(AppleClient &client,
    const std::optional<QString> &vendorNumber, const QList<qint64> &trackedAppIds, const QString &today,
    std::stop_token stop = {});

// Makes sure each app has a live ongoing and a one-time snapshot analytics request (an Admin key's job).
AppleResult<Done> ensureAnalyticsRequests(
    AppleClient &client, const QList<qint64> &appIds, std::stop_token stop = {});

} // namespace velmora
