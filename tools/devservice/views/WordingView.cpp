/*
 * Builds the JSON answer for one app's wording view out of fixed sample families, chosen by the
 * app's store id, plus numbers hashed from the search texts. Ranks come from figures::rank, with
 * the best spelling of a family overridden so that it lands where the sample needs it. One pass
 * over the families fills the groups and, at the same time, gathers their pairs into one rule per
 * kind. The title and subtitle flags are built afterwards and don't depend on the families.
 * Nothing is kept between calls, so repeatable figures rest on the hash depending on the text
 * alone.
 */
#include "views/ViewKit.h"

namespace velmora::dev::views {

namespace {

// A stable number from a text, for made-up figures that read the same in every answer.
int wordingSpread(const QString &text, int modulo)
{
    // The remainder taken at each character keeps the sum below 100003, so the next product plus a
    // 16-bit code unit stays under 3.2 million and can't overflow an int. For "ab" the sum goes
    // 97, then 97 * 31 + 98 = 3105.
    int sum = 0;
    for (const QChar c : text)
        sum = (sum * 31 + c.unicode()) % 100003;
    // The result runs from 0 to modulo - 1, and an empty text gives 0. The modulo must be
    // positive, as zero would divide by zero.
    return sum % modulo;
}

// One group of spellings. The first term is the one the others are paired with, so the order of
// the terms shapes the answer.
struct SampleFamily
{
    // Must be unique within an app: wordingView compares keys to tell whether a family is the
    // app's first.
    QString key;
    QStringList terms;
    // Has to equal one of the terms exactly, or no variant is marked as the leader. When empty,
    // the group has no "best" and its ranks are left as figures::rank gives them.
    QString best;
    QString kind; // the rule kind of the family's pairs
    QString answer;
};

// The order of the families matters, since the first one is shown as held in the top 3. An id
// without samples gives an empty list, and so empty groups and rules.
QList<SampleFamily> sampleFamilies(qint64 appStoreId)
{
    switch (appStoreId) {
    case 6444000001:
        return {
            { QStringLiteral("hiking-journal"), { QStringLiteral("hiking journal"), QStringLiteral("hiking journals") },
              QStringLiteral("hiking journal"), QStringLiteral("plural"),
              QStringLiteral("Apple reads the plural as the same search. Both share most of their top apps. Keep \u201Chiking journal\u201D.") },
            { QStringLiteral("trail-journal"), { QStringLiteral("trail journal"), QStringLiteral("trail diary") },
              QStringLiteral("trail journal"), QStringLiteral("synonym"),
              QStringLiteral("These are different searches. Apple shows different apps for each. Aim for \u201Ctrail journal\u201D first.") },
            { QStringLiteral("field-notes"), { QStringLiteral("field notes"), QStringLiteral("field notes app"), QStringLiteral("fieldnotes") },
              QStringLiteral("field notes"), QStringLiteral("short"),
              QStringLiteral("Partly the same search. Use \u201Cfield notes\u201D in the subtitle.") },
        };
    case 6444000005:
        return {
            { QStringLiteral("recipe-box"), { QStringLiteral("recipe box"), QStringLiteral("recipes box") },
              QStringLiteral("recipe box"), QStringLiteral("plural"), QStringLiteral("Apple reads both as one search.") },
            { QStringLiteral("family-recipes"), { QStringLiteral("family recipes"), QStringLiteral("family's recipes") },
              QStringLiteral("family recipes"), QStringLiteral("possessive"),
              QStringLiteral("Apple drops the apostrophe. Both are one search. Hold \u201Cfamily recipes\u201D.") },
            { QStringLiteral("meal-planner"), { QStringLiteral("meal planner"), QStringLiteral("meal & grocery planner"), QStringLiteral("meal and grocery planner") },
              QStringLiteral("meal planner"), QStringLiteral("amp"),
              QStringLiteral("The ampersand and the word differ. Track both.") },
        };
    // Both families here are of kind "plural", so they end up in a single rule with two pairs, one
    // from each.
    case 6444000008:
        return {
            { QStringLiteral("tide-times"), { QStringLiteral("tide times"), QStringLiteral("tide time") },
              QStringLiteral("tide times"), QStringLiteral("plural"), QStringLiteral("One search for Apple. Keep \u201Ctide times\u201D.") },
            { QStringLiteral("tide-chart"), { QStringLiteral("tide chart"), QStringLiteral("tide charts") }, QString(),
              QStringLiteral("plural"), QStringLiteral("Apple reads them as one search.") },
        };
    default:
        return {};
    }
}

// Returns one row per term, in the given order; an empty list of terms gives an empty array. The
// note is picked by the term's hashed number being odd or even, not by looking at its spelling.
QJsonArray evidenceRows(const DemoApp &app, const QStringList &terms, QDate yesterday, QDate today)
{
    QJsonArray rows;
    for (const QString &term : terms) {
        QJsonObject row { { QStringLiteral("term"), term },
                          { QStringLiteral("note"), wordingSpread(term, 2) ? QStringLiteral("typed without the apostrophe")
                                                                             : QStringLiteral("typed as one word") } };
        // A term without a rank gets no "rank" key at all, rather than a zero or null.
        if (const auto rank = figures::rank(app, term, yesterday, today))
            row.insert(QStringLiteral("rank"), *rank);
        rows.append(row);
    }
    return rows;
}

} // namespace

// The spelling families among the app's searches, one rule finding per kind of difference, and the
// phrases of its title and subtitle that people type differently (open, covered and with a fix).
QJsonObject wordingView(const ViewContext &context)
{
    // The view needs context.app to be set, as it is dereferenced unchecked. Two ids are in play:
    // app.id selects the samples, while context.app->id looks up the account's keywords.
    const DemoApp &app = context.app->app;
    const QDate yesterday = context.today.addDays(-1);
    QJsonArray groups;
    QMap<QString, QJsonObject> rules; // by kind, in order of first appearance through `kinds`
    QStringList kinds;
    for (const SampleFamily &family : sampleFamilies(app.id)) {
        QJsonArray variants;
        for (const QString &term : family.terms) {
            QJsonObject variant { { QStringLiteral("term"), term },
                                  { QStringLiteral("nameMatches"), wordingSpread(term, 4) },
                                  { QStringLiteral("leader"), QJsonObject { { QStringLiteral("name"), app.name },
                                                                            { QStringLiteral("isYou"), term == family.best } } } };
            std::optional<qint64> rank = figures::rank(app, term, yesterday, context.today);
            // The first family of each app is held (its spelling in the top 3), the others are to aim for.
            if (term == family.best)
                rank = family.key == sampleFamilies(app.id).first().key ? 1 + wordingSpread(term, 3)
                                                                         : std::max<qint64>(rank.value_or(0), 4 + wordingSpread(term, 20));
            // A held best spelling has rank 1 to 3. For a later family the floor is 4 to 23, so it
            // can't reach the top 3: with a floor of 9, a rank of 12 stays 12, while a rank of 2
            // or none becomes 9.
            if (rank)
                variant.insert(QStringLiteral("rank"), *rank);
            // About one term in five goes without a demand figure. The others get 21 to 89: 20
            // itself can't occur, because a sum divisible by 70 is also divisible by 5 and is
            // skipped here.
            if (wordingSpread(term, 5) != 0)
                variant.insert(QStringLiteral("demandPct"), 20 + wordingSpread(term, 70));
            variants.append(variant);
        }
        QJsonArray pairs;
        // Pairs the first term with each later one, not the later ones with each other: three
        // terms give two pairs, a single term none. "shared" runs from 2 to 10.
        for (qsizetype i = 1; i < family.terms.size(); ++i)
            pairs.append(QJsonObject { { QStringLiteral("a"), family.terms.first() }, { QStringLiteral("b"), family.terms.at(i) },
                                       { QStringLiteral("shared"), 2 + wordingSpread(family.terms.at(i), 9) } });
        QJsonObject group { { QStringLiteral("key"), family.key }, { QStringLiteral("variants"), variants },
                            { QStringLiteral("pairs"), pairs }, { QStringLiteral("answer"), family.answer } };
        if (!family.best.isEmpty())
            group.insert(QStringLiteral("best"), family.best);
        groups.append(group);

        // The rule has to exist with its fixed fields before the lookup below, because operator[]
        // would otherwise insert an empty object for a new kind.
        if (!kinds.contains(family.kind)) {
            kinds.append(family.kind);
            rules.insert(family.kind, QJsonObject { { QStringLiteral("kind"), family.kind }, { QStringLiteral("label"), family.kind },
                                                    { QStringLiteral("pairs"), QJsonArray() }, { QStringLiteral("verdict"), QStringLiteral("mixed") },
                                                    { QStringLiteral("answer"), QStringLiteral("How Apple reads this kind of difference across your searches.") } });
        }
        QJsonObject &rule = rules[family.kind];
        // toArray() returns a separate array, so the extended one must be inserted again
        // afterwards or the added pairs would be lost.
        QJsonArray rulePairs = rule.value(QStringLiteral("pairs")).toArray();
        for (const QJsonValue &pair : pairs)
            rulePairs.append(pair);
        rule.insert(QStringLiteral("pairs"), rulePairs);
    }
    // The map iterates in key order, so the list of kinds supplies the order of the answer. For
    // 6444000005 that is plural, possessive, amp, where the map alone would put amp first.
    QJsonArray ruleList;
    for (const QString &kind : kinds)
        ruleList.append(rules.value(kind));

    QJsonArray flags;
    // A competitor's app gets an empty list of flags.
    if (!context.app->competitor) {
        // Splitting an empty name still yields one empty string, so first() has an element to
        // return.
        const QString firstWord = app.name.split(QLatin1Char(' ')).first();
        // The evidence is seven lower-case spellings built around the first word, such as "tide",
        // "tide app" and "my tide" for a name starting with "Tide". If the account has no keywords
        // for the app, the flag stays but its evidence is empty.
        QJsonObject titleFlag { { QStringLiteral("field"), QStringLiteral("title") }, { QStringLiteral("phrase"), firstWord },
                                { QStringLiteral("message"), QStringLiteral("People type this as two words more often than as one.") },
                                { QStringLiteral("evidence"), evidenceRows(app, context.account.keywordsOf(context.app->id).isEmpty()
                                                                                    ? QStringList()
                                                                                    : QStringList { firstWord.toLower(), firstWord.toLower() + QStringLiteral(" app"),
                                                                                                    firstWord.toLower() + QStringLiteral(" pro"),
                                                                                                    QStringLiteral("my ") + firstWord.toLower(),
                                                                                                    firstWord.toLower() + QStringLiteral(" free"),
                                                                                                    firstWord.toLower() + QStringLiteral(" lite"),
                                                                                                    firstWord.toLower() + QStringLiteral(" plus") },
                                                                              yesterday, context.today) } };
        // The fix has to go in before the append, which stores the object by value; a later insert
        // wouldn't reach the array.
        if (app.id == 6444000008)
            titleFlag.insert(QStringLiteral("fix"), QStringLiteral("Add \u201Ctide watch\u201D to the subtitle"));
        flags.append(titleFlag);
        // The phrase is the first two words of the subtitle, or the only one if there is just one:
        // "Plan weekly meals" gives "Plan weekly". Its single evidence row doesn't depend on the
        // account having keywords.
        flags.append(QJsonObject { { QStringLiteral("field"), QStringLiteral("subtitle") },
                                   { QStringLiteral("phrase"), app.subtitle.section(QLatin1Char(' '), 0, 1) },
                                   { QStringLiteral("message"), QStringLiteral("People type it the way it is written.") },
                                   { QStringLiteral("evidence"), evidenceRows(app, { app.subtitle.section(QLatin1Char(' '), 0, 1).toLower() },
                                                                             yesterday, context.today) },
                                   { QStringLiteral("covered"), true } });
    }

    // The keyword count comes from the account, not from the groups, so it can be 0 while sample
    // groups are present.
    return { { QStringLiteral("variantGroups"), groups },
             { QStringLiteral("rules"), ruleList },
             { QStringLiteral("metadataFlags"), flags },
             { QStringLiteral("asOf"), day(yesterday) },
             { QStringLiteral("keywordCount"), context.account.keywordsOf(context.app->id).size() } };
}

} // namespace velmora::dev::views
