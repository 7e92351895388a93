/*
 * Builds the request for a written insight on an A/B test and reads the answer to it.
 * insightPayload gathers the test's facts and one entry per variant that has screenshots, with
 * rates worked out here and compared with the original's. insightStateFromAnswer decodes the reply
 * into either an insight or a reason why there is none. asksInsight tells whether a test qualifies
 * for asking, and noteAt finds the remark on one screenshot of a decoded insight.
 */
#include "pages/abtests/ABInsight.h"

namespace velmora::abtests {

namespace {

// The reply's envelope: an insight when there is one, otherwise possibly a reason for its absence.
struct InsightAnswer
{
    QString state;
    std::optional<ABInsight> insight;
    std::optional<QString> reason;

    static InsightAnswer fromJson(const JsonReader &in)
    {
        InsightAnswer answer;
        if (!in.expectObject())
            return answer;
        answer.state = in["state"].required<QString>();
        answer.insight = in["insight"].optional<ABInsight>();
        answer.reason = in["reason"].optional<QString>();
        return answer;
    }
};

// Impressions when above 0, else page views when above 0.
std::optional<double> insightDenominator(const ABVariant &row)
{
    if (row.impressions && *row.impressions > 0)
        return row.impressions;
    if (row.pageViews && *row.pageViews > 0)
        return row.pageViews;
    return std::nullopt;
}

// Whether a row has enough data for a rate: at least 5 downloads and a denominator above 0.
// Redownloads do not count towards the 5, so 4 downloads with 10 redownloads are not judged. A
// null row is allowed and gives false.
bool judged(const ABVariant *row)
{
    return row && row->downloads && *row->downloads >= 5 && insightDenominator(*row);
}

// Call only for a row that judged accepts, since the denominator is dereferenced unchecked. With
// 40 downloads, 10 redownloads and 1000 impressions the rate is 50 / 1000 = 0.05.
double insightRate(const ABVariant &row)
{
    return (row.downloads.value_or(0) + row.redownloads.value_or(0)) / *insightDenominator(row);
}

JSONValue number(const std::optional<double> &value)
{
    return value ? JSONValue(*value) : JSONValue();
}

// One variant's part of the payload, or nothing when the test holds no screenshots for that name,
// even if there are figures for it. Screenshots without a figures row still make an entry, with
// the figures left as empty values. Should a name occur twice in the rows, the first one counts.
std::optional<JSONValue> variantEntry(const QString &name, const ABTest &test,
    const std::optional<QList<ABVariant>> &variants, const ABVariant *control)
{
    if (!test.shots || !test.shots->contains(name) || test.shots->value(name).isEmpty())
        return std::nullopt;
    const ABVariant *row = nullptr;
    if (variants) {
        for (const ABVariant &candidate : *variants) {
            if (candidate.name == name) {
                row = &candidate;
                break;
            }
        }
    }
    const bool isOriginal = name == kOriginal;
    JSONValue::Array screenshots;
    for (const QString &url : test.shots->value(name))
        screenshots.append(url);
    // Lift and confidence start empty and are filled in below only for a treatment that can be
    // compared. Within an existing row, a missing download count is taken as 0.
    JSONValue::Object entry {
        { QStringLiteral("name"), name },
        { QStringLiteral("original"), isOriginal },
        { QStringLiteral("screenshots"), screenshots },
        { QStringLiteral("impressions"), row ? number(row->impressions) : JSONValue() },
        { QStringLiteral("page_views"), row ? number(row->pageViews) : JSONValue() },
        { QStringLiteral("downloads"), row ? JSONValue(row->downloads.value_or(0) + row->redownloads.value_or(0)) : JSONValue() },
        { QStringLiteral("conversion"), judged(row) ? JSONValue(insightRate(*row)) : JSONValue() },
        { QStringLiteral("lift"), JSONValue() },
        { QStringLiteral("confidence"), JSONValue() },
    };
    // The original is not compared with itself, and both rows must pass judged before insightRate
    // may be called on them.
    if (!isOriginal && judged(row) && judged(control)) {
        const double controlRate = insightRate(*control);
        // The lift is relative: 0.05 against the original's 0.04 gives 0.01 / 0.04 = 0.25. The
        // check keeps the division from a zero rate.
        if (controlRate > 0)
            entry[QStringLiteral("lift")] = (insightRate(*row) - controlRate) / controlRate;
        entry[QStringLiteral("confidence")] = number(chanceToBeatOriginal(*control, *row));
    }
    return JSONValue(entry);
}

} // namespace

ABInsight::ShotNote ABInsight::ShotNote::fromJson(const JsonReader &in)
{
    ShotNote note;
    if (!in.expectObject())
        return note;
    note.position = in["position"].required<qint64>();
    note.same = in["same"].required<bool>();
    note.original = in["original"].required<QString>();
    note.treatment = in["treatment"].required<QString>();
    note.likelyEffect = in["likely_effect"].required<QString>();
    return note;
}

ABInsight::Difference ABInsight::Difference::fromJson(const JsonReader &in)
{
    Difference difference;
    if (!in.expectObject())
        return difference;
    difference.title = in["title"].required<QString>();
    difference.original = in["original"].required<QString>();
    difference.treatment = in["treatment"].required<QString>();
    difference.likelyEffect = in["likely_effect"].required<QString>();
    return difference;
}

ABInsight ABInsight::fromJson(const JsonReader &in)
{
    ABInsight insight;
    if (!in.expectObject())
        return insight;
    insight.headline = in["headline"].required<QString>();
    insight.screenshots = in["screenshots"].optional<QList<ShotNote>>();
    insight.differences = in["differences"].optional<QList<Difference>>();
    insight.read = in["read"].required<QString>();
    insight.winner = in["winner"].optional<QString>();
    insight.why = in["why"].optional<QString>();
    insight.nextTest = in["next_test"].required<QString>();
    return insight;
}

// The argument counts from 0 and the notes count from 1, so noteAt(0) finds the note with position
// 1. The pointer leads into this insight's own list and must not outlive it.
const ABInsight::ShotNote *ABInsight::noteAt(qsizetype position) const
{
    if (!screenshots)
        return nullptr;
    for (const ShotNote &note : *screenshots) {
        if (note.position == position + 1)
            return &note;
    }
    return nullptr;
}

bool hasOriginalScreenshots(const ABTest &test)
{
    // For a missing key value() gives an empty list, so no entry and an empty entry both read as
    // false.
    return test.shots && !test.shots->value(kOriginal).isEmpty();
}

// Needs an entry for the original, even an empty one, and a test that is past its draft phase at
// the given time.
bool asksInsight(const ABTest &test, const QDateTime &now)
{
    return test.shots && test.shots->contains(kOriginal) && test.phase(now) != ABTest::Phase::draft;
}

ABInsightState insightStateFromAnswer(const QByteArray &data)
{
    const auto answer = decodeJson<InsightAnswer>(data);
    if (!answer)
        return ABInsightUnavailable { insight::couldNotRead };
    // An insight wins over any reason sent along with it.
    if (answer->insight)
        return *answer->insight;
    // A missing reason compares unequal to both texts, so it ends up, like an unknown one, in the
    // same state as an unreadable reply.
    if (answer->reason == u"budget")
        return ABInsightUnavailable { insight::budgetUsed };
    if (answer->reason == u"ai_off")
        return ABInsightUnavailable { insight::aiOff };
    return ABInsightUnavailable { insight::couldNotRead };
}

JSONValue::Object insightPayload(const ABTest &test, const std::optional<QList<ABVariant>> &variants, const QDateTime &now)
{
    // Without variant figures the control is null, which judged turns down, so no entry gets a
    // lift or confidence.
    const ABVariant *control = variants ? controlOf(*variants) : nullptr;
    JSONValue::Array entries;
    // The original leads and the treatments follow in the test's order; names without screenshots
    // drop out without leaving a gap.
    QStringList names { kOriginal };
    names.append(test.treatments);
    for (const QString &name : std::as_const(names)) {
        if (std::optional<JSONValue> entry = variantEntry(name, test, variants, control))
            entries.append(std::move(*entry));
    }
    const std::optional<qint64> day = test.dayNumber(now);
    return JSONValue::Object {
        { QStringLiteral("experiment_id"), test.id },
        { QStringLiteral("test_name"), test.name },
        { QStringLiteral("state"), test.state },
        { QStringLiteral("start"), test.startDate ? JSONValue(internetDateText(*test.startDate)) : JSONValue() },
        { QStringLiteral("end"), test.endDate ? JSONValue(internetDateText(*test.endDate)) : JSONValue() },
        { QStringLiteral("day"), day ? JSONValue(*day) : JSONValue() },
        { QStringLiteral("locale"), test.locale.value_or(QStringLiteral("en-US")) },
        { QStringLiteral("variants"), entries },
    };
}

} // namespace velmora::abtests
