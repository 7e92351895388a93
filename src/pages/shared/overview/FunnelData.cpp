/*
 * Turns the service's JSON answer into funnel records, from the whole answer down to single months
 * and parts. FunnelData::fromJson reads the combined funnel and the per-app entries,
 * Funnel::fromJson reads the stages, steps and extras of one funnel, and the smaller readers fill
 * what those hold. The readers share one shape: start from a default record, hand it back
 * untouched if the value is not an object, otherwise fill it key by key. How strict a key is
 * depends on the accessor chosen for it: required, optional or lenient. The return value carries
 * no error flag, so a default record alone does not tell a failed read from an empty one.
 */
#include "pages/shared/overview/FunnelData.h"

namespace velmora::overview {

Funnel::Part Funnel::Stage::Part::fromJson(const JsonReader &in)
{
    Part part;
    // Without an object no key is looked up, and the part keeps an empty key, an empty label and
    // the value 0.
    if (!in.expectObject())
        return part;
    part.key = in["key"].required<QString>();
    part.label = in["label"].required<QString>();
    part.value = in["value"].required<double>();
    return part;
}

Funnel::Stage Funnel::Stage::fromJson(const JsonReader &in)
{
    Stage stage;
    if (!in.expectObject())
        return stage;
    // Fills the members inherited from FunnelStageHead out of the same object, so the head's keys
    // sit beside "before", "parts" and "daily" and not in an object of their own.
    stage.readHead(in);
    stage.before = in["before"].optional<double>();
    stage.parts = in["parts"].required<QList<Part>>();
    stage.daily = in["daily"].required<QList<double>>();
    return stage;
}

Funnel::Step Funnel::Step::fromJson(const JsonReader &in)
{
    Step step;
    if (!in.expectObject())
        return step;
    step.key = in["key"].required<QString>();
    step.from = in["from"].required<QString>();
    step.to = in["to"].required<QString>();
    step.label = in["label"].required<QString>();
    step.unit = in["unit"].required<QString>();
    // The five figures are optional so that an absent one stays distinct from a measured 0.
    step.rate = in["rate"].optional<double>();
    step.num = in["num"].optional<double>();
    step.den = in["den"].optional<double>();
    step.before = in["before"].optional<double>();
    step.best = in["best"].optional<double>();
    step.bestEnds = in["bestEnds"].optional<QString>();
    step.judged = in["judged"].required<bool>();
    return step;
}

Funnel::Focus Funnel::Focus::fromJson(const JsonReader &in)
{
    Focus focus;
    if (!in.expectObject())
        return focus;
    focus.step = in["step"].required<QString>();
    focus.kind = in["kind"].required<QString>();
    return focus;
}

Funnel::Month Funnel::Month::fromJson(const JsonReader &in)
{
    Month month;
    if (!in.expectObject())
        return month;
    month.month = in["month"].required<QString>();
    month.label = in["label"].required<QString>();
    month.rate = in["rate"].optional<double>();
    month.partial = in["partial"].required<bool>();
    month.num = in["num"].optional<double>();
    month.den = in["den"].optional<double>();
    return month;
}

Funnel::Words Funnel::Words::fromJson(const JsonReader &in)
{
    Words words;
    if (!in.expectObject())
        return words;
    words.verdict = in["verdict"].required<QString>();
    words.recent = in["recent"].required<QString>();
    words.before = in["before"].optional<QString>();
    words.bestBar = in["bestBar"].optional<QString>();
    words.best = in["best"].optional<QString>();
    words.partial = in["partial"].optional<QString>();
    return words;
}

Funnel::StepMonths Funnel::StepMonths::fromJson(const JsonReader &in)
{
    StepMonths step;
    if (!in.expectObject())
        return step;
    step.key = in["key"].required<QString>();
    step.name = in["name"].required<QString>();
    step.unit = in["unit"].required<QString>();
    step.months = in["months"].required<QList<Month>>();
    step.verdict = in["verdict"].optional<QString>();
    // Stored as read and not compared with the length of months; check the range before using it
    // as an index.
    step.best = in["best"].optional<qint64>();
    step.text = in["text"].required<Words>();
    return step;
}

Funnel::Months Funnel::Months::fromJson(const JsonReader &in)
{
    Months months;
    if (!in.expectObject())
        return months;
    months.from = in["from"].required<QString>();
    months.to = in["to"].required<QString>();
    months.headline = in["headline"].required<QString>();
    months.steps = in["steps"].required<QList<StepMonths>>();
    // An absent list and an empty one stay different here, unlike steps, which has to be present.
    months.more = in["more"].optional<QList<StepMonths>>();
    return months;
}

Funnel::ConversionDaily Funnel::ConversionDaily::fromJson(const JsonReader &in)
{
    ConversionDaily daily;
    if (!in.expectObject())
        return daily;
    daily.from = in["from"].required<QString>();
    daily.to = in["to"].required<QString>();
    // The elements are optional so that a day without a figure keeps its place: 3, null, 5 stays
    // three entries, and later days do not shift against den.
    daily.num = in["num"].required<QList<std::optional<double>>>();
    daily.den = in["den"].required<QList<std::optional<double>>>();
    return daily;
}

Funnel Funnel::fromJson(const JsonReader &in)
{
    Funnel funnel;
    if (!in.expectObject())
        return funnel;
    funnel.from = in["from"].required<QString>();
    funnel.to = in["to"].required<QString>();
    funnel.days = in["days"].required<qint64>();
    funnel.stages = in["stages"].required<QList<Stage>>();
    funnel.steps = in["steps"].required<QList<Step>>();
    funnel.focus = in["focus"].optional<Focus>();
    funnel.giveawayDays = in["giveawayDays"].required<qint64>();
    funnel.keptFrom = in["keptFrom"].optional<QString>();
    funnel.keptTo = in["keptTo"].optional<QString>();
    // Lenient, as are the next two: if the monthly block is malformed only this member ends up
    // absent, and the stages and steps already read stay usable.
    funnel.byMonth = in["byMonth"].lenient<Months>();
    funnel.conversionDaily = in["conversionDaily"].lenient<ConversionDaily>();
    funnel.series = in["series"].lenient<overview::FunnelSeries>();
    return funnel;
}

FunnelData::Entry FunnelData::Entry::fromJson(const JsonReader &in)
{
    Entry entry;
    if (!in.expectObject())
        return entry;
    entry.app = in["app"].required<FunnelApp>();
    entry.funnel = in["funnel"].required<Funnel>();
    return entry;
}

FunnelData FunnelData::fromJson(const JsonReader &in)
{
    FunnelData data;
    if (!in.expectObject())
        return data;
    data.period = in["period"].required<QString>();
    data.to = in["to"].required<QString>();
    // The combined funnel may be missing while the list of apps may not, so callers have to test
    // all before using it.
    data.all = in["all"].optional<Funnel>();
    data.apps = in["apps"].required<QList<Entry>>();
    return data;
}

} // namespace velmora::overview
