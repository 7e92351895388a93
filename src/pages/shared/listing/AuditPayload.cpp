/*
 * Decodes the audit of a listing from JSON into plain values and offers lookups and an ordering
 * over them. Decoding runs from the top down: the payload reads its sources, a source its words,
 * and a word its matches and its possible repeat, with a fromJson() for each type. Each of these
 * first checks that it stands on an object and otherwise returns a default value without reading
 * any member. Members read as optional stay distinguishable from empty ones.
 */
#include "pages/shared/listing/AuditPayload.h"

#include <algorithm>

namespace velmora::listing {

AuditPayload::Match AuditPayload::Match::fromJson(const JsonReader &in)
{
    Match match;
    if (!in.expectObject())
        return match;
    match.term = in["term"].required<QString>();
    match.rank = in["rank"].optional<qint64>();
    return match;
}

AuditPayload::Word::Repeat AuditPayload::Word::Repeat::fromJson(const JsonReader &in)
{
    Repeat repeat;
    if (!in.expectObject())
        return repeat;
    repeat.source = in["source"].required<QString>();
    repeat.word = in["word"].required<QString>();
    return repeat;
}

AuditPayload::Word AuditPayload::Word::fromJson(const JsonReader &in)
{
    Word word;
    if (!in.expectObject())
        return word;
    word.word = in["word"].required<QString>();
    word.verdict = in["verdict"].required<QString>();
    word.matchedKeywords = in["matchedKeywords"].required<QList<Match>>();
    // The best rank is taken as the service sends it, not worked out from the matches above, so
    // the two are not checked against each other.
    word.bestRank = in["bestRank"].optional<qint64>();
    word.duplicateOf = in["duplicateOf"].required<QStringList>();
    word.repeatOf = in["repeatOf"].optional<Repeat>();
    return word;
}

AuditPayload::Source AuditPayload::Source::fromJson(const JsonReader &in)
{
    Source source;
    if (!in.expectObject())
        return source;
    source.source = in["source"].required<QString>();
    source.text = in["text"].required<QString>();
    source.charCount = in["charCount"].required<qint64>();
    source.charLimit = in["charLimit"].required<qint64>();
    source.words = in["words"].required<QList<Word>>();
    return source;
}

AuditPayload::Duplicate AuditPayload::Duplicate::fromJson(const JsonReader &in)
{
    Duplicate duplicate;
    if (!in.expectObject())
        return duplicate;
    duplicate.word = in["word"].required<QString>();
    duplicate.sources = in["sources"].required<QStringList>();
    return duplicate;
}

AuditPayload::Stale AuditPayload::Stale::fromJson(const JsonReader &in)
{
    Stale stale;
    if (!in.expectObject())
        return stale;
    stale.version = in["version"].required<QString>();
    stale.liveOn = in["liveOn"].required<QString>();
    stale.savedOn = in["savedOn"].optional<QString>();
    return stale;
}

AuditPayload AuditPayload::fromJson(const JsonReader &in)
{
    AuditPayload payload;
    if (!in.expectObject())
        return payload;
    payload.sources = in["sources"].required<QList<Source>>();
    payload.duplicates = in["duplicates"].required<QList<Duplicate>>();
    payload.appStoreConnectKeywords = in["appStoreConnectKeywords"].optional<QString>();
    payload.subtitleLastConfirmed = in["subtitleLastConfirmed"].optional<QString>();
    payload.liveVersion = in["liveVersion"].optional<QString>();
    payload.keywordsForLive = in["keywordsForLive"].optional<bool>();
    // When present, this is a whole object with the version and its dates; when absent, the
    // optional stays empty rather than holding a blank record.
    payload.keywordsStale = in["keywordsStale"].optional<Stale>();
    return payload;
}

// The pointer leads into this payload's own list: it must not outlive the payload or be kept
// across a change to the list. Callers have to handle null, which means that no source has the
// name.
const AuditPayload::Source *AuditPayload::sourceNamed(const QString &name) const
{
    for (const Source &source : sources) {
        if (source.source == name)
            return &source;
    }
    return nullptr;
}

const QMap<QString, QString> &listingFieldNames()
{
    // Built once on first use and shared from then on, so the iterators taken in fieldNameInText()
    // come from one and the same map.
    static const QMap<QString, QString> names{
        {QString(fieldName::title), QStringLiteral("Title")},
        {QString(fieldName::subtitle), QStringLiteral("Subtitle")},
        {QString(fieldName::keywords), QStringLiteral("Keywords field")},
    };
    return names;
}

QString fieldNameInText(const QString &name, const QString &fallback)
{
    const auto found = listingFieldNames().constFind(name);
    // Only a label that was found is lowered: "asc_keywords" gives "keywords field", while the
    // fallback is returned exactly as the caller wrote it.
    return found == listingFieldNames().cend() ? fallback : found->toLower();
}

void sortMatchesByRank(QList<AuditPayload::Match> &matches)
{
    // Ranks 12, none and 3 end up as 3, 12 and none. The sort has to be stable, or matches of
    // equal rank could change places.
    std::stable_sort(matches.begin(), matches.end(), [](const AuditPayload::Match &a, const AuditPayload::Match &b) {
        return a.rank.value_or(999) < b.rank.value_or(999);
    });
}

} // namespace velmora::listing
