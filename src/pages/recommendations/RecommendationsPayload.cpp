/*
 * Reads the JSON behind the recommendations page into plain values and derives from them the keys
 * and reason lines its widgets work with. The readers share one shape: start from a default value,
 * give it back unchanged when the JSON is not an object, else fill it member by member. Nesting
 * follows the types, so reading a payload also reads its angles, their fields and words, and the
 * saved drafts. The helpers after the payload reader take a finished payload or angle and keep no
 * state.
 */
#include "pages/recommendations/RecommendationsPayload.h"

#include "design/DistinctKey.h"

namespace velmora::recommendations {

CheckedDraft::Why CheckedDraft::Why::fromJson(const JsonReader &in)
{
    Why why;
    if (!in.expectObject())
        return why;
    why.text = in["text"].required<QString>();
    why.searches = in["searches"].required<QStringList>();
    return why;
}

CheckedDraft::Trim CheckedDraft::Trim::fromJson(const JsonReader &in)
{
    Trim trim;
    if (!in.expectObject())
        return trim;
    trim.field = in["field"].required<QString>();
    trim.removed = in["removed"].required<QString>();
    trim.reason = in["reason"].required<QString>();
    return trim;
}

CheckedDraft CheckedDraft::fromJson(const JsonReader &in)
{
    CheckedDraft draft;
    if (!in.expectObject())
        return draft;
    draft.name = in["name"].required<QString>();
    draft.subtitle = in["subtitle"].required<QString>();
    draft.keywords = in["keywords"].required<QString>();
    // Both this map and the trims name their field in text, so a reader of the draft has to match
    // them with name, subtitle and keywords by that text.
    draft.why = in["why"].required<QMap<QString, Why>>();
    draft.trimmed = in["trimmed"].required<QList<Trim>>();
    return draft;
}

SavedDraft SavedDraft::fromJson(const JsonReader &in)
{
    SavedDraft saved;
    // A reply that is no object yields an empty draft with current still true, the member's
    // default, so current alone does not show that a draft was read.
    if (!in.expectObject())
        return saved;
    saved.draft = in["draft"].required<CheckedDraft>();
    saved.current = in["current"].required<bool>();
    return saved;
}

RecommendationsPayload::Outlook RecommendationsPayload::Outlook::fromJson(const JsonReader &in)
{
    Outlook outlook;
    if (!in.expectObject())
        return outlook;
    outlook.text = in["text"].required<QString>();
    // Stays unset when not sent; outlookLines hands it on that way instead of putting a direction
    // in its place.
    outlook.tone = in["tone"].optional<QString>();
    return outlook;
}

RecommendationsPayload::Word RecommendationsPayload::Word::fromJson(const JsonReader &in)
{
    Word word;
    if (!in.expectObject())
        return word;
    word.word = in["word"].required<QString>();
    word.change = in["change"].required<QString>();
    word.reason = in["reason"].optional<QString>();
    return word;
}

RecommendationsPayload::FieldSuggestion RecommendationsPayload::FieldSuggestion::fromJson(const JsonReader &in)
{
    FieldSuggestion field;
    if (!in.expectObject())
        return field;
    field.field = in["field"].required<QString>();
    field.limit = in["limit"].required<qint64>();
    // A field with no live value leaves this unset, and isChanged() then compares with an empty
    // string: no current and an empty suggestion count as unchanged.
    field.current = in["current"].optional<QString>();
    field.suggested = in["suggested"].required<QString>();
    field.why = in["why"].required<QStringList>();
    field.words = in["words"].optional<QList<Word>>();
    return field;
}

RecommendationsPayload::Angle RecommendationsPayload::Angle::fromJson(const JsonReader &in)
{
    Angle angle;
    if (!in.expectObject())
        return angle;
    angle.phrase = in["phrase"].optional<QString>();
    angle.name = in["name"].required<QString>();
    // The member is called short in the JSON, which is a reserved word in C++, hence the longer
    // field name.
    angle.shortName = in["short"].required<QString>();
    angle.headline = in["headline"].required<QString>();
    angle.lede = in["lede"].required<QString>();
    angle.fields = in["fields"].required<QList<FieldSuggestion>>();
    angle.expect = in["expect"].required<QStringList>();
    // Unset and empty mean different things here: outlookLines falls back to expect only when the
    // outlook is unset.
    angle.outlook = in["outlook"].optional<QList<Outlook>>();
    angle.risk = in["risk"].optional<QString>();
    angle.recommended = in["recommended"].required<bool>();
    return angle;
}

RecommendationsPayload::Considered RecommendationsPayload::Considered::fromJson(const JsonReader &in)
{
    Considered considered;
    if (!in.expectObject())
        return considered;
    considered.name = in["name"].required<QString>();
    considered.why = in["why"].required<QString>();
    return considered;
}

RecommendationsPayload::Fix RecommendationsPayload::Fix::fromJson(const JsonReader &in)
{
    Fix fix;
    if (!in.expectObject())
        return fix;
    fix.text = in["text"].required<QString>();
    fix.tag = in["tag"].required<QString>();
    return fix;
}

// A new member has to be read here as well as declared. The defaulted comparison covers it by
// itself, but while it is not read it keeps its default in both payloads, and a change in it never
// makes them differ.
RecommendationsPayload RecommendationsPayload::fromJson(const JsonReader &in)
{
    RecommendationsPayload payload;
    if (!in.expectObject())
        return payload;
    payload.brand = in["brand"].optional<QString>();
    payload.angles = in["angles"].required<QList<Angle>>();
    payload.considered = in["considered"].optional<QList<Considered>>();
    payload.fixes = in["fixes"].required<QList<Fix>>();
    payload.keywordCount = in["keywordCount"].required<qint64>();
    payload.ranksCheckedAt = in["ranksCheckedAt"].optional<QString>();
    // The keys here are those of angleKey, not of optionKeys, so two angles with the same angle
    // key share one saved draft.
    payload.drafts = in["drafts"].required<QMap<QString, SavedDraft>>();
    // The one lenient read of the payload: scores that do not read leave just this member absent.
    payload.scores = in["scores"].lenient<QMap<QString, search::SearchScore>>();
    return payload;
}

QString angleKey(const RecommendationsPayload::Angle &angle)
{
    // The test is for presence, not content: a phrase sent empty gives "lead:", not "keep". The
    // prefix also keeps a phrase that is itself "keep" apart, as "lead:keep".
    if (angle.phrase)
        return QStringLiteral("lead:") + *angle.phrase;
    return QStringLiteral("keep");
}

QStringList optionKeys(const RecommendationsPayload &data)
{
    // Two angles without a phrase both offer "keep", and the second comes out under another key.
    // Such a key fits a card but not a lookup in drafts, which needs angleKey.
    DistinctKeys keys;
    for (const RecommendationsPayload::Angle &angle : data.angles)
        keys.take(angleKey(angle));
    return keys.list();
}

QList<OutlookLine> outlookLines(const RecommendationsPayload::Angle &angle)
{
    QList<OutlookLine> lines;
    // With an empty outlook and two expected effects the result has no lines; with no outlook at
    // all it has two, both without a tone.
    if (angle.outlook) {
        for (const RecommendationsPayload::Outlook &outlook : *angle.outlook)
            lines.append({outlook.text, outlook.tone});
        return lines;
    }
    for (const QString &text : angle.expect)
        lines.append({text, std::nullopt});
    return lines;
}

DraftOutcome DraftOutcome::fromJson(const JsonReader &in)
{
    DraftOutcome outcome;
    if (!in.expectObject())
        return outcome;
    // Only ok is required, so a refusal with just ok and a message still reads; draft then stays
    // unset and succeeded() is false.
    outcome.ok = in["ok"].required<bool>();
    outcome.draft = in["draft"].optional<CheckedDraft>();
    outcome.message = in["message"].optional<QString>();
    return outcome;
}

StaleHead StaleHead::fromJson(const JsonReader &in)
{
    StaleHead head;
    if (!in.expectObject())
        return head;
    // Unset both when the member is absent and when the reply is no object, so the two cases look
    // alike to the caller.
    head.keywordsStale = in["keywordsStale"].optional<Stale>();
    return head;
}

} // namespace velmora::recommendations
