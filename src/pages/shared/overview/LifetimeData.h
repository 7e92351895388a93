#pragma once

#include "pages/shared/overview/HomeFunnel.h"
#include "pages/shared/overview/PayloadRecords.h"
#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// One app's record since its first launch. Strict: a malformed member anywhere fails the record, and
// with it the list that holds it. Keys are the field names; days are "yyyy-MM-dd" (UTC).
struct AppLifetime
{
    struct Totals
    {
        qint64 downloads = 0; // first-time downloads
        qint64 redownloads = 0;
        double proceeds = 0; // dollars after Apple's cut
        double sales = 0; // dollars paid by customers
        static Totals fromJson(const JsonReader &in);
        friend bool operator==(const Totals &, const Totals &) = default;
    };
    // Running totals up to and including `date`; `day` is a per-day figure and is never carried.
    struct RunningDay
    {
        QString date;
        qint64 downloads = 0;
        double proceeds = 0;
        qint64 day = 0;
        static RunningDay fromJson(const JsonReader &in);
        friend bool operator==(const RunningDay &, const RunningDay &) = default;
    };
    // A ratings reading, or the number of searches in the top ten on a day.
    struct DayCount
    {
        QString date;
        qint64 count = 0;
        static DayCount fromJson(const JsonReader &in);
        friend bool operator==(const DayCount &, const DayCount &) = default;
    };
    struct Ratings
    {
        qint64 count = 0;
        std::optional<double> average;
        QList<DayCount> series;
        qint64 countries = 0;
        std::optional<QString> home; // the store code of `series`
        static Ratings fromJson(const JsonReader &in);
        friend bool operator==(const Ratings &, const Ratings &) = default;
    };
    struct Release
    {
        QString date;
        QString version;
        static Release fromJson(const JsonReader &in);
        friend bool operator==(const Release &, const Release &) = default;
    };
    struct Milestone
    {
        QString key;
        QString label;
        QString date;
        std::optional<QString> detail;
        std::optional<QString> search;
        // Milestones differing only in detail or search are one; rows key the three parts apart
        // (partsKey), as the joined text can read the same for different parts.
        QString id() const { return key + QLatin1Char('-') + date + QLatin1Char('-') + label; }
        static Milestone fromJson(const JsonReader &in);
        friend bool operator==(const Milestone &, const Milestone &) = default;
    };

    QString appId;
    QString launched;
    QString latest;
    Totals totals;
    QList<RunningDay> running; // oldest first
    std::optional<Ratings> ratings;
    QList<DayCount> top10;
    QList<Release> releases;
    QList<Milestone> milestones;

    static AppLifetime fromJson(const JsonReader &in);
    friend bool operator==(const AppLifetime &, const AppLifetime &) = default;
};

// A tracked app with its since-launch record, absent while the service has none.
struct LifetimeEntry
{
    using App = overview::AppRecord<overview::IconKey::snake>;
    App app;
    std::optional<AppLifetime> lifetime;

    const QString &id() const { return app.id; }
    static LifetimeEntry fromJson(const JsonReader &in);
    friend bool operator==(const LifetimeEntry &, const LifetimeEntry &) = default;
};

// The overview answer of the period "all" when it has no home block: one entry per tracked app (any
// malformed entry fails the whole answer) and the all-time home funnel (lenient).
struct LifetimePayload
{
    QList<LifetimeEntry> lifetime;
    std::optional<HomeFunnel> funnel;
    static LifetimePayload fromJson(const JsonReader &in);
    friend bool operator==(const LifetimePayload &, const LifetimePayload &) = default;
};

} // namespace velmora::overview
