/*
 * Checks the wording, numbers and ordering that the releases page derives from its data, then the
 * widgets that draw them. Helper functions build small events, keyword moves and listing changes
 * with fixed dates. Each test changes just the fields that decide its case and compares the result
 * with a literal text, index or size. Qt Test calls a slot ending in _data first and then runs its
 * partner once per row, passing values by column name. The tests share no state apart from the
 * default locale, which is set before the first of them. The widget tests find child widgets by
 * object name, so those names are part of what is checked.
 */
#include "design/RunsLabel.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseCards.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/releases/ReleaseRows.h"
#include "pages/releases/ReleaseTexts.h"
#include "pages/releases/VersionStrip.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QSet>
#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::releases;

namespace {


// Leaves steady at its default, so tests that need it set it afterwards. Entered and dropped come
// last with zero defaults because few cases use them; the arguments are otherwise plain integers,
// so only their order tells up from down and before from after.
ImpactSummary summaryOf(std::int64_t up, std::int64_t down, std::int64_t top10Before, std::int64_t top10After,
                        std::int64_t entered = 0, std::int64_t dropped = 0)
{
    ImpactSummary s;
    s.up = up;
    s.down = down;
    s.entered = entered;
    s.dropped = dropped;
    s.top10Before = top10Before;
    s.top10After = top10After;
    return s;
}

// Builds an event whose read is complete by default: the after range ends on Mar 19, the same day
// as completeOn. Tests get an unfinished window by moving afterRange.end to an earlier day, and a
// listing change without a release by passing an empty version.
ChangeEvent releaseEvent(const QString &status, const ImpactSummary &summary = {},
                         const std::optional<QString> &version = QStringLiteral("2.3"),
                         const QString &date = QStringLiteral("2025-03-05"))
{
    ChangeEvent event;
    event.date = date;
    event.version = version;
    event.impact.status = status;
    event.impact.afterRange = {QStringLiteral("2025-03-07"), QStringLiteral("2025-03-19")};
    event.impact.completeOn = QStringLiteral("2025-03-19");
    event.impact.afterDays = 14;
    event.impact.summary = summary;
    return event;
}

// Takes the event by value, so a shared base such as a pending event can feed several rows without
// one row's traffic leaking into the next. An empty pair means that metric has no data at all,
// which differs from a pair with only its before value.
ChangeEvent withTraffic(ChangeEvent event, std::optional<TrafficPair> downloads, std::optional<TrafficPair> conversion)
{
    event.traffic = Traffic{downloads, conversion};
    return event;
}

// The term doubles as the keyword's id. Tests that check which keyword was picked, or in what
// order, must pass their own terms, since the default gives every keyword the same one.
KeywordImpact keywordOf(const QString &movement, std::optional<std::int64_t> before, std::optional<std::int64_t> after,
                        std::optional<std::int64_t> delta = std::nullopt, std::vector<LinkedWord> links = {},
                        const QString &term = QStringLiteral("planner"))
{
    KeywordImpact keyword;
    keyword.keywordId = term;
    keyword.term = term;
    keyword.movement = movement;
    // A missing rank leaves the field as constructed instead of storing a RankStat with an empty
    // rank, so "no rank" has one form in these tests.
    if (before)
        keyword.before = RankStat{before};
    if (after)
        keyword.after = RankStat{after};
    keyword.delta = delta;
    keyword.linkedWords = std::move(links);
    return keyword;
}

LinkedWord link(const char *word, const char *field, const char *kind)
{
    return {QString::fromLatin1(word), QString::fromLatin1(field), QString::fromLatin1(kind)};
}

releases::FieldChange fieldChange(const char *field, const char *before, const char *after)
{
    releases::FieldChange change;
    change.field = QString::fromLatin1(field);
    change.before = QString::fromLatin1(before);
    change.after = QString::fromLatin1(after);
    return change;
}

TrackedApp trackedApp(const char *id)
{
    TrackedApp app;
    app.id = QString::fromLatin1(id);
    app.name = app.id;
    return app;
}

} // namespace

// QTest::addColumn and QFETCH carry row values through QVariant, which needs the types known to
// Qt's meta-type system. The macro has to stand at global scope, outside the anonymous namespace,
// and before the first use of the type as a column.
Q_DECLARE_METATYPE(velmora::releases::ChangeEvent)
Q_DECLARE_METATYPE(velmora::releases::KeywordImpact)
Q_DECLARE_METATYPE(velmora::releases::Impact)
Q_DECLARE_METATYPE(velmora::releases::ImpactSummary)

