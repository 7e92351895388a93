/*
 * Builds a HomeFunnel from JSON, one fromJson per nested type. HomeFunnel::fromJson starts the
 * descent: it asks the reader for lists of Stage and Step, and these in turn ask for Change,
 * Sample, Using and PerApp. The readers share one pattern: make a default value, return it
 * untouched if the input is not an object, otherwise fill it key by key. The returned struct
 * carries no error flag, so a default result alone does not tell a caller that reading failed.
 */
#include "pages/shared/overview/HomeFunnel.h"

namespace velmora::overview {

HomeFunnel::Change HomeFunnel::Change::fromJson(const JsonReader &in)
{
    Change change;
    if (!in.expectObject())
        return change;
    change.kind = in["kind"].required<QString>();
    change.pct = in["pct"].optional<qint64>();
    change.was = in["was"].optional<double>();
    return change;
}

HomeFunnel::Sample HomeFunnel::Sample::fromJson(const JsonReader &in)
{
    Sample sample;
    if (!in.expectObject())
        return sample;
    sample.devices = in["devices"].required<double>();
    sample.back = in["back"].required<double>();
    return sample;
}

HomeFunnel::Using HomeFunnel::Using::fromJson(const JsonReader &in)
{
    Using figures;
    if (!in.expectObject())
        return figures;
    figures.people = in["people"].required<double>();
    figures.devices = in["devices"].required<double>();
    figures.optIn = in["optIn"].required<double>();
    figures.from = in["from"].required<QString>();
    figures.to = in["to"].required<QString>();
    return figures;
}

HomeFunnel::Stage HomeFunnel::Stage::fromJson(const JsonReader &in)
{
    Stage stage;
    if (!in.expectObject())
        return stage;
    // Fills the members inherited from FunnelStageHead out of the same JSON object. Without this
    // call they would keep their defaults, since the lines below set only what Stage adds.
    stage.readHead(in);
    stage.change = in["change"].optional<Change>();
    stage.sample = in["sample"].lenient<Sample>();
    // The key is "using", but that is a C++ keyword, so the member has a trailing underscore.
    stage.using_ = in["using"].lenient<Using>();
    return stage;
}

HomeFunnel::PerApp HomeFunnel::PerApp::fromJson(const JsonReader &in)
{
    PerApp note;
    if (!in.expectObject())
        return note;
    note.appId = in["appId"].required<QString>();
    note.text = in["text"].required<QString>();
    note.judged = in["judged"].required<bool>();
    note.recent = in["recent"].required<bool>();
    note.section = in["section"].required<QString>();
    return note;
}

HomeFunnel::Step HomeFunnel::Step::fromJson(const JsonReader &in)
{
    Step step;
    if (!in.expectObject())
        return step;
    step.key = in["key"].required<QString>();
    step.from = in["from"].required<QString>();
    step.to = in["to"].required<QString>();
    step.focus = in["focus"].required<bool>();
    step.rate = in["rate"].optional<QString>();
    step.note = in["note"].required<QString>();
    // Stays nullopt when there is no direction, which keeps that case apart from an empty string.
    step.direction = in["direction"].optional<QString>();
    step.meter = in["meter"].optional<double>();
    step.best = in["best"].optional<QString>();
    step.bestEnds = in["bestEnds"].optional<QString>();
    step.perApp = in["perApp"].required<QList<PerApp>>();
    step.loose = in["loose"].optional<bool>();
    return step;
}

HomeFunnel HomeFunnel::fromJson(const JsonReader &in)
{
    HomeFunnel funnel;
    if (!in.expectObject())
        return funnel;
    funnel.answer = in["answer"].required<QString>();
    funnel.stages = in["stages"].required<QList<Stage>>();
    funnel.apps = in["apps"].required<QList<FunnelApp>>();
    funnel.steps = in["steps"].required<QList<Step>>();
    funnel.against = in["against"].optional<QString>();
    funnel.footnote = in["footnote"].required<QString>();
    // Read leniently, unlike the required lists above, so broken monthly data costs only this
    // member and the rest of the funnel stands.
    funnel.byMonth = in["byMonth"].lenient<overview::Funnel::Months>();
    return funnel;
}

} // namespace velmora::overview
