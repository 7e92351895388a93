#pragma once

#include "design/AllAppsRows.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace velmora {

// The rows the all-apps merges share with other pages are defined with those merges.
template<>
struct JsonRead<UsageDay>
{
    static std::optional<UsageDay> read(const JsonReader &in);
};
template<>
struct JsonRead<UsagePeriod>
{
    static std::optional<UsagePeriod> read(const JsonReader &in);
};
template<>
struct JsonRead<UsageRetention>
{
    static std::optional<UsageRetention> read(const JsonReader &in);
};

} // namespace velmora

namespace velmora::usage {

// The latest figures at the top of the page; every field may be missing.
struct UsageHeadline
{
    struct Period
    {
        QString startsOn;
        double value = 0;
        std::optional<double> prev;

        static Period fromJson(const JsonReader &in);
        // One optional period per app: the newest start's values added up; `prev` only when every app
        // has a period of that start with its own `prev`.
        static std::optional<Period> merged(const std::vector<std::optional<Period>> &periods);
        friend bool operator==(const Period &, const Period &) = default;
    };

    std::optional<QString> latest;
    std::optional<double> daily, dailyPrev;
    std::optional<Period> week, month;
    std::optional<double> stickiness, sessionsPerDevice, avgSessionSeconds, deletionsPerInstall;

    static UsageHeadline fromJson(const JsonReader &in);
    friend bool operator==(const UsageHeadline &, const UsageHeadline &) = default;
};

// A release, giveaway or burst of posts and how usage moved around it.
struct UsageEffect
{
    struct EffectPost
    {
        QString title;
        QString platform;
        static EffectPost fromJson(const JsonReader &in);
        friend bool operator==(const EffectPost &, const EffectPost &) = default;
    };

    QString date, endDate;
    std::optional<QString> release;
    std::vector<EffectPost> posts;
    std::optional<double> activeBefore, activeAfter, newPerDay, newUsual, d7, d7Usual;
    bool d7Pending = false;
    std::optional<double> crashRateBefore, crashRateAfter;
    bool complete = false;
    std::optional<QString> appId;

    QString identity() const;
    static UsageEffect fromJson(const JsonReader &in);
    friend bool operator==(const UsageEffect &, const UsageEffect &) = default;
};

struct UsageRelease
{
    QString date, version;
    static UsageRelease fromJson(const JsonReader &in);
    friend bool operator==(const UsageRelease &, const UsageRelease &) = default;
};

struct UsagePost
{
    QString date, title, platform;
    static UsagePost fromJson(const JsonReader &in);
    friend bool operator==(const UsagePost &, const UsagePost &) = default;
};

// The "usage" view of one app. Decoded strictly: any missing required member or wrong type fails the
// whole payload. Day texts stay text; the views read them when they draw.
struct UsageData
{
    std::vector<UsageDay> days;
    std::vector<UsagePeriod> weeks, months;
    UsageHeadline headline;
    std::vector<UsageRetention> retention;
    std::optional<QString> retentionFrom;
    std::vector<UsageEffect> effects;
    std::vector<UsageRelease> releases;
    std::vector<UsagePost> posts;
    std::optional<double> optInShare;

    // Several apps' payloads (app id, payload) in page order as one.
    static UsageData merged(const std::vector<std::pair<QString, UsageData>> &pairs);

    static UsageData fromJson(const JsonReader &in);
    friend bool operator==(const UsageData &, const UsageData &) = default;
};

} // namespace velmora::usage
