/*
 * Reads the wording JSON into plain value types and answers questions about them that the service
 * may have left open. Each fromJson first checks that it has an object and otherwise returns its
 * type with default values; after that it reads fields as required or optional, and an optional
 * one that is absent stays distinct from zero or empty text. The resolved methods prefer the
 * service's own value and work one out from the pairs only when it is absent. Nothing is cached,
 * so the results follow the fields as they stand.
 */
#include "pages/listing/WordingPayload.h"

#include <array>
#include <utility>

namespace velmora::listing {

WordingPayload::Leader WordingPayload::Leader::fromJson(const JsonReader &in)
{
    Leader leader;
    if (!in.expectObject())
        return leader;
    leader.name = in["name"].optional<QString>();
    leader.isYou = in["isYou"].required<bool>();
    return leader;
}

WordingPayload::Variant WordingPayload::Variant::fromJson(const JsonReader &in)
{
    Variant variant;
    if (!in.expectObject())
        return variant;
    variant.term = in["term"].required<QString>();
    // No rank is kept as nullopt rather than 0, which isToAimFor would take for a place in the top
    // three.
    variant.rank = in["rank"].optional<qint64>();
    variant.demandPct = in["demandPct"].optional<qint64>();
    variant.nameMatches = in["nameMatches"].required<qint64>();
    variant.leader = in["leader"].optional<Leader>();
    return variant;
}

WordingPayload::Pair WordingPayload::Pair::fromJson(const JsonReader &in)
{
    Pair pair;
    if (!in.expectObject())
        return pair;
    pair.a = in["a"].required<QString>();
    pair.b = in["b"].required<QString>();
    pair.shared = in["shared"].required<qint64>();
    pair.rankA = in["rankA"].optional<qint64>();
    pair.rankB = in["rankB"].optional<qint64>();
    return pair;
}

WordingPayload::VariantGroup WordingPayload::VariantGroup::fromJson(const JsonReader &in)
{
    VariantGroup group;
    if (!in.expectObject())
        return group;
    // WordingContent keeps a family's card by this key, so a changed key means a new card.
    group.key = in["key"].required<QString>();
    group.variants = in["variants"].required<QList<Variant>>();
    group.pairs = in["pairs"].required<QList<Pair>>();
    group.best = in["best"].optional<QString>();
    group.answer = in["answer"].required<QString>();
    group.kind = in["kind"].optional<QString>();
    group.pick = in["pick"].optional<QString>();
    return group;
}

namespace {
// Finds the variant whose term equals best exactly; the first one wins if a term occurs twice.
// Gives null when best is absent or names no variant. The pointer leads into group.variants, so it
// must not outlive the group or a change to that list.
const WordingPayload::Variant *bestVariantOf(const WordingPayload::VariantGroup &group)
{
    if (!group.best)
        return nullptr;
    for (const WordingPayload::Variant &variant : group.variants) {
        if (variant.term == *group.best)
            return &variant;
    }
    return nullptr;
}
} // namespace

bool WordingPayload::VariantGroup::isToAimFor() const
{
    const Variant *variant = bestVariantOf(*this);
    // Rank 3 is not one to aim for, rank 4 is, and so is a variant without a rank. Without a
    // matching variant the answer is false.
    return variant && (!variant->rank || *variant->rank > 3);
}

bool WordingPayload::VariantGroup::isHeld() const
{
    // A best that names no variant counts as held, since isToAimFor is false for it. Without a
    // best, both methods return false.
    return best && !isToAimFor();
}

QString WordingPayload::VariantGroup::resolvedKind() const
{
    if (kind)
        return *kind;
    // Also keeps the mean below from dividing by zero.
    if (pairs.isEmpty())
        return QStringLiteral("separate");
    double sum = 0.0;
    for (const Pair &pair : pairs)
        sum += double(pair.shared);
    // Divided as doubles so that fractions count: shares of 4 and 5 give 4.5, which is "partial",
    // where whole-number division would give 4 and "separate". Both limits are inclusive: 8 and 6
    // average 7 and read "same".
    const double mean = sum / double(pairs.size());
    if (mean >= 7.0)
        return QStringLiteral("same");
    if (mean <= 4.0)
        return QStringLiteral("separate");
    return QStringLiteral("partial");
}

std::optional<QString> WordingPayload::VariantGroup::lastAnswerSentence() const
{
    // "Use one. They differ." splits into "Use one" and "They differ.", so the last piece keeps
    // its full stop. The split goes by the characters alone: an abbreviation followed by a space
    // also cuts, and an answer ending in ". " yields an empty last piece.
    const QStringList pieces = answer.split(QStringLiteral(". "));
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces.last();
}

WordingPayload::RuleFinding WordingPayload::RuleFinding::fromJson(const JsonReader &in)
{
    RuleFinding finding;
    if (!in.expectObject())
        return finding;
    finding.kind = in["kind"].required<QString>();
    finding.label = in["label"].required<QString>();
    finding.pairs = in["pairs"].required<QList<Pair>>();
    finding.verdict = in["verdict"].required<QString>();
    finding.sameCount = in["sameCount"].optional<qint64>();
    finding.separateCount = in["separateCount"].optional<qint64>();
    finding.answer = in["answer"].required<QString>();
    return finding;
}

qint64 WordingPayload::RuleFinding::resolvedSameCount() const
{
    // A count of 0 from the service is returned as it is; only an absent one is worked out.
    if (sameCount)
        return *sameCount;
    qint64 count = 0;
    for (const Pair &pair : pairs) {
        // Each pair is judged by itself, not by the mean as in resolvedKind: shares of 7, 6 and 9
        // count 2.
        if (pair.shared > 6)
            ++count;
    }
    return count;
}

WordingPayload::Evidence WordingPayload::Evidence::fromJson(const JsonReader &in)
{
    Evidence evidence;
    if (!in.expectObject())
        return evidence;
    evidence.term = in["term"].required<QString>();
    evidence.rank = in["rank"].optional<qint64>();
    evidence.note = in["note"].required<QString>();
    return evidence;
}

WordingPayload::MetadataFlag WordingPayload::MetadataFlag::fromJson(const JsonReader &in)
{
    MetadataFlag flag;
    if (!in.expectObject())
        return flag;
    flag.field = in["field"].required<QString>();
    flag.phrase = in["phrase"].required<QString>();
    flag.message = in["message"].required<QString>();
    flag.evidence = in["evidence"].required<QList<Evidence>>();
    // An absent value is not the same as false here, yet isOpen treats both as open; only true
    // closes the flag.
    flag.covered = in["covered"].optional<bool>();
    flag.fix = in["fix"].optional<QString>();
    return flag;
}

// Anything but an object gives empty lists and a zero count, which WordingContent draws as its
// empty state.
WordingPayload WordingPayload::fromJson(const JsonReader &in)
{
    WordingPayload payload;
    if (!in.expectObject())
        return payload;
    payload.variantGroups = in["variantGroups"].required<QList<VariantGroup>>();
    payload.rules = in["rules"].required<QList<RuleFinding>>();
    payload.metadataFlags = in["metadataFlags"].required<QList<MetadataFlag>>();
    payload.asOf = in["asOf"].optional<QString>();
    payload.keywordCount = in["keywordCount"].required<qint64>();
    return payload;
}

QString ruleKindLabel(const QString &kind, const QString &label)
{
    static const std::array<std::pair<const char *, const char *>, 5> labels{{
        {"amp", "& vs and"},
        {"plural", "Plurals"},
        {"short", "Pic vs picture"},
        {"synonym", "Photo vs picture"},
        {"possessive", "Possessives"},
    }};
    // Codes match exactly, case included, so "Plural" would fall through to the finding's own
    // label.
    for (const auto &[code, text] : labels) {
        if (kind == QLatin1String(code))
            return QString::fromLatin1(text);
    }
    return label;
}

} // namespace velmora::listing
