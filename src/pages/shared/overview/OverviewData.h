/*
 * Holds one overview answer as plain values that are copied and compared by content. The root
 * keeps one AppOverview per list entry, with the blocks for the whole account or period beside the
 * list. Inside an AppOverview the app and its week are plain members, while the other blocks are
 * std::optional, so a page can tell a block that was not sent from one that is empty. Counts start
 * at 0, so a default-built block looks the same as one whose figures are really zero. Days and
 * dates stay strings as they were sent; nothing here parses or orders them.
 */
#pragma once

#include "pages/shared/overview/DayGlance.h"
#include "pages/shared/overview/FunnelData.h"
#include "pages/shared/overview/HomeData.h"
#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/overview/OverviewMoney.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace velmora::overview {

// The overview answer ("api/v1/mac/overview"). Only "overviews" and a malformed "plan" can fail the
// whole answer; every other block is lenient and drops alone. Keys are lower camel case, except the
// app record's snake-case "app_store_id", "icon_url", "is_competitor".
struct OverviewData
{
    // One app record. Only id and name are required when reading; the other fields have to be
    // tested before use.
    struct App
    {
        QString id;
        QString name;
        std::optional<qint64> appStoreId;
        std::optional<QString> iconUrl;
        std::optional<bool> isCompetitor; // absent: not a competitor
        static App fromJson(const JsonReader &in);
        friend bool operator==(const App &, const App &) = default;
    };
    // A figure with its earlier value. Both are plain numbers, so code that divides by `before`
    // has to handle 0 itself.
    struct Count
    {
        qint64 now = 0;
        qint64 before = 0;
        static Count fromJson(const JsonReader &in);
        friend bool operator==(const Count &, const Count &) = default;
    };
    using Mover = RankMover;
    struct Week
    {
        std::optional<QString> anchor;
        qint64 tracked = 0;
        qint64 compared = 0;
        Count top10;
        Count top3;
        // Four separate lists, filled from their own keys. Nothing here checks that a mover
        // appears in only one of them or that the lists agree with the counts above.
        QList<Mover> gains;
        QList<Mover> drops;
        QList<Mover> entered;
        QList<Mover> left;
        static Week fromJson(const JsonReader &in);
        friend bool operator==(const Week &, const Week &) = default;
    };
    struct Verdict
    {
        qint64 improved = 0;
        qint64 worsened = 0;
        qint64 top10Before = 0;
        qint64 top10After = 0;
        static Verdict fromJson(const JsonReader &in);
        friend bool operator==(const Verdict &, const Verdict &) = default;
    };
    struct Release
    {
        QString version;
        QString on;
        qint64 daysAgo = 0;
        // Empty when the answer has no verdict for the release, which is not the same as a verdict
        // with four zeros.
        std::optional<Verdict> verdict;
        static Release fromJson(const JsonReader &in);
        friend bool operator==(const Release &, const Release &) = default;
    };
    using Update = VersionDay;
    // The week against a competitor, with the competitor's name and icon.
    struct Rival : RivalWeek
    {
        QString name;
        std::optional<QString> iconUrl;
        static Rival fromJson(const JsonReader &in);
        // The defaulted comparison takes in the RivalWeek base as well as the two fields here, so
        // a change in the week alone makes two rivals differ.
        friend bool operator==(const Rival &, const Rival &) = default;
    };
    struct Conversion
    {
        qint64 downloads = 0;
        qint64 unlocks = 0;
        qint64 payers = 0;
        // The ratios are optional doubles and are stored as sent, not worked out from the counts
        // above.
        std::optional<double> oneIn;
        std::optional<double> oneInAll;
        static Conversion fromJson(const JsonReader &in);
        friend bool operator==(const Conversion &, const Conversion &) = default;
    };
    struct Post
    {
        QString title;
        QString platform;
        std::optional<qint64> views;
        std::optional<QString> on;
        static Post fromJson(const JsonReader &in);
        friend bool operator==(const Post &, const Post &) = default;
    };
    struct Marketing
    {
        std::optional<qint64> downloads;
        std::optional<qint64> downloadsBefore;
        // Two levels of "nothing": std::nullopt if the key was not sent, an empty list if it was
        // sent without posts.
        std::optional<QList<Post>> posts;
        std::optional<Conversion> paid;
        static Marketing fromJson(const JsonReader &in);
        friend bool operator==(const Marketing &, const Marketing &) = default;
    };
    struct TrendDay
    {
        QString end;
        qint64 checked = 0;
        qint64 top3 = 0;
        qint64 top10 = 0;
        qint64 top50 = 0;
        static TrendDay fromJson(const JsonReader &in);
        friend bool operator==(const TrendDay &, const TrendDay &) = default;
    };
    struct DownloadsDay
    {
        QString end;
        qint64 downloads = 0;
        static DownloadsDay fromJson(const JsonReader &in);
        friend bool operator==(const DownloadsDay &, const DownloadsDay &) = default;
    };
    struct DailyRank
    {
        QString date;
        // Empty for a day without a rank; a reader must not take it for rank 0.
        std::optional<qint64> rank;
        static DailyRank fromJson(const JsonReader &in);
        friend bool operator==(const DailyRank &, const DailyRank &) = default;
    };
    struct AppOverview
    {
        App app;
        std::optional<QString> version;
        Week week;
        std::optional<Release> release;
        std::optional<QList<Rival>> rivals; // absent differs from an empty list
        std::optional<Marketing> marketing;
        std::optional<QList<TrendDay>> trend; // the last element is the latest
        std::optional<QList<DownloadsDay>> downloadsTrend;
        std::optional<QMap<QString, QList<DailyRank>>> daily;
        std::optional<QList<Update>> releases;
        static AppOverview fromJson(const JsonReader &in);
        friend bool operator==(const AppOverview &, const AppOverview &) = default;
    };
    // The span of the window and the optional start of the trend, taken out of two nested objects
    // of the answer. The strings are empty in a default-built Plan.
    struct Plan
    {
        QString windowFrom;
        QString windowTo;
        std::optional<QString> trendSince;
        static Plan fromJson(const JsonReader &in);
        friend bool operator==(const Plan &, const Plan &) = default;
    };

    QList<AppOverview> overviews;
    std::optional<FunnelData> funnel;
    std::optional<overview::HomeData> home;
    std::optional<Plan> plan;
    std::optional<OverviewMoney> money;
    std::optional<DayGlance> yesterday;
    std::optional<QList<DayGlance>> days; // lenient: one bad glance drops the list
    std::optional<QList<overview::LifetimeEntry>> lifetime; // lenient: one bad entry drops the list

    static OverviewData fromJson(const JsonReader &in);
    // Compares all members, lists element by element, so a newly added field takes part without
    // further work. Its type must have an operator== of its own, otherwise this one is deleted and
    // comparing answers no longer compiles.
    friend bool operator==(const OverviewData &, const OverviewData &) = default;
};

} // namespace velmora::overview
