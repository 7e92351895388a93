/*
 * Decodes the JSON of an app's "releases" view into the value types of the header. Decoding runs
 * from the outside in: ReleasesPayload asks the reader for its baseline and events by type, an
 * event asks for its changes, impact and traffic, and an impact for its summary and keywords. Each
 * step reads its keys straight into members, with no cross-check between them. The choice of
 * required or optional at each key is the format's contract, so changing one changes which
 * documents are accepted.
 */
#include "pages/releases/ReleasesData.h"

namespace velmora::releases {

KeywordsFieldState KeywordsFieldState::fromJson(const JsonReader &in)
{
    KeywordsFieldState state;
    // A value that is not an object gives back the struct with its defaults. The struct alone
    // cannot tell a caller that decoding failed; that is the reader's to report. The other
    // decoders here begin the same way.
    if (!in.expectObject())
        return state;
    state.kind = in["kind"].required<QString>();
    state.value = in["value"].optional<QString>();
    // Kept as three states: true, false, and no statement at all.
    state.previousRecorded = in["previousRecorded"].optional<bool>();
    return state;
}

Baseline Baseline::fromJson(const JsonReader &in)
{
    Baseline baseline;
    if (!in.expectObject())
        return baseline;
    baseline.date = in["date"].required<QString>();
    baseline.dateKind = in["dateKind"].required<QString>();
    baseline.fromHistory = in["fromHistory"].required<bool>();
    baseline.version = in["version"].optional<QString>();
    baseline.title = in["title"].optional<QString>();
    baseline.subtitle = in["subtitle"].optional<QString>();
    baseline.keywordsField = in["keywordsField"].optional<KeywordsFieldState>();
    return baseline;
}

FieldChange FieldChange::fromJson(const JsonReader &in)
{
    FieldChange change;
    if (!in.expectObject())
        return change;
    change.field = in["field"].required<QString>();
    // Both sides are required, so a field that was empty before or after has to arrive as a
    // string, not as a missing key.
    change.before = in["before"].required<QString>();
    change.after = in["after"].required<QString>();
    change.added = in["added"].required<QStringList>();
    change.removed = in["removed"].required<QStringList>();
    change.lastConfirmedBefore = in["lastConfirmedBefore"].optional<QString>();
    return change;
}

ImpactSummary ImpactSummary::fromJson(const JsonReader &in)
{
    ImpactSummary summary;
    if (!in.expectObject())
        return summary;
    summary.up = in["up"].required<qint64>();
    summary.down = in["down"].required<qint64>();
    summary.steady = in["steady"].required<qint64>();
    summary.entered = in["entered"].required<qint64>();
    summary.dropped = in["dropped"].required<qint64>();
    // Only the two counts are decoded, not their difference; the strip's cards get the change from
    // the summary through top10ChangeOf.
    summary.top10Before = in["top10Before"].required<qint64>();
    summary.top10After = in["top10After"].required<qint64>();
    return summary;
}

LinkedWord LinkedWord::fromJson(const JsonReader &in)
{
    LinkedWord word;
    if (!in.expectObject())
        return word;
    word.word = in["word"].required<QString>();
    word.field = in["field"].required<QString>();
    word.kind = in["kind"].required<QString>();
    return word;
}

KeywordImpact KeywordImpact::fromJson(const JsonReader &in)
{
    KeywordImpact keyword;
    if (!in.expectObject())
        return keyword;
    keyword.keywordId = in["keywordId"].required<QString>();
    keyword.term = in["term"].required<QString>();
    keyword.before = in["before"].optional<RankStat>();
    keyword.after = in["after"].optional<RankStat>();
    keyword.movement = in["movement"].required<QString>();
    // Taken as sent, not computed from before and after, so nothing here ensures that the three
    // agree.
    keyword.delta = in["delta"].optional<qint64>();
    keyword.linkedWords = in["linkedWords"].required<std::vector<LinkedWord>>();
    return keyword;
}

bool Impact::hasRead() const
{
    // An exact match, case included. "pending", an unknown status and the empty status of a
    // default Impact all give false, and StripCard::resultLines then falls back to its plain text
    // lines.
    return status == QLatin1String("ready") || status == QLatin1String("early");
}

Impact Impact::fromJson(const JsonReader &in)
{
    Impact impact;
    if (!in.expectObject())
        return impact;
    impact.status = in["status"].required<QString>();
    impact.beforeRange = in["beforeRange"].required<DayRange>();
    impact.afterRange = in["afterRange"].required<DayRange>();
    impact.afterDays = in["afterDays"].required<qint64>();
    impact.completeOn = in["completeOn"].required<QString>();
    impact.cutByNextChange = in["cutByNextChange"].required<bool>();
    // The summary and the keywords are required whatever the status, so an impact that is still
    // pending has to carry them too.
    impact.summary = in["summary"].required<ImpactSummary>();
    impact.keywords = in["keywords"].required<std::vector<KeywordImpact>>();
    return impact;
}

TrafficPair TrafficPair::fromJson(const JsonReader &in)
{
    TrafficPair pair;
    if (!in.expectObject())
        return pair;
    pair.before = in["before"].required<double>();
    pair.after = in["after"].optional<double>();
    return pair;
}

Traffic Traffic::fromJson(const JsonReader &in)
{
    Traffic traffic;
    if (!in.expectObject())
        return traffic;
    // The two pairs are independent: a change can have downloads without conversion, or the
    // reverse.
    traffic.downloads = in["downloads"].optional<TrafficPair>();
    traffic.conversion = in["conversion"].optional<TrafficPair>();
    return traffic;
}

ChangeEvent ChangeEvent::fromJson(const JsonReader &in)
{
    ChangeEvent event;
    if (!in.expectObject())
        return event;
    event.date = in["date"].required<QString>();
    event.dateKind = in["dateKind"].required<QString>();
    event.note = in["note"].optional<QString>();
    event.version = in["version"].optional<QString>();
    event.versionChanged = in["versionChanged"].required<bool>();
    event.changes = in["changes"].required<std::vector<FieldChange>>();
    event.keywordsField = in["keywordsField"].optional<KeywordsFieldState>();
    event.releaseNotes = in["releaseNotes"].optional<QString>();
    event.impact = in["impact"].required<Impact>();
    event.traffic = in["traffic"].optional<Traffic>();
    return event;
}

ReleasesPayload ReleasesPayload::fromJson(const JsonReader &in)
{
    ReleasesPayload payload;
    if (!in.expectObject())
        return payload;
    payload.baseline = in["baseline"].optional<Baseline>();
    // The events keep the order of the array. Nothing sorts them here, and the strip takes the
    // next index as the older neighbour, so the order sent matters. An empty array is valid.
    payload.events = in["events"].required<std::vector<ChangeEvent>>();
    payload.isCompetitor = in["isCompetitor"].required<bool>();
    payload.keywordCount = in["keywordCount"].required<qint64>();
    return payload;
}

} // namespace velmora::releases
