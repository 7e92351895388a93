/*
 * Checks how a wording payload is decoded and then turned into the counts, labels and sentences of
 * the Pairs tab. Small builders make pairs, variants, groups, rules and flags in memory, so apart
 * from the decoding test no JSON is involved. Data slots feed edge values row by row to the
 * functions under test, and most results are compared as exact text, so a change of wording in the
 * pages must be matched here. The last two tests build real cards and check their layout and their
 * folding. The tests share only constant data.
 */
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "pages/listing/FlagCard.h"
#include "pages/listing/MetadataSummary.h"
#include "pages/listing/VariantCard.h"
#include "pages/listing/WordingPayload.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/ListingParts.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "support/WidthHost.h"

#include <QFontMetrics>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::listing;

namespace {

using OptionalInt = std::optional<qint64>;
using OptionalText = std::optional<QString>;
using Pair = WordingPayload::Pair;
using Variant = WordingPayload::Variant;
using Group = WordingPayload::VariantGroup;
using Rule = WordingPayload::RuleFinding;
using Flag = WordingPayload::MetadataFlag;

// QJsonDocument gives an empty object for text it cannot parse, so a typo in a test's JSON shows
// up as missing fields and not as a syntax error.
Expected<WordingPayload, JsonError> decodedWording(const QByteArray &json)
{
    return decodeJson<WordingPayload>(QJsonDocument::fromJson(json).object());
}

// The last two fields stay unset. The order of a and b is kept, which tableOrderAndShared uses to
// test pairs written either way round.
Pair pair(const QString &a, const QString &b, qint64 shared)
{
    return {a, b, shared, std::nullopt, std::nullopt};
}

// Values are filled in by position, so a field moved or inserted in Variant shifts them. A variant
// made from a term alone has no rank and no demand.
Variant variant(const QString &term, OptionalInt rank = {}, OptionalInt demand = {}, qint64 names = 0)
{
    return {term, rank, demand, names, std::nullopt};
}

// With kind left out, the verdict has to be worked out from the pairs. Every group gets the same
// key, so these groups cannot be told apart by it.
Group group(QList<Variant> variants, OptionalText best, QList<Pair> pairs = {}, OptionalText kind = {})
{
    Group g;
    g.key = QStringLiteral("k");
    g.variants = std::move(variants);
    g.best = std::move(best);
    g.pairs = std::move(pairs);
    g.kind = std::move(kind);
    return g;
}

// Adds one a/b pair for each shared value, so {8, 2} gives two pairs. The label is fixed to "Own
// label", so a total that reads "Plurals" must have taken its name from the kind.
Rule rule(const QString &kind, QList<qint64> shared, OptionalInt sameCount = {}, const QString &answer = QString())
{
    Rule r;
    r.kind = kind;
    r.label = QStringLiteral("Own label");
    for (qint64 s : shared)
        r.pairs.append(pair(QStringLiteral("a"), QStringLiteral("b"), s));
    r.sameCount = sameCount;
    r.answer = answer;
    return r;
}

// An open flag has covered unset, and a closed one has it set to true. Evidence is numbered from
// "term 0" with ranks from 1, so the count passed in is the number of rows a card has to deal
// with.
Flag flag(bool open, int evidence = 0, OptionalText fix = {}, const QString &field = QStringLiteral("title"))
{
    Flag f;
    f.field = field;
    f.phrase = QStringLiteral("New Year's");
    f.covered = open ? std::optional<bool>() : std::optional<bool>(true);
    for (int i = 0; i < evidence; ++i)
        f.evidence.append({QStringLiteral("term %1").arg(i), OptionalInt(i + 1), QStringLiteral("note")});
    f.fix = fix;
    return f;
}

// The name equals the id, which keeps the payload map keys and the app list easy to match.
TrackedApp app(const QString &id)
{
    TrackedApp a;
    a.id = id;
    a.name = id;
    return a;
}

// Leaves out several optional values on purpose: the variant has no demandPct, the leader has only
// isYou and the evidence has no rank. The flag's covered is null, which must decode as open.
const QByteArray fullWording = R"({"variantGroups":[{"key":"g","variants":[{"term":"photo","rank":2,"nameMatches":1,
    "leader":{"isYou":true}}],"pairs":[{"a":"photo","b":"photos","shared":8}],"best":"photo","answer":"A. B."}],
    "rules":[{"kind":"plural","label":"x","pairs":[],"verdict":"same","answer":"y"}],
    "metadataFlags":[{"field":"title","phrase":"p","message":"m","evidence":[{"term":"t","note":"n"}],"covered":null}],
    "asOf":"2026-03-05","keywordCount":4})";

} // namespace

