/*
 * Turns loaded wording payloads into the figures and sentences the page draws. Functions that span
 * several apps go through eachWordingPayload, so they share one order and one way of passing over
 * an app with no payload. The family card helpers work on a single group and settle its tag, row
 * order and advice. No state is kept here between calls.
 */
#include "pages/listing/WordingSummary.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

namespace velmora::listing {

namespace wordingSummary {

namespace {
// Walks the app list and looks each id up in the hash, because a QHash has no dependable order.
// The "first" results below, such as the flag card or a rule's label, stay the same from run to
// run for that reason. Payloads of apps outside the list are not visited.
template<class Visit>
void eachWordingPayload(const QList<TrackedApp> &apps, const WordingMap &all, Visit visit)
{
    for (const TrackedApp &app : apps) {
        const auto payload = all.constFind(app.id);
        if (payload != all.cend())
            visit(app, *payload);
    }
}

// Noun and verb change together: 1 gives "1 phrase reads differently than people type" and 2 gives
// "2 phrases read differently than people type".
QString phrasesReadDifferently(qint64 open)
{
    return QStringLiteral("%1 %2 differently than people type")
        .arg(open)
        .arg(open == 1 ? QStringLiteral("phrase reads") : QStringLiteral("phrases read"));
}
} // namespace

// Adds findings of the same kind across apps: 2 of 3 pairs in one app and 1 of 4 in the next give
// same 3 and pairs 7. A linear search over the totals, rather than a hash, is what keeps the kinds
// in order.
QList<RuleTotal> ruleTotals(const QList<TrackedApp> &apps, const WordingMap &all)
{
    QList<RuleTotal> totals;
    eachWordingPayload(apps, all, [&](const TrackedApp &, const WordingPayload &payload) {
        for (const WordingPayload::RuleFinding &finding : payload.rules) {
            auto found = std::find_if(totals.begin(), totals.end(),
                                      [&](const RuleTotal &total) { return total.kind == finding.kind; });
            if (found == totals.end()) {
                totals.append({finding.kind, ruleKindLabel(finding.kind, finding.label), finding.resolvedSameCount(),
                               qint64(finding.pairs.size()), finding.answer});
                // The new entry already holds this finding's counts, so going on would count it
                // twice; the append may also have invalidated the iterator.
                continue;
            }
            // Goes through saturatedSum because plain signed overflow is undefined in C++.
            found->same = saturatedSum(found->same, finding.resolvedSameCount());
            found->pairs = saturatedSum(found->pairs, qint64(finding.pairs.size()));
        }
    });
    return totals;
}

// Gathers all counts in one pass, then picks the wording. With 4 pairs of which 3 act as one, the
// metric is "3 of 4"; with no pairs at all it falls back to the number of families.
WordingHeadline headline(const QList<TrackedApp> &apps, const WordingMap &all)
{
    qint64 pairs = 0;
    qint64 same = 0;
    qint64 families = 0;
    qint64 flags = 0;
    qint64 open = 0;
    std::optional<QString> latest;
    eachWordingPayload(apps, all, [&](const TrackedApp &, const WordingPayload &payload) {
        for (const WordingPayload::RuleFinding &finding : payload.rules) {
            pairs = saturatedSum(pairs, qint64(finding.pairs.size()));
            same = saturatedSum(same, finding.resolvedSameCount());
        }
        families = saturatedSum(families, qint64(payload.variantGroups.size()));
        for (const WordingPayload::MetadataFlag &flag : payload.metadataFlags) {
            ++flags;
            if (flag.isOpen())
                ++open;
        }
        // Days are compared as text, so the largest is the newest only while they are written in a
        // form that sorts by date, year first and zero padded.
        if (payload.asOf && (!latest || *payload.asOf > *latest))
            latest = payload.asOf;
    });

    WordingHeadline result;
    result.caption = latest ? QStringLiteral("Results from ") + dayText(latest) : QStringLiteral("Five-day median rank");
    if (pairs < 1) {
        result.metric = groupedIntegerText(families);
        result.sentence = QStringLiteral("families of spellings");
    } else {
        result.metric = QStringLiteral("%1 of %2").arg(same).arg(pairs);
        result.sentence = QStringLiteral("spelling pairs Apple reads as one");
    }
    // Counts the apps passed in, whether or not each one has a payload.
    if (apps.size() >= 2)
        result.sentence += QStringLiteral(" across %1 apps").arg(apps.size());
    // Three outcomes: an open flag gives the falling note, flags that are all closed give the good
    // one, and no flags leave delta unset.
    if (open > 0)
        result.delta = ChangeResult{QStringLiteral("\u25BC ") + phrasesReadDifferently(open), false};
    else if (flags > 0)
        result.delta = ChangeResult{QStringLiteral("Title and subtitle read the way people search"), true};
    return result;
}

// Yields one to three cards in a fixed order: flag, aim, holding. The first two appear only when
// something was found, while the holding card has a version for both cases and so is always there.
QList<WordingInsight> insights(const QList<TrackedApp> &shown, const WordingMap &all)
{
    QList<WordingInsight> cards;
    std::optional<WordingInsight> flagCard;
    std::optional<WordingInsight> aimCard;
    qint64 aimCount = 0;
    qint64 heldCount = 0;
    std::optional<QString> firstHeld;
    eachWordingPayload(shown, all, [&](const TrackedApp &app, const WordingPayload &payload) {
        for (const WordingPayload::MetadataFlag &flag : payload.metadataFlags) {
            // Once a card is made the later flags are passed over, but the walk goes on because
            // the families still have to be counted.
            if (flagCard || !flag.isOpen())
                continue;
            QString detail;
            if (flag.fix) {
                detail = *flag.fix;
            } else {
                // Without a fix the detail falls back to the amount of evidence: 1 gives "1 search
                // compared", 12 gives "12 searches compared".
                const qsizetype count = flag.evidence.size();
                detail = QStringLiteral("%1 %2 compared")
                             .arg(groupedIntegerText(count), count == 1 ? QStringLiteral("search") : QStringLiteral("searches"));
            }
            flagCard = WordingInsight{InsightKind::bad,
                                      flag.field == QLatin1String("title") ? QStringLiteral("Title") : QStringLiteral("Subtitle"),
                                      QStringLiteral("\u201C%1\u201D").arg(flag.phrase), detail, app.id};
        }
        for (const WordingPayload::VariantGroup &group : payload.variantGroups) {
            if (group.isToAimFor()) {
                ++aimCount;
                // Spelling and app come from the first family; the detail stays empty until the
                // walk is over, since the total is not known before that.
                if (!aimCard)
                    aimCard = WordingInsight{InsightKind::neutral, QStringLiteral("Aim for"), group.best, std::nullopt, app.id};
            }
            if (group.isHeld()) {
                ++heldCount;
                // A held family without a best spelling leaves this unset, so the next held one
                // can still supply the name.
                if (!firstHeld)
                    firstHeld = group.best;
            }
        }
    });
    if (flagCard)
        cards.append(*flagCard);
    if (aimCard) {
        aimCard->detail = aimCount == 1 ? QStringLiteral("One family to aim for")
                                        : QStringLiteral("%1 families to aim for").arg(aimCount);
        cards.append(*aimCard);
    }
    if (heldCount > 0)
        cards.append({InsightKind::good, QStringLiteral("Holding"),
                      QStringLiteral("%1 %2 held").arg(heldCount).arg(heldCount == 1 ? QStringLiteral("family")
                                                                                     : QStringLiteral("families")),
                      firstHeld.value_or(QString()) + QStringLiteral(" and more"), std::nullopt});
    else
        cards.append({InsightKind::neutral, QStringLiteral("Holding"), QStringLiteral("No spelling in your top 3"),
                      std::nullopt, std::nullopt});
    return cards;
}

// A payload without any flags also gets the positive sentence, whereas headline shows no note in
// that case.
QString flagsSentence(const WordingPayload &data)
{
    qint64 open = 0;
    for (const WordingPayload::MetadataFlag &flag : data.metadataFlags) {
        if (flag.isOpen())
            ++open;
    }
    return open > 0 ? phrasesReadDifferently(open) : QStringLiteral("They read the way people search");
}

QString familiesSentence(const WordingPayload &data)
{
    const qsizetype families = data.variantGroups.size();
    qint64 aim = 0;
    for (const WordingPayload::VariantGroup &group : data.variantGroups) {
        if (group.isToAimFor())
            ++aim;
    }
    return QStringLiteral("%1 %2 of spellings, %3 to aim for")
        .arg(families)
        .arg(families == 1 ? QStringLiteral("family") : QStringLiteral("families"))
        .arg(aim);
}

// The 7 and the 4 are only words here and nothing in this function compares against them. If the
// limits that decide a family's kind change, this text has to be changed by hand.
QString familiesHelp(const WordingPayload &data)
{
    QString help = QStringLiteral(
        "Spellings you track that mean the same thing. \u201CShared\u201D is how many of the top 10 apps two spellings "
        "have in common: 7 or more means Apple treats them as one search, 4 or fewer as different searches. The "
        "spelling to use is one you hold, else one Apple suggests as people type with few rivals carrying it in "
        "their name.");
    if (data.asOf)
        help += QStringLiteral(" Results from ") + dayText(data.asOf, DayYear::shown) + QStringLiteral(".");
    return help;
}

// Tells a user who tracks nothing yet from one whose searches simply have no variants among them.
QString emptyDetail(const WordingPayload &data)
{
    if (data.keywordCount == 0)
        return QStringLiteral("Track a few searches and this fills in after the next daily check.");
    return QStringLiteral("None of your searches are spellings of each other yet. Track a variant, a plural or "
                          "\"pics\" vs \"pictures\", to see how Apple treats it.");
}

} // namespace wordingSummary

namespace familyCard {

QString verdictLabel(const WordingPayload::VariantGroup &group)
{
    const QString kind = group.resolvedKind();
    if (kind == QLatin1String("same"))
        return QStringLiteral("One search");
    if (kind == QLatin1String("separate"))
        return QStringLiteral("Different searches");
    // Any kind other than the two above ends here, including one this code does not know.
    return QStringLiteral("Partly the same");
}

// False for every row when the group has no best spelling, which makes orderedVariants keep the
// original order.
bool isBestRow(const WordingPayload::VariantGroup &group, const WordingPayload::Variant &variant)
{
    return group.best && variant.term == *group.best;
}

// Two passes move the best spelling to the top and leave the others in their order: a, b, c with c
// as best becomes c, a, b.
QList<WordingPayload::Variant> orderedVariants(const WordingPayload::VariantGroup &group)
{
    QList<WordingPayload::Variant> rows;
    for (const WordingPayload::Variant &variant : group.variants) {
        if (isBestRow(group, variant))
            rows.append(variant);
    }
    for (const WordingPayload::Variant &variant : group.variants) {
        if (!isBestRow(group, variant))
            rows.append(variant);
    }
    return rows;
}

// A pair may name its two spellings in either order, so both are tried. With "photos" as best, a
// pair of "photos" and "pics" sharing 8 gives 8 for "pics". No such pair gives no value, which is
// not the same as sharing 0.
std::optional<qint64> sharedWithBest(const WordingPayload::VariantGroup &group, const QString &term)
{
    if (!group.best)
        return std::nullopt;
    for (const WordingPayload::Pair &pair : group.pairs) {
        if ((pair.a == term && pair.b == *group.best) || (pair.a == *group.best && pair.b == term))
            return pair.shared;
    }
    return std::nullopt;
}

std::optional<QString> adviceSentence(const WordingPayload::VariantGroup &group)
{
    // A set pick wins even if its text is empty, as only its presence is tested.
    if (group.pick)
        return group.pick;
    return group.lastAnswerSentence();
}

// No value means not suggested at all, while 0 is a real figure and reads "after 0% is typed". The
// second percent sign stays as it is, since arg replaces only a percent sign followed by a number.
QString demandHelp(std::optional<qint64> demandPct)
{
    if (!demandPct)
        return QStringLiteral("Apple doesn't suggest it");
    return QStringLiteral("Apple suggests it after %1% is typed").arg(*demandPct);
}

} // namespace familyCard

// The limits 7 and 6 belong together: 6 rows are shown whole, and 7 are cut to 6, so a folded card
// hides at least one row.
QList<WordingPayload::Evidence> shownEvidence(const WordingPayload::MetadataFlag &flag, bool showAll)
{
    if (showAll || flag.evidence.size() < 7)
        return flag.evidence;
    return flag.evidence.mid(0, 6);
}

QString ruleChipCount(const WordingPayload::RuleFinding &rule)
{
    return QStringLiteral("%1 of %2 act as one").arg(rule.resolvedSameCount()).arg(rule.pairs.size());
}

} // namespace velmora::listing
