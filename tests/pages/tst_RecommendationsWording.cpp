/*
 * Pins the texts, word marks, angle choice and app order that the recommendations page derives
 * from a payload, using small hand-built values and no window. Sentences go in as plain text and
 * come back as parsed reasons; the same parsing feeds the term lists of an angle and, through its
 * count of rising terms, the order of the plans. Helper functions build fields, angles and parts,
 * so a data row states just what matters to it. Nothing is shared between tests apart from
 * constants and the default locale, so they can run in any order.
 */
#include "pages/recommendations/ListingPlans.h"
#include "pages/recommendations/ListingWording.h"
#include "RecommendationsFixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::recommendations;
using namespace velmora::test;

namespace {

using Searches = QList<ListingReason::Search>;
using Field = RecommendationsPayload::FieldSuggestion;
using Angle = RecommendationsPayload::Angle;

// A null rank gives an unset optional, not an empty string, because the comparisons in the tests
// tell "no rank" from "a rank with no text".
ListingReason::Search wordingSearch(const char *term, const char *rank = nullptr)
{
    return {QString::fromUtf8(term), rank ? std::optional<QString>(QString::fromUtf8(rank)) : std::nullopt};
}

// An unset current value stands for a field with nothing saved, and an empty string for one saved
// as empty. The limit is the same throughout, as no test here looks at it.
Field wordingField(const char *field, std::optional<QString> current, const QString &suggested)
{
    Field f;
    f.field = QString::fromLatin1(field);
    f.limit = 30;
    f.current = std::move(current);
    f.suggested = suggested;
    return f;
}

// The lines in expect are sentences like those parsed from an outlook, but carry no tone; the
// plans tests rely on them counting as rising.
Angle wordingAngle(QList<Field> fields, QStringList expect = {}, bool recommended = false)
{
    Angle angle;
    angle.name = QStringLiteral("angle");
    angle.fields = std::move(fields);
    angle.expect = std::move(expect);
    angle.recommended = recommended;
    return angle;
}

// Typed as the optional itself because QTestData checks the type of a value against its column: a
// bare std::nullopt would have the type std::nullopt_t and not match.
const std::optional<QString> wNone;
// Wraps the text in an optional for the same reason: a plain QString streamed into an optional
// column would be rejected at run time.
std::optional<QString> wText(const char *text)
{
    return QString::fromUtf8(text);
}

// Picks the words whose mark equals the flag, in their original order, so a test can compare just
// the removed or added words and ignore the rest.
QStringList wordsOf(const QList<MarkedWord> &words, bool marked)
{
    QStringList out;
    for (const MarkedWord &word : words) {
        if (word.marked == marked)
            out << word.text;
    }
    return out;
}

// The id doubles as the name; plans() later reads back the id to see the order.
TrackedApp wordingApp(const char *id)
{
    TrackedApp app;
    app.id = QString::fromLatin1(id);
    app.name = QString::fromLatin1(id);
    return app;
}

// The keyword count is a fixed filler, so that parts in a plans row differ in their angles alone
// and nothing else could explain the order.
RecommendationsPart wordingPart(const char *id, QList<Angle> angles)
{
    RecommendationsPayload data;
    data.angles = std::move(angles);
    data.keywordCount = 5;
    return {wordingApp(id), data};
}

// Differs from the "Old" that plans_data uses as current text, which is what makes a field built
// with it count as a change.
const QString changedSubtitle = QStringLiteral("New subtitle");

} // namespace