class tst_ListingWording final : public QObject
{
    Q_OBJECT

private slots:
    // Each failing row differs from a valid payload in one point. The service may leave out asOf,
    // but not keywordCount, and a null list is not accepted as an empty one.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");

        QTest::newRow("full") << fullWording << true;
        QTest::newRow("no asOf") << QByteArray(R"({"variantGroups":[],"rules":[],"metadataFlags":[],"keywordCount":0})") << true;
        QTest::newRow("no keywordCount") << QByteArray(R"({"variantGroups":[],"rules":[],"metadataFlags":[]})") << false;
        QTest::newRow("rules null") << QByteArray(R"({"variantGroups":[],"rules":null,"metadataFlags":[],"keywordCount":0})")
                                    << false;
        // An error deep inside one variant rejects the whole payload; the variant is not dropped
        // and the rest kept.
        QTest::newRow("leader without isYou")
            << QByteArray(R"({"variantGroups":[{"key":"g","variants":[{"term":"a","nameMatches":0,"leader":{"name":"X"}}],
                "pairs":[],"answer":""}],"rules":[],"metadataFlags":[],"keywordCount":1})")
            << false;
        // A number sent as text is refused, not converted.
        QTest::newRow("shared as text")
            << QByteArray(R"({"variantGroups":[],"rules":[{"kind":"amp","label":"x","pairs":[{"a":"a","b":"b","shared":"7"}],
                "verdict":"v","answer":"y"}],"metadataFlags":[],"keywordCount":1})")
            << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto payload = decodedWording(json);
        QCOMPARE(bool(payload), decodes);
        // Only the full payload has a flag to look at. The other row that decodes has an empty
        // list, so indexing it would go out of range.
        if (decodes && json == fullWording) {
            QVERIFY(payload->metadataFlags[0].isOpen());
            QCOMPARE(payload->asOf, OptionalText(QStringLiteral("2026-03-05")));
        }
    }

    void resolvedSameCount_data()
    {
        QTest::addColumn<QList<qint64>>("shared");
        QTest::addColumn<OptionalInt>("sameCount");
        QTest::addColumn<qint64>("expected");

        // A count of 0 from the service is a real answer. It beats the 3 that counting the pairs
        // would give.
        QTest::newRow("service count wins, even 0") << QList<qint64>{8, 9, 10} << OptionalInt(0) << qint64(0);
        QTest::newRow("counted from pairs") << QList<qint64>{8, 9, 10} << OptionalInt() << qint64(3);
        // A pair counts as one search from 7 shared results upward, so 7 and 10 count, 6 does not,
        // and the result is 2.
        QTest::newRow("7 counts, 6 does not") << QList<qint64>{7, 6, 10} << OptionalInt() << qint64(2);
        QTest::newRow("no pairs") << QList<qint64>{} << OptionalInt() << qint64(0);
    }

    void resolvedSameCount()
    {
        QFETCH(QList<qint64>, shared);
        QFETCH(OptionalInt, sameCount);
        QFETCH(qint64, expected);
        const Rule r = rule(QStringLiteral("plural"), shared, sameCount);
        QCOMPARE(r.resolvedSameCount(), expected);
        // The second number is always the number of pairs, even when the service gave the first
        // one: the first row reads "0 of 3 act as one".
        QCOMPARE(ruleChipCount(r), QStringLiteral("%1 of %2 act as one").arg(expected).arg(shared.size()));
    }

    void familyStatus_data()
    {
        QTest::addColumn<Group>("g");
        QTest::addColumn<bool>("aim");
        QTest::addColumn<bool>("held");

        // Rank 3 is the last one that counts as held. Rank 4 and no rank at all both make the
        // family one to aim for.
        QTest::newRow("best ranks 3") << group({variant(u"a"_s, 3)}, QStringLiteral("a")) << false << true;
        QTest::newRow("best ranks 4") << group({variant(u"a"_s, 4)}, QStringLiteral("a")) << true << false;
        QTest::newRow("best unranked") << group({variant(u"a"_s)}, QStringLiteral("a")) << true << false;
        // Without a best spelling a family is neither held nor to aim for, even though its variant
        // ranks 1.
        QTest::newRow("no best") << group({variant(u"a"_s, 1)}, std::nullopt) << false << false;
        QTest::newRow("best names no variant") << group({variant(u"a"_s, 9)}, QStringLiteral("z")) << false << true;
        // Two variants carry the best term, ranked 2 and 9. The first match is used, so the family
        // is held.
        QTest::newRow("first of two best variants decides")
            << group({variant(u"a"_s, 2), variant(u"a"_s, 9)}, QStringLiteral("a")) << false << true;
    }

    void familyStatus()
    {
        QFETCH(Group, g);
        QFETCH(bool, aim);
        QFETCH(bool, held);
        QCOMPARE(g.isToAimFor(), aim);
        QCOMPARE(g.isHeld(), held);
    }

    // Known kinds get a fixed label and ignore the one passed in. The match is case sensitive, so
    // "Plural" is unknown and falls back to its own label.
    void ruleLabels()
    {
        QCOMPARE(ruleKindLabel(QStringLiteral("possessive"), QStringLiteral("Possessive")), QStringLiteral("Possessives"));
        QCOMPARE(ruleKindLabel(QStringLiteral("amp"), QStringLiteral("x")), QStringLiteral("& vs and"));
        QCOMPARE(ruleKindLabel(QStringLiteral("Plural"), QStringLiteral("Own")), QStringLiteral("Own"));
    }

    // Rules of the same kind are added up across apps, and the headline then sums over all kinds.
    void ruleTotalsByKind()
    {
        WordingPayload first;
        first.rules = {rule(u"plural"_s, {8, 2}, {}, u"first answer"_s), rule(u"amp"_s, {9}), rule(u"short"_s, {}), rule(u"synonym"_s, {7})};
        WordingPayload second;
        second.rules = {rule(u"plural"_s, {10}, {}, u"second answer"_s), rule(u"possessive"_s, {1})};
        const WordingMap all{{QStringLiteral("a"), first}, {QStringLiteral("b"), second}};
        const QList<RuleTotal> totals = wordingSummary::ruleTotals({app(u"a"_s), app(u"b"_s)}, all);
        // Plural occurs in both apps and is merged, so six rules give five totals. The kind with
        // no pairs still gets one.
        QCOMPARE(totals.size(), 5);
        // The first app's plural pairs 8 and 2 give 1 of 2 and the second app's 10 gives 1 of 1,
        // together 2 of 3. The answer is taken from the first app that has the kind.
        QCOMPARE(totals[0], (RuleTotal{u"plural"_s, u"Plurals"_s, 2, 3, u"first answer"_s}));
        QCOMPARE(totals[4].kind, QStringLiteral("possessive"));

        const WordingHeadline head = wordingSummary::headline({app(u"a"_s), app(u"b"_s)}, all);
        // Plural gives 2 of 3, amp 1 of 1, short 0 of 0, synonym 1 of 1 and possessive 0 of 1,
        // which sums to 4 of 6.
        QCOMPARE(head.metric, QStringLiteral("4 of 6"));
        QCOMPARE(head.sentence, QStringLiteral("spelling pairs Apple reads as one across 2 apps"));
        // Neither payload has an asOf day, so the caption names the measure and not a date.
        QCOMPARE(head.caption, QStringLiteral("Five-day median rank"));
        QVERIFY(!head.delta);
    }

    // These payloads have no rules, so the metric falls back to the number of families. An empty
    // delta text in a row means that no delta is expected, and good holds 1 or 0 for true or
    // false.
    void headline_data()
    {
        QTest::addColumn<QList<Flag>>("flags");
        QTest::addColumn<int>("families");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<OptionalInt>("good");

        QTest::newRow("no rules, no families") << QList<Flag>{} << 0 << QStringLiteral("0") << QString() << OptionalInt();
        // No flags at all gives no delta, while flags that are all covered give a good one.
        QTest::newRow("families counted") << QList<Flag>{flag(false)} << 2 << QStringLiteral("2")
                                          << QStringLiteral("Title and subtitle read the way people search") << OptionalInt(1);
        // Only open flags are counted: one of the two is covered, so the text says 1 and uses the
        // singular verb.
        QTest::newRow("one open") << QList<Flag>{flag(true), flag(false)} << 0 << QStringLiteral("0")
                                  << QStringLiteral("\u25BC 1 phrase reads differently than people type") << OptionalInt(0);
        QTest::newRow("two open") << QList<Flag>{flag(true), flag(true)} << 0 << QStringLiteral("0")
                                  << QStringLiteral("\u25BC 2 phrases read differently than people type") << OptionalInt(0);
    }

    void headline()
    {
        QFETCH(QList<Flag>, flags);
        QFETCH(int, families);
        QFETCH(QString, metric);
        QFETCH(QString, delta);
        QFETCH(OptionalInt, good);
        WordingPayload payload;
        payload.metadataFlags = flags;
        for (int i = 0; i < families; ++i)
            payload.variantGroups.append(group({}, std::nullopt));
        const WordingHeadline head = wordingSummary::headline({app(u"a"_s)}, {{QStringLiteral("a"), payload}});
        QCOMPARE(head.metric, metric);
        QCOMPARE(head.sentence, QStringLiteral("families of spellings"));
        QCOMPARE(head.delta.has_value(), !delta.isEmpty());
        if (head.delta) {
            QCOMPARE(head.delta->text, delta);
            // Reading good is valid only because each row with a delta text also sets it. A new
            // row with a text must do the same.
            QCOMPARE(head.delta->good, std::optional<bool>(*good != 0));
        }
    }

    // The later day sits on the first app, so simply taking the last app's day would give Mar 5
    // and fail.
    void latestDayCaption()
    {
        WordingPayload fifth;
        fifth.asOf = QStringLiteral("2026-03-05");
        WordingPayload seventh;
        seventh.asOf = QStringLiteral("2026-03-07");
        const WordingHeadline head =
            wordingSummary::headline({app(u"a"_s), app(u"b"_s)}, {{QStringLiteral("a"), seventh}, {QStringLiteral("b"), fifth}});
        QCOMPARE(head.caption, QStringLiteral("Results from Mar 7"));
    }

    // Builds up to three cards in a fixed order: the open phrase, the families to aim for and the
    // families held.
    void insightCards()
    {
        WordingPayload first;
        first.metadataFlags = {flag(false), flag(true, 1, {}, QStringLiteral("subtitle"))};
        first.variantGroups = {group({variant(u"a"_s, 5)}, QStringLiteral("a")), group({variant(u"b"_s, 1)}, QStringLiteral("b"))};
        WordingPayload second;
        second.variantGroups = {group({variant(u"c"_s, 8)}, QStringLiteral("c"))};
        const WordingMap all{{QStringLiteral("a"), first}, {QStringLiteral("b"), second}};

        QList<WordingInsight> cards = wordingSummary::insights({app(u"a"_s), app(u"b"_s)}, all);
        QCOMPARE(cards.size(), 3);
        // The covered title flag is skipped, so the card is about the open subtitle flag with its
        // one piece of evidence.
        QCOMPARE(cards[0].label, QStringLiteral("Subtitle"));
        QCOMPARE(cards[0].headline, OptionalText(QStringLiteral("\u201CNew Year's\u201D")));
        QCOMPARE(cards[0].detail, OptionalText(QStringLiteral("1 search compared")));
        // Families a at rank 5 and c at rank 8 are both to aim for, across two apps. The headline
        // names the first and the detail counts both.
        QCOMPARE(cards[1].headline, OptionalText(QStringLiteral("a")));
        QCOMPARE(cards[1].detail, OptionalText(QStringLiteral("2 families to aim for")));
        QCOMPARE(cards[2].kind, InsightKind::good);
        // Only b at rank 1 is in the top 3, so one family is held.
        QCOMPARE(cards[2].headline, OptionalText(QStringLiteral("1 family held")));
        QCOMPARE(cards[2].detail, OptionalText(QStringLiteral("b and more")));

        // The second app has no flags, so the phrase card is left out and the aim card moves up to
        // index 0. With c alone the detail is worded for one family.
        cards = wordingSummary::insights({app(u"b"_s)}, all);
        QCOMPARE(cards[0].detail, OptionalText(QStringLiteral("One family to aim for")));

        // A filter that names no app of the page: only the holding card, with nothing held.
        cards = wordingSummary::insights(filteredApps({app(u"a"_s), app(u"b"_s)}, QStringLiteral("zz")), all);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].headline, OptionalText(QStringLiteral("No spelling in your top 3")));
        QCOMPARE(cards[0].kind, InsightKind::neutral);
    }

    // Without a service word the verdict follows the average of the shared counts: 7 means one
    // search, 4 means different searches and values between them are partly the same.
    void resolvedKind_data()
    {
        QTest::addColumn<QList<qint64>>("shared");
        QTest::addColumn<OptionalText>("kind");
        QTest::addColumn<QString>("label");

        QTest::newRow("no pairs") << QList<qint64>{} << OptionalText() << QStringLiteral("Different searches");
        QTest::newRow("7+7") << QList<qint64>{7, 7} << OptionalText() << QStringLiteral("One search");
        QTest::newRow("4+4") << QList<qint64>{4, 4} << OptionalText() << QStringLiteral("Different searches");
        // The average is 4.5. Whole-number division would cut it to 4 and wrongly give "Different
        // searches".
        QTest::newRow("4+5") << QList<qint64>{4, 5} << OptionalText() << QStringLiteral("Partly the same");
        // The average is 6.5, which must not be rounded up to 7.
        QTest::newRow("10+3") << QList<qint64>{10, 3} << OptionalText() << QStringLiteral("Partly the same");
        // Adding two values of this size overflows a qint64, so the average has to be found
        // without a plain integer sum.
        QTest::newRow("huge shares do not overflow")
            << QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()} << OptionalText()
            << QStringLiteral("One search");
        QTest::newRow("service word wins") << QList<qint64>{2, 2} << OptionalText(QStringLiteral("same"))
                                           << QStringLiteral("One search");
        // A pair sharing 9 would count as one search on its own. A word that is present but
        // unknown still stops the pairs from being used and gives the middle verdict.
        QTest::newRow("unknown word") << QList<qint64>{9} << OptionalText(QStringLiteral("odd")) << QStringLiteral("Partly the same");
        // A word that is set but empty is treated like an unknown one, not like a missing one.
        QTest::newRow("empty word") << QList<qint64>{9} << OptionalText(QString()) << QStringLiteral("Partly the same");
    }

    void resolvedKind()
    {
        QFETCH(QList<qint64>, shared);
        QFETCH(OptionalText, kind);
        QFETCH(QString, label);
        QList<Pair> pairs;
        for (qint64 s : shared)
            pairs.append(pair(QStringLiteral("a"), QStringLiteral("b"), s));
        QCOMPARE(familyCard::verdictLabel(group({}, std::nullopt, pairs, kind)), label);
    }

    // The best spelling moves to the front of the table and the others keep their payload order,
    // so photos, photo, pics becomes photo, photos, pics.
    void tableOrderAndShared()
    {
        const Group g = group({variant(u"photos"_s), variant(u"photo"_s, 2), variant(u"pics"_s)}, QStringLiteral("photo"),
                              {pair(u"photo"_s, u"photos"_s, 8), pair(u"pics"_s, u"photo"_s, 6), pair(u"photos"_s, u"photo"_s, 1)});
        QStringList order;
        for (const Variant &v : familyCard::orderedVariants(g))
            order.append(v.term);
        QCOMPARE(order, (QStringList{u"photo"_s, u"photos"_s, u"pics"_s}));
        // Two pairs join photos and photo, sharing 8 and 1. The first one found is used.
        QCOMPARE(familyCard::sharedWithBest(g, QStringLiteral("photos")), OptionalInt(8));
        // This pair is stored as pics and photo, with the best spelling second, so the lookup must
        // work in both directions.
        QCOMPARE(familyCard::sharedWithBest(g, QStringLiteral("pics")), OptionalInt(6));
        QCOMPARE(familyCard::sharedWithBest(g, QStringLiteral("other")), OptionalInt());

        // With no best spelling nothing is moved to the front, and there is nothing to measure
        // shared results against.
        Group noBest = g;
        noBest.best.reset();
        QCOMPARE(familyCard::orderedVariants(noBest).first().term, QStringLiteral("photos"));
        QCOMPARE(familyCard::sharedWithBest(noBest, QStringLiteral("photos")), OptionalInt());
    }

    // The advice is the last sentence of the answer, but only when there is more than one. A lone
    // sentence gives no advice.
    void adviceSentence_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<OptionalText>("pick");
        QTest::addColumn<OptionalText>("advice");

        QTest::newRow("last of three") << QStringLiteral("One. Two. Use \u201Cphoto\u201D.") << OptionalText()
                                       << OptionalText(QStringLiteral("Use \u201Cphoto\u201D."));
        QTest::newRow("one sentence") << QStringLiteral("Only one.") << OptionalText() << OptionalText();
        // A pick that is set wins even when it is empty, so the result is a present, empty text
        // and not "Two."
        QTest::newRow("empty pick wins") << QStringLiteral("One. Two.") << OptionalText(QString()) << OptionalText(QString());
    }

    void adviceSentence()
    {
        QFETCH(QString, answer);
        QFETCH(OptionalText, pick);
        QFETCH(OptionalText, advice);
        Group g = group({}, std::nullopt);
        g.answer = answer;
        g.pick = pick;
        QCOMPARE(familyCard::adviceSentence(g), advice);
    }

    // One payload is changed step by step, so each check also depends on the fields set before it.
    // Keep the order when adding a case.
    void blockSentences()
    {
        WordingPayload data;
        // A fresh payload tracks no searches, which gets different advice from one with searches
        // but no related spellings.
        QVERIFY(wordingSummary::emptyDetail(data).startsWith(QStringLiteral("Track a few searches")));
        data.keywordCount = 3;
        QVERIFY(wordingSummary::emptyDetail(data).startsWith(QStringLiteral("None of your searches are spellings")));
        data.metadataFlags = {flag(true), flag(false)};
        QCOMPARE(wordingSummary::flagsSentence(data), QStringLiteral("1 phrase reads differently than people type"));
        data.metadataFlags = {flag(false)};
        QCOMPARE(wordingSummary::flagsSentence(data), QStringLiteral("They read the way people search"));
        // The best spelling ranks 5, outside the top 3, so the one family is also the one to aim
        // for.
        data.variantGroups = {group({variant(u"a"_s, 5)}, QStringLiteral("a"))};
        QCOMPARE(wordingSummary::familiesSentence(data), QStringLiteral("1 family of spellings, 1 to aim for"));
        QVERIFY(wordingSummary::familiesHelp(data).endsWith(QStringLiteral("in their name.")));
        data.asOf = QStringLiteral("2026-03-05");
        // The day is added after the help text, with a space in front and with the year, unlike
        // the headline's caption.
        QVERIFY(wordingSummary::familiesHelp(data).endsWith(QStringLiteral(" Results from Mar 5, 2026.")));
    }

    // A family's spellings stay whole from the page's full width down to the narrowest window a small,
    // scaled screen leaves: there the pill goes below its spelling and a long spelling wraps.
    void familyCardStaysWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pillBeside");
        QTest::newRow("the whole page wide") << 800 << true;
        QTest::newRow("a 1440 screen at twice the scale") << 397 << false;
    }
    // Shows one card at a fixed width and checks every visible label for lost text, then checks
    // where the pill sits next to the best spelling.
    void familyCardStaysWholeAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, pillBeside);
        // The best spelling is the short one and carries the pill. The two longer ones put
        // pressure on the column, and the last also has neither rank nor demand.
        const Group family = group({ variant(u"meal planner"_s, 5, 40), variant(u"meal & grocery planner"_s, 30, 10, 1),
                                     variant(u"meal and grocery planner"_s, std::nullopt, std::nullopt, 3) },
                                   QStringLiteral("meal planner"), { pair(u"meal planner"_s, u"meal and grocery planner"_s, 4) });
        QWidget host;
        auto *card = new VariantCard(family);
        // A card that needs more than the given width could not be whole at it, so its minimum is
        // checked before it is shown.
        QVERIFY(card->minimumSizeHint().width() <= width);
        QVERIFY(test::showAtWidth(host, card, width));

        const auto *pill = card->findChild<CapsuleLabel *>(QStringLiteral("bestPill"));
        QVERIFY(pill && pill->isVisible());
        for (const TextLabel *label : card->findChildren<TextLabel *>()) {
            if (!label->isVisible())
                continue;
            // Names the label in the failure message, since the loop runs over many of them.
            const QString where = test::widgetPath(card, label) + QStringLiteral(" \"") + label->text() + QStringLiteral("\"");
            if (!label->hasHeightForWidth()) {
                // A spelling keeps to one line and ends in an ellipsis where its column is too narrow.
                const QString shown = label->shownText(label->width());
                // A label counts as a spelling when a bestPill sits directly in the same parent.
                // Any other one-line label must show its full text.
                const bool spelling = label->parentWidget()->findChild<CapsuleLabel *>(QStringLiteral("bestPill"), Qt::FindDirectChildrenOnly);
                QVERIFY2(shown == label->text() || (spelling && shown.endsWith(QChar(0x2026))), qPrintable(where));
                continue;
            }
            // A wrapped label given less height than its text needs at this width would lose its
            // last line.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(where));
            const QFontMetrics metrics(label->fittedFont(label->width()));
            // Wrapping breaks between words, so each single word has to fit the label's width in
            // the font used there.
            for (const QString &part : label->text().split(u' '))
                QVERIFY2(metrics.horizontalAdvance(part) <= label->width(), qPrintable(where));
        }
        const QList<TextLabel *> inCell = pill->parentWidget()->findChildren<TextLabel *>();
        // The geometry check below needs exactly one text in the pill's cell, or it could measure
        // the wrong label.
        QCOMPARE(inCell.size(), 1);
        const QRect term = inCell.constFirst()->geometry();
        QVERIFY(pill->parentWidget()->rect().contains(pill->geometry()));
        QVERIFY(!pill->geometry().intersects(term));
        // Beside the spelling, the pill starts above the text's bottom edge. Below it, the pill
        // starts under that edge, so the comparison is false.
        QCOMPARE(pill->geometry().top() < term.bottom(), pillBeside);
    }

    // Six rows is the limit: six pieces of evidence show in full without a button, while seven
    // show six rows and a button.
    void evidenceFolds()
    {
        QCOMPARE(shownEvidence(flag(true, 6), false).size(), 6);
        QCOMPARE(shownEvidence(flag(true, 7), false).size(), 6);
        QCOMPARE(shownEvidence(flag(true, 7), true).size(), 7);

        FlagCard six(flag(true, 6));
        QVERIFY(!six.showMore());
        QCOMPARE(six.shownRows(), 6);
        FlagCard seven(flag(true, 7));
        QVERIFY(seven.showMore());
        QCOMPARE(seven.shownRows(), 6);
        // The rows are counted right after the click without waiting, so the card has to unfold
        // during the click itself.
        seven.showMore()->click();
        QVERIFY(seven.showsAll());
        QCOMPARE(seven.shownRows(), 7);
    }
};

VELMORA_TEST_MAIN(tst_ListingWording)
#include "tst_ListingWording.moc"
