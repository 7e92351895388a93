/*
 * Checks how an app's listing audit gets from JSON to the screen: decoding, the counts and picks
 * of the summary, the chips and tooltips of word rows, the texts of the field editor and, at the
 * end, real widgets laid out at set widths. No service takes part: the cards get a null store, and
 * the data comes from JSON literals or from the small builders in the unnamed namespace. The tests
 * share only constant fixtures and can run in any order. A slot ending in _data lists the rows
 * with which the slot of the same name is run.
 */
#include "pages/listing/CharMeter.h"
#include "pages/listing/FieldCard.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/MetadataSummary.h"
#include "pages/listing/WordTable.h"
#include "design/AppViews.h"
#include "design/Headers.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/listing/AuditPayload.h"
#include "design/TextLabel.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "support/WidthHost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::listing;

namespace {

using OptionalInt = std::optional<qint64>;

// Text that is not valid JSON becomes an empty object here and is decoded as such, so a typing
// error in a fixture looks like absent keys and not like a parse error.
Expected<AuditPayload, JsonError> decodedAudit(const QByteArray &json)
{
    return decodeJson<AuditPayload>(QJsonDocument::fromJson(json).object());
}

// For fixtures that must decode. qFatal ends the whole program, because a helper that has to
// return a payload cannot mark the test as failed and go on.
AuditPayload audit(const QByteArray &json)
{
    auto payload = decodedAudit(json);
    if (!payload)
        qFatal("fixture does not decode: %s", qPrintable(payload.error().text()));
    return *payload;
}

// Numbers the matches from 0 and ranks them from 1: three matches of "a" are "a 0", "a 1" and "a
// 2" with ranks 1, 2 and 3. The best rank is not derived from them, so a test can pair nine
// matches with no best rank, or a single rank with no matches, and see which of the two the code
// reads.
AuditPayload::Word word(const QString &text, const QString &verdict, int matches = 0, OptionalInt bestRank = {},
                        std::optional<AuditPayload::Word::Repeat> repeatOf = {})
{
    AuditPayload::Word w;
    w.word = text;
    w.verdict = verdict;
    for (int i = 0; i < matches; ++i)
        w.matchedKeywords.append({QStringLiteral("%1 %2").arg(text).arg(i), OptionalInt(i + 1)});
    w.bestRank = bestRank;
    w.repeatOf = repeatOf;
    return w;
}

// The count is passed in and not worked out from the words, and the text stays empty. Tests of
// sums and limits can so use any number without writing a text of that length.
AuditPayload::Source source(const QString &name, QList<AuditPayload::Word> words, qint64 count = 0, qint64 limit = 30)
{
    return {name, QString(), count, limit, std::move(words)};
}

// The id serves as the name too. A test that needs realistic labels passes the name as the id and
// uses the same string as the key of its AuditMap.
TrackedApp app(const QString &id, bool competitor = false)
{
    TrackedApp a;
    a.id = id;
    a.name = id;
    a.isCompetitor = competitor;
    return a;
}

// One title with one word, and the figures agree: "Fieldnotes: Daily Journal" has 25 characters,
// and the word's best rank 4 is that of its only match.
const QByteArray minimalAudit = R"({"sources":[{"source":"title","text":"Fieldnotes: Daily Journal","charCount":25,
    "charLimit":30,"words":[{"word":"journal","verdict":"keep","matchedKeywords":[{"term":"journal app","rank":4}],
    "bestRank":4,"duplicateOf":[]}]}],"duplicates":[]})";

} // namespace

// Mostly compares the results of plain functions. The last tests build widgets, and of these the
// layout tests must show them in a host first, as positions mean nothing before a layout has run.
class tst_ListingAudit final : public QObject
{
    Q_OBJECT

private slots:
    // Fixes which keys the decoder insists on. "duplicates" must be there and not null, and a
    // repeat must name its word. "keywordsStale" may be left out, but when present it needs its
    // version, while the day it was saved is optional.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");

