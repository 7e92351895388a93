/*
 * Checks the texts and selection rules behind the opportunities page without creating a widget:
 * how rows are grouped, ordered and cut short, and which words, numbers and flags stand for them.
 * Small builders in oppmodel make items, demand and moves with just the fields a case needs.
 * Grouping comes first in many tests, and the grouped result then feeds the headline, tile and
 * insight functions. Expected values are literal English strings, so the locale is set again
 * before each test row.
 */
#include "design/TermAppCounts.h"
#include "pages/opportunities/MoveTexts.h"
#include "pages/opportunities/OppGroups.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/opportunities/OpportunitiesTexts.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::opportunities;

namespace oppmodel {

using Demand = OpportunityRow::Demand;

TrackedApp app(const QString &id)
{
    TrackedApp a;
    a.id = id;
    a.name = QStringLiteral("App ") + id;
    return a;
}

// The term doubles as the keyword id, and the app is a1 for each item. A test that needs several
// apps has to build its items another way or pass the app count separately.
OppItem item(const QString &term, const QString &verdict, double score = 0, std::optional<qint64> rank = std::nullopt,
             std::optional<qint64> recentRank = std::nullopt, std::optional<Demand> demand = std::nullopt)
{
    OpportunityRow row;
    row.keywordId = term;
    row.term = term;
    row.verdict = verdict;
    row.score = score;
    row.rank = rank;
    row.recentRank = recentRank;
    row.demand = demand;
    return OppItem{app(QStringLiteral("a1")), row};
}

// Position and check date are fixed, which is why the demandCell cases expect "position #2" and
// "Checked Mar 5" without setting either.
Demand demand(std::optional<qint64> typedPct, std::optional<qint64> level = std::nullopt,
              std::optional<QString> prefix = std::nullopt)
{
    Demand d;
    d.typedPct = typedPct;
    d.level = level;
    d.prefix = prefix;
    d.position = 2;
    d.checkedAt = QStringLiteral("2026-03-05");
    return d;
}

QStringList terms(const QList<OppItem> &items)
{
    QStringList out;
    for (const OppItem &i : items)
        out.append(i.row.term);
    return out;
}

// Makes a row within reach with score 0.5 and rank 20 but no recent rank, so texts built from it
// show #20 unless a test sets recentRank. An empty word list leaves the missing field at its
// default.
OppItem reach(const QString &term, std::optional<qint64> coverage, const QStringList &missing = {})
{
    OppItem i = item(term, QStringLiteral("opportunity"), 0.5, 20);
    i.row.coverage = coverage;
    if (!missing.isEmpty())
        i.row.missing = missing;
    return i;
}

// The rival gets a store id but no name or ratings, so tests tell rivals apart by appStoreId
// alone.
RivalMove move(const QString &kind, const QString &date, qint64 appStoreId, bool important)
{
    RivalMove m;
    m.kind = kind;
    m.date = date;
    m.app.appStoreId = appStoreId;
    m.important = important;
    return m;
}

QList<AppMove> appMoves(const QList<RivalMove> &moves)
{
    QList<AppMove> out;
    for (const RivalMove &m : moves)
        out.append(AppMove{app(QStringLiteral("a1")), m});
    return out;
}

} // namespace oppmodel

#include "support/OptionalInt64MetaType.h"
// QTest keeps table columns as QVariant, so each of these types must be declared before addColumn
// and QFETCH can use it. The macro has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(QList<velmora::opportunities::OppItem>)
Q_DECLARE_METATYPE(velmora::opportunities::RivalMove)
Q_DECLARE_METATYPE(velmora::opportunities::OpportunityRow::Demand)
Q_DECLARE_METATYPE(std::optional<velmora::opportunities::OpportunityRow::Demand>)

