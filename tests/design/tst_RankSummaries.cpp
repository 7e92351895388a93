/*
 * Checks the ranking summaries with small hand-made inputs: moves in and out of the top ten, the
 * order of terms, merged country figures, rival totals, and counts of listing statuses and words.
 * Each test builds its input, calls the functions under test and compares the results with numbers
 * worked out by hand. The helpers at the top only shorten the building of rank pairs and moves and
 * the reading back of a list's terms. No state is shared between the tests, so they can run in any
 * order.
 */
#include "design/RankSummaries.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;

namespace {
using Rank = std::optional<std::int64_t>;
// The first half of a pair is a nested optional, so it holds three cases. Here the outer one is
// empty: there was no earlier record at all.
const RankPair untrackedBefore(Rank after) { return RankPair{std::nullopt, after}; }
// The outer optional is set and the inner one empty: an earlier record exists but held no rank.
// Passing a plain std::nullopt here would give the untracked case instead.
const RankPair unrankedBefore(Rank after) { return RankPair{std::optional<Rank>(Rank()), after}; }
const RankPair ranked(std::int64_t before, Rank after) { return RankPair{std::optional<Rank>(before), after}; }

// Uses one string both as the key and as the shown term, and gives every move the app id "app", so
// a test that needs another app must set appId afterwards.
Top10Move move(const char *term, Rank from, Rank to)
{
    return Top10Move{QString::fromUtf8(term), QString::fromUtf8(term), from, to, QStringLiteral("app")};
}

QStringList terms(const std::vector<Top10Move> &moves)
{
    QStringList out;
    for (const Top10Move &m : moves)
        out << m.term;
    return out;
}
} // namespace