class tst_ReleaseTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before any other slot. The expected texts hold English month names and
    // comma-grouped numbers such as 1,200, so without a fixed locale the results would depend on
    // the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void dayTexts()
    {
        // A first-seen day gets its note after the date, while a prepared one gets its word in
        // front. A day that does not parse becomes an en dash, and the word around it stays.
        QCOMPARE(releaseDateLabel(QStringLiteral("2025-12-31"), QStringLiteral("first-seen")),
                 QStringLiteral("Dec 31, 2025 (first seen)"));
        QCOMPARE(releaseDateLabel(QStringLiteral("bad"), QStringLiteral("prepared")), QStringLiteral("Prepared \u2013"));
    }

    // Downloads change as a share of the before value: 4 to 9.6 is 5.6 / 4, or 140%. Conversion is
    // a fraction shown as a percentage, and its change is in points: 0.035 - 0.031 gives 0.4 pt,
    // not 13%. Tone and meaningful are separate results: 3 to 4 is up by 33% but too small to
    // count as meaningful.
    void downloadsAndConversion_data()
    {
        QTest::addColumn<ChangeEvent>("event");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("span");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("meaningful");
        const ChangeEvent pending = releaseEvent(QStringLiteral("pending"));
        const auto downloads = [&](double b, double a) { return withTraffic(pending, TrafficPair{b, a}, std::nullopt); };
        QTest::newRow("4 to 9.6") << downloads(4, 9.6) << "140%" << "4.0 \u2192 9.6" << int(RelTone::up) << true;
        QTest::newRow("3 to 4, too small") << downloads(3, 4) << "33%" << "3.0 \u2192 4.0" << int(RelTone::up) << false;
        // Both roundings meet a half here: the change of 0.5% reads 1%, and 100.5 reads 101 in the
        // span. Rounding halves to even would give 0% and 100.
        QTest::newRow("half rounds away") << downloads(100, 100.5) << "1%" << "100 \u2192 101" << int(RelTone::up) << false;
        QTest::newRow("conversion")
            << withTraffic(pending, std::nullopt, TrafficPair{0.031, 0.035}) << "0.4 pt" << "3.1% \u2192 3.5%"
            << int(RelTone::up) << true;
    }
    void downloadsAndConversion()
    {
        QFETCH(ChangeEvent, event);
        const std::vector<RelMetric> metrics = releaseMetrics(event);
        // The base event is pending, so the top 10 adds no metric and the one left is the traffic
        // pair of the row. The check also guards the front() calls below, because a failed
        // QCOMPARE returns from the test.
        QCOMPARE(metrics.size(), std::size_t(1));
        QTEST(metrics.front().change, "change");
        QTEST(metrics.front().span, "span");
        QTEST(int(metrics.front().tone), "tone");
        QTEST(metrics.front().meaningful, "meaningful");
    }

    void metricsNeedTheirInputs()
    {
        // No downloads metric from a zero before; no top 10 without a read.
        QVERIFY(releaseMetrics(withTraffic(releaseEvent(QStringLiteral("no-baseline")), TrafficPair{0, 5}, std::nullopt)).empty());
        // A lead tie goes to the earlier metric; metrics going both ways read mixed.
        const ChangeEvent tie = withTraffic(releaseEvent(QStringLiteral("ready"), summaryOf(0, 0, 3, 5)), TrafficPair{10, 12},
                                            std::nullopt);
        // Downloads rise from 10 to 12 and the top 10 from 3 to 5. Both point up, so the overall
        // tone is up as well.
        QCOMPARE(leadMetric(tie)->kind, RelMetric::Kind::downloads);
        QCOMPARE(overallTone(tie), RelTone::up);
        const ChangeEvent mixed = withTraffic(releaseEvent(QStringLiteral("early"), summaryOf(0, 0, 5, 2)),
                                              TrafficPair{10, 12}, std::nullopt);
        // Downloads go up while the top 10 falls from 5 to 2, and the two tones cancel to flat.
        // That is not the same as having no metrics, which gives no tone at all, as the pending
        // event below shows.
        QCOMPARE(overallTone(mixed), RelTone::flat);
        QCOMPARE(leadMetric(mixed)->kind, RelMetric::Kind::top10);
        QCOMPARE(overallTone(releaseEvent(QStringLiteral("pending"))), std::nullopt);
        // The sentence keeps the metrics in their fixed order, downloads first, even though the
        // top 10 is the lead metric of this event.
        QCOMPARE(metricsSentence(mixed), QStringLiteral("Downloads 10 \u2192 12 a day. Top 10: 5 \u2192 2."));
    }

    // The label falls back in steps: the version if there is one, else the names of the changed
    // fields, else a general phrase. The same event walks through them in reverse. A known field
    // gets its display name, and one without a display name, here icon, is shown as sent.
    void eventLabels()
    {
        ChangeEvent event = releaseEvent(QStringLiteral("ready"), {}, std::nullopt);
        QCOMPARE(eventLabel(event), QStringLiteral("Metadata change"));
        event.changes = {fieldChange("title", "a", "b"), fieldChange("keywords", "a", "b"), fieldChange("icon", "a", "b")};
        QCOMPARE(eventLabel(event), QStringLiteral("Title, Keywords, icon"));
        event.version = QStringLiteral("2.3");
        QCOMPARE(eventLabel(event), QStringLiteral("v2.3"));
    }

    void statusLabels_data()
    {
        QTest::addColumn<Impact>("impact");
        QTest::addColumn<QString>("label");
        // Every row starts from this complete read and changes only what its label depends on. The
        // start of the after range, Mar 7, feeds the pending text, and completeOn, Mar 19, feeds
        // the others that name a day.
        Impact base = releaseEvent(QStringLiteral("ready")).impact;
        Impact pending = base;
        pending.status = QStringLiteral("pending");
        Impact badStart = pending;
        badStart.afterRange.start = QStringLiteral("soon");
        Impact early = base;
        early.status = QStringLiteral("early");
        // With afterDays at 5, the 14 in "Day 5 of 14" cannot come from that field: it is the
        // length of a full window, while afterDays counts the days read so far.
        early.afterDays = 5;
        Impact shortCut = base; // window not complete yet: reads as early even when cut short
        shortCut.afterRange.end = QStringLiteral("2025-03-10");
        shortCut.afterDays = 5;
        shortCut.cutByNextChange = true;
        // The after range still reaches completeOn here, so the window counts as over and
        // cutByNextChange decides the text. The label then reports the days really read, 9, in
        // place of a completion day.
        Impact cut = base;
        cut.cutByNextChange = true;
        cut.afterDays = 9;
        QTest::newRow("pending") << pending << "Results from Mar 7";
        QTest::newRow("pending, bad day") << badStart << "Results from \u2013";
        QTest::newRow("early") << early << "Day 5 of 14 \u00B7 full read Mar 19";
        QTest::newRow("ready before completeOn") << shortCut << "Day 5 of 14 \u00B7 full read Mar 19";
        QTest::newRow("cut short") << cut << "9-day read \u00B7 next change came sooner";
        QTest::newRow("complete") << base << "14-day read \u00B7 complete Mar 19";
    }
    void statusLabels()
    {
        QFETCH(Impact, impact);
        QTEST(impactStatusLabel(impact), "label");
    }

    // Events are stored newest first, and the index asks for the field's value as of that event.
    // The lookup goes from there towards older events until one changed the field: at index 0 the
    // title comes from the newest event itself, the subtitle from the one before it. An index
    // equal to the number of events, 2 here, means the listing before any recorded change.
    void listingValues()
    {
        ReleasesPayload payload;
        ChangeEvent newest = releaseEvent(QStringLiteral("ready"));
        newest.changes = {fieldChange("title", "Old", "New")};
        ChangeEvent oldest = releaseEvent(QStringLiteral("ready"));
        oldest.changes = {fieldChange("subtitle", "Sub A", "Sub B")};
        payload.events = {newest, oldest};
        QCOMPARE(listingFieldValue(QStringLiteral("title"), 0, payload), QStringLiteral("New"));
        QCOMPARE(listingFieldValue(QStringLiteral("subtitle"), 0, payload), QStringLiteral("Sub B"));
        // Before the oldest event, without a baseline: the before of the oldest change of the field.
        QCOMPARE(listingFieldValue(QStringLiteral("title"), 2, payload), QStringLiteral("Old"));
        QCOMPARE(listingFieldValue(QStringLiteral("subtitle"), 2, payload), QStringLiteral("Sub A"));
        // No event touched the keywords and there is no baseline, so the value is unknown, which
        // is kept apart from an empty text.
        QCOMPARE(listingFieldValue(QStringLiteral("keywords"), 0, payload), std::nullopt);
        // Once a baseline exists it wins over the before value of the oldest change, so the title
        // reads "First" and no longer "Old".
        payload.baseline = Baseline{};
        payload.baseline->title = QStringLiteral("First");
        QCOMPARE(listingFieldValue(QStringLiteral("title"), 2, payload), QStringLiteral("First"));
    }

    void wordPhrases()
    {
        // One word removed from one field and added to another is a single move. Both links have
        // to give the same phrase, whichever of them the caller passes.
        const KeywordImpact moved = keywordOf(QStringLiteral("up"), 5, 2, 3,
                                              {link("daily", "title", "removed"), link("daily", "subtitle", "added")});
        const QString move = QStringLiteral("moving \u201Cdaily\u201D from the title to the subtitle");
        QCOMPARE(linkedWordPhrase(moved, moved.linkedWords[0]), move);
        QCOMPARE(linkedWordPhrase(moved, moved.linkedWords[1]), move);
        // Two links for the same word are not enough for a move: with both added, the phrase
        // describes only the link that was passed.
        const KeywordImpact twice = keywordOf(QStringLiteral("up"), 5, 2, 3,
                                              {link("free", "title", "added"), link("free", "subtitle", "added")});
        QCOMPARE(linkedWordPhrase(twice, twice.linkedWords[0]), QStringLiteral("adding \u201Cfree\u201D to the title"));
        const LinkedWord removed = link("free", "keywords", "removed");
        QCOMPARE(linkedWordPhrase(keywordOf(QStringLiteral("down"), 1, 2, -1, {removed}), removed),
                 QStringLiteral("removing \u201Cfree\u201D from the keywords field"));
        QCOMPARE(linkedWordNote(removed), QStringLiteral("\u2212 free (keywords field)"));
        // The movement decides how a missing after rank reads. A keyword marked up is "unranked"
        // afterwards, while a dropped one is "out" and names the rank it had.
        QCOMPARE(moveRankText(keywordOf(QStringLiteral("up"), 12, std::nullopt)), QStringLiteral("#12 to unranked"));
        QCOMPARE(moveRankText(keywordOf(QStringLiteral("dropped"), 3, std::nullopt)), QStringLiteral("out, was #3"));
    }

    // A positive gain means a better place. The sent delta wins over the ranks: 9 to 5 would be 4,
    // but a delta of 3 gives 3. Without it the gain is before minus after, 12 - 5 = 7. Entering or
    // dropping counts from place 101: entering at 3 gives 101 - 3 = 98 and dropping from 8 gives
    // -93. Ranks beyond that, such as 150 or 140, give 0 and do not flip the sign.
    void gains_data()
    {
        QTest::addColumn<KeywordImpact>("keyword");
        QTest::addColumn<QString>("gain"); // "none" when unknown
        QTest::newRow("up by delta") << keywordOf(QStringLiteral("up"), 9, 5, 3) << QStringLiteral("3");
        QTest::newRow("up by ranks") << keywordOf(QStringLiteral("up"), 12, 5) << QStringLiteral("7");
        QTest::newRow("up without after") << keywordOf(QStringLiteral("up"), 12, std::nullopt) << QStringLiteral("none");
        QTest::newRow("entered at 3") << keywordOf(QStringLiteral("entered"), std::nullopt, 3) << QStringLiteral("98");
        QTest::newRow("entered at 150") << keywordOf(QStringLiteral("entered"), std::nullopt, 150) << QStringLiteral("0");
        QTest::newRow("dropped from 8") << keywordOf(QStringLiteral("dropped"), 8, std::nullopt) << QStringLiteral("-93");
        QTest::newRow("dropped from 140") << keywordOf(QStringLiteral("dropped"), 140, std::nullopt) << QStringLiteral("0");
        QTest::newRow("steady") << keywordOf(QStringLiteral("steady"), 8, 8) << QStringLiteral("none");
        // INT64_MIN - INT64_MAX does not fit in 64 bits, and signed overflow is undefined in C++.
        // The gain has to stop at the lowest value instead of wrapping round.
        QTest::newRow("extreme ranks saturate")
            << keywordOf(QStringLiteral("down"), INT64_MIN, INT64_MAX) << QString::number(INT64_MIN);
    }
    void gains()
    {
        // The optional is turned into text so that an unknown gain and a gain of 0 show up as
        // different values in one column.
        QFETCH(KeywordImpact, keyword);
        const auto gain = moveGain(keyword);
        QTEST(gain ? QString::number(*gain) : QStringLiteral("none"), "gain");
    }

    void bestAndWorstMoves()
    {
        ReleasesPayload payload;
        ChangeEvent first = releaseEvent(QStringLiteral("ready"));
        // The unlinked keyword gains 80 against 10 for its neighbour, so it would win if moves
        // without linked words were taken into account.
        first.impact.keywords = {keywordOf(QStringLiteral("up"), 20, 10, 10, {link("a", "title", "added")}, QStringLiteral("one")),
                                 keywordOf(QStringLiteral("up"), 90, 10, 80, {}, QStringLiteral("unlinked"))};
        ChangeEvent pending = releaseEvent(QStringLiteral("pending"));
        // A gain of 89 would beat all the others, but a pending event has no results yet and its
        // moves are left out.
        pending.impact.keywords = {keywordOf(QStringLiteral("up"), 90, 1, 89, {link("b", "title", "added")})};
        ChangeEvent second = releaseEvent(QStringLiteral("early"));
        second.impact.keywords = {keywordOf(QStringLiteral("up"), 20, 10, 10, {link("c", "title", "added")}, QStringLiteral("tie")),
                                  keywordOf(QStringLiteral("down"), 5, 9, -4, {link("d", "subtitle", "removed")}, QStringLiteral("fell"))};
        payload.events = {first, pending, second};
        // "one" and "tie" both gain 10. The event that stands first in the payload keeps the lead,
        // so a later equal gain must not replace it.
        QCOMPARE(bestLinkedMove(payload)->keyword.term, QStringLiteral("one"));
        // The index counts every event in the payload, the skipped pending one included, so it can
        // be used on payload.events directly.
        QCOMPARE(worstLinkedMove(payload)->eventIndex, std::size_t(2));
        // Only climbs are left now. The worst move has to be a real fall, so the smallest gain
        // does not stand in for it.
        payload.events = {first};
        QVERIFY(!worstLinkedMove(payload));
    }

    void rankMovesAndWatchList()
    {
        // Keywords with linked words come first whatever their size, so "linked" leads with a move
        // of 1. The rest go by the size of the move, ignoring its direction: 40, then 7 for the
        // fall, then 5. The steady keyword is not a move and is left out.
        Impact read = releaseEvent(QStringLiteral("ready")).impact;
        read.keywords = {keywordOf(QStringLiteral("up"), 50, 10, 40, {}, QStringLiteral("big")),
                         keywordOf(QStringLiteral("steady"), 5, 5, 0, {}, QStringLiteral("steady")),
                         keywordOf(QStringLiteral("up"), 10, 5, 5, {}, QStringLiteral("five")),
                         keywordOf(QStringLiteral("down"), 3, 10, -7, {}, QStringLiteral("seven")),
                         keywordOf(QStringLiteral("up"), 3, 2, 1, {link("x", "title", "added")}, QStringLiteral("linked"))};
        QStringList order;
        for (const KeywordImpact &keyword : rankMovesList(read))
            order << keyword.term;
        QCOMPARE(order, (QStringList{QStringLiteral("linked"), QStringLiteral("big"), QStringLiteral("seven"), QStringLiteral("five")}));

        std::vector<KeywordImpact> keywords;
        // Ranks run from worst to best so that the result cannot pass by keeping the input order.
        // Index i holds rank 20 - i, which the linked keywords further down rely on.
        for (int rank = 20; rank >= 1; --rank)
            keywords.push_back(keywordOf(QStringLiteral("unknown"), rank, std::nullopt, std::nullopt, {}, QString::number(rank)));
        // A keyword without a rank has no place to sort by and must not come ahead of rank 1.
        keywords.push_back(keywordOf(QStringLiteral("unknown"), std::nullopt, std::nullopt));
        std::vector<KeywordImpact> watch = keywordsToWatch(keywords);
        // Without linked words the list holds the best ranks, cut to eight. As soon as some
        // keyword has a linked word, only such keywords are listed, which is why the second call
        // returns two, rank 5 before rank 20.
        QCOMPARE(watch.size(), std::size_t(8));
        QCOMPARE(watch.front().term, QStringLiteral("1"));
        keywords[0].linkedWords = {link("a", "title", "added")};  // rank 20
        keywords[15].linkedWords = {link("a", "title", "added")}; // rank 5
        watch = keywordsToWatch(keywords);
        QCOMPARE(watch.size(), std::size_t(2));
        QCOMPARE(watch.front().term, QStringLiteral("5"));
    }

    // The kind is settled in order. An unfinished window means settle, whatever the counts say. A
    // finished one means rework if more searches fell than climbed or the top 10 shrank, and plan
    // otherwise, so 3 up against 3 down with 4 in the top 10 before and after is still plan.
    void advice_data()
    {
        QTest::addColumn<ChangeEvent>("event");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        ChangeEvent shortWindow = releaseEvent(QStringLiteral("ready"), summaryOf(3, 0, 4, 4));
        // The status says ready, but the range ends on Mar 10 and completeOn is Mar 17, so the
        // dates outweigh the status. The headline names completeOn, not the end of the range.
        shortWindow.impact.afterRange.end = QStringLiteral("2025-03-10");
        shortWindow.impact.completeOn = QStringLiteral("2025-03-17");
        QTest::newRow("early settles")
            << releaseEvent(QStringLiteral("early"), summaryOf(3, 2, 4, 6, 1)) << int(ReleaseAdvice::Kind::settle)
            << "Let v2.3 settle until Mar 19" << "A listing change before then cuts its read short.";
        QTest::newRow("window short of completeOn") << shortWindow << int(ReleaseAdvice::Kind::settle)
                                                   << "Let v2.3 settle until Mar 17"
                                                   << "A listing change before then cuts its read short.";
        QTest::newRow("complete and even") << releaseEvent(QStringLiteral("ready"), summaryOf(3, 3, 4, 4))
                                           << int(ReleaseAdvice::Kind::plan) << "Plan the next listing change"
                                           << "v2.3 has a full read: 3 up, 3 down.";
        QTest::newRow("fewer up than down") << releaseEvent(QStringLiteral("ready"), summaryOf(2, 3, 4, 4))
                                            << int(ReleaseAdvice::Kind::rework) << "Rework what v2.3 changed"
                                            << "3 searches fell after it, 2 climbed.";
        // More searches climbed than fell, 3 against 1, so only the top 10 going from 5 to 4 can
        // lead to rework here. The count of 1 also checks the singular "search".
        QTest::newRow("top 10 fell") << releaseEvent(QStringLiteral("ready"), summaryOf(3, 1, 5, 4))
                                     << int(ReleaseAdvice::Kind::rework) << "Rework what v2.3 changed"
                                     << "1 search fell after it, 3 climbed.";
        // Nine falls against no climb would mean rework in a normal read. Without a baseline they
        // do not count against the release, and the advice stays at plan.
        QTest::newRow("no baseline") << releaseEvent(QStringLiteral("no-baseline"), summaryOf(0, 9, 0, 0))
                                     << int(ReleaseAdvice::Kind::plan) << "Plan the next listing change"
                                     << "v2.3 has a full read: 0 up, 9 down.";
    }
    void advice()
    {
        QFETCH(ChangeEvent, event);
        const ReleaseAdvice advice = releaseAdvice(event);
        QTEST(int(advice.kind), "kind");
        QTEST(releaseAdviceHeadline(std::nullopt, advice), "headline");
        QTEST(releaseAdviceDetail(advice), "detail");
    }

    void latestHeadline()
    {
        // The top 10 goes from 3 to 5, so the delta shows the difference, 2, with both ends after
        // it, and is marked good.
        LatestHeadline one = latestReleaseHeadline(releaseEvent(QStringLiteral("ready"), summaryOf(1, 0, 3, 5)));
        QCOMPARE(one.sentence, QStringLiteral("1 search up, 0 down since Mar 5"));
        QCOMPARE(one.delta, QStringLiteral("\u25B2 2 in the top 10, 3 \u2192 5"));
        QCOMPARE(one.deltaGood, true);
        // An unchanged top 10 is neither good nor bad, so deltaGood stays empty instead of false.
        // The first count is written with a thousands separator and the second without, hence
        // 1,200 next to 1200.
        LatestHeadline many = latestReleaseHeadline(releaseEvent(QStringLiteral("early"), summaryOf(1200, 1200, 4, 4)));
        QCOMPARE(many.sentence, QStringLiteral("1,200 searches up, 1200 down since Mar 5"));
        QCOMPARE(many.delta, QStringLiteral("4 in the top 10, same as before"));
        QCOMPARE(many.deltaGood, std::nullopt);
        // A pending event has nothing to compare yet: the sentence gives the live day and the
        // first day of results, and there is no delta.
        LatestHeadline pending = latestReleaseHeadline(releaseEvent(QStringLiteral("pending")));
        QCOMPARE(pending.sentence, QStringLiteral("Live Mar 5, results from Mar 7"));
        QCOMPARE(pending.delta, std::nullopt);
    }

    // A pick is found by its event's day and version wherever the event now stands; a pick that is
    // gone, or none, reads as the latest release.
    void pickedIndexFollowsTheEvent()
    {
        ReleasesPayload payload;
        const ChangeEvent listing = releaseEvent(QStringLiteral("ready"), {}, std::nullopt);
        const ChangeEvent release = releaseEvent(QStringLiteral("ready"));
        const ChangeEvent older = releaseEvent(QStringLiteral("ready"), {}, QStringLiteral("2.2"), QStringLiteral("2025-02-01"));
        payload.events = {listing, release, older};
        // Both events fall on the same day, so the version, or its absence, is all that keeps
        // their keys apart.
        QVERIFY(eventKey(listing) != eventKey(release));
        // The listing change stands first but has no version. The default pick is the newest event
        // that is a release, at index 1.
        QCOMPARE(pickedEventIndex(payload, std::nullopt), std::size_t(1));
        QCOMPARE(pickedEventIndex(payload, eventKey(listing)), std::size_t(0));
        QCOMPARE(pickedEventIndex(payload, eventKey(older)), std::size_t(2));
        // A newer release at the front moves every other event down by one. The key still finds
        // the older event, now at index 3 instead of 2, which a stored index would have missed.
        payload.events.insert(payload.events.begin(),
                              releaseEvent(QStringLiteral("pending"), {}, QStringLiteral("2.4"), QStringLiteral("2025-04-01")));
        QCOMPARE(pickedEventIndex(payload, eventKey(older)), std::size_t(3));
        // This key matches no event, so the pick falls back to the latest release, now the one
        // just inserted at 0. An empty payload has nothing to fall back to and gives no index.
        QCOMPARE(pickedEventIndex(payload, QStringLiteral("2020-01-01|1.0")), std::size_t(0));
        QCOMPARE(pickedEventIndex(ReleasesPayload{}, eventKey(older)), std::nullopt);
    }

    void allAppsOrderAndAdvice()
    {
        const QList<TrackedApp> apps{trackedApp("a"), trackedApp("b"), trackedApp("c"), trackedApp("d")};
        QHash<QString, ReleasesPayload> data;
        // App a has a full read with 1 up and 5 down, which calls for rework. App b is early, app
        // d is pending, and app c has no data at all, so the entries cover each state an app can
        // be in here.
        data[QStringLiteral("a")].events = {releaseEvent(QStringLiteral("ready"), summaryOf(1, 5, 4, 4), QStringLiteral("1.0"),
                                                         QStringLiteral("2025-03-01"))};
        data[QStringLiteral("b")].events = {releaseEvent(QStringLiteral("early"), summaryOf(2, 0, 1, 2), QStringLiteral("2.0"),
                                                         QStringLiteral("2025-03-10"))};
        data[QStringLiteral("d")].events = {releaseEvent(QStringLiteral("pending"), {}, QStringLiteral("3.0"),
                                                         QStringLiteral("2025-03-10"))};
        const std::vector<ReleasesEntry> entries = latestReleaseEntries(apps, data);
        QStringList order;
        for (const ReleasesEntry &entry : entries)
            order << entry.app.id;
        // Entries go by the day of the latest event, newest first. Apps b and d share Mar 10 and
        // keep their order from the app list, a follows with Mar 1, and c, without events, goes
        // last.
        QCOMPARE(order, (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
        // The advice to rework a outranks waiting for b, although b's release is newer. With a
        // removed, b's advice is what remains, and with no events anywhere there is none.
        QCOMPARE(allAppsReleaseAdvice(entries)->app.id, QStringLiteral("a"));
        data.remove(QStringLiteral("a"));
        QCOMPARE(allAppsReleaseAdvice(latestReleaseEntries(apps, data))->app.id, QStringLiteral("b"));
        QVERIFY(!allAppsReleaseAdvice(latestReleaseEntries(apps, {})));

        // Sums over the apps that have a read: the top 10 changes by 0 for a and 1 for b, giving
        // +1, with 1 + 2 = 3 searches up and 5 + 0 = 5 down. The pending d and the empty c are not
        // counted, hence 2 apps. The delta is bad because more searches fell than rose.
        const AllAppsHeadline headline = allAppsHeadline(entries);
        QCOMPARE(headline.metric, QStringLiteral("+1"));
        QCOMPARE(headline.sentence, QStringLiteral("in the top 10 since each app's latest release across 2 apps"));
        QCOMPARE(headline.delta, QStringLiteral("3 searches up, 5 down"));
        QCOMPARE(headline.deltaGood, false);
        QCOMPARE(allAppsHeadline(latestReleaseEntries(apps, {})).metric, QStringLiteral("\u2013"));
    }

    void rivalMarks_data()
    {
        QTest::addColumn<QByteArray>("overview");
        QTest::addColumn<QStringList>("marks");
        // Only the rivals under the app with id "fn" may count, so the other app carries a newer
        // update that would come first if it were read. "Quiet" has no update and gives no mark.
        // First and Second share a day and have to keep their order.
        const QByteArray listed =
            R"({"overviews":[)"
            R"({"app":{"id":"other"},"rivals":[{"name":"Z","update":{"version":"9","on":"2025-05-01"}}]},)"
            R"({"app":{"id":"fn"},"rivals":[)"
            R"({"name":"Old","update":{"version":"1.0","on":"2025-01-02"}},)"
            R"({"name":"Quiet"},)"
            R"({"name":"First","iconUrl":"ftp://icons/x.png","update":{"version":"2.0","on":"2025-02-01"}},)"
            R"({"name":"Second","update":{"version":"3.0","on":"2025-02-01"}}]}]})";
        QTest::newRow("latest first, ties in order") << listed << QStringList{QStringLiteral("First|2.0"), QStringLiteral("Second|3.0"), QStringLiteral("Old|1.0")};
        QByteArray missingOn = listed;
        // Renaming one key leaves a single update without its day. The expected result is no marks
        // at all, not the two good ones: a malformed update rejects the whole overview.
        missingOn.replace(R"("on":"2025-01-02")", R"("day":"2025-01-02")");
        QTest::newRow("an update without on") << missingOn << QStringList{};
        QTest::newRow("overviews null") << QByteArray(R"({"overviews":null})") << QStringList{};
        QTest::newRow("not JSON") << QByteArray("{") << QStringList{};
        QTest::newRow("app not listed") << QByteArray(R"({"overviews":[{"app":{"id":"x"}}]})") << QStringList{};
    }
    void rivalMarks()
    {
        QFETCH(QByteArray, overview);
        QStringList marks;
        for (const ReleaseRivalMark &mark : rivalMarksFromOverview(overview, QStringLiteral("fn"))) {
            marks << mark.name + QLatin1Char('|') + mark.version;
            QVERIFY(!mark.iconUrl); // only http(s) icons are kept
        }
        QTEST(marks, "marks");
        // A missing overview gives an empty list, just like one that cannot be parsed.
        QVERIFY(rivalMarksFromOverview(std::nullopt, QStringLiteral("fn")).empty());
    }

    void listingHighlights()
    {
        // The text splits into words and the spaces between them: "Notes,", a space, "Daily", a
        // space and "<b>", five pieces. Matching ignores case and punctuation at the edges of a
        // word, yet the piece keeps both, so the original text can be put together again.
        const std::vector<ListingPiece> pieces = listingPieces(QStringLiteral("Notes, Daily <b>"), {QStringLiteral("notes"), QStringLiteral("b")});
        QCOMPARE(pieces.size(), std::size_t(5));
        QCOMPARE(pieces[0], (ListingPiece{QStringLiteral("Notes,"), true}));
        QCOMPARE(pieces[2].marked, false);
        QVERIFY(pieces[4].marked);
        // The marks cover the marked words as written, markup included, in the tone, struck through.
        QCOMPARE(listingPiecesText(pieces), QStringLiteral("Notes, Daily <b>"));
        // Marks are positions in the joined text of the pieces, so they fit only a label showing
        // exactly that text. "Notes," covers 0 to 5, a space, "Daily" and another space take 6 to
        // 12, and "<b>" starts at 13 with length 3.
        const QList<SelectableText::Mark> marks = listingMarks(pieces, RDColor::bad, true);
        QCOMPARE(marks.size(), 2);
        QCOMPARE(std::pair(marks[0].start, marks[0].length), std::pair(0, 6));
        QCOMPARE(std::pair(marks[1].start, marks[1].length), std::pair(13, 3));
        QVERIFY(marks[1].strike && marks[1].colour == RDColor::bad);
        QVERIFY(!listingMarks(pieces, RDColor::good, false).front().strike);
        // An emoji stuck to a word is trimmed whole, so the word still matches.
        QVERIFY(listingPieces(QStringLiteral("Focus\U0001F525"), {QStringLiteral("focus")}).front().marked);
    }

    // The size of a move reads as the service's delta: as sent for a climb, negated for a fall, 0 when
    // missing; entries and exits are words, anything else is "same".
    void moveChangeTexts_data()
    {
        QTest::addColumn<QString>("movement");
        QTest::addColumn<std::optional<std::int64_t>>("delta");
        QTest::addColumn<QString>("text");
        // Qt Test compares the type of each streamed value with that of its column at run time, so
        // the numbers are wrapped in the exact optional type and the empty case is written as a
        // default-constructed one.
        QTest::newRow("up") << QStringLiteral("up") << std::optional<std::int64_t>(7) << QStringLiteral("\u25B2 7");
        QTest::newRow("up with a negative delta") << QStringLiteral("up") << std::optional<std::int64_t>(-3) << QStringLiteral("\u25B2 -3");
        QTest::newRow("up without delta") << QStringLiteral("up") << std::optional<std::int64_t>() << QStringLiteral("\u25B2 0");
        QTest::newRow("down") << QStringLiteral("down") << std::optional<std::int64_t>(-3) << QStringLiteral("\u25BC 3");
        // The sign is turned round, not dropped: a fall sent as 4 reads -4, so a delta that
        // disagrees with its movement stays visible.
        QTest::newRow("down with a positive delta") << QStringLiteral("down") << std::optional<std::int64_t>(4) << QStringLiteral("\u25BC -4");
        QTest::newRow("down without delta") << QStringLiteral("down") << std::optional<std::int64_t>() << QStringLiteral("\u25BC 0");
        // The lowest 64-bit value has no positive counterpart, so plain negation would overflow.
        // The text stops at the highest value, one less than the true size.
        QTest::newRow("down by the most there is")
            << QStringLiteral("down") << std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min())
            << QStringLiteral("\u25BC 9223372036854775807");
        QTest::newRow("entered") << QStringLiteral("entered") << std::optional<std::int64_t>(5) << QStringLiteral("New");
        QTest::newRow("dropped") << QStringLiteral("dropped") << std::optional<std::int64_t>(-5) << QStringLiteral("Out");
        QTest::newRow("steady") << QStringLiteral("steady") << std::optional<std::int64_t>(0) << QStringLiteral("same");
        // Movements are compared with case, so "Up" is not a climb and reads as "same" even with a
        // delta of 2.
        QTest::newRow("capitalised") << QStringLiteral("Up") << std::optional<std::int64_t>(2) << QStringLiteral("same");
    }
    void moveChangeTexts()
    {
        QFETCH(QString, movement);
        QFETCH(std::optional<std::int64_t>, delta);
        KeywordImpact keyword;
        keyword.movement = movement;
        keyword.delta = delta;
        QTEST(moveChangeText(keyword), "text");
    }

    // A break inside a listing field reads as one space, whichever break the service sent, and the
    // words on either side of it are still matched.
    void listingLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("newline") << QStringLiteral("Focus\nTimer\nPlanner");
        // The pair counts as one break. Replacing each character by itself would put two spaces
        // between the words and fail the text comparison.
        QTest::newRow("carriage return and newline") << QStringLiteral("Focus\r\nTimer\r\nPlanner");
        QTest::newRow("carriage return") << QStringLiteral("Focus\rTimer\rPlanner");
        QTest::newRow("line separator") << QStringLiteral("Focus\u2028Timer\u2028Planner");
        QTest::newRow("paragraph separator") << QStringLiteral("Focus\u2029Timer\u2029Planner");
        QTest::newRow("next line") << QStringLiteral("Focus\u0085Timer\u0085Planner");
        QTest::newRow("vertical tab and form feed") << QStringLiteral("Focus\vTimer\fPlanner");
    }
    void listingLineBreaks()
    {
        QFETCH(QString, text);
        const std::vector<ListingPiece> pieces = listingPieces(text, {QStringLiteral("timer")});
        QCOMPARE(listingPiecesText(pieces), QStringLiteral("Focus Timer Planner"));
        // Three words and two spaces make five pieces, so "Timer" sits at index 2 for every kind
        // of break.
        QCOMPARE(pieces.size(), std::size_t(5));
        QCOMPARE(pieces[2], (ListingPiece{QStringLiteral("Timer"), true}));
    }

    // Only counts above zero get a segment, one point apart, never under two points; the legend names
    // the same segments, steady in the muted colour.
    void movementBar_data()
    {
        QTest::addColumn<ImpactSummary>("summary");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QString>("legend");
        ImpactSummary steadyOnly;
        steadyOnly.steady = 12;
        QTest::newRow("steady only") << steadyOnly << QList<qreal>{200} << QStringLiteral("12 steady");
        // Two segments leave 199 of the 200 points after the gap. The share of the first, 199 /
        // 10000, is about 0.02 and is raised to 2. The other keeps its full share of about 198.98,
        // so the raised part is not taken back from it and the total slightly exceeds 200.
        ImpactSummary tiny = summaryOf(1, 0, 0, 0);
        tiny.steady = 9999;
        QTest::newRow("one in ten thousand") << tiny << QList<qreal>{2, 199 * 9999 / 10000.0}
                                             << QStringLiteral("\u25B2 1 up  \u00B7  9999 steady");
        // Four counts of one take three gaps, and the remaining 197 points divide into 49.25 each.
        // The legend order is up, new, down, out, and a count of zero is not mentioned.
        QTest::newRow("all five") << summaryOf(1, 1, 0, 0, 1, 1) << QList<qreal>{49.25, 49.25, 49.25, 49.25}
                                  << QStringLiteral("\u25B2 1 up  \u00B7  1 new  \u00B7  \u25BC 1 down  \u00B7  1 out");
        QTest::newRow("all zero") << ImpactSummary{} << QList<qreal>{} << QString();
    }
    void movementBar()
    {
        QFETCH(ImpactSummary, summary);
        QFETCH(QList<qreal>, widths);
        const std::vector<qreal> shown = MovementBar::segmentWidths(summary, 200);
        // Has to come before the loop: a mismatch returns here, so the loop cannot index past the
        // end of the computed widths.
        QCOMPARE(qsizetype(shown.size()), widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            QVERIFY2(qFuzzyCompare(shown[std::size_t(i)], widths[i]), qPrintable(QString::number(shown[std::size_t(i)])));
        MovementBar bar(summary);
        // The legend label is used without a null check, so the bar must create it even when all
        // counts are zero; its text is then empty.
        QTEST(bar.findChild<RunsLabel *>(QStringLiteral("movementLegend"))->text(), "legend");
    }

    // The strip's columns as "header=value", the value as shown: the metric's span and its change,
    // or a pending read's before value, or a dash.
    void impactStrip_data()
    {
        QTest::addColumn<ChangeEvent>("event");
        QTest::addColumn<bool>("competitor");
        QTest::addColumn<QStringList>("columns");
        const ChangeEvent pending = releaseEvent(QStringLiteral("pending"), summaryOf(0, 0, 12, 0));
        // A pending read has only its before values, and a middle dot holds the place of the after
        // value.
        QTest::newRow("pending with traffic")
            << withTraffic(pending, TrafficPair{1234, std::nullopt}, TrafficPair{0.034, std::nullopt}) << false
            << QStringList{QStringLiteral("Downloads a day=1,234 \u2192 \u00B7"), QStringLiteral("Conversion=3.4% \u2192 \u00B7"),
                           QStringLiteral("Top 10=12 \u2192 \u00B7")};
        // The app's own strip keeps the two traffic columns without data and shows a dash in them,
        // while the top 10 still has its before value of 12.
        QTest::newRow("pending without traffic")
            << pending << false
            << QStringList{QStringLiteral("Downloads a day=\u2013"), QStringLiteral("Conversion=\u2013"), QStringLiteral("Top 10=12 \u2192 \u00B7")};
        // Without a baseline there is no top 10 to compare with, but downloads bring their own
        // before value, so that column stays.
        QTest::newRow("no baseline drops the top 10")
            << withTraffic(releaseEvent(QStringLiteral("no-baseline")), TrafficPair{4, 9.6}, std::nullopt) << false
            << QStringList{QStringLiteral("Downloads a day=4.0 \u2192 9.6 \u25B2 140%"), QStringLiteral("Conversion=\u2013")};
        // A competitor has no traffic columns, and the missing baseline takes away the top 10, so
        // no column is left.
        QTest::newRow("competitor without a baseline") << releaseEvent(QStringLiteral("no-baseline")) << true << QStringList{};
        QTest::newRow("flat shows the span alone")
            << releaseEvent(QStringLiteral("ready"), summaryOf(0, 0, 5, 5)) << true << QStringList{QStringLiteral("Top 10=5 \u2192 5")};
    }
    void impactStrip()
    {
        QFETCH(ChangeEvent, event);
        QFETCH(bool, competitor);
        ImpactStrip strip(event, competitor);
        QStringList columns;
        for (QWidget *column : strip.findChildren<QWidget *>(QStringLiteral("impactColumn"))) {
            // The value is joined in the order findChildren returns the labels, so the span has to
            // come before the change inside the column.
            const QList<TextLabel *> labels = column->findChildren<TextLabel *>();
            QStringList value;
            for (TextLabel *label : labels) {
                if (label->objectName() == QLatin1String("impactSpan") || label->objectName() == QLatin1String("impactChange"))
                    value.append(label->text());
                if (label->objectName() == QLatin1String("impactNone")) {
                    value.append(label->text());
                    QCOMPARE(label->toolTip(), QStringLiteral("No App Store Connect data for these days"));
                }
            }
            // The pending value sits in a RunsLabel, which the search for TextLabel does not
            // return, so it is looked up separately.
            if (auto *pendingValue = column->findChild<RunsLabel *>(QStringLiteral("impactPending")))
                value.append(pendingValue->text());
            columns.append(column->findChild<TextLabel *>(QStringLiteral("impactHeader"))->text() + QLatin1Char('=') + value.join(QLatin1Char(' ')));
        }
        QTEST(columns, "columns");
        // Dividers stand between columns, one fewer than there are. The lower bound of 0 covers
        // the strip without columns, where the difference would be -1.
        QCOMPARE(strip.findChildren<QWidget *>(QStringLiteral("impactDivider")).size(), std::max<qsizetype>(0, columns.size() - 1));
    }

    // However narrow the strip, its headers and figures keep their whole width: the columns that do not
    // fit go on to a line of their own, a divider stands only between neighbours on a line, and the
    // strip is as high as its lines.
    void impactStripWrapsItsColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide") << 1000 << false;
        QTest::newRow("a narrow card") << 260 << true;
    }
    void impactStripWrapsItsColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        // A ready event with both traffic pairs gives all three columns, the fullest strip for the
        // narrow width to cope with.
        const ChangeEvent event = withTraffic(releaseEvent(QStringLiteral("ready"), summaryOf(1, 0, 4, 5)), TrafficPair{177, 159},
                                              TrafficPair{0.2, 0.186});
        ImpactStrip strip(event, false);
        // The height comes from the strip's own heightForWidth, so the checks that everything lies
        // inside its rectangle also test that answer.
        strip.resize(width, strip.heightForWidth(width));
        strip.show();
        // Child geometry is only settled once the window has been shown and laid out; reading
        // positions earlier could give stale values.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        const QList<QWidget *> columns = strip.findChildren<QWidget *>(QStringLiteral("impactColumn"));
        QCOMPARE(columns.size(), 3);
        QSet<int> tops;
        for (const QWidget *column : columns) {
            // Columns on the same line share their y, so the number of different values is the
            // number of lines.
            tops.insert(column->y());
            QVERIFY(strip.rect().contains(column->geometry()));
        }
        QCOMPARE(tops.size() > 1, wraps);
        for (const TextLabel *label : strip.findChildren<TextLabel *>()) {
            // A label narrower than its size hint would have its text cut off. The label's text
            // and width are reported because one row checks many labels.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text() + QStringLiteral(" at ") + QString::number(label->width())));
            // Labels sit inside columns, so their own coordinates are relative to the parent. They
            // are mapped to the strip before comparing with its rectangle.
            QVERIFY(strip.rect().contains(QRect(label->mapTo(&strip, QPoint()), label->size())));
        }
        qsizetype dividers = 0;
        for (const QWidget *divider : strip.findChildren<QWidget *>(QStringLiteral("impactDivider")))
            dividers += divider->width() > 0 ? 1 : 0;
        // A line with k columns needs k - 1 dividers, so the visible ones add up to columns minus
        // lines: 3 - 1 = 2 on one line, 3 - 2 = 1 on two. A divider with no width counts as not
        // shown.
        QCOMPARE(dividers, columns.size() - tops.size());
    }

    void yearConnectors()
    {
        ReleasesPayload payload;
        payload.events = {releaseEvent(QStringLiteral("ready"), {}, QStringLiteral("2"), QStringLiteral("2025-01-03")),
                          releaseEvent(QStringLiteral("ready"), {}, QStringLiteral("1"), QStringLiteral("2024-12-20")),
                          releaseEvent(QStringLiteral("ready"), {}, QStringLiteral("0"), QStringLiteral("2024-06-01"))};
        // The connector below an event leads to the next older one and carries a year only where
        // the year changes, naming the older side: 2025 to 2024 shows 2024. Between the two events
        // of 2024 there is none.
        QCOMPARE(connectorYear(payload, 0), QStringLiteral("2024"));
        QCOMPARE(connectorYear(payload, 1), std::nullopt);
        QCOMPARE(connectorYear(payload, 2), std::nullopt);
        // Below the oldest event there is nothing to lead to until a baseline exists. Its date
        // then acts as the next older point, and 2024 to 2023 shows 2023.
        payload.baseline = Baseline{};
        payload.baseline->date = QStringLiteral("2023-11-30");
        QCOMPARE(connectorYear(payload, 2), QStringLiteral("2023"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, under this file's base name, for its meta-object code to be compiled.
VELMORA_TEST_MAIN(tst_ReleaseTexts)
#include "tst_ReleaseTexts.moc"
