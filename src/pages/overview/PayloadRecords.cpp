/*
 * Reads overview records out of JSON objects, one named field at a time, through the reader it is
 * given.
 */
#include "pages/overview/PayloadRecords.h"

namespace velmora::overview {

template<IconKey Key>
AppRecord<Key> AppRecord<Key>::fromJson(const JsonReader &in)
{
    AppRecord app;
    // A value that isn't an object gives a default-built record, with none of its fields read.
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    // Only this key differs between the two variants: icon_url for snake, iconUrl for camel.
    app.iconUrl = in[Key == IconKey::snake ? "icon_url" : "iconUrl"].template optional<QString>();
    return app;
}

template struct AppRecord<IconKey::snake>;
template struct AppRecord<IconKey::camel>;

VersionDay VersionDay::fromJson(const JsonReader &in)
{
    VersionDay release;
    if (!in.expectObject())
        return release;
    release.version = in["version"].required<QString>();
    release.on = in["on"].required<QString>();
    return release;
}

void FunnelStageHead::readHead(const JsonReader &in)
{
    key = in["key"].required<QString>();
    label = in["label"].required<QString>();
    detail = in["detail"].required<QString>();
    value = in["value"].required<double>();
    estimate = in["estimate"].required<bool>();
}

} // namespace velmora::overview
