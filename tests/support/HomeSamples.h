#pragma once
// Sample overview blocks of the home pages, made from a few numbers so the gallery, the benchmarks and the
// local development service show the same kind of data: the lifetime list, the server funnel's day-by-day
// "series" and the home funnel's "byMonth". Deterministic: the same arguments give the same JSON.

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace velmora::test {

struct SampleLifetimeApp
{
    QString id;
    QString name;
    QString iconUrl; // empty: none
    int days = 365; // running days up to the latest day; 0: the service has no record yet
    int downloadsPerDay = 20;
    double pricePerDownload = 0.4; // dollars earned per first-time download
};

// The "lifetime" list of the overview answer: one entry per app, ending on `latest`, with ratings, top-10
// days (from a third of the way in), releases about every 50 days and milestones.
QJsonArray lifetimeSample(const QList<SampleLifetimeApp> &apps, const QDate &latest);

// The server funnel's "series": `days` days from `from`, with a few days without impressions, a day left
// out of the rates and weekly users.
QJsonObject funnelSeriesSample(const QDate &from, int days);

// The home funnel's "byMonth" block: two steps over `months` months ending with the month of `to` in
// progress.
QJsonObject funnelMonthsSample(const QDate &to, int months);

} // namespace velmora::test
