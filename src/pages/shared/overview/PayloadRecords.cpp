/*
 * Decodes the JSON records the overview and home blocks share. Each `fromJson` starts from a
 * default record and returns it unchanged when the value is not an object; otherwise it reads the
 * keys one after another from the same `JsonReader`. Failures are kept in the reader, not in the
 * record, so a caller has to ask the reader before using what came back.
 */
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
    // Only the key's spelling depends on `Key`; an app without an icon address still decodes.
    app.iconUrl = in[Key == IconKey::snake ? "icon_url" : "iconUrl"].template optional<QString>();
    return app;
}

template struct AppRecord<IconKey::snake>;
// The template's body is in this .cpp and the header declares these instances `extern`, so a
// further `IconKey` needs its own line here or it won't link.
template struct AppRecord<IconKey::camel>;

std::pair<QString, QString> decodeStringPair(const JsonReader &in, const char *first, const char *second)
{
    if (!in.expectObject())
        return {};
    QString one = in[first].required<QString>();
    // Stops at the first failure, so `second` is not looked up after a bad `first`.
    if (in.failed())
        return {};
    return { std::move(one), in[second].required<QString>() };
}

VersionDay VersionDay::fromJson(const JsonReader &in)
{
    auto [version, on] = decodeStringPair(in, "version", "on");
    return { std::move(version), std::move(on) };
}

ShortNamedApp ShortNamedApp::fromJson(const JsonReader &in)
{
    ShortNamedApp app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    app.shortName = in["shortName"].required<QString>();
    app.iconUrl = in["iconUrl"].optional<QString>();
    return app;
}

DayValue DayValue::fromJson(const JsonReader &in)
{
    DayValue day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.value = in["value"].required<double>();
    return day;
}

BestPost BestPost::fromJson(const JsonReader &in)
{
    BestPost best;
    if (!in.expectObject())
        return best;
    best.title = in["title"].required<QString>();
    best.platform = in["platform"].required<QString>();
    best.views = in["views"].required<double>();
    return best;
}

RankMover RankMover::fromJson(const JsonReader &in)
{
    RankMover mover;
    if (!in.expectObject())
        return mover;
    mover.keywordId = in["keywordId"].required<QString>();
    mover.term = in["term"].required<QString>();
    // An absent rank stays empty and is not turned into 0.
    mover.before = in["before"].optional<qint64>();
    mover.after = in["after"].optional<qint64>();
    return mover;
}

RivalWeek RivalWeek::fromJson(const JsonReader &in)
{
    RivalWeek week;
    if (!in.expectObject())
        return week;
    week.appId = in["appId"].required<QString>();
    week.ahead = in["ahead"].required<qint64>();
    week.shared = in["shared"].required<qint64>();
    week.passedYou = in["passedYou"].optional<QList<RankMover>>();
    week.youPassed = in["youPassed"].optional<QList<RankMover>>();
    week.update = in["update"].optional<VersionDay>();
    return week;
}

// Fills the stage in place and makes no object check of its own, unlike the `fromJson` readers.
void FunnelStageHead::readHead(const JsonReader &in)
{
    key = in["key"].required<QString>();
    label = in["label"].required<QString>();
    detail = in["detail"].required<QString>();
    value = in["value"].required<double>();
    estimate = in["estimate"].required<bool>();
}

} // namespace velmora::overview
