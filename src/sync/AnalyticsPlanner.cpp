/*
 * Builds stream keys, orders waiting instances and checks processing dates, all on plain texts.
 */
#include "sync/AnalyticsPlanner.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora::AnalyticsPlanner {

QString stateKey(const QString &requestId, const QString &reportKey, const QString &granularity)
{
    // For request "r1" and report "x", DAILY gives "r1:x" and WEEKLY gives "r1:x:WEEKLY".
    QString key = requestId + QLatin1Char(':') + reportKey;
    if (granularity != QLatin1String("DAILY"))
        key += QLatin1Char(':') + granularity;
    return key;
}

void sortPending(QList<Pending> &pending)
{
    // The stable sort keeps instances that tie on both day and kind in the order they were found.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending &a, const Pending &b) {
        if (a.processingDate != b.processingDate)
            return a.processingDate < b.processingDate;
        return !a.ongoing && b.ongoing;
    });
}

std::optional<QString> processingDay(const QString &processingDate)
{
    // Checks the shape only, not the calendar.
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}\\z"));
    QString first = processingDate.left(10);
    if (!day.match(first).hasMatch())
        return std::nullopt;
    return first;
}

} // namespace velmora::AnalyticsPlanner
