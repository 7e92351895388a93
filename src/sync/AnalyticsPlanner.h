#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which App Analytics report instances a sync still has to download.
namespace velmora::AnalyticsPlanner {

// One instance waiting for download.
struct Pending
{
    QString instanceId;
    QString requestId; // the report request the instance was found through
    bool ongoing = false; // that request is an ongoing one, not a one-time snapshot
    QString processingDate; // "yyyy-MM-dd"
    QString stateKey;

    friend bool operator==(const Pending &, const Pending &) = default;
};

// The key under which the service reports how far it holds a (request, report, granularity) stream.
// Daily streams leave the granularity out.
QString stateKey(const QString &requestId, const QString &reportKey, const QString &granularity);

// Oldest day first; on one day a snapshot's instance before the ongoing request's; otherwise as found.
void sortPending(QList<Pending> &pending);

// The first ten characters of a processing date when they form a "yyyy-MM-dd" day.
std::optional<QString> processingDay(const QString &processingDate);

} // namespace velmora::AnalyticsPlanner