class TestRankSummaries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void top10ChangesSortMovesInAndOut()
    {
        // Each key covers one kind of change around rank 10. The four in the top ten now are k2,
        // k3, k4 and k6; the three before were k1, k6 and k8. An untracked k3 counts as added,
        // while k4, tracked but unranked, counts as entered.
        const QHash<QString, RankPair> ranks{
            {QStringLiteral("k1"), ranked(10, 11)},             // left
            {QStringLiteral("k2"), ranked(11, 10)},             // entered
            {QStringLiteral("k3"), untrackedBefore(4)},         // added, no move
            {QStringLiteral("k4"), unrankedBefore(4)},          // entered without a from
            {QStringLiteral("k5"), untrackedBefore(12)},        // ignored here, near the top ten
            {QStringLiteral("k6"), ranked(2, 3)},               // stays in
            {QStringLiteral("k7"), ranked(0, 0)},               // ranks of 0 are outside
            {QStringLiteral("k8"), ranked(5, std::nullopt)},    // left, unranked now
        };
        // k3, k6, k7 and k8 are left out on purpose; of these only k8 ends up in a list of moves,
        // where its missing name shows as "?".
        const QHash<QString, QString> names{{QStringLiteral("k1"), QStringLiteral("alpha")},
                                            {QStringLiteral("k2"), QStringLiteral("beta")},
                                            {QStringLiteral("k4"), QStringLiteral("delta")},
                                            {QStringLiteral("k5"), QStringLiteral("eps")}};
        const Top10Changes changes = makeTop10Changes(ranks, names, QStringLiteral("app"));
        QCOMPARE(changes.now, std::int64_t(4));
        QCOMPARE(changes.then, std::int64_t(3));
        QCOMPARE(changes.added, std::int64_t(1));
        // The counts must balance: 3 before, less 2 that left, plus 2 that entered, plus 1 added,
        // gives 4 now.
        QCOMPARE(changes.now, changes.then - std::int64_t(changes.left.size()) + std::int64_t(changes.entered.size())
                                  + changes.added);
        // The better new rank comes first: delta at 4, then beta at 10.
        QCOMPARE(terms(changes.entered), (QStringList{QStringLiteral("delta"), QStringLiteral("beta")}));
        QCOMPARE(changes.entered[0].from, Rank());
        // k8 was 5th and k1 10th. k8 comes first although it has no rank now, so this list does
        // not follow the new ranks as the entered one does.
        QCOMPARE(terms(changes.left), (QStringList{QStringLiteral("?"), QStringLiteral("alpha")}));
        QCOMPARE(changes.left[1].to, Rank(11));
        QCOMPARE(changes.left[0].id(), QStringLiteral("app|k8"));

        // Only ranks just outside the ten appear: k1 at 11 and k5 at 12. k5 is reported here
        // although it was untracked before, with an empty from; k8 has no current rank and is
        // absent.
        const std::vector<Top10Move> near = nearTop10Moves(ranks, names, QStringLiteral("app"));
        QCOMPARE(terms(near), (QStringList{QStringLiteral("alpha"), QStringLiteral("eps")}));
        QCOMPARE(near[1].from, Rank());
        QCOMPARE(near[0].from, Rank(10));
    }

    void termOrderIsByCodePoints_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::newRow("capitals first") << "Zebra" << "apple" << true;
        QTest::newRow("case-sensitive") << "a" << "A" << false;
        // Tested in both directions, since neither spelling being less than the other is what
        // makes them equal in the order.
        QTest::newRow("composed equals decomposed") << "caf\u00e9" << "cafe\u0301" << false;
        QTest::newRow("decomposed equals composed") << "cafe\u0301" << "caf\u00e9" << false;
        // U+1F600 is one scalar above U+FFFD although its first UTF-16 unit (0xD83D) is below it.
        QTest::newRow("beyond the BMP after BMP") << "\uFFFD" << "\U0001F600" << true;
        QTest::newRow("prefix first") << "run" << "running" << true;
    }
    void termOrderIsByCodePoints()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QCOMPARE(termLess(a, b), less);
    }

    void sortsAreStableWithAbsentAs999()
    {
        std::vector<Top10Move> moves{move("b", 1, 3), move("a", 1, std::nullopt), move("A", 1, 3), move("z", 1, 999)};
        sortByNewRank(moves);
        // A and b tie at 3 and a ties with z, because a missing rank counts as 999. The term
        // settles both ties, which is why A overtakes b although b came first in the input.
        QCOMPARE(terms(moves), (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("z")}));

        Top10Changes first{{move("x", std::nullopt, 5)}, {}, 5, 4, 0};
        Top10Changes second{{move("x", std::nullopt, 5)}, {move("y", 2, 20)}, 3, 3, 1};
        // The two x moves now differ only in their app, which shows below that merging keeps both
        // instead of folding equal terms into one.
        second.entered[0].appId = QStringLiteral("second");
        const Top10Changes merged = mergeTop10Changes({first, second});
        QCOMPARE(merged.now, std::int64_t(8));
        QCOMPARE(merged.then, std::int64_t(7));
        QCOMPARE(merged.added, std::int64_t(1));
        QCOMPARE(merged.entered.size(), std::size_t(2));
        QCOMPARE(merged.entered[0].appId, std::optional<QString>(QStringLiteral("app")));
        QCOMPARE(merged.entered[1].appId, std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(mergeTop10Changes({}), Top10Changes{});
    }

    void countryNumbersMergeByLowercasedCountry()
    {
        const std::vector<CountryNumbers> a{{QStringLiteral("US"), 3, 1, 0, 7}, {QStringLiteral("de"), 0, 0, 0, std::nullopt}};
        const std::vector<CountryNumbers> b{{QStringLiteral("us"), 2, 0, 1, 5}, {QStringLiteral("fr"), 1, 0, 0, 2},
                                            {QStringLiteral("DE"), 0, 0, 0, std::nullopt}};
        const CountrySummary summary = mergeCountryNumbers({a, b});
        // US and us fold into one country, as do de and DE, which leaves us, de and fr. The
        // ranked, top10 and top3 figures count countries with a number above zero, not keywords:
        // ranked is 2 for us and fr, where a sum would give 6.
        QCOMPARE(summary.countries, std::int64_t(3));
        QCOMPARE(summary.ranked, std::int64_t(2));
        QCOMPARE(summary.top10, std::int64_t(1));
        QCOMPARE(summary.top3, std::int64_t(1));
        // Medians of the countries: us min(7, 5) = 5, fr 2 -> (2 + 5) / 2 = 3.5, rounded up.
        QCOMPARE(summary.medianRank, Rank(4));
        QCOMPARE(mergeCountryNumbers({{{QStringLiteral("us"), 1, 0, 0, 7}}}).medianRank, Rank(7));
        QCOMPARE(mergeCountryNumbers({}).medianRank, Rank());
        QCOMPARE(mergeCountryNumbers({{{QStringLiteral("a"), 1, 0, 0, 3}, {QStringLiteral("b"), 1, 0, 0, 4}}}).medianRank,
                 Rank(4));
    }

    void rivals()
    {
        const std::vector<RivalWeek> weeks{{QStringLiteral("a"), QStringLiteral("r0"), 0, 0, 2, 1},
                                           {QStringLiteral("a"), QStringLiteral("r1"), 2, 4, 1, 0},
                                           {QStringLiteral("a"), QStringLiteral("r2"), 5, 10, 0, 3},
                                           {QStringLiteral("a"), QStringLiteral("r3"), 9, 6, 0, 0}};
        const RivalTotals totals = rivalWeekTotals(weeks);
        // r0 shares nothing, so it is not counted as a rival, yet its passes still go into the
        // totals: passedYou is 2 + 1 and youPassed is 1 + 3.
        QCOMPARE(totals.rivals, std::int64_t(3));
        QCOMPARE(totals.shared, std::int64_t(20));
        // Each term is shared less the first number, never below zero: 4 - 2, 10 - 5, and for r3 6
        // - 9, which becomes 0.
        QCOMPARE(totals.behind, std::int64_t(2 + 5 + 0));
        QCOMPARE(totals.passedYou, std::int64_t(3));
        QCOMPARE(totals.youPassed, std::int64_t(4));

        QCOMPARE(closestRival(weeks)->rivalId, QStringLiteral("r2")); // tie at 0, larger shared wins
        const std::vector<RivalWeek> evenFirst{{QStringLiteral("a"), QStringLiteral("r1"), 2, 4, 0, 0},
                                               {QStringLiteral("a"), QStringLiteral("r2"), 1, 4, 0, 0},
                                               {QStringLiteral("a"), QStringLiteral("r3"), 2, 4, 0, 0}};
        // The distance is |shared - 2 · first number|: 0 for r1 and r3, 2 for r2. With shared
        // equal as well, r1 comes out ahead of r3.
        QCOMPARE(closestRival(evenFirst)->rivalId, QStringLiteral("r1"));
        // Without shared keywords there is no closest rival, whatever the passes say.
        QVERIFY(!closestRival({{QStringLiteral("a"), QStringLiteral("r"), 0, 0, 5, 5}}));

        // Counts at the ends of 64 bits saturate instead of wrapping.
        constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
        const std::vector<RivalWeek> huge{{QStringLiteral("a"), QStringLiteral("r1"), std::numeric_limits<std::int64_t>::min(), big, big, big},
                                          {QStringLiteral("a"), QStringLiteral("r2"), -big, big, 1, 1}};
        const RivalTotals saturated = rivalWeekTotals(huge);
        QCOMPARE(saturated.shared, big);
        QCOMPARE(saturated.behind, big);
        QCOMPARE(saturated.passedYou, big);
        // Both distances are beyond 64 bits and differ by only 2. Saturating them would make a
        // tie, and r1 would win it as in the even case above.
        QCOMPARE(closestRival(huge)->rivalId, QStringLiteral("r2")); // |big + 2·big| < |big + 2^64|
    }

    void listingVerdictsAndMissingWords()
    {
        const VerdictCounts counts = keywordStatusCounts({{QStringLiteral("keep"), QStringLiteral("title")},
                                                          {QStringLiteral("optimize"), QStringLiteral("asc_keywords")},
                                                          {QStringLiteral("repeat"), QStringLiteral("subtitle")},
                                                          {QStringLiteral("review"), QStringLiteral("title")},
                                                          {QStringLiteral("ignored"), QStringLiteral("asc_keywords")},
                                                          {QStringLiteral("ignored"), QStringLiteral("title")},
                                                          {QStringLiteral("Keep"), QStringLiteral("title")}});
        // The first number equals the seven pairs passed in, with both ignored ones and the
        // capitalised Keep included.
        QCOMPARE(counts, (VerdictCounts{7, 2, 3, 1}));

        const auto words = wordSearchCounts({{QStringLiteral("Photo"), QStringLiteral("photo"), QStringLiteral("edit")},
                                             {QStringLiteral("edit")},
                                             {QStringLiteral("Filter"), QStringLiteral("Edit")}});
        // A word counts once per search whatever its case, so Photo and photo in the first list
        // give 1, while edit occurs in all three. Higher counts come first, and equal counts go by
        // the alphabet.
        const std::vector<WordSearchCount> expected{{QStringLiteral("edit"), 3},
                                                    {QStringLiteral("filter"), 1},
                                                    {QStringLiteral("photo"), 1}};
        QCOMPARE(words, expected);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestRankSummaries)
#include "tst_RankSummaries.moc"
