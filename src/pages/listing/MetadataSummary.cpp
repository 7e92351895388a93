/*
 * Boils the apps' audits down to what stands above the word tables: verdict tallies, character
 * totals, their wording, and a short list of insight cards. Nothing here keeps state: functions
 * that take the app list walk it in order and look the audit up by app id, so an app whose audit
 * is absent adds nothing. Tallies and totals come first and are then handed to the text functions.
 * The cards take another path: the visible words are flattened into one list, a best and a worst
 * word are picked from it, and ties go to the earlier one.
 */
#include "pages/listing/MetadataSummary.h"

#include "design/DayText.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <vector>

namespace velmora::listing {

namespace auditSummary {

VerdictCounts wordCounts(const QList<TrackedApp> &apps, const AuditMap &all)
{
    VerdictCounts sum;
    for (const TrackedApp &app : apps) {
        const auto payload = all.constFind(app.id);
        if (payload == all.cend())
            continue;
        // The list starts empty for each app, so keywordStatusCounts judges one app's words at a
        // time, across all its fields, and the results are added up afterwards.
        std::vector<ListingWordVerdict> words;
        for (const AuditPayload::Source &source : payload->sources) {
            for (const AuditPayload::Word &word : source.words)
                words.push_back({word.verdict, source.source});
        }
        const VerdictCounts counts = keywordStatusCounts(words);
        sum.total = saturatedSum(sum.total, counts.total);
        sum.earning = saturatedSum(sum.earning, counts.earning);
        sum.notPullingWeight = saturatedSum(sum.notPullingWeight, counts.notPullingWeight);
        sum.repeats = saturatedSum(sum.repeats, counts.repeats);
    }
    return sum;
}

KeywordsChars keywordsChars(const QList<TrackedApp> &apps, const AuditMap &all)
{
    KeywordsChars chars;
    for (const TrackedApp &app : apps) {
        const auto payload = all.constFind(app.id);
        if (payload == all.cend())
            continue;
        // An app without a keywords field is left out of both totals, so used and allowed always
        // cover the same apps. Two fields at 97 of 100 and 80 of 100 give 177 of 200.
        if (const AuditPayload::Source *field = payload->sourceNamed(QString(fieldName::keywords))) {
            // The totals are qint64, where a plain addition that overflowed would be undefined
            // behaviour.
            chars.used = saturatedSum(chars.used, field->charCount);
            chars.allowed = saturatedSum(chars.allowed, field->charLimit);
        }
    }
    return chars;
}

QString headlineMetric(const VerdictCounts &counts)
{
    return QStringLiteral("%1 of %2").arg(counts.earning).arg(counts.total);
}

QString headlineSentence(qsizetype appCount)
{
    QString sentence = QStringLiteral("words in your listing bring a ranked search");
    // The app count is named from two apps on: three apps end the sentence with " across 3 apps",
    // one app leaves it as it is.
    if (appCount >= 2)
        sentence += QStringLiteral(" across %1 apps").arg(appCount);
    return sentence;
}

// Three words not pulling weight, one of them a repeat, give "▼ 3 words aren't pulling weight, 1
// repeat" flagged false. Repeats are mentioned only behind a positive first count, since zero
// returns early with the flag true.
ChangeResult headlineDelta(const VerdictCounts &counts)
{
    if (counts.notPullingWeight <= 0)
        return {QStringLiteral("Every word is pulling its weight"), true};
    QString text = QStringLiteral("\u25BC %1 %2 pulling weight")
                       .arg(counts.notPullingWeight)
                       .arg(counts.notPullingWeight == 1 ? QStringLiteral("word isn't") : QStringLiteral("words aren't"));
    if (counts.repeats >= 1)
        text += QStringLiteral(", %1 %2").arg(counts.repeats).arg(counts.repeats == 1 ? QStringLiteral("repeat")
                                                                                       : QStringLiteral("repeats"));
    return {text, false};
}

QString keywordsTileValue(const KeywordsChars &chars)
{
    if (chars.allowed < 1)
        return QStringLiteral("\u2013");
    return QStringLiteral("%1/%2").arg(chars.used).arg(chars.allowed);
}

// Of 100 allowed, 104 used gives "4 over" flagged false, 100 gives "Full" and 97 gives "3 free",
// the last two with no flag. Each branch subtracts the smaller from the larger, so the number
// shown is positive.
std::optional<ChangeResult> keywordsTileNote(const KeywordsChars &chars)
{
    if (chars.allowed < 1)
        return std::nullopt;
    if (chars.used > chars.allowed)
        return ChangeResult{QStringLiteral("%1 over").arg(saturatedDifference(chars.used, chars.allowed)), false};
    if (chars.used == chars.allowed)
        return ChangeResult{QStringLiteral("Full"), std::nullopt};
    return ChangeResult{QStringLiteral("%1 free").arg(saturatedDifference(chars.allowed, chars.used)), std::nullopt};
}

// The order is app, then field, then word. bestWord and cutFirstWord both settle ties by this
// order, so changing it changes which word the cards show.
QList<WordEntry> wordEntries(const QList<TrackedApp> &visible, const AuditMap &all)
{
    QList<WordEntry> entries;
    for (const TrackedApp &app : visible) {
        const auto payload = all.constFind(app.id);
        if (payload == all.cend())
            continue;
        for (const AuditPayload::Source &source : payload->sources) {
            for (const AuditPayload::Word &word : source.words)
                entries.append({app.id, source.source, word});
        }
    }
    return entries;
}

std::optional<WordEntry> bestWord(const QList<WordEntry> &entries)
{
    const WordEntry *best = nullptr;
    for (const WordEntry &entry : entries) {
        const QString &verdict = entry.word.verdict;
        if (verdict != QLatin1String("keep") && verdict != QLatin1String("optimize"))
            continue;
        // The strict comparison keeps the earlier word on a tie: match counts of 2, 5 and 5 choose
        // the second entry. The pointer refers into the caller's list and is copied out before
        // returning.
        if (!best || entry.word.matchedKeywords.size() > best->word.matchedKeywords.size())
            best = &entry;
    }
    return best ? std::optional<WordEntry>(*best) : std::nullopt;
}

// A lower class is cut sooner. Class 4 is for the remaining verdicts, which cutFirstWord filters
// out before it sorts.
int cutFirstClass(const AuditPayload::Word &word)
{
    if (word.verdict == QLatin1String("repeat"))
        return 0;
    if (word.verdict == QLatin1String("ignored"))
        return 1;
    if (word.verdict == QLatin1String("review"))
        return word.bestRank ? 3 : 2;
    return 4;
}

bool cutFirstOrder(const WordEntry &a, const WordEntry &b)
{
    return cutFirstClass(a.word) < cutFirstClass(b.word);
}

std::optional<WordEntry> cutFirstWord(const QList<WordEntry> &entries)
{
    QList<WordEntry> candidates;
    for (const WordEntry &entry : entries) {
        const QString &verdict = entry.word.verdict;
        // Candidates come from the keywords field alone; a repeated or ignored word in another
        // field is never proposed for cutting.
        if (entry.field == fieldName::keywords
            && (verdict == QLatin1String("review") || verdict == QLatin1String("repeat")
                || verdict == QLatin1String("ignored")))
            candidates.append(entry);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    // The comparison looks at the class and nothing else, so the sort has to be stable to keep
    // page order within a class. A ranked review, an ignored word and two repeats, in that order,
    // yield the first of the repeats.
    std::stable_sort(candidates.begin(), candidates.end(), cutFirstOrder);
    return candidates.first();
}

QString cutFirstDetail(const AuditPayload::Word &word)
{
    if (word.verdict == QLatin1String("repeat")) {
        const QString field = word.repeatOf ? fieldNameInText(word.repeatOf->source, QStringLiteral("listing"))
                                            : QStringLiteral("listing");
        return QStringLiteral("Repeats your ") + field;
    }
    if (word.verdict == QLatin1String("review")) {
        if (!word.bestRank)
            return QStringLiteral("Not ranking on any search");
        return QStringLiteral("Best search #%1").arg(*word.bestRank);
    }
    // The insight card passes words from cutFirstWord, so what is left here is the "ignored"
    // verdict. A new candidate verdict there needs its own branch above.
    return QStringLiteral("Apple ignores it");
}

QString bestWordDetail(const AuditPayload::Word &word)
{
    const qsizetype count = word.matchedKeywords.size();
    // One match with best rank 4 reads "1 search, best #4"; without a rank, a dash takes the place
    // of "#4".
    return QStringLiteral("%1 %2, best %3")
        .arg(groupedIntegerText(count), count == 1 ? QStringLiteral("search") : QStringLiteral("searches"),
             word.bestRank ? QStringLiteral("#%1").arg(*word.bestRank) : QStringLiteral("\u2013"));
}

// Returns at most three cards, and none when nothing qualifies, in the order they are appended.
QList<AuditInsight> insights(const QList<TrackedApp> &visible, const AuditMap &all)
{
    QList<AuditInsight> cards;
    const QList<WordEntry> entries = wordEntries(visible, all);
    if (const auto best = bestWord(entries))
        cards.append({InsightKind::good, QStringLiteral("Best word"), best->word.word, bestWordDetail(best->word),
                      best->appId});
    if (const auto cut = cutFirstWord(entries))
        cards.append({InsightKind::bad, QStringLiteral("Cut first"), cut->word.word, cutFirstDetail(cut->word),
                      cut->appId});
    // All visible apps are checked for a stale field before any duplicate is looked at. A stale
    // field in the last app therefore wins over a duplicate in the first, and the return ends the
    // search after one card.
    for (const TrackedApp &app : visible) {
        const auto payload = all.constFind(app.id);
        if (payload != all.cend() && payload->keywordsStale) {
            cards.append({InsightKind::bad, QStringLiteral("Keywords field"),
                          QStringLiteral("Saved before ") + payload->keywordsStale->version,
                          QStringLiteral("Live since ") + dayText(payload->keywordsStale->liveOn), app.id});
            return cards;
        }
    }
    for (const TrackedApp &app : visible) {
        const auto payload = all.constFind(app.id);
        if (payload == all.cend() || payload->duplicates.isEmpty())
            continue;
        const AuditPayload::Duplicate &duplicate = payload->duplicates.first();
        QStringList names;
        for (const QString &source : duplicate.sources)
            names.append(fieldNameInText(source, source));
        cards.append({InsightKind::neutral, QStringLiteral("Duplicate"), duplicate.word,
                      QStringLiteral("In ") + names.join(QStringLiteral(" and ")), app.id});
        // One duplicate card is enough: the first duplicate of the first app that has one.
        break;
    }
    return cards;
}

} // namespace auditSummary

} // namespace velmora::listing