        QTest::newRow("minimal") << minimalAudit << true;
        QTest::newRow("no sources at all") << QByteArray(R"({"sources":[],"duplicates":[]})") << true;
        QTest::newRow("duplicates missing") << QByteArray(R"({"sources":[]})") << false;
        QTest::newRow("duplicates null") << QByteArray(R"({"sources":[],"duplicates":null})") << false;
        QTest::newRow("word without duplicateOf")
            << QByteArray(R"({"sources":[{"source":"title","text":"","charCount":0,"charLimit":30,
                "words":[{"word":"a","verdict":"keep","matchedKeywords":[]}]}],"duplicates":[]})")
            << false;
        QTest::newRow("best rank null")
            << QByteArray(R"({"sources":[{"source":"title","text":"","charCount":0,"charLimit":30,
                "words":[{"word":"a","verdict":"keep","matchedKeywords":[],"bestRank":null,"duplicateOf":[]}]}],"duplicates":[]})")
            << true;
        // A number sent as text is not converted. One wrong type deep inside a word fails the
        // whole payload instead of just leaving out that rank.
        QTest::newRow("best rank as text")
            << QByteArray(R"({"sources":[{"source":"title","text":"","charCount":0,"charLimit":30,
                "words":[{"word":"a","verdict":"keep","matchedKeywords":[],"bestRank":"3","duplicateOf":[]}]}],"duplicates":[]})")
            << false;
        QTest::newRow("stale without saved day")
            << QByteArray(R"({"sources":[],"duplicates":[],"keywordsStale":{"version":"2.4","liveOn":"2024-03-05"}})") << true;
        QTest::newRow("stale without version")
            << QByteArray(R"({"sources":[],"duplicates":[],"keywordsStale":{"liveOn":"2024-03-05"}})") << false;
        QTest::newRow("keywords for live as text")
            << QByteArray(R"({"sources":[],"duplicates":[],"keywordsForLive":"yes"})") << false;
        QTest::newRow("repeat without word")
            << QByteArray(R"({"sources":[{"source":"title","text":"","charCount":0,"charLimit":30,
                "words":[{"word":"a","verdict":"repeat","matchedKeywords":[],"duplicateOf":[],"repeatOf":{"source":"title"}}]}],"duplicates":[]})")
            << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto payload = decodedAudit(json);
        QCOMPARE(bool(payload), decodes);
    }

    // Two sources are called "title", with counts 1 and 2, and the first is found. Names are
    // compared with their case: "Subtitle" is not found as "subtitle", and "Title" is no known
    // field name.
    void sourceNamedTakesTheFirstExactName()
    {
        AuditPayload payload;
        payload.sources = {source(QStringLiteral("title"), {}, 1), source(QStringLiteral("title"), {}, 2),
                           source(QStringLiteral("Subtitle"), {})};
        QCOMPARE(payload.sourceNamed(QStringLiteral("title"))->charCount, 1);
        QVERIFY(!payload.sourceNamed(QStringLiteral("subtitle")));
        QVERIFY(!listingFieldNames().contains(QStringLiteral("Title")));
    }

    // A match without a rank is not put last. It comes after rank 12 but ahead of 999 and 1000,
    // the order that counting it as 999 and keeping the input order of equals would give: b stands
    // before d because it was listed first.
    void matchesSortByRank()
    {
        QList<AuditPayload::Match> matches{{QStringLiteral("a"), 12}, {QStringLiteral("b"), std::nullopt},
                                           {QStringLiteral("c"), 3}, {QStringLiteral("d"), 999},
                                           {QStringLiteral("e"), 1000}};
        sortMatchesByRank(matches);
        QStringList order;
        for (const auto &match : matches)
            order.append(match.term);
        QCOMPARE(order, (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s, u"e"_s}));
    }

    // Each row gives the words of the keywords field and of the title, then the two headline texts
    // expected from them. An empty listing is no bad news: "0 of 0" goes with the good sentence.
    void wordCountsAndHeadline_data()
    {
        QTest::addColumn<QList<AuditPayload::Word>>("keywordsWords");
        QTest::addColumn<QList<AuditPayload::Word>>("titleWords");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<bool>("good");

        using Words = QList<AuditPayload::Word>;
        QTest::newRow("no words") << Words{} << Words{} << QStringLiteral("0 of 0")
                                  << QStringLiteral("Every word is pulling its weight") << true;
        // Four words in all, of which only "d" pulls its weight, hence "1 of 4". Of the other
        // three just "a" is called idle: the ignored "b" stands in the title, where it does not
        // count against the listing, and "c" has no data to judge it by.
        QTest::newRow("ignored counts as idle only in the keywords field")
            << Words{word(u"a"_s, u"ignored"_s)} << Words{word(u"b"_s, u"ignored"_s), word(u"c"_s, u"needs-data"_s), word(u"d"_s, u"keep"_s)}
            << QStringLiteral("1 of 4") << QStringLiteral("\u25BC 1 word isn't pulling weight") << false;
        // "optimize" still counts as pulling weight, so "d" is the one of four. Both "review"
        // words are idle, with a rank of 40 or without, and the repeat makes three; it is also
        // named on its own after the comma.
        QTest::newRow("idle 3 with one repeat")
            << Words{word(u"a"_s, u"review"_s), word(u"b"_s, u"repeat"_s), word(u"c"_s, u"review"_s, 0, 40)} << Words{word(u"d"_s, u"optimize"_s)}
            << QStringLiteral("1 of 4") << QStringLiteral("\u25BC 3 words aren't pulling weight, 1 repeat") << false;
    }

    // Takes both headline texts from the same counts, so the figure and the sentence under it
    // cannot disagree.
    void wordCountsAndHeadline()
    {
        QFETCH(QList<AuditPayload::Word>, keywordsWords);
        QFETCH(QList<AuditPayload::Word>, titleWords);
        QFETCH(QString, metric);
        QFETCH(QString, delta);
        QFETCH(bool, good);
        AuditPayload payload;
        payload.sources = {source(QStringLiteral("title"), titleWords), source(QStringLiteral("asc_keywords"), keywordsWords)};
        const VerdictCounts counts = auditSummary::wordCounts({app(u"a"_s)}, {{QStringLiteral("a"), payload}});
        QCOMPARE(auditSummary::headlineMetric(counts), metric);
        const ChangeResult change = auditSummary::headlineDelta(counts);
        QCOMPARE(change.text, delta);
        QCOMPARE(change.good, std::optional<bool>(good));
    }

    // The number of apps is named only when there is more than one.
    void headlineCountsAppsWhateverTheFilter()
    {
        QCOMPARE(auditSummary::headlineSentence(1), QStringLiteral("words in your listing bring a ranked search"));
        QCOMPARE(auditSummary::headlineSentence(3), QStringLiteral("words in your listing bring a ranked search across 3 apps"));
    }

    // The tile adds up the keywords fields of all apps. 95 and 100 of 100 each give "195/200" with
    // 5 free; 101 and 100 give "201/200", 1 over. Free and full carry no judgement, an excess
    // counts as bad, and without any field there is a dash and no note.
    void keywordsTile_data()
    {
        QTest::addColumn<QList<qint64>>("fields"); // count, limit pairs; an empty list has no keywords field
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("note");
        QTest::addColumn<OptionalInt>("good"); // -1 for no note

        QTest::newRow("free") << QList<qint64>{95, 100, 100, 100} << QStringLiteral("195/200") << QStringLiteral("5 free")
                              << OptionalInt();
        QTest::newRow("over") << QList<qint64>{101, 100, 100, 100} << QStringLiteral("201/200") << QStringLiteral("1 over")
                              << OptionalInt(0);
        QTest::newRow("full") << QList<qint64>{100, 100} << QStringLiteral("100/100") << QStringLiteral("Full") << OptionalInt();
        QTest::newRow("none") << QList<qint64>{} << QStringLiteral("\u2013") << QString() << OptionalInt(-1);
        // Adding 5 to the largest qint64 must stop there and not wrap to a negative number. The
        // limits still add up to 200, so the excess is that largest value less 200.
        QTest::newRow("sums saturate")
            << QList<qint64>{std::numeric_limits<qint64>::max(), 100, 5, 100}
            << QStringLiteral("%1/200").arg(std::numeric_limits<qint64>::max())
            << QStringLiteral("%1 over").arg(std::numeric_limits<qint64>::max() - 200) << OptionalInt(0);
    }

    void keywordsTile()
    {
        QFETCH(QList<qint64>, fields);
        QFETCH(QString, value);
        QFETCH(QString, note);
        QFETCH(OptionalInt, good);
        QList<TrackedApp> apps;
        AuditMap all;
        // Walks the list in pairs, one app for each, with the ids "app0", "app2" and so on.
        // Testing i + 1 keeps an empty list, or one with an odd end, from being read past its last
        // element.
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
            const QString id = QStringLiteral("app%1").arg(i);
            AuditPayload payload;
            payload.sources = {source(QStringLiteral("asc_keywords"), {}, fields[i], fields[i + 1])};
            apps.append(app(id));
            all.insert(id, payload);
        }
        const KeywordsChars chars = auditSummary::keywordsChars(apps, all);
        QCOMPARE(auditSummary::keywordsTileValue(chars), value);
        const auto tileNote = auditSummary::keywordsTileNote(chars);
        // The value -1 stands for a row without a note. An optional without a value is not equal
        // to it, so the rows that expect a note without judgement go on to the checks below.
        if (good == OptionalInt(-1)) {
            QVERIFY(!tileNote);
            return;
        }
        QVERIFY(tileNote);
        QCOMPARE(tileNote->text, note);
        // Turns the column into what the tile returns: 0 becomes false, and no value stays no
        // value.
        QCOMPARE(tileNote->good, good ? std::optional<bool>(*good != 0) : std::nullopt);
    }

    // "many" has the most matches, 9, but as a "review" word it is passed over. "first" and
    // "second" tie at 4, and the earlier one wins until "later" comes with 5.
    void bestWordPicksMostMatchesEarliestOnTies()
    {
        const QList<WordEntry> entries{
            {QStringLiteral("a"), QStringLiteral("title"), word(u"many"_s, u"review"_s, 9)},
            {QStringLiteral("a"), QStringLiteral("title"), word(u"first"_s, u"keep"_s, 4, 7)},
            {QStringLiteral("a"), QStringLiteral("title"), word(u"second"_s, u"optimize"_s, 4)},
        };
        QCOMPARE(auditSummary::bestWord(entries)->word.word, QStringLiteral("first"));
        // The matches of this word have the ranks 1 to 4, yet the text says #7: the detail reads
        // the word's best rank and not its matches. The last check shows the same from the other
        // side, with one match of rank 1, no best rank and so a dash.
        QCOMPARE(auditSummary::bestWordDetail(entries[1].word), QStringLiteral("4 searches, best #7"));
        QList<WordEntry> more = entries;
        more.append({QStringLiteral("a"), QStringLiteral("subtitle"), word(u"later"_s, u"keep"_s, 5)});
        QCOMPARE(auditSummary::bestWord(more)->word.word, QStringLiteral("later"));
        QCOMPARE(auditSummary::bestWordDetail(word(u"x"_s, u"keep"_s, 1)), QStringLiteral("1 search, best \u2013"));
    }

    // Fixes the order in which words are offered for cutting: a repeat, then an ignored word, then
    // an unranked "review" word, then a ranked one. Where rows hold several entries the expected
    // one stands last, so its place in the list cannot be what decides.
    void cutFirst_data()
    {
        QTest::addColumn<QList<WordEntry>>("entries");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("detail");

        const QString kw = QStringLiteral("asc_keywords");
        const WordEntry review45{QStringLiteral("a"), kw, word(u"ranked"_s, u"review"_s, 0, 45)};
        const WordEntry ignored{QStringLiteral("a"), kw, word(u"the"_s, u"ignored"_s)};
        const WordEntry repeat{QStringLiteral("a"), kw, word(u"photo"_s, u"repeat"_s, 0, {}, AuditPayload::Word::Repeat{u"subtitle"_s, u"photo"_s})};
        const WordEntry unranked{QStringLiteral("a"), kw, word(u"nowhere"_s, u"review"_s)};
        // Same verdict as the top candidate, but in the title. Only its field keeps it from being
        // picked.
        const WordEntry titleRepeat{QStringLiteral("a"), QStringLiteral("title"), word(u"dup"_s, u"repeat"_s)};
        QTest::newRow("repeat first") << QList<WordEntry>{review45, ignored, repeat} << QStringLiteral("photo")
                                      << QStringLiteral("Repeats your subtitle");
        QTest::newRow("then ignored") << QList<WordEntry>{review45, ignored} << QStringLiteral("the")
                                      << QStringLiteral("Apple ignores it");
        QTest::newRow("unranked review before ranked") << QList<WordEntry>{review45, unranked} << QStringLiteral("nowhere")
                                                       << QStringLiteral("Not ranking on any search");
        QTest::newRow("ranked review alone") << QList<WordEntry>{review45} << QStringLiteral("ranked")
                                             << QStringLiteral("Best search #45");
        QTest::newRow("a title repeat is no candidate") << QList<WordEntry>{titleRepeat} << QString() << QString();
    }

    void cutFirst()
    {
        QFETCH(QList<WordEntry>, entries);
        QFETCH(QString, picked);
        QFETCH(QString, detail);
        const auto cut = auditSummary::cutFirstWord(entries);
        // An empty name means that no word may be picked. The return is needed because the checks
        // below read through the result.
        if (picked.isEmpty()) {
            QVERIFY(!cut);
            return;
        }
        QVERIFY(cut);
        QCOMPARE(cut->word.word, picked);
        QCOMPARE(auditSummary::cutFirstDetail(cut->word), detail);
    }

    // Falls back to "your listing" both when the word does not say what it repeats and when it
    // names a field that is not known, here "promo".
    void repeatDetailWithoutKnownField()
    {
        QCOMPARE(auditSummary::cutFirstDetail(word(u"x"_s, u"repeat"_s)), QStringLiteral("Repeats your listing"));
        QCOMPARE(auditSummary::cutFirstDetail(word(u"x"_s, u"repeat"_s, 0, {}, AuditPayload::Word::Repeat{u"promo"_s, u"x"_s})),
                 QStringLiteral("Repeats your listing"));
    }

    // One card at most comes out of all apps. The outdated keywords field of "b" wins although
    // "a", with its duplicate, is listed first. For "a" alone the duplicate is shown, even though
    // the map still holds "b": the list of apps decides, not the map.
    void staleCardBeatsDuplicate()
    {
        AuditPayload first;
        first.duplicates = {{QStringLiteral("photo"), {QStringLiteral("title"), QStringLiteral("asc_keywords")}}};
        AuditPayload second;
        second.keywordsStale = AuditPayload::Stale{QStringLiteral("2.4"), QStringLiteral("2024-03-05"), std::nullopt};
        const AuditMap all{{QStringLiteral("a"), first}, {QStringLiteral("b"), second}};
        QList<AuditInsight> cards = auditSummary::insights({app(u"a"_s), app(u"b"_s)}, all);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].label, QStringLiteral("Keywords field"));
        QCOMPARE(cards[0].headline, QStringLiteral("Saved before 2.4"));
        QCOMPARE(cards[0].detail, QStringLiteral("Live since Mar 5"));
        QCOMPARE(cards[0].appId, QStringLiteral("b"));

        cards = auditSummary::insights({app(u"a"_s)}, all);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].detail, QStringLiteral("In title and keywords field"));

        // An unknown field name is shown as it came, "promo", unlike in the repeat detail above,
        // which then speaks of the listing. A day that cannot be read as a date becomes a dash.
        first.duplicates = {{QStringLiteral("photo"), {QStringLiteral("title"), QStringLiteral("promo")}}};
        second.keywordsStale->liveOn = QStringLiteral("soon");
        const AuditMap changed{{QStringLiteral("a"), first}, {QStringLiteral("b"), second}};
        QCOMPARE(auditSummary::insights({app(u"a"_s)}, changed)[0].detail, QStringLiteral("In title and promo"));
        QCOMPARE(auditSummary::insights({app(u"b"_s)}, changed)[0].detail, QStringLiteral("Live since \u2013"));
        // A filter naming no app of the page leaves no card.
        QVERIFY(auditSummary::insights(filteredApps({app(u"a"_s)}, QStringLiteral("zz")), all).isEmpty());
    }

    // Covers how verdict, best rank and field together decide a chip's label and colour.
    void verdictChips_data()
    {
        QTest::addColumn<AuditPayload::Word>("w");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<DynamicColor>("colour");

        QTest::newRow("keep") << word(u"a"_s, u"keep"_s) << QStringLiteral("title") << QStringLiteral("Top 10") << RDColor::good;
        QTest::newRow("optimize") << word(u"a"_s, u"optimize"_s) << QStringLiteral("title") << QStringLiteral("Top 30") << RDColor::warn;
        QTest::newRow("review ranked") << word(u"a"_s, u"review"_s, 0, 45) << QStringLiteral("title") << QStringLiteral("Below 30")
                                       << RDColor::bad;
        // Has three matches with ranks of their own but no best rank, and still reads "Not
        // ranking": the chip goes by the best rank alone.
        QTest::newRow("review unranked, matches or not") << word(u"a"_s, u"review"_s, 3) << QStringLiteral("title")
                                                         << QStringLiteral("Not ranking") << RDColor::bad;
        QTest::newRow("repeat of title") << word(u"a"_s, u"repeat"_s, 0, {}, AuditPayload::Word::Repeat{u"title"_s, u"photo"_s})
                                         << QStringLiteral("asc_keywords") << QStringLiteral("Repeats title") << RDColor::bad;
        QTest::newRow("repeat without repeatOf") << word(u"a"_s, u"repeat"_s) << QStringLiteral("asc_keywords")
                                                 << QStringLiteral("Repeats a field") << RDColor::bad;
        QTest::newRow("needs data") << word(u"a"_s, u"needs-data"_s) << QStringLiteral("title") << QStringLiteral("No search yet")
                                    << RDColor::secondary;
        // The same verdict weighs differently by field. An ignored word in the keywords field
        // takes up characters there and is marked as bad; in the title it is merely filler.
        QTest::newRow("ignored in keywords") << word(u"a"_s, u"ignored"_s) << QStringLiteral("asc_keywords")
                                             << QStringLiteral("Wasted") << RDColor::bad;
        QTest::newRow("ignored in title") << word(u"a"_s, u"ignored"_s) << QStringLiteral("title") << QStringLiteral("Filler")
                                          << RDColor::secondary;
        // Verdicts are matched with their case. One that is not known gets the neutral "Filler"
        // chip instead of an error, so a verdict added by the service would show that way as well.
        QTest::newRow("capitalised Keep is unknown") << word(u"a"_s, u"Keep"_s) << QStringLiteral("subtitle")
                                                     << QStringLiteral("Filler") << RDColor::secondary;
    }

    void verdictChips()
    {
        QFETCH(AuditPayload::Word, w);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(DynamicColor, colour);
        const VerdictChip chip = wordRow::verdictChip(w, field);
        QCOMPARE(chip.label, label);
        QVERIFY(chip.colour == colour);
    }

    // The row's word is "pic", but the quoted one is "photo", the form the title holds, as the two
    // can differ. Without that information the tooltip quotes the row's own word and speaks of the
    // listing.
    void repeatTooltipQuotesTheWord()
    {
        const VerdictChip chip = wordRow::verdictChip(word(u"pic"_s, u"repeat"_s, 0, {}, AuditPayload::Word::Repeat{u"title"_s, u"photo"_s}),
                                                      QStringLiteral("asc_keywords"));
        QVERIFY(chip.tooltip.startsWith(QStringLiteral("Your title already has \u201Cphoto\u201D, and Apple matches it")));
        QVERIFY(wordRow::verdictChip(word(u"pic"_s, u"repeat"_s), QStringLiteral("asc_keywords"))
                    .tooltip.startsWith(QStringLiteral("Your listing already has \u201Cpic\u201D")));
    }

    // The lines are sorted by rank, with the unranked search last behind a dash.
    void bestCellTooltip()
    {
        AuditPayload::Word w = word(u"habit"_s, u"keep"_s);
        w.matchedKeywords = {{QStringLiteral("twelve"), 12}, {QStringLiteral("none"), std::nullopt}, {QStringLiteral("four"), 4}};
        QCOMPARE(wordRow::bestTooltip(wordRow::sortedMatches(w)), QStringLiteral("#4 four\n#12 twelve\n\u2013 none"));
        // Seven line breaks make eight lines, so a long list is cut: twelve matches do not all get
        // a line. The searches column still gives the full 12, and a dash for none.
        QCOMPARE(wordRow::bestTooltip(wordRow::sortedMatches(word(u"many"_s, u"keep"_s, 12))).count(QLatin1Char('\n')), 7);
        QCOMPARE(wordRow::searchesText(word(u"many"_s, u"keep"_s, 12)), QStringLiteral("12"));
        QCOMPARE(wordRow::searchesText(word(u"none"_s, u"keep"_s)), QStringLiteral("\u2013"));
    }

    // The fill never goes above 1, as 104 of 100 shows, and a count equal to the limit is full but
    // not over. A limit of 0 must not be divided by: 0 of 0 gives an empty bar, while 3 of 0 is a
    // full one and 3 over.
    void charMeter_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<double>("fill");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("help");

        QTest::newRow("28/30") << qint64(28) << qint64(30) << 28.0 / 30.0 << false << QStringLiteral("2 characters free");
        QTest::newRow("30/30") << qint64(30) << qint64(30) << 1.0 << false << QStringLiteral("Full");
        QTest::newRow("104/100") << qint64(104) << qint64(100) << 1.0 << true << QStringLiteral("4 over the limit");
        QTest::newRow("0/0") << qint64(0) << qint64(0) << 0.0 << false << QStringLiteral("Full");
        QTest::newRow("3/0") << qint64(3) << qint64(0) << 1.0 << true << QStringLiteral("3 over the limit");
    }

    // The first two checks call static functions; the tooltip is read from a real meter, which
    // shows that the widget passes its numbers on.
    void charMeter()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, limit);
        QFETCH(double, fill);
        QFETCH(bool, over);
        QFETCH(QString, help);
        QCOMPARE(CharMeter::fillFraction(count, limit), fill);
        QCOMPARE(CharMeter::isOver(count, limit), over);
        QCOMPARE(CharMeter(count, limit).toolTip(), help);
    }

    // Covers the texts around the keywords editor. The draft starts from the field's own text,
    // else from the saved App Store Connect keywords, and is empty when there is neither.
    void editorTexts()
    {
        AuditPayload data;
        data.appStoreConnectKeywords = QStringLiteral("saved,field");
        QCOMPARE(fieldNotes::seedDraft(source(QStringLiteral("asc_keywords"), {}), data), QStringLiteral("saved,field"));
        AuditPayload::Source scored = source(QStringLiteral("asc_keywords"), {});
        scored.text = QStringLiteral("scored");
        QCOMPARE(fieldNotes::seedDraft(scored, data), QStringLiteral("scored"));
        QCOMPARE(fieldNotes::seedDraft(source(QStringLiteral("asc_keywords"), {}), AuditPayload{}), QString());

        // A hundred characters are still within the limit and 101 are over. Counting goes by what
        // a reader sees as one character: the mixed sample below takes four QChars, two for the
        // accented letter and two for the emoji, and counts as 2.
        QCOMPARE(fieldNotes::counterText(QString(100, QLatin1Char('a'))), QStringLiteral("100/100"));
        QVERIFY(!fieldNotes::counterOver(QString(100, QLatin1Char('a'))));
        QVERIFY(fieldNotes::counterOver(QString(101, QLatin1Char('a'))));
        // An accented letter written as two code points and an emoji each count once.
        QCOMPARE(fieldNotes::counterText(QStringLiteral("e\u0301\U0001F600")), QStringLiteral("2/100"));

        // Without a saved day the sentence says "earlier"; with one it names the day.
        AuditPayload::Stale stale{QStringLiteral("2.4"), QStringLiteral("2024-03-05"), std::nullopt};
        QVERIFY(fieldNotes::staleSentence(stale).startsWith(QStringLiteral("Saved earlier, before 2.4 went live on Mar 5. Paste")));
        stale.savedOn = QStringLiteral("2024-02-20");
        QVERIFY(fieldNotes::staleSentence(stale).startsWith(QStringLiteral("Saved on Feb 20, before")));

        // Knowing the live version is not enough for the tag: it appears once the keywords are
        // also marked as belonging to that version.
        data.liveVersion = QStringLiteral("3.1");
        QVERIFY(!fieldNotes::liveVersionTag(data));
        data.keywordsForLive = true;
        QCOMPARE(fieldNotes::liveVersionTag(data), std::optional<QString>(QStringLiteral("For 3.1")));
    }

    // A word table keeps its searches and chips whole from two cards side by side down to the narrowest
    // window a small, scaled screen leaves: there the Worth column goes below the others.
    void wordTableStaysWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("worthBeside");
        QTest::newRow("the whole page wide") << 800 << true;
        // Worked out from the table's own figure and not written as a fixed number, so the row
        // stays just above the width the table asks for even when that figure changes.
        QTest::newRow("a little wider than beside needs") << WordTable::comfortableWidth() + 40 << true;
        QTest::newRow("a 1440 screen at twice the scale") << 375 << false;
    }
    void wordTableStaysWholeAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, worthBeside);
        // Gives the word a single match whose term and rank are chosen here. The word() helper
        // would name and number the matches itself.
        auto best = [](const QString &text, const QString &term, qint64 rank) {
            AuditPayload::Word w = word(text, QStringLiteral("keep"), 0, rank);
            w.matchedKeywords = { { term, rank } };
            return w;
        };
        AuditPayload::Word repeat = best(u"trail"_s, u"trail journal"_s, 14);
        repeat.verdict = QStringLiteral("repeat");
        repeat.repeatOf = AuditPayload::Word::Repeat { QStringLiteral("asc_keywords"), QStringLiteral("trail") };
        const AuditPayload::Source field = source(QStringLiteral("subtitle"),
                                                  { best(u"camping"_s, u"camping checklist"_s, 3), repeat, word(u"notes"_s, u"needs-data"_s) });
        QWidget host;
        auto *table = new WordTable(field);
        // A table that asked for more than this width could not be shown at it, and the checks
        // below would then describe another layout.
        QVERIFY(table->minimumSizeHint().width() <= width);
        QVERIFY(test::showAtWidth(host, table, width));

        // shownText gives what fits into the label's width. Where it differs from the full text
        // the label is cut, and the message names the widget and what is left of its text.
        for (const TextLabel *label : table->findChildren<TextLabel *>()) {
            if (label->isVisible())
                QVERIFY2(label->shownText(label->width()) == label->text(),
                         qPrintable(test::widgetPath(table, label) + QStringLiteral(" shows ") + label->shownText(label->width())));
        }
        QCOMPARE(table->rows().size(), field.words.size());
        for (qsizetype i = 0; i < field.words.size(); ++i) {
            const QWidget *row = table->rows().at(i);
            const auto *chip = row->findChild<CapsuleLabel *>(QStringLiteral("verdictChip"));
            const QList<TextLabel *> labels = row->findChildren<TextLabel *>();
            QVERIFY(chip && !labels.isEmpty());
            // Chip and labels may sit at different depths inside the row, so their rectangles are
            // all moved into the row's coordinates before they are compared.
            const QRect chipRect(chip->mapTo(row, QPoint(0, 0)), chip->size());
            QVERIFY2(row->rect().contains(chipRect), qPrintable(chip->text()));
            // Lying inside the row is not enough, as a squeezed chip would do so too; it must also
            // have the width its text asks for.
            QVERIFY(chip->width() >= chip->sizeHint().width());
            for (const TextLabel *label : labels) {
                if (label->isVisible())
                    QVERIFY2(!chipRect.intersects(QRect(label->mapTo(row, QPoint(0, 0)), label->size())), qPrintable(label->text()));
            }
            // Beside the word the chip is centred on its line, else it stands below.
            const auto word = std::find_if(labels.cbegin(), labels.cend(), [&](const TextLabel *label) { return label->text() == field.words.at(i).word; });
            // Must come before the iterator is read: at cend() there is no label behind it.
            QVERIFY(word != labels.cend());
            const TextLabel *wordLabel = *word;
            const QRect wordRect(wordLabel->mapTo(row, QPoint(0, 0)), wordLabel->size());
            // Exactly one of the two placements must hold. QRect::bottom() is the last line
            // inside: a word 16 high at y 8 ends at 23, so a chip beside it has its centre between
            // 8 and 23, and one below it starts at 24 or later.
            QCOMPARE(chipRect.center().y() >= wordRect.top() && chipRect.center().y() <= wordRect.bottom(), worthBeside);
            QCOMPARE(chipRect.top() > wordRect.bottom(), !worthBeside);
        }
    }

    // With several apps the section title keeps the app chips on its right while they fit there, and
    // puts them below it in a narrow window, neither cut.
    void sectionHeaderStacksItsChips_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("chipsBeside");
        QTest::newRow("the whole page wide") << 880 << true;
        QTest::newRow("a 1440 screen at twice the scale") << 415 << false;
    }
    // Shows three apps, so that the filter chips appear, and compares where they and the title end
    // up in the header.
    void sectionHeaderStacksItsChips()
    {
        QFETCH(int, width);
        QFETCH(bool, chipsBeside);
        QList<TrackedApp> apps;
        AuditMap all;
        // The app's id, and with it the name on its chip, is the key in the map too, so each app
        // finds its audit.
        for (const QString &name : { u"Fieldnotes Journal"_s, u"Recipe Keeper"_s, u"Tide Times"_s }) {
            apps.append(app(name));
            all.insert(name, audit(minimalAudit));
        }
        QWidget host;
        // Nothing is saved or loaded here, so the content needs no store.
        auto *content = new MetadataContent(nullptr);
        content->setPayloads(apps, all, std::nullopt);
        QVERIFY(test::showAtWidth(host, content, width));

        AppFilterChips *chips = content->chips();
        QVERIFY(chips && chips->isVisible());
        // The title is looked up under the parent of the chips. The comparison of their geometry
        // below relies on both having that same parent.
        const auto *title = chips->parentWidget()->findChild<RDSectionTitle *>();
        QVERIFY(title);
        const QRect chipsRect = chips->geometry();
        QVERIFY(chips->parentWidget()->rect().contains(chipsRect));
        QVERIFY(chipsRect.width() >= chips->sizeHint().width());
        QVERIFY(title->width() >= title->sizeHint().width());
        QVERIFY(!chipsRect.intersects(title->geometry()));
        // Chips that start above the title's lower edge and, by the check before, do not overlap
        // it can only stand next to it. In the narrow case they start at that edge or below.
        QCOMPARE(chipsRect.top() < title->geometry().bottom(), chipsBeside);
    }

    // Takes one card through its states: not editable for a competitor, closed, open, cancelled,
    // opened again and left open by a save that fails.
    void fieldCardStates()
    {
        AuditPayload data = audit(minimalAudit);
        data.appStoreConnectKeywords = QStringLiteral("habit,journal");
        // The source's text is empty, so the button says "Add" and the editor starts from the
        // saved keywords, "habit,journal".
        const AuditPayload::Source keywords = source(QStringLiteral("asc_keywords"), {});

        FieldCard rival(app(u"r"_s, true), keywords, data, nullptr);
        QVERIFY(!rival.editButton());

        FieldCard own(app(u"a"_s), keywords, data, nullptr);
        QVERIFY(own.editButton());
        QCOMPARE(own.editButton()->text(), QStringLiteral("Add"));
        own.startEditing();
        QVERIFY(own.isEditing());
        // While the editor is open there is no edit button, so editButton() returns null and must
        // be checked before use.
        QVERIFY(!own.editButton());
        QCOMPARE(own.editor()->toPlainText(), QStringLiteral("habit,journal"));
        own.setDraft(QStringLiteral("changed"));
        // Cancelling drops the draft. The editor opened next starts from the saved keywords again
        // and not from "changed".
        own.cancelEditing();
        QVERIFY(!own.isEditing());
        own.startEditing();
        QCOMPARE(own.draft(), QStringLiteral("habit,journal"));
        // Without a store the save cannot start; the draft stays and the editor says why.
        own.setDraft(QStringLiteral("kept"));
        // The failure is known at once, with no request under way, so the checks follow without
        // waiting.
        own.save();
        QVERIFY(own.isEditing());
        QVERIFY(!own.isSaving());
        QVERIFY(own.error());
        QCOMPARE(own.draft(), QStringLiteral("kept"));
    }
};

// The macro takes the class whose slots are to run; the .moc include after it provides that
// class's meta-object, through which Qt Test finds them.
VELMORA_TEST_MAIN(tst_ListingAudit)
#include "tst_ListingAudit.moc"
