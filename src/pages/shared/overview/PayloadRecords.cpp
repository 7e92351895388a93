#include "pages/shared/overview/PayloadRecords.h"

namespace velmora::overview {

template<IconKey Key>
AppRecord<Key> AppRecord<Key>::fromJson(const JsonReader &in)
{
    AppRecord app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    app.iconUrl = in[Key == IconKey::snake ? "icon_url" : "iconUrl"].template optional<QString>();
    return app;
}

template struct AppRecord<IconKey::snake>;
template struct AppRecord<IconKey::camel>;

std::pair<QString, QString> decodeStringPair(const JsonReader &in, const char *first, const char *second)
{
    if (!in.expectObject())
        return {};
    QString one = in[first].required<QString>();
    if (in.failed())
        return {};
    return { std::move(one), in[second].required<QString>() };
}

VersionDay VersionDay::fromJson(const JsonReader &in)
{
    auto [version, on] = decodeStringPair(in, "version", "on");
    return { std::move(version), std::move(on) };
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