// Qt Test finds the tests through the private slots and pairs a function with its table by name:
// parsing() gets its rows from parsing_data(). Renaming one without the other leaves QFETCH with
// no data to fetch.
class tst_RecommendationsWording final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Fixing the
    // locale keeps expected texts such as "Dec 14" independent of the machine's language.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Columns are filled strictly in the order they are declared here, and types must match
    // exactly. That is why the counts are written qint64(0): a plain 0 would be an int and fail
    // the type check.
    void parsing_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<std::optional<QString>>("tone");
        QTest::addColumn<bool>("up");
        QTest::addColumn<Searches>("searches");
        QTest::addColumn<qint64>("more");
        QTest::addColumn<QString>("reason");

        // The colon inside the sentence survives, while the spaces and the semicolon at its ends
        // go: separators are trimmed at the edges, not removed throughout.
        QTest::newRow("no quotes, trimmed and capitalised")
            << QStringLiteral("  could rise: with the title ;") << wNone << true << Searches{} << qint64(0) << QStringLiteral("Could rise: with the title");
        // Terms are delimited by curly quotes alone. The first character here is a straight quote,
        // which has no capital, so "habit" keeps its small h.
        QTest::newRow("straight quotes delimit nothing")
            << QStringLiteral("\"habit\" rises") << wNone << true << Searches{} << qint64(0) << QStringLiteral("\"habit\" rises");
        // An empty pair still yields a search, with an empty term and no rank, instead of being
        // skipped.
        QTest::newRow("adjacent quotes: an empty term")
            << QStringLiteral("\u201C\u201Drest") << wNone << true << Searches{wordingSearch("")} << qint64(0) << QStringLiteral("Rest");
        // The rank is stored with its # but without the parentheses, and the reason starts after
        // the closing one.
        QTest::newRow("rank after a space")
            << QStringLiteral("\u201Chabit\u201D (#4) rises") << wNone << true << Searches{wordingSearch("habit", "#4")} << qint64(0)
            << QStringLiteral("Rises");
        // The parenthesis is cut from the reason although its text is no rank, and the search
        // stays unranked.
        QTest::newRow("parenthesis without # is consumed")
            << QStringLiteral("\u201Chabit\u201D (new) rises") << wNone << true << Searches{wordingSearch("habit")} << qint64(0)
            << QStringLiteral("Rises");
        // A rank is recognised just after a space. Without one the parenthesis belongs to the
        // reason, where capitalising "(" changes nothing.
        QTest::newRow("parenthesis without the space stays")
            << QStringLiteral("\u201Chabit\u201D(#4) rises") << wNone << true << Searches{wordingSearch("habit")} << qint64(0)
            << QStringLiteral("(#4) rises");
        QTest::newRow("unclosed parenthesis")
            << QStringLiteral("\u201Chabit\u201D (#4 rises") << wNone << true << Searches{wordingSearch("habit")} << qint64(0)
            << QStringLiteral("(#4 rises");
        // The whole text between the parentheses becomes the rank, words included. A second
        // parenthesis is not looked at and opens the reason.
        QTest::newRow("rank runs to the first closing parenthesis")
            << QStringLiteral("\u201Chabit\u201D (#4 in the US) (#9) rises") << wNone << true
            << Searches{wordingSearch("habit", "#4 in the US")} << qint64(0) << QStringLiteral("(#9) rises");
        // The reason begins after the last search: ", then " between the two is lost, and the ": "
        // that follows the second rank is trimmed.
        QTest::newRow("text between searches is dropped")
            << QStringLiteral("\u201Ca\u201D (#1), then \u201Cb\u201D (#2): could rise") << wNone << true
            << Searches{wordingSearch("a", "#1"), wordingSearch("b", "#2")} << qint64(0) << QStringLiteral("Could rise");
        // Spaces and a comma may stand before the phrase; "and 3 more" is taken out of the
        // sentence and returned as the number 3.
        QTest::newRow("count after a comma")
            << QStringLiteral("\u201Ca\u201D ,  and 3 more: rise") << wNone << true << Searches{wordingSearch("a")} << qint64(3)
            << QStringLiteral("Rise");
        // The phrase is matched with its case, so "And" leaves it in the reason and the count at
        // 0.
        QTest::newRow("count with a capital is not counted")
            << QStringLiteral("\u201Ca\u201D And 3 more rise") << wNone << true << Searches{wordingSearch("a")} << qint64(0)
            << QStringLiteral("And 3 more rise");
        // Twenty digits exceed the qint64 maximum of 9223372036854775807, so the conversion fails
        // and gives 0. The phrase is still removed from the reason.
        QTest::newRow("count beyond 64 bits is cut, counts 0")
            << QStringLiteral("\u201Ca\u201D and 99999999999999999999 more: x") << wNone << true << Searches{wordingSearch("a")}
            << qint64(0) << QStringLiteral("X");
        // U+0663 is the Arabic-Indic digit three. It passes as a digit when the phrase is matched,
        // but the conversion to a number does not accept it and yields 0.
        QTest::newRow("count in Arabic-Indic digits is cut, counts 0")
            << QStringLiteral("\u201Ca\u201D and \u0663 more: x") << wNone << true << Searches{wordingSearch("a")} << qint64(0)
            << QStringLiteral("X");
        // The break before "and" is taken with the phrase, but the one after it is kept. Trimming
        // with QString::trimmed() would strip that break too and fail this row.
        QTest::newRow("count over a line break; the trailing break stays")
            << QStringLiteral("\u201Ca\u201D\nand 2 more\n") << wNone << true << Searches{wordingSearch("a")} << qint64(2)
            << QStringLiteral("\n");
        // The count does not depend on a search coming first: the phrase is also found at the
        // start of a sentence.
        QTest::newRow("count in a sentence without searches")
            << QStringLiteral("and 4 more: rise") << wNone << true << Searches{} << qint64(4) << QStringLiteral("Rise");
        QTest::newRow("only separators left") << QStringLiteral("\u201Ca\u201D: , ;") << wNone << true << Searches{wordingSearch("a")}
                                              << qint64(0) << QString();
        // No-break spaces are trimmed like ordinary ones; left in front, one would also take the
        // place of the letter to be capitalised.
        QTest::newRow("no-break spaces trimmed") << QStringLiteral("\u201Ca\u201D \u00A0x\u00A0") << wNone << true
                                                 << Searches{wordingSearch("a")} << qint64(0) << QStringLiteral("X");
        // An opening quote with no closing one makes no search, so "b" is not a term and the text
        // stays as written.
        QTest::newRow("lone opening quote stays in the reason")
            << QStringLiteral("\u201Ca\u201D rises \u201Cb") << wNone << true << Searches{wordingSearch("a")} << qint64(0)
            << QStringLiteral("Rises \u201Cb");
        // The capital of U+00DF is the two letters "SS", so the text grows by one character.
        // Upper-casing a single QChar cannot do this and would leave the letter as it is.
        QTest::newRow("capital longer than the letter") << QStringLiteral("\u00DFtreaks") << wNone << true << Searches{} << qint64(0)
                                                        << QStringLiteral("SStreaks");
        // The next rows fix the tone rule: the exact lower-case "down" means falling, while other
        // spellings, "up" and a missing tone mean rising.
        QTest::newRow("down falls") << QStringLiteral("x") << wText("down") << false << Searches{} << qint64(0) << QStringLiteral("X");
        QTest::newRow("DOWN rises") << QStringLiteral("x") << wText("DOWN") << true << Searches{} << qint64(0) << QStringLiteral("X");
        QTest::newRow("up rises") << QStringLiteral("x") << wText("up") << true << Searches{} << qint64(0) << QStringLiteral("X");
    }

    // Runs once per row. Comparing the search lists covers terms, ranks and their order at once.
    void parsing()
    {
        QFETCH(QString, sentence);
        QFETCH(std::optional<QString>, tone);
        QFETCH(bool, up);
        QFETCH(Searches, searches);
        QFETCH(qint64, more);
        QFETCH(QString, reason);
        const ListingReason parsed = parseListingReason(sentence, tone);
        QCOMPARE(parsed.up, up);
        QCOMPARE(parsed.searches, searches);
        QCOMPARE(parsed.more, more);
        QCOMPARE(parsed.reason, reason);
    }

    // Covers what angleReasons keeps and how it orders it, first on the shared fixture sent
    // through JSON and back, then on a hand-made outlook that mixes tones.
    void reasonsOfAnAngle()
    {
        const auto payload = decodeJson<RecommendationsPayload>(recommendationsBytes(recommendationsFixture()));
        // Must come before the dereferences below: on a failed decode QVERIFY leaves the function
        // instead of reading an empty result.
        QVERIFY(payload);
        const QList<ListingReason> reasons = angleReasons(payload->angles.first());
        // The falling reason whose only search has no rank is gone; the ranked one stays.
        QCOMPARE(reasons.size(), 2);
        QVERIFY(reasons.at(0).up);
        QCOMPARE(reasons.at(0).more, 3);
        QVERIFY(!reasons.at(1).up);
        QCOMPARE(reasons.at(1).searches, (Searches{wordingSearch("daily goals", "#6")}));
        QCOMPARE(reasonTerms(payload->angles.first(), true), (QStringList{QStringLiteral("habit tracker"), QStringLiteral("streaks")}));

        // Falling entries come first in this outlook and rising ones last, so the expected order
        // can only come from sorting by direction.
        Angle mixed = wordingAngle({});
        mixed.outlook = QList<RecommendationsPayload::Outlook>{
            {QStringLiteral("no searches at all"), QStringLiteral("down")},
            {QStringLiteral("\u201Cx\u201D (#2) and \u201Cy\u201D: slip"), QStringLiteral("down")},
            {QStringLiteral("\u201Cz\u201D, \u201Cx\u201D: rise"), std::nullopt},
            {QStringLiteral("\u201Cx\u201D again"), std::nullopt},
        };
        const QList<ListingReason> ordered = angleReasons(mixed);
        // All four stay. A falling reason that names no search is kept, unlike the fixture's,
        // which named one without a rank.
        QCOMPARE(ordered.size(), 4);
        QVERIFY(ordered.at(0).up && ordered.at(1).up);
        QCOMPARE(ordered.at(2).reason, QStringLiteral("No searches at all"));
        // Of "x (#2) and y" just the ranked x remains, since unranked searches are dropped from a
        // falling reason. The rising "z, x" keeps both, though neither has a rank.
        QCOMPARE(ordered.at(3).searches, (Searches{wordingSearch("x", "#2")}));
        // The rising reasons name z, x and x again; a repeated term is listed once, at its first
        // place.
        QCOMPARE(reasonTerms(mixed, true), (QStringList{QStringLiteral("z"), QStringLiteral("x")}));
        QCOMPARE(reasonTerms(mixed, false), QStringList{QStringLiteral("x")});
    }

    // Each row gives the fields of one angle and both lines made from them: the headline of what
    // changes and the line on what stays.
    void headlines_data()
    {
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<std::optional<QString>>("unchanged");

        const QString keep = QStringLiteral("Keep your listing as it is");
        QTest::newRow("no fields") << QList<Field>{} << keep << wNone;
        // An unset current value with an empty suggestion counts as unchanged. The second line is
        // unset here because the headline already says that everything stays.
        QTest::newRow("nothing changes") << QList<Field>{wordingField("title", wText("A"), QStringLiteral("A")),
                                                         wordingField("subtitle", wNone, QString())}
                                         << keep << wNone;
        QTest::newRow("only the title") << QList<Field>{wordingField("title", wText("A"), QStringLiteral("B"))}
                                        << QStringLiteral("Rename to \u201CB\u201D") << wNone;
        // A changed title turns into "Rename to" and the other changes follow in the same
        // sentence. Setting keywords that were unset counts as a change.
        QTest::newRow("title and keywords, subtitle stays")
            << QList<Field>{wordingField("title", wText("A"), QStringLiteral("B")), wordingField("subtitle", wText("S"), QStringLiteral("S")),
                            wordingField("keywords", wNone, QStringLiteral("k"))}
            << QStringLiteral("Rename to \u201CB\u201D and change your Keywords field") << wText("Subtitle stays the same");
        // With the title unchanged the sentence opens with "Change your" instead, and the field id
        // "title" is shown as "App Name".
        QTest::newRow("subtitle and keywords, title stays")
            << QList<Field>{wordingField("title", wText("A"), QStringLiteral("A")), wordingField("subtitle", wText("S"), QStringLiteral("T")),
                            wordingField("keywords", wText("k"), QStringLiteral("l"))}
            << QStringLiteral("Change your Subtitle and Keywords field") << wText("App Name stays the same");
        // The second title appears in neither line: it is not a second rename, and it does differ
        // from its current text.
        QTest::newRow("two titles: the first renames")
            << QList<Field>{wordingField("title", wText("A"), QStringLiteral("B")), wordingField("title", wText("A"), QStringLiteral("C"))}
            << QStringLiteral("Rename to \u201CB\u201D") << wNone;
        // Two names need the plural "stay", where the rows above with one name have "stays".
        QTest::newRow("two fields stay")
            << QList<Field>{wordingField("title", wText("A"), QStringLiteral("A")), wordingField("subtitle", wText("S"), QStringLiteral("S")),
                            wordingField("keywords", wText("k"), QStringLiteral("l"))}
            << QStringLiteral("Change your Keywords field") << wText("App Name and Subtitle stay the same");
        // An id with no label of its own is shown as given, here in lower case.
        QTest::newRow("another field under its own name")
            << QList<Field>{wordingField("promo", wNone, QStringLiteral("x"))} << QStringLiteral("Change your promo") << wNone;
    }

    void headlines()
    {
        QFETCH(QList<Field>, fields);
        QFETCH(QString, headline);
        QFETCH(std::optional<QString>, unchanged);
        const Angle angle = wordingAngle(fields);
        QCOMPARE(recommendedChangeHeadline(angle), headline);
        QCOMPARE(unchangedFieldsLine(angle), unchanged);
    }

    void smallTexts()
    {
        // An empty list gives empty text, a pair is joined by "and" alone, and from three names on
        // commas come before the last "and", with none directly in front of it.
        QCOMPARE(joinFieldNames({}), QString());
        QCOMPARE(joinFieldNames({QStringLiteral("A")}), QStringLiteral("A"));
        QCOMPARE(joinFieldNames({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A and B"));
        QCOMPARE(joinFieldNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), QStringLiteral("A, B and C"));
        // Keywords split at commas: parts are trimmed, empty ones dropped, and spaces inside a
        // part kept, so "daily planner" is one entry.
        QCOMPARE(splitFieldWords(QStringLiteral(" habit,, daily planner ,\tgoals, ,"), QStringLiteral("keywords")),
                 (QStringList{QStringLiteral("habit"), QStringLiteral("daily planner"), QStringLiteral("goals")}));
        // Other fields split at white space, so the comma stays attached to "better,".
        QCOMPARE(splitFieldWords(QStringLiteral("  Build  better, routines "), QStringLiteral("subtitle")),
                 (QStringList{QStringLiteral("Build"), QStringLiteral("better,"), QStringLiteral("routines")}));
        // The id "name" is labelled "App Name" here, just as "title" is in the headlines.
        QCOMPARE(trimLine({QStringLiteral("name"), QStringLiteral("Pro"), QStringLiteral("too long")}),
                 QStringLiteral("\u2022 App Name: removed Pro (too long)"));
        QCOMPARE(trimLine({QStringLiteral("promo"), QStringLiteral("x"), QStringLiteral("y")}), QStringLiteral("\u2022 promo: removed x (y)"));
        QCOMPARE(fixTagLabel(QStringLiteral("language")), QStringLiteral("Other languages"));
        QCOMPARE(fixTagLabel(QStringLiteral("Risk")), QStringLiteral("Missing data"));
        QCOMPARE(fixTagLabel(QString()), QStringLiteral("Missing data"));
        QCOMPARE(fixTagColour(QStringLiteral("risk")), BrandColor::red);
        // A zero-width space after each comma gives a long keyword line places to wrap without
        // showing a gap. The text is for display; copying it would carry the invisible characters
        // along.
        QCOMPARE(copyLineShownText(QStringLiteral("a,b,")), QStringLiteral("a,\u200Bb,\u200B"));
        QCOMPARE(copyLineShownText(QString()), QStringLiteral("\u2013"));
    }

    // Each row lists the marked words on both sides, and the number of words on the current side,
    // marked or not.
    void markedWords_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("added");
        // Declared as qsizetype because QCOMPARE needs both sides to have one type, and that is
        // what QList::size() returns.
        QTest::addColumn<qsizetype>("nowWords");

        // A keywords part is one word however many spaces it holds: "daily planner" matches no single part.
        QTest::newRow("daily planner is one part")
            << wordingField("keywords", wText("habits, daily,planner"), QStringLiteral("habit, daily planner, goals"))
            << QStringList{QStringLiteral("habits"), QStringLiteral("daily"), QStringLiteral("planner")}
            << QStringList{QStringLiteral("habit"), QStringLiteral("daily planner"), QStringLiteral("goals")} << qsizetype(3);
        // Words are compared without case or the trailing "!", so "Timer!" matches "timer" and
        // "Pro" is the one word added.
        QTest::newRow("capitals and ! match") << wordingField("title", wText("Focus Timer!"), QStringLiteral("focus timer Pro"))
                                              << QStringList{} << QStringList{QStringLiteral("Pro")} << qsizetype(2);
        // The dashes have no partner on the other side, yet stay unmarked. They still count as
        // words: "Habit", "-" and "Tracker" make 3.
        QTest::newRow("punctuation alone is never marked") << wordingField("title", wText("Habit - Tracker"), QStringLiteral("Habit Log \u2014"))
                                                           << QStringList{QStringLiteral("Tracker")} << QStringList{QStringLiteral("Log")}
                                                           << qsizetype(3);
        QTest::newRow("nothing set: every word added") << wordingField("subtitle", wNone, QStringLiteral("Daily goals"))
                                                       << QStringList{} << QStringList{QStringLiteral("Daily"), QStringLiteral("goals")}
                                                       << qsizetype(0);
        // Gives the same marks as the unset value above: no current words, and the suggestion
        // added in full.
        QTest::newRow("empty current: every word added") << wordingField("subtitle", wText(""), QStringLiteral("Daily"))
                                                         << QStringList{} << QStringList{QStringLiteral("Daily")} << qsizetype(0);
    }

    void markedWords()
    {
        QFETCH(Field, field);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, added);
        QFETCH(qsizetype, nowWords);
        const MarkedField marked = markedField(field);
        QCOMPARE(wordsOf(marked.now, true), removed);
        QCOMPARE(wordsOf(marked.next, true), added);
        QCOMPARE(marked.now.size(), nowWords);
        // Keyword parts may contain spaces, so they are joined with a comma to keep their borders
        // visible.
        QCOMPARE(marked.separator, field.field == QLatin1String("keywords") ? QStringLiteral(", ") : QStringLiteral(" "));
    }

    void pickedAngle()
    {
        RecommendationsPayload data;
        QCOMPARE(pickedAngleIndex(data, std::nullopt), 0);
        // With no angles the index is still 0, so callers must test the returned pointer instead
        // of trusting the index.
        QVERIFY(!shownAngle(data, 0));
        // Two angles are recommended, at 1 and 2, so the next checks show that the first of them
        // is the default and that an explicit pick overrides it.
        data.angles = {wordingAngle({}), wordingAngle({}, {}, true), wordingAngle({}, {}, true)};
        QCOMPARE(pickedAngleIndex(data, std::nullopt), 1);
        QCOMPARE(pickedAngleIndex(data, 2), 2);
        // A pick past the end is kept as it is; the first angle is shown in its place.
        QCOMPARE(pickedAngleIndex(data, 7), 7);
        // Compares addresses, not contents: the result points into the payload's own list and is
        // valid only as long as that list lives unchanged.
        QCOMPARE(shownAngle(data, 7), &data.angles.first());
        QCOMPARE(shownAngle(data, -1), &data.angles.first());
        // With no recommendation left, the angle that stands for the app in the plans falls back
        // to the first.
        data.angles[1].recommended = data.angles[2].recommended = false;
        QCOMPARE(planAngle(data), &data.angles.first());
    }

    void plans_data()
    {
        QTest::addColumn<std::vector<RecommendationsPart>>("parts");
        QTest::addColumn<QStringList>("order");

        const Field subtitle = wordingField("subtitle", wText("Old"), changedSubtitle);
        const Field same = wordingField("subtitle", wText("Old"), QStringLiteral("Old"));
        // Builds the usual angle of these rows: recommended, with a real change, and with the
        // given sentences as its rising reasons.
        const auto rising = [&](QStringList lines) { return wordingAngle({subtitle}, std::move(lines), true); };
        // App a has two rising terms but changes nothing, b has a change and no terms. That b
        // leads shows that having a change outweighs the number of terms.
        QTest::newRow("a change before none")
            << std::vector<RecommendationsPart>{wordingPart("a", {wordingAngle({same}, {QStringLiteral("\u201Cx\u201D \u201Cy\u201D")})}),
                                                 wordingPart("b", {rising({})})}
            << QStringList{QStringLiteral("b"), QStringLiteral("a")};
        // App a names x twice, which counts as 1, against 2 for y and z in b. Counting sentences
        // instead would give a 2 and b 1, and reverse the order.
        QTest::newRow("more rising terms first, a shared term once")
            << std::vector<RecommendationsPart>{wordingPart("a", {rising({QStringLiteral("\u201Cx\u201D"), QStringLiteral("\u201Cx\u201D again")})}),
                                                 wordingPart("b", {rising({QStringLiteral("\u201Cy\u201D, \u201Cz\u201D")})})}
            << QStringList{QStringLiteral("b"), QStringLiteral("a")};
        // One term each, so the sort has to be stable to leave a, b, c as they came in.
        QTest::newRow("ties keep the tracked order")
            << std::vector<RecommendationsPart>{wordingPart("a", {rising({QStringLiteral("\u201Cx\u201D")})}),
                                                 wordingPart("b", {rising({QStringLiteral("\u201Cy\u201D")})}),
                                                 wordingPart("c", {rising({QStringLiteral("\u201Cz\u201D")})})}
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // An app with no angles ranks equal to one whose angle changes nothing; "none" comes
        // before "keep" merely because it came first.
        QTest::newRow("no angles after every change, tied with a keep")
            << std::vector<RecommendationsPart>{wordingPart("none", {}), wordingPart("keep", {wordingAngle({same})}),
                                                 wordingPart("c", {rising({})})}
            << QStringList{QStringLiteral("c"), QStringLiteral("none"), QStringLiteral("keep")};
        // The first angles point the other way: judged by them, a would have the change and lead.
        QTest::newRow("the recommended angle decides, not the first")
            << std::vector<RecommendationsPart>{wordingPart("a", {wordingAngle({subtitle}), wordingAngle({same}, {}, true)}),
                                                 wordingPart("b", {wordingAngle({same}), rising({})})}
            << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    }

    void plans()
    {
        QFETCH(std::vector<RecommendationsPart>, parts);
        QFETCH(QStringList, order);
        QStringList ids;
        for (const ListingPlan &plan : listingPlans(parts))
            ids << plan.app.id;
        QCOMPARE(ids, order);
    }

    void footerLines()
    {
        // A fixed time in place of the clock keeps the age limits testable: noon on 16 December,
        // against rank dates two and three days earlier.
        const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
        RecommendationsPayload data;
        data.keywordCount = 1200;
        data.ranksCheckedAt = QStringLiteral("2026-12-14");
        std::vector<DataSourceItem> items = pageSources(data, true, now);
        // The flag passed as true makes the first source not fresh, and false makes it fresh,
        // whatever the rank date.
        QCOMPARE(items.at(0).fresh, false);
        QCOMPARE(items.at(1).line, QStringLiteral("1200 searches \u00B7 Dec 14"));
        QVERIFY(items.at(1).fresh);
        // One day earlier is enough: ranks of 14 December are fresh at this time, those of 13
        // December no longer are.
        data.ranksCheckedAt = QStringLiteral("2026-12-13");
        QVERIFY(!pageSources(data, false, now).at(1).fresh);
        QVERIFY(pageSources(data, false, now).at(0).fresh);

        RecommendationsPayload other;
        other.keywordCount = 34;
        other.ranksCheckedAt = QStringLiteral("2026-12-15");
        // Counts are added, 1200 + 34 = 1234, and the latest date is shown. The 15 December of one
        // app makes the line fresh although the other app's ranks are too old by themselves.
        items = allAppsSources({&data, &other}, now);
        QCOMPARE(items.at(1).line, QStringLiteral("1234 searches \u00B7 Dec 15"));
        QVERIFY(items.at(1).fresh);
        // With no date left in either payload the sum is still shown, a dash takes the date's
        // place, and the source is not fresh.
        data.ranksCheckedAt.reset();
        other.ranksCheckedAt.reset();
        items = allAppsSources({&data, &other}, now);
        QCOMPARE(items.at(1).line, QStringLiteral("1234 searches \u00B7 \u2013"));
        QVERIFY(!items.at(1).fresh);
    }

    void staleTexts()
    {
        // The last value is the saved date; left unset, it makes the detail say "Saved earlier"
        // instead of naming a day.
        StaleHead::Stale stale{QStringLiteral("2.1"), QStringLiteral("2026-11-02"), std::nullopt};
        QCOMPARE(staleHeadline(stale), QStringLiteral("Your keywords field predates 2.1"));
        // Checks the opening sentence alone, so the advice that follows it can be reworded without
        // touching this test.
        QVERIFY(staleDetail(stale).startsWith(QStringLiteral("Saved earlier, before 2.1 went live on Nov 2. ")));
        stale.savedOn = QStringLiteral("2026-10-01");
        // Text that is no date shows as a dash and is not passed through to the reader.
        stale.liveOn = QStringLiteral("soon");
        QVERIFY(staleDetail(stale).startsWith(QStringLiteral("Saved on Oct 1, before 2.1 went live on \u2013. ")));
    }
};

// The include that follows has to stay below the class: Q_OBJECT in a .cpp file needs moc's output
// compiled into the same file, where the class is already defined.
VELMORA_TEST_GUILESS_MAIN(tst_RecommendationsWording)
#include "tst_RecommendationsWording.moc"
