#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velmora::overview {

// Where an app record keeps its icon address: the overview's funnel and lifetime blocks write
// "icon_url", the home blocks "iconUrl". Everything else about the record is the same.
enum class IconKey { snake, camel };

// An app as the payloads name it: "id" and "name" required, the icon address optional.
template<IconKey Key>
struct AppRecord
{
    QString id;
    QString name;
    std::optional<QString> iconUrl;

    static AppRecord fromJson(const JsonReader &in);
    friend bool operator==(const AppRecord &, const AppRecord &) = default;
};

extern template struct AppRecord<IconKey::snake>;
extern template struct AppRecord<IconKey::camel>;

// The reader of every record made of exactly two required texts: `first` is read, then `second`; a
// value that is not an object, a missing or null key or a value that is not text fails the decode.
std::pair<QString, QString> decodeStringPair(const JsonReader &in, const char *first, const char *second);

// A version and the day it came out ("version" and "on", both required): the home blocks' release
// marks and the overview entries' updates.
struct VersionDay
{
    QString version;
    QString on;

    static VersionDay fromJson(const JsonReader &in);
    friend bool operator==(const VersionDay &, const VersionDay &) = default;
};

// An app as the overview and home blocks head it: "id", "name" and "shortName" required, "iconUrl"
// optional.
struct ShortNamedApp
{
    QString id;
    QString name;
    QString shortName;
    std::optional<QString> iconUrl;

    static ShortNamedApp fromJson(const JsonReader &in);
    friend bool operator==(const ShortNamedApp &, const ShortNamedApp &) = default;
};

// One day's figure of a series ("date" and "value", both required).
struct DayValue
{
    QString date;
    double value = 0;

    static DayValue fromJson(const JsonReader &in);
    friend bool operator==(const DayValue &, const DayValue &) = default;
};

// The best post of a period: its title, where it went out and how often it was seen, all required.
struct BestPost
{
    QString title;
    QString platform;
    double views = 0;

    static BestPost fromJson(const JsonReader &in);
    friend bool operator==(const BestPost &, const BestPost &) = default;
};

// A search on which an app moved: "keywordId" and "term" required, the two ranks optional (absent:
// not ranked). Which app each rank belongs to is the reader's to say.
struct RankMover
{
    QString keywordId;
    QString term;
    std::optional<qint64> before;
    std::optional<qint64> after;

    static RankMover fromJson(const JsonReader &in);
    friend bool operator==(const RankMover &, const RankMover &) = default;
};

// A user app's week against one competitor, as the overview answer gives it beside each app: how many
// shared searches the competitor is ahead on, who passed whom, and the competitor's latest release.
struct RivalWeek
{
    QString appId;
    qint64 ahead = 0;
    qint64 shared = 0;
    std::optional<QList<RankMover>> passedYou; // `before` the user app's rank, `after` the competitor's
    std::optional<QList<RankMover>> youPassed;
    std::optional<VersionDay> update;

    static RivalWeek fromJson(const JsonReader &in);
    friend bool operator==(const RivalWeek &, const RivalWeek &) = default;
};

// What every funnel stage carries, in the home funnel and in the server funnel alike.
struct FunnelStageHead
{
    QString key; // "posts", "seen", "downloads", "kept", "paid"
    QString label;
    QString detail;
    double value = 0;
    bool estimate = false;

protected:
    void readHead(const JsonReader &in);
    friend bool operator==(const FunnelStageHead &, const FunnelStageHead &) = default;
};

} // namespace velmora::overview
