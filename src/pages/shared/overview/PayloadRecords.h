#pragma once

#include "platform/Json.h"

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
