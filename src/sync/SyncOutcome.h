#pragma once

#include "service/AccountRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

// What one finished sync leaves behind for the application state.
struct SyncOutcome
{
    KeyAccess access;
    QStringList problems; // sentences that need the user
    QStringList appNames; // the synced apps, in plan order
    QList<qint64> appIds; // their App Store ids, position by position with appNames
    QStringList localIssues; // sentences about failures the next sync retries
    QMap<QString, qint64> saved; // items the service stored, per kind
    qint64 itemsSent = 0;
    qint64 requestsSent = 0;
    int rounds = 0;

    friend bool operator==(const SyncOutcome &, const SyncOutcome &) = default;
};

} // namespace velmora
