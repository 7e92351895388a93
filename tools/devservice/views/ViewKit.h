#pragma once

#include "DemoState.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

// What every view of the development service is built from: the request's query, the service's clock
// (samples are dated back from today, never fixed), a copy of the account, and made-up but stable
// figures per app and day.
namespace velmora::dev::views {

struct ViewContext
{
    QDate today;
    QString serviceBase; // "http://127.0.0.1:3000", for icon addresses
    DemoAccount account;
    QUrlQuery query;
    const TrackedDemoApp *app = nullptr; // the app of a per-app view (points into account)

    QString iconUrl(const TrackedDemoApp &app) const { return demoIconUrl(serviceBase, app.app.id); }
};

// The days a view covers. From the query: "from" and "to" (days) when both are valid, else "period"
// or "window" (day, week, month, quarter, year, all, or a number of days such as "30d"), else the
// view's default; "group" (day, week, month) is how series are bucketed. Data runs to yesterday.
struct ViewRange
{
    QString period; // the period name, or "custom"
    QDate from;
    QDate to;
    std::optional<QDate> beforeFrom; // the comparison range, as long and just before; none for "all"
    std::optional<QDate> beforeTo;
    QString group = QStringLiteral("day");

    int days() const { return int(from.daysTo(to)) + 1; }
    QString subtitle() const;
    QString against() const; // "the week before", or empty without a comparison
};

// firstDay: where "all" starts (the first launch among the apps shown).
ViewRange viewRange(const ViewContext &context, const QString &defaultPeriod, QDate firstDay);
// The same period with the day range of the named period (for views that send every period at once).
ViewRange namedRange(const QString &period, QDate today, QDate firstDay);

QString day(QDate date);

// A hash of the text that is the same in every run (Qt's own hashes are seeded per process).
quint64 stableHash(const QString &text);

// Made-up figures: deterministic per app, day (and search), so that a day reads the same in every answer.
namespace figures {
QDate launch(const DemoApp &app, QDate today);
double downloads(const DemoApp &app, QDate day);
double impressions(const DemoApp &app, QDate day);
double pageViews(const DemoApp &app, QDate day);
double kept(const DemoApp &app, QDate day);
double payers(const DemoApp &app, QDate day);
double postViews(const DemoApp &app, QDate day);
std::optional<qint64> rank(const DemoApp &app, const QString &term, QDate day, QDate today);

struct Release
{
    QString version;
    QDate on;
};
// Newest first, none before launch.
QList<Release> releases(const DemoApp &app, QDate today);

struct Post
{
    QString title;
    QString platform;
    QDate on;
    qint64 views;
};
QList<Post> posts(const DemoApp &app, QDate from, QDate to);

double sum(QDate from, QDate to, const std::function<double(QDate)> &perDay);
} // namespace figures

// [{"date", "value"}] over the range, one point per day or per bucket of the range's group (the
// bucket's first day as its date, the days summed, or averaged when average is set).
QJsonArray daySeries(QDate from, QDate to, const QString &group, const std::function<double(QDate)> &perDay, bool average = false);
QJsonArray dayValues(QDate from, QDate to, const std::function<double(QDate)> &perDay);

QJsonObject versionDay(const figures::Release &release);
QJsonArray releasesIn(const DemoApp &app, QDate from, QDate to, QDate today);
qint64 percentChange(double now, double before);

} // namespace velmora::dev::views