class tst_OpportunitiesModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, not just once, so it also undoes the German locale that
    // compactCounts() sets.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void rowOrder_data()
    {
        using namespace oppmodel;
        QTest::addColumn<QList<OppItem>>("items");
        QTest::addColumn<QStringList>("order");
        const QString opp = QStringLiteral("opportunity");
        const QString hold = QStringLiteral("hold");
        // The row at rank 30 comes before the one at rank 1, because its score of 0.9 beats 0.4.
        QTest::newRow("score only within reach")
            << QList<OppItem>{item(QStringLiteral("low"), opp, 0.4, 1), item(QStringLiteral("high"), opp, 0.9, 30)}
            << QStringList{QStringLiteral("high"), QStringLiteral("low")};
        // The recent rank goes before the plain rank: "seven" has rank 1 but recent rank 7, so it
        // sorts after "five", which has only rank 5. Its higher score of 0.9 changes nothing.
        QTest::newRow("held rows ignore the score")
            << QList<OppItem>{item(QStringLiteral("seven"), hold, 0.9, 1, 7), item(QStringLiteral("five"), hold, 0.1, 5)}
            << QStringList{QStringLiteral("five"), QStringLiteral("seven")};
        // A missing rank must land between 998 and 1000, so it is neither the best nor the last
        // possible place.
        QTest::newRow("no rank counts as 999")
            << QList<OppItem>{item(QStringLiteral("none"), hold), item(QStringLiteral("998"), hold, 0, 998),
                              item(QStringLiteral("1000"), hold, 0, 1000)}
            << QStringList{QStringLiteral("998"), QStringLiteral("none"), QStringLiteral("1000")};
        // All four share rank 4, so demand alone decides, and the input is in exactly the reverse
        // of the expected order. The row with level 5 but no typed share falls below level two,
        // because a stored level doesn't count for a term that isn't suggested.
        QTest::newRow("demand tiers")
            << QList<OppItem>{item(QStringLiteral("no demand"), hold, 0, 4),
                              item(QStringLiteral("never suggested"), hold, 0, 4, std::nullopt, demand(std::nullopt, 5)),
                              item(QStringLiteral("level two"), hold, 0, 4, std::nullopt, demand(90, 2)),
                              item(QStringLiteral("typed 70"), hold, 0, 4, std::nullopt, demand(70))}
            << QStringList{QStringLiteral("typed 70"), QStringLiteral("level two"), QStringLiteral("never suggested"),
                           QStringLiteral("no demand")};
        // Letter case is ignored and digits compare as numbers, so 2 comes before 10. Plain string
        // order would put "Habit 10" first among the habit terms.
        QTest::newRow("terms in natural order")
            << QList<OppItem>{item(QStringLiteral("Habit 10"), hold), item(QStringLiteral("habit 2"), hold),
                              item(QStringLiteral("Apple"), hold), item(QStringLiteral("banana"), hold)}
            << QStringList{QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("habit 2"),
                           QStringLiteral("Habit 10")};
        QTest::newRow("ties keep their order")
            << QList<OppItem>{item(QStringLiteral("same"), opp, 0.5, 3), item(QStringLiteral("same"), opp, 0.5, 3)}
            << QStringList{QStringLiteral("same"), QStringLiteral("same")};
    }

    void rowOrder()
    {
        QFETCH(QList<OppItem>, items);
        QFETCH(QStringList, order);
        const OppGroupedItems grouped = groupOppItems(items);
        // Each case uses a single verdict, so there must be exactly one group, and the first map
        // entry below is that group.
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(oppmodel::terms(grouped.cbegin().value()), order);
    }

    void twoAppsKeepTheirOwnItems()
    {
        OpportunitiesPayload first;
        OpportunityRow row;
        row.keywordId = QStringLiteral("k1");
        row.verdict = QStringLiteral("hold");
        first.rows = {row};
        const QList<TrackedApp> apps{oppmodel::app(QStringLiteral("a1")), oppmodel::app(QStringLiteral("a2")),
                                     oppmodel::app(QStringLiteral("a3"))};
        // The payloads name a2 first, yet the items follow the order of the app list. App a3 has
        // no payload and adds no item. Both apps hold keyword k1, so the id needs the app part to
        // stay unique.
        const QList<OppItem> items =
            makeOppItems(apps, {{QStringLiteral("a2"), first}, {QStringLiteral("a1"), first}});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).id(), QStringLiteral("a1|k1"));
        QCOMPARE(items.at(1).id(), QStringLiteral("a2|k1"));
    }

    void groupsAndCurrent_data()
    {
        using namespace oppmodel;
        QTest::addColumn<QList<OppItem>>("items");
        QTest::addColumn<std::optional<QString>>("picked");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");
        const std::optional<QString> none;
        QTest::newRow("no items") << QList<OppItem>{} << none << QStringList{} << QString();
        // The pending item is passed first but crowded is shown first: the order of groups is
        // fixed and doesn't follow the input. With nothing picked, the first shown group is
        // current.
        QTest::newRow("fixed order, first shown")
            << QList<OppItem>{item(QStringLiteral("p"), QStringLiteral("pending")), item(QStringLiteral("c"), QStringLiteral("crowded"))}
            << none << QStringList{QStringLiteral("crowded"), QStringLiteral("pending")} << QStringLiteral("crowded");
        // A picked group can run out of rows. The pick is then ignored and the first shown group,
        // opportunity, becomes current.
        QTest::newRow("picked group without rows")
            << QList<OppItem>{item(QStringLiteral("c"), QStringLiteral("crowded")), item(QStringLiteral("o"), QStringLiteral("opportunity"))}
            << std::optional<QString>(QStringLiteral("hold")) << QStringList{QStringLiteral("opportunity"), QStringLiteral("crowded")}
            << QStringLiteral("opportunity");
        QTest::newRow("hold before the first")
            << QList<OppItem>{item(QStringLiteral("i"), QStringLiteral("incumbents")), item(QStringLiteral("h"), QStringLiteral("hold"))}
            << none << QStringList{QStringLiteral("hold"), QStringLiteral("incumbents")} << QStringLiteral("hold");
        // A pick that has rows wins over the first group: crowded is second in the list but
        // becomes current.
        QTest::newRow("picked group with rows")
            << QList<OppItem>{item(QStringLiteral("c"), QStringLiteral("crowded")), item(QStringLiteral("o"), QStringLiteral("opportunity"))}
            << std::optional<QString>(QStringLiteral("crowded")) << QStringList{QStringLiteral("opportunity"), QStringLiteral("crowded")}
            << QStringLiteral("crowded");
        // Picking a verdict that has no group of its own gives no current group, even though an
        // item carries that verdict.
        QTest::newRow("unknown verdict never shown")
            << QList<OppItem>{item(QStringLiteral("s"), QStringLiteral("skip"))} << std::optional<QString>(QStringLiteral("skip"))
            << QStringList{} << QString();
    }

    void groupsAndCurrent()
    {
        QFETCH(QList<OppItem>, items);
        QFETCH(std::optional<QString>, picked);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        const OppGroupedItems grouped = groupOppItems(items);
        QStringList verdicts;
        for (const OppGroup &group : shownOppGroups(grouped))
            verdicts.append(group.verdict);
        QCOMPARE(verdicts, shown);
        const std::optional<OppGroup> group = currentOppGroup(shownOppGroups(grouped), picked);
        // A missing group is compared as an empty string, which is how the table writes "no
        // current group".
        QCOMPARE(group ? group->verdict : QString(), current);
        // Rows exist exactly when there is a current group, so a group that is shown is never
        // empty.
        QCOMPARE(currentOppRows(grouped, group).isEmpty(), current.isEmpty());
        // The sum covers verdicts that no group shows: for the "skip" case the shown list is
        // empty, but the counts still add up to 1.
        qsizetype counted = 0;
        for (qsizetype count : oppGroupCounts(grouped))
            counted += count;
        QCOMPARE(counted, items.size()); // every item is counted, an unknown verdict too
    }

    void rowLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("toggle");
        // The limit is 15 rows. Exactly 15 fit without a toggle, and the 16th row brings it in.
        QTest::newRow("15") << 15 << false << 15 << false;
        QTest::newRow("16 collapsed") << 16 << false << 15 << true;
        QTest::newRow("16 expanded") << 16 << true << 16 << true;
    }

    void rowLimit()
    {
        QFETCH(int, rows);
        QFETCH(bool, showAll);
        QFETCH(int, shown);
        QFETCH(bool, toggle);
        QList<OppItem> items;
        for (int i = 0; i < rows; ++i)
            items.append(oppmodel::item(QString::number(i), QStringLiteral("hold")));
        QCOMPARE(shownOppRows(items, showAll).size(), shown);
        // The toggle depends on the total count and not on showAll. It therefore stays when all 16
        // rows are open, and the list can be collapsed again.
        QCOMPARE(oppRowsNeedToggle(items.size()), toggle);
    }

    void headline_data()
    {
        using namespace oppmodel;
        QTest::addColumn<QList<OppItem>>("items");
        QTest::addColumn<int>("apps");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("sentence");
        const QString opp = QStringLiteral("opportunity");
        // Zero takes the plural, and one takes the singular in the next case. The held part is
        // left out when nothing is held, and the app part when there is one app.
        QTest::newRow("none") << QList<OppItem>{item(QStringLiteral("x"), QStringLiteral("crowded"))} << 1 << QStringLiteral("0")
                              << QStringLiteral("searches you can win next");
        QTest::newRow("one") << QList<OppItem>{item(QStringLiteral("x"), opp)} << 1 << QStringLiteral("1")
                             << QStringLiteral("search you can win next");
        // The "skip" item counts neither as winnable nor as held, so six items give 3 and 2. All
        // of them belong to a1, which means that "across 2 apps" comes from the count passed in
        // and not from the items.
        QTest::newRow("held across apps")
            << QList<OppItem>{item(QStringLiteral("a"), opp), item(QStringLiteral("b"), opp), item(QStringLiteral("c"), opp),
                              item(QStringLiteral("d"), QStringLiteral("hold")), item(QStringLiteral("e"), QStringLiteral("hold")),
                              item(QStringLiteral("f"), QStringLiteral("skip"))}
            << 2 << QStringLiteral("3") << QStringLiteral("searches you can win next, 2 held in the top 3 across 2 apps");
    }

    void headline()
    {
        QFETCH(QList<OppItem>, items);
        QFETCH(int, apps);
        QFETCH(QString, metric);
        QFETCH(QString, sentence);
        // No payloads are passed, so there is no check date and the caption falls back to
        // "Five-day median".
        const OppHeadline head = oppHeadline(groupOppItems(items), apps, {});
        QCOMPARE(head.metric, metric);
        QCOMPARE(head.sentence, sentence);
        QCOMPARE(head.caption, QStringLiteral("Five-day median"));
    }

    void captionAndHelpFollowTheLatestDays()
    {
        OpportunitiesPayload us;
        us.country = QStringLiteral("us");
        us.ranksCheckedAt = QStringLiteral("2026-03-05T23:00:00Z");
        // This copy is taken before demandCheckedAt is set, so only the gb payload has a demand
        // date.
        OpportunitiesPayload gb = us;
        gb.country = QStringLiteral("gb");
        gb.ranksCheckedAt = QStringLiteral("2026-03-07");
        gb.demandCheckedAt = QStringLiteral("2026-03");
        // The latest date across the payloads wins, although one is a full timestamp and the other
        // a plain day: March 7 beats March 5 at 23:00.
        QCOMPARE(oppHeadline({}, 3, {us, gb, us}).caption, QStringLiteral("Checked Mar 7"));
        // The us payload is passed twice but its store is named once, and GB comes first although
        // us leads the input. The demand date "2026-03" has no day and can't be shown as one, so a
        // dash takes its place while its sentence stays.
        QCOMPARE(oppHelpText({us, gb, us}),
                 QStringLiteral("Ranks are each search's median over the last five days, in the GB, US store. Last checked "
                                "Mar 7. Autocomplete checked \u2013. Click a search to see it over time."));
        // With no dates left at all, both "checked" sentences are dropped. This differs from a
        // date that is present but unreadable, which still gives a dash.
        us.ranksCheckedAt.reset();
        QCOMPARE(oppHelpText({us}), QStringLiteral("Ranks are each search's median over the last five days, in the US store. "
                                                   "Click a search to see it over time."));
    }

    void tiles_data()
    {
        using namespace oppmodel;
        QTest::addColumn<QList<OppItem>>("items");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<std::optional<bool>>("missingGood");
        // The values are, in order, rows within reach, held, listed and missing. Only "a" has a
        // rank, hence "1 ranked now". Neither row has a known coverage, so the last two tiles show
        // a dash with no note instead of a misleading 0.
        QTest::newRow("no coverage judged")
            << QList<OppItem>{reach(QStringLiteral("a"), std::nullopt), item(QStringLiteral("b"), QStringLiteral("opportunity"))}
            << QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("\u2013"), QStringLiteral("\u2013")}
            << QStringList{QStringLiteral("1 ranked now"), QStringLiteral("Held"), QString(), QString()} << std::optional<bool>();
        // One known coverage is enough to show numbers. Row "b" has none, so it counts neither as
        // listed nor as missing, yet it stays in the "of 2" total. The held row is left out of
        // that total. Zero missing is marked as good.
        QTest::newRow("all listed")
            << QList<OppItem>{reach(QStringLiteral("a"), 2), reach(QStringLiteral("b"), std::nullopt),
                              item(QStringLiteral("h"), QStringLiteral("hold"), 0, 1)}
            << QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}
            << QStringList{QStringLiteral("2 ranked now"), QStringLiteral("Held"), QStringLiteral("of 2 within reach"),
                           QStringLiteral("None")}
            << std::optional<bool>(true);
        // Coverage 0 counts as missing, while 1 already counts as listed. One missing row is
        // enough to turn the mark from good to not good.
        QTest::newRow("one missing")
            << QList<OppItem>{reach(QStringLiteral("a"), 0), reach(QStringLiteral("b"), 1)}
            << QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")}
            << QStringList{QStringLiteral("2 ranked now"), QStringLiteral("Held"), QStringLiteral("of 2 within reach"),
                           QStringLiteral("of 2 within reach")}
            << std::optional<bool>(false);
    }

    void tiles()
    {
        QFETCH(QList<OppItem>, items);
        QFETCH(QStringList, values);
        QFETCH(QStringList, notes);
        QFETCH(std::optional<bool>, missingGood);
        const QList<OppTile> tiles = oppTiles(groupOppItems(items));
        // QCOMPARE leaves the function when it fails, so the indexed reads below can't run past a
        // shorter list.
        QCOMPARE(tiles.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tiles.at(i).value, values.at(i));
            QCOMPARE(tiles.at(i).note ? tiles.at(i).note->text : QString(), notes.at(i));
        }
        // A tile without a note and a note without a verdict both compare as nullopt here.
        QCOMPARE(tiles.at(3).note ? tiles.at(3).note->good : std::nullopt, missingGood);
    }

    void insights()
    {
        using namespace oppmodel;
        // The capital in "Tracker" is deliberate: it must merge with "tracker" from row b to reach
        // a count of 2. The score of 0.9, against 0.5 for the rest, makes this the row the first
        // card names.
        OppItem best = reach(QStringLiteral("habit tracker"), 0, {QStringLiteral("Tracker")});
        best.row.score = 0.9;
        best.row.recentRank = 14;
        OpportunityRow::Rival big;
        big.position = 1;
        big.reviews = 12345;
        OpportunityRow::Rival unknown;
        unknown.position = 3;
        // This rival sits at position 4 but second in the list. It shows that "top 3" goes by
        // position and doesn't just take the first three entries.
        OpportunityRow::Rival far;
        far.position = 4;
        far.reviews = 5;
        best.row.rivals = {big, far, unknown};
        // Of these rows, "d" has coverage 2, so its word must not count. If it did, "ignored"
        // would turn up between "daily" and "log" in the further words.
        const QList<OppItem> items{best, reach(QStringLiteral("b"), 0, {QStringLiteral("tracker"), QStringLiteral("daily")}),
                                   reach(QStringLiteral("c"), 0, {QStringLiteral("zen"), QStringLiteral("calm"),
                                                                  QStringLiteral("app"), QStringLiteral("log"),
                                                                  QStringLiteral("more")}),
                                   reach(QStringLiteral("d"), 2, {QStringLiteral("ignored")})};
        // One rival passing twice counts once; unimportant and other kinds not at all.
        const QList<RivalMove> moves{move(QStringLiteral("overtook"), QStringLiteral("2026-03-01"), 7, true),
                                     move(QStringLiteral("overtook"), QStringLiteral("2026-03-02"), 7, true),
                                     move(QStringLiteral("overtook"), QStringLiteral("2026-03-02"), 8, false),
                                     move(QStringLiteral("renamed"), QStringLiteral("2026-03-02"), 9, true)};
        // The last argument decides whether a card carries its app: it is true here, and the first
        // card has a1, while the calls with false below leave the app out.
        const QList<OppInsight> cards = oppInsights(groupOppItems(items), moves, true);
        QCOMPARE(cards.size(), 3);
        // The recent rank 14 is shown in place of the plain rank 20 that reach() set.
        QCOMPARE(cards.at(0).headline, QStringLiteral("habit tracker: #14"));
        // 12,345 is shortened to 12.3k and the rival with unknown ratings becomes "?". The one at
        // position 4 is left out.
        QCOMPARE(cards.at(0).detail, std::optional<QString>(QStringLiteral("Top 3 have 12.3k, ? ratings")));
        QCOMPARE(cards.at(0).app->id, QStringLiteral("a1"));
        QCOMPARE(cards.at(1).headline, QStringLiteral("Add tracker"));
        QCOMPARE(cards.at(1).detail, std::optional<QString>(QStringLiteral("Completes 2 searches within reach")));
        // Six words have a count of 1 and go in alphabetical order: app, calm, daily, log, more,
        // zen. Only the first four are listed.
        QCOMPARE(cards.at(1).moreWords, std::optional<QString>(QStringLiteral("app, calm, daily, log")));
        QCOMPARE(cards.at(2).kind, InsightKind::bad);
        QCOMPARE(cards.at(2).headline, QStringLiteral("1 app passed you"));

        // Coverage 3 leaves no missing word, so the middle card drops out and the card about
        // rivals moves up to index 1. Code that reads cards by a fixed index has to allow for
        // this.
        const QList<OppInsight> quiet = oppInsights(groupOppItems({reach(QStringLiteral("x"), 3)}), {}, false);
        QCOMPARE(quiet.size(), 2); // no word is missing
        QVERIFY(!quiet.at(0).app);
        QCOMPARE(quiet.at(0).headline, QStringLiteral("x: #20"));
        QCOMPARE(quiet.at(1).headline, QStringLiteral("No one passed you"));
        // Even without items or moves the first card is there, with a neutral tone.
        const QList<OppInsight> nothing = oppInsights({}, {}, false);
        QCOMPARE(nothing.at(0).headline, QStringLiteral("Nothing within reach"));
        QCOMPARE(nothing.at(0).kind, InsightKind::neutral);
    }

    void termCounts()
    {
        // A term counts once for each app, whatever its letter case: "Zen" and "zen" in the first
        // list are one, and "ZEN" in the second makes 2. Higher counts come first, and ties go by
        // alphabet, so "b" precedes "zen".
        const auto counts = termAppCounts({{QStringLiteral("Zen"), QStringLiteral("zen"), QStringLiteral("b")},
                                           {QStringLiteral("a"), QStringLiteral("ZEN")}, {QStringLiteral("b")}});
        const QList<std::pair<QString, qsizetype>> expected{
            {QStringLiteral("b"), 2}, {QStringLiteral("zen"), 2}, {QStringLiteral("a"), 1}};
        QCOMPARE(counts, expected);
    }

    void compactCounts_data()
    {
        QTest::addColumn<std::optional<qint64>>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << std::optional<qint64>() << QStringLiteral("?");
        QTest::newRow("0") << std::optional<qint64>(0) << QStringLiteral("0");
        QTest::newRow("negative") << std::optional<qint64>(-5) << QStringLiteral("-5");
        QTest::newRow("999") << std::optional<qint64>(999) << QStringLiteral("999");
        // A decimal of zero is dropped, so this is "1k" and not "1.0k".
        QTest::newRow("1,000") << std::optional<qint64>(1000) << QStringLiteral("1k");
        QTest::newRow("12,340") << std::optional<qint64>(12340) << QStringLiteral("12.3k");
        QTest::newRow("999,949") << std::optional<qint64>(999949) << QStringLiteral("999.9k");
        // 999,950 divided by 1,000 is 999.95, which rounds to 1,000.0. The unit must therefore
        // step up to "1m", or the text would read "1,000k". One less, 999,949, still rounds down
        // to 999.9k.
        QTest::newRow("999,950") << std::optional<qint64>(999950) << QStringLiteral("1m");
        QTest::newRow("2,500,000") << std::optional<qint64>(2500000) << QStringLiteral("2.5m");
        // There is no unit above "m", so large counts keep growing and get a thousands separator.
        QTest::newRow("1,234,500,000") << std::optional<qint64>(1234500000) << QStringLiteral("1,234.5m");
    }

    void compactCounts()
    {
        QFETCH(std::optional<qint64>, count);
        QFETCH(QString, text);
        // German writes a decimal comma, so a function that followed the default locale would give
        // "12,3k" and fail here.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // always written the US way
        QCOMPARE(compactRatingCount(count), text);
    }

    void rankCell_data()
    {
        QTest::addColumn<std::optional<qint64>>("median");
        QTest::addColumn<std::optional<qint64>>("today");
        QTest::addColumn<std::optional<qint64>>("best");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("line");
        using R = std::optional<qint64>;
        // The help names all three ranks, while the short line repeats only today's, because it
        // differs from the median.
        QTest::newRow("all three") << R(12) << R(9) << R(7)
                                   << QStringLiteral("#12 over the last five days, today #9, best #7 in 30 days")
                                   << QStringLiteral("today 9");
        // When today equals the median, the line adds nothing and is left out, though the help
        // still gives both. A missing best rank drops its part of the sentence.
        QTest::newRow("same") << R(8) << R(8) << R() << QStringLiteral("#8 over the last five days, today #8") << QString();
        QTest::newRow("no today") << R(30) << R() << R() << QStringLiteral("#30 over the last five days, today \u2013")
                                  << QStringLiteral("today \u2013");
        // With no median, the help says so in words. Today and median are both absent, so they
        // count as equal and there is no line. The best rank of 40 is still given.
        QTest::newRow("neither") << R() << R() << R(40)
                                 << QStringLiteral("Not in the top 200 most days, today \u2013, best #40 in 30 days") << QString();
    }

    void rankCell()
    {
        QFETCH(std::optional<qint64>, median);
        QFETCH(std::optional<qint64>, today);
        QFETCH(std::optional<qint64>, best);
        QFETCH(QString, help);
        QFETCH(QString, line);
        QCOMPARE(rankCellHelp(median, today, best), help);
        // An absent line is compared as an empty string, so the table needs no optional column.
        QCOMPARE(rankCellTodayLine(median, today).value_or(QString()), line);
    }

    void demandCell_data()
    {
        using namespace oppmodel;
        QTest::addColumn<std::optional<Demand>>("demand");
        QTest::addColumn<std::optional<qint64>>("level");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("help");
        using D = std::optional<Demand>;
        using L = std::optional<qint64>;
        const QString checked = QStringLiteral(" Checked Mar 5.");
        const QString appName = QStringLiteral(" It is also an app's name, so it may only be people looking for that app.");
        QTest::newRow("not checked") << D() << L() << QStringLiteral("checking") << QStringLiteral("Autocomplete not checked yet");
        // Without a typed share the term counts as never suggested, and the level becomes 1 even
        // though 4 is stored. The same rule puts such a term below level two in rowOrder.
        QTest::newRow("never suggested, level ignored")
            << D(demand(std::nullopt, 4)) << L(1) << QStringLiteral("none")
            << QStringLiteral("Apple doesn't suggest it, even fully typed. That can also mean Apple filled the list with app names.");
        // There is no current share, but an earlier hit. The label stays "none" and the help adds
        // what was true on Feb 1, using the hit's own prefix and leaving out its position.
        Demand lapsed = demand(std::nullopt);
        lapsed.lastHit = OpportunityRow::LastHit{60, QStringLiteral("hab"), 3, QStringLiteral("2026-02-01")};
        QTest::newRow("suggested before")
            << D(lapsed) << L(1) << QStringLiteral("none")
            << QStringLiteral("Apple doesn't suggest it now, even fully typed. It did on Feb 1: Apple suggests it after typing "
                              "\"hab\" (3 letters).");
        // No level is stored, so 5 is worked out from the demand itself. Three letters at this
        // level bring no warning about app names.
        QTest::newRow("three letters, level 5")
            << D(demand(30, std::nullopt, QStringLiteral("hab"))) << L(5) << QStringLiteral("\u201Chab\u201D")
            << QStringLiteral("Apple suggests it after typing \"hab\" (3 letters), at position #2.") + checked;
        // A two-letter prefix at level 4 adds the sentence about app names, placed between the
        // position and the check date.
        QTest::newRow("two letters, level 4 reads as a name")
            << D(demand(30, 4, QStringLiteral("ha"))) << L(4) << QStringLiteral("\u201Cha\u201D")
            << QStringLiteral("Apple suggests it after typing \"ha\" (2 letters), at position #2.") + appName + checked;
        QTest::newRow("five letters, level 2")
            << D(demand(95, 2, QStringLiteral("habit"))) << L(2) << QStringLiteral("\u201Chabit\u201D")
            << QStringLiteral("Apple suggests it after typing \"habit\" (5 letters), at position #2.") + checked;
        // A flag is two code points and four UTF-16 units but one letter to the reader. Flag plus
        // "x" must therefore count as 2, where QString::size() would give 5, and so it gets the
        // app-name sentence too.
        QTest::newRow("flag counts as one letter")
            << D(demand(30, 4, QStringLiteral("\U0001F1EC\U0001F1E7x"))) << L(4) << QStringLiteral("\u201C\U0001F1EC\U0001F1E7x\u201D")
            << QStringLiteral("Apple suggests it after typing \"\U0001F1EC\U0001F1E7x\" (2 letters), at position #2.") + appName + checked;
        // Without a prefix, both texts fall back to the typed percentage. The level of 4 is worked
        // out from 41%, and on its own it doesn't bring the app-name sentence.
        QTest::newRow("share without prefix")
            << D(demand(41)) << L(4) << QStringLiteral("at 41%")
            << QStringLiteral("Apple suggests it at 41% typed, at position #2.") + checked;
    }

    void demandCell()
    {
        QFETCH(std::optional<OpportunityRow::Demand>, demand);
        QFETCH(std::optional<qint64>, level);
        QFETCH(QString, label);
        QFETCH(QString, help);
        QCOMPARE(demandCellLevel(demand), level);
        QCOMPARE(demandCellLabel(demand), label);
        QCOMPARE(demandCellHelp(demand), help);
    }

    void rivalChipAndListing()
    {
        OpportunityRow::Rival rival;
        rival.position = 2;
        rival.appStoreId = 99;
        rival.developer = QStringLiteral("Crunchy");
        rival.reviews = 12345;
        rival.exactName = true;
        // With no name set, the store id stands in for it. Ratings are written in full here, not
        // shortened as on the insight card.
        QCOMPARE(rivalChipHelp(rival), QStringLiteral("#2 App 99 \u00B7 Crunchy \u00B7 12,345 ratings \u00B7 the search is in its name"));
        QVERIFY(rivalChipIsBig(rival));
        rival.reviews.reset();
        rival.developer.reset();
        rival.name = QStringLiteral("<b>Tiny</b>");
        rival.exactName = false;
        // Angle brackets in a name come through unchanged, so the text is not escaped at this
        // point. Without a developer, that part and its separator disappear.
        QCOMPARE(rivalChipHelp(rival), QStringLiteral("#2 <b>Tiny</b> \u00B7 ratings unknown"));
        QVERIFY(!rivalChipIsBig(rival));
        // 999 ratings are not enough for a big rival and 12,345 are. An unknown count is treated
        // as not big.
        rival.reviews = 999;
        QVERIFY(!rivalChipIsBig(rival));

        OpportunityRow row;
        row.verdict = QStringLiteral("other_language");
        // Coverage 3 would read "In your title", but the other_language verdict is looked at first
        // and replaces it.
        row.coverage = 3;
        QCOMPARE(listingCellContent(row).text, QStringLiteral("Its own listing"));
        row.verdict = QStringLiteral("opportunity");
        QCOMPARE(listingCellContent(row).text, QStringLiteral("In your title"));
        row.coverage = 1;
        QVERIFY(!listingCellContent(row).tooltip.isEmpty());
        // Unknown coverage is not the same as 0: it gives a dash, while 0 below lists the missing
        // words.
        row.coverage.reset();
        QCOMPARE(listingCellContent(row).text, QStringLiteral("\u2013"));
        row.coverage = 0;
        // Five words are given so that the cut shows: the cell keeps the first three, and the
        // tooltip names all five.
        row.missing = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
        const ListingCellContent missing = listingCellContent(row);
        QCOMPARE(missing.kind, ListingCellContent::Kind::missing);
        QCOMPARE(missing.words, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(missing.tooltip, QStringLiteral("Your listing doesn't have a, b, c, d, e yet"));

        // The colour changes between 2 and 3 exact rivals, and zero has a muted colour of its own.
        QCOMPARE(exactRivalsColour(0), RDColor::muted);
        QCOMPARE(exactRivalsColour(2), RDColor::ink);
        QCOMPARE(exactRivalsColour(3), RDColor::bad);
        // These two schemes give no icon URL at all, while the https address comes back unchanged.
        QCOMPARE(oppIconUrl(QStringLiteral("file:///etc/passwd")), std::optional<QUrl>());
        QCOMPARE(oppIconUrl(QStringLiteral("javascript:alert(1)")), std::optional<QUrl>());
        QCOMPARE(oppIconUrl(QStringLiteral("https://example.com/i.png")), std::optional<QUrl>(QUrl(QStringLiteral("https://example.com/i.png"))));
    }

    void moveSelection_data()
    {
        QTest::addColumn<int>("important");
        QTest::addColumn<int>("unimportant");
        QTest::addColumn<int>("collapsed");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("none") << 0 << 0 << 0 << false;
        // Collapsed, the list is empty, but the toggle still appears because opening it would show
        // five moves.
        QTest::newRow("only unimportant") << 0 << 5 << 0 << true;
        QTest::newRow("eight important") << 8 << 0 << 8 << false;
        // The eight important moves fit the limit, yet the hidden unimportant one is enough to
        // need the toggle.
        QTest::newRow("nine, eight important") << 8 << 1 << 8 << true;
        QTest::newRow("ten important") << 10 << 0 << 8 << true;
    }

    void moveSelection()
    {
        QFETCH(int, important);
        QFETCH(int, unimportant);
        QFETCH(int, collapsed);
        QFETCH(bool, toggle);
        QList<RivalMove> moves;
        // Later indexes get later dates, so the unimportant moves are the newest and sort to the
        // front. In the case of nine, cutting to 8 before filtering would leave only 7 important
        // moves, so the filter has to come first.
        for (int i = 0; i < important + unimportant; ++i)
            moves.append(oppmodel::move(QStringLiteral("renamed"), QStringLiteral("2026-03-%1").arg(10 + i), i, i < important));
        const QList<AppMove> sorted = sortedMoves(oppmodel::appMoves(moves));
        const QList<AppMove> shown = shownMoves(sorted, false, 8);
        QCOMPARE(shown.size(), collapsed);
        // This also holds for an empty list, so the size check above is what catches moves that
        // are missing.
        QVERIFY(std::all_of(shown.cbegin(), shown.cend(), [](const AppMove &m) { return m.move.important; }));
        QCOMPARE(shownMoves(sorted, true, 8).size(), moves.size());
        QCOMPARE(movesNeedToggle(sorted, 8), toggle);
    }

    void moveOrderAndSummary()
    {
        using namespace oppmodel;
        QList<AppMove> moves{AppMove{app(QStringLiteral("a1")), move(QStringLiteral("overtook"), QStringLiteral("2026-03-02"), 1, true)},
                             AppMove{app(QStringLiteral("a2")), move(QStringLiteral("overtook"), QStringLiteral("2026-03-05"), 2, true)},
                             AppMove{app(QStringLiteral("a2")), move(QStringLiteral("overtook"), QStringLiteral("2026-03-02"), 1, true)},
                             AppMove{app(QStringLiteral("a1")), move(QStringLiteral("renamed"), QStringLiteral("2026-03-02"), 3, false)}};
        // Newest first. Three moves share March 2, so the sort must be stable to keep them in the
        // order given.
        const QList<AppMove> sorted = sortedMoves(moves);
        QCOMPARE(sorted.at(0).move.date, QStringLiteral("2026-03-05"));
        QCOMPARE(sorted.at(1).app.id, QStringLiteral("a1")); // same day: the order they came in
        QCOMPARE(sorted.at(2).app.id, QStringLiteral("a2"));
        // Rivals are counted by store id, not by move: id 1 passed both a1 and a2 but counts once,
        // and id 2 makes it two.
        QCOMPARE(passedSummary(sorted), QStringLiteral("2 apps passed you in 14 days"));
        // This removes the only move of id 2. Two overtook moves remain, both by id 1, so the
        // count is 1.
        moves.removeAt(1);
        QCOMPARE(passedSummary(moves), QStringLiteral("1 app passed you in 14 days"));
        // Both important moves stay important but are no longer overtakes, so there is activity
        // and yet no one passed.
        moves[0].move.kind = QStringLiteral("renamed");
        moves[1].move.kind = QStringLiteral("entered_top5");
        QCOMPARE(passedSummary(moves), QStringLiteral("No one passed you in 14 days"));
        // Only the unimportant rename is left. Without an important move the summary says it is
        // quiet, which is a different text from no one having passed.
        QCOMPARE(passedSummary({moves.at(2)}), QStringLiteral("Quiet on your top-10 searches"));
    }

    void moveWords_data()
    {
        QTest::addColumn<RivalMove>("move");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("positions");
        RivalMove base = oppmodel::move(QStringLiteral("overtook"), QStringLiteral("2026-03-10"), 5, true);
        base.app.reviews = 12400;
        base.ourPrevPos = 5;
        base.ourPos = 8;
        QTest::newRow("one passer") << base << QStringLiteral("12.4k ratings") << QStringLiteral("Passed you")
                                    << QStringLiteral("#5>#8 worse");
        // With passers listed, the detail line names them in place of the rating count, and the
        // action gives their number. Two absent places count as equal, so the change isn't marked
        // worse.
        RivalMove two = base;
        two.passedBy = {RivalMove::Passer{QStringLiteral("Foo"), 2}, RivalMove::Passer{std::nullopt, 4}};
        two.ourPrevPos.reset();
        two.ourPos.reset();
        QTest::newRow("two passers, both places absent")
            << two << QStringLiteral("#2 Foo \u00B7 #4 unknown app") << QStringLiteral("2 apps passed you")
            << QStringLiteral("\u2013>out");
        RivalMove better = base;
        better.ourPrevPos = 8;
        better.ourPos = 5;
        better.app.reviews = 1;
        QTest::newRow("better") << better << QStringLiteral("1 rating") << QStringLiteral("Passed you") << QStringLiteral("#8>#5");
        // An absent current place reads "out" and counts as worse than #12. An absent earlier
        // place is written as a dash instead.
        RivalMove out = base;
        out.ourPrevPos = 12;
        out.ourPos.reset();
        out.app.reviews.reset();
        QTest::newRow("dropped out") << out << QStringLiteral("? ratings") << QStringLiteral("Passed you")
                                     << QStringLiteral("#12>out worse");
        // Going from no place to #1000 is marked worse, so an absent place must rank ahead of
        // 1000, much as a missing rank does in rowOrder.
        RivalMove far = base;
        far.ourPrevPos.reset();
        far.ourPos = 1000;
        QTest::newRow("1000 after none") << far << QStringLiteral("12.4k ratings") << QStringLiteral("Passed you")
                                         << QStringLiteral("\u2013>#1000 worse");
        // March 1 to March 31 is 30 days, the last day on which the launch is still mentioned. The
        // time of day in the date makes no difference. No position is set yet, hence "#?".
        RivalMove launched = oppmodel::move(QStringLiteral("entered_top5"), QStringLiteral("2026-03-31T09:00:00Z"), 5, true);
        launched.app.reviews = 0;
        launched.app.releasedAt = QStringLiteral("2026-03-01");
        QTest::newRow("launched 30 days before") << launched << QStringLiteral("0 ratings \u00B7 launched Mar 1")
                                                 << QStringLiteral("Entered top 5 at #?") << QString();
        // One day later makes 31 days, and the launch note goes. Each row keeps its own copy, so
        // changing this move again doesn't alter the rows already added.
        launched.date = QStringLiteral("2026-04-01");
        launched.pos = 3;
        QTest::newRow("launched 31 days before") << launched << QStringLiteral("0 ratings") << QStringLiteral("Entered top 5 at #3")
                                                 << QString();
        // The move is a day before the release, a gap of minus one. A check for "at most 30 days"
        // alone would let it through, so the gap must also not be negative, while 0 in the next
        // case still counts.
        launched.date = QStringLiteral("2026-02-28");
        QTest::newRow("released after the move") << launched << QStringLiteral("0 ratings") << QStringLiteral("Entered top 5 at #3")
                                                  << QString();
        launched.date = QStringLiteral("2026-03-01");
        QTest::newRow("released that day") << launched << QStringLiteral("0 ratings \u00B7 launched Mar 1")
                                           << QStringLiteral("Entered top 5 at #3") << QString();
        // A rename shows the old name instead of the ratings.
        RivalMove renamed = oppmodel::move(QStringLiteral("renamed"), QStringLiteral("2026-03-10"), 5, true);
        renamed.before = QStringLiteral("Old");
        QTest::newRow("renamed") << renamed << QStringLiteral("was \u201COld\u201D") << QStringLiteral("Renamed") << QString();
        RivalMove shipped = oppmodel::move(QStringLiteral("new_version"), QStringLiteral("2026-03-10"), 5, true);
        shipped.after = QStringLiteral("2.1");
        QTest::newRow("shipped") << shipped << QStringLiteral("? ratings") << QStringLiteral("Shipped 2.1") << QString();
        // Without a version to name, the action falls back to a general wording.
        shipped.after.reset();
        QTest::newRow("shipped an update") << shipped << QStringLiteral("? ratings") << QStringLiteral("Shipped an update") << QString();
        // A kind the code doesn't know is shown as it stands, and the date that can't be parsed
        // doesn't disturb the texts.
        RivalMove other = oppmodel::move(QStringLiteral("vanished"), QStringLiteral("bad"), 5, true);
        QTest::newRow("unknown kind") << other << QStringLiteral("? ratings") << QStringLiteral("vanished") << QString();
    }

    void moveWords()
    {
        QFETCH(RivalMove, move);
        QFETCH(QString, detail);
        QFETCH(QString, action);
        QFETCH(QString, positions);
        QCOMPARE(moveDetailLine(move), detail);
        QCOMPARE(moveAction(move).text, action);
        const std::optional<MovePositions> places = movePositions(move);
        // The three parts are joined into one string for the table, such as "#5>#8 worse". It
        // stays empty when a move has no positions, as with the renamed and shipped cases.
        QString shown;
        if (places)
            shown = places->before + QLatin1Char('>') + places->now + (places->worse ? QStringLiteral(" worse") : QString());
        QCOMPARE(shown, positions);
    }

    void moveTerms()
    {
        QCOMPARE(moveTermsLabel({}), QString());
        QCOMPARE(moveTermsLabel({QStringLiteral("a")}), QStringLiteral("a"));
        // Two terms are written out and the rest become a number: 4 - 2 gives "+2".
        QCOMPARE(moveTermsLabel({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}),
                 QStringLiteral("a, b +2"));
        // A rival without a name is shown by its store id, in the same form as on the rival chip.
        RivalMove unnamed;
        unnamed.app.appStoreId = 42;
        QCOMPARE(moveRivalName(unnamed), QStringLiteral("App 42"));
    }
};

VELMORA_TEST_MAIN(tst_OpportunitiesModel)
#include "tst_OpportunitiesModel.moc"
