/*
 * Checks what the ratings page's model functions return for its insight cards, country list,
 * arrivals, period chart and country menu. Most tests start from the same fixture payload or a
 * small hand-built struct, overwrite just the fields under test, call one model function and
 * flatten the result into strings to compare. Qt Test pairs the slots by name: a slot ending in
 * _data fills a table, then the slot without the suffix runs once per row and reads its columns
 * with QFETCH and QTEST. Apart from the default locale, which is set again before every run, tests
 * share no state, so they can run in any order.
 */
#include "pages/ratings/ArrivalsModel.h"
#include "pages/ratings/ByCountryModel.h"
#include "pages/ratings/CountryPicker.h"
#include "pages/ratings/PeriodChartModel.h"
#include "pages/ratings/RatingsInsights.h"
#include "RatingsFixture.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::ratings;

namespace ratings_cards_test {

// Decodes the fixture anew on every call and returns it by value, so a test can clear or overwrite
// parts of its payload without touching what the next test or the next data row sees.
ratings::Payload basePayload()
{
    return test::loadFixture<ratings::Payload>(QJsonValue(test::ratingsPayload()));
}

// Fills only the id, which lookups match on, and the name, which headlines print. The other fields
// keep their defaults.
TrackedApp cardsApp(const QString &id, const QString &name)
{
    TrackedApp app;
    app.id = id;
    app.name = name;
    return app;
}

// Uses one string as both id and name, so a row can be recognised by name in the results. An empty
// count stands for a rival whose number of ratings isn't known, which is different from a count of
// 0.
RivalRating rival(const char *name, std::optional<std::int64_t> count, bool own = false)
{
    RivalRating r;
    r.id = QString::fromLatin1(name);
    r.name = QString::fromLatin1(name);
    r.count = count;
    r.own = own;
    return r;
}

// A part whose range gained `added` at `average`.
RatingsPart partGaining(const QString &id, const QString &name, std::int64_t added, std::optional<double> average = std::nullopt)
{
    // The two writes below go through range without a check, so the fixture payload has to carry a
    // range. Each part owns its own copy of the payload, which lets two parts in one test hold
    // different gains.
    ratings::Payload data = basePayload();
    data.range->added = added;
    data.range->average = average;
    return RatingsPart{cardsApp(id, name), data};
}

QStringList barValues(const RatingsInsight &card)
{
    QStringList values;
    for (const RatingsInsightBar &bar : card.bars)
        values << bar.value + QLatin1Char('@') + QString::number(bar.share, 'g', 3);
    return values;
}

// A bar stands either for a tracked app or for a plain name, so the app's name wins when there is
// one. The list keeps the card's order, which lets a test check sorting too.
QStringList barNames(const RatingsInsight &card)
{
    QStringList names;
    for (const RatingsInsightBar &bar : card.bars)
        names << (bar.app ? bar.app->name : bar.name);
    return names;
}

// Stores the week as raw text without parsing it, so a test can pass a date the chart can't read.
// The characters are copied into a QString, so a caller may hand in a temporary buffer such as the
// one from qPrintable.
RatingsWeekPoint point(const char *week, std::int64_t added, std::optional<double> average = std::nullopt,
                       std::optional<QString> release = std::nullopt)
{
    RatingsWeekPoint p;
    p.week = QString::fromLatin1(week);
    p.added = added;
    p.average = average;
    p.release = std::move(release);
    return p;
}

} // namespace ratings_cards_test

using namespace ratings_cards_test;

// Each private slot is a test that Qt finds through the meta-object, so a new test must be
// declared under "private slots" to run at all. QCOMPARE, QVERIFY and QTEST return from the slot
// when they fail, and later lines rely on that when they index or dereference something checked
// just before.
class tst_RatingsCards : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before every test function and again before every data row. Pinning US English
    // keeps expected texts such as "1,200" and "Mar 5" independent of the locale of the machine
    // that runs the tests.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The kind compares the two counts: 3 after 5 is bad, while 5 after 5 already counts as good.
    // An empty detail means that the card has no second line, which is the case when the release
    // has no star average.
    void releaseCard_data()
    {
        QTest::addColumn<std::int64_t>("before");
        QTest::addColumn<std::int64_t>("after");
        QTest::addColumn<std::optional<double>>("afterStars");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<InsightKind>("kind");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<std::optional<QString>>("detail");
        // The average is rounded to one decimal, so 4.56 reads 4.6★, and the date in the detail is
        // the release date that the test sets below, 2026-03-05.
        QTest::newRow("fewer after") << std::int64_t(5) << std::int64_t(3) << std::optional<double>(4.56) << QString() << InsightKind::bad
                                     << QStringLiteral("3 new ratings in 14 days, 5 before")
                                     << std::optional<QString>(QStringLiteral("Averaging 4.6★ since Mar 5."));
        QTest::newRow("equal is good, no stars") << std::int64_t(5) << std::int64_t(5) << std::optional<double>() << QString()
                                                 << InsightKind::good << QStringLiteral("5 new ratings in 14 days, 5 before")
                                                 << std::optional<QString>();
        // The part with id "b" is named "Studio: Crumbs", and the headline keeps only what follows
        // the colon.
        QTest::newRow("app of the page named") << std::int64_t(1) << std::int64_t(9) << std::optional<double>() << QStringLiteral("b")
                                               << InsightKind::good << QStringLiteral("Crumbs: 9 new ratings in 14 days, 1 before")
                                               << std::optional<QString>();
        // An id that matches none of the parts must not break the card: the headline just loses
        // its app name and the colon.
        QTest::newRow("unknown app unnamed") << std::int64_t(1) << std::int64_t(9) << std::optional<double>() << QStringLiteral("zz")
                                             << InsightKind::good << QStringLiteral("9 new ratings in 14 days, 1 before")
                                             << std::optional<QString>();
    }
    void releaseCard()
    {
        QFETCH(std::int64_t, before);
        QFETCH(std::int64_t, after);
        QFETCH(std::optional<double>, afterStars);
        QFETCH(QString, appId);
        ratings::Payload data = basePayload();
        // Filled by position, so the order of the members matters: version, date, count before,
        // count after, stars after. Swapping the two counts would still compile and would turn
        // good rows into bad ones.
        ReleaseEffect newest{QStringLiteral("2.5"), QStringLiteral("2026-03-05"), before, after, afterStars, std::nullopt};
        // The id stays unset, rather than set to an empty string, in the rows that don't concern
        // an app. Those rows also pass no parts to releaseInsight, as on a page for a single app.
        if (!appId.isEmpty())
            newest.appId = appId;
        // Only the first release is read.
        data.releases.insert(data.releases.begin(), newest);
        const RatingsParts parts{partGaining(QStringLiteral("a"), QStringLiteral("Studio: Fieldnotes"), 1),
                                 partGaining(QStringLiteral("b"), QStringLiteral("Studio: Crumbs"), 1)};
        const std::optional<RatingsInsight> card = releaseInsight(data, appId.isEmpty() ? RatingsParts{} : parts);
        QVERIFY(card);
        QCOMPARE(card->label, QStringLiteral("Since v2.5"));
        QTEST(card->kind, "kind");
        QTEST(*card->headline, "headline");
        QTEST(card->detail, "detail");

        // Without any release there is nothing to compare, so the card has to be absent rather
        // than empty, even with parts at hand.
        data.releases.clear();
        QVERIFY(!releaseInsight(data, parts));
    }

    // One gain for each of the two apps, "Books" first and "Me: Notes" second. Only the second has
    // an average (4.56), so only its headlines end in stars. An empty headline means that no card
    // is expected.
    void byAppCard_data()
    {
        QTest::addColumn<std::vector<std::int64_t>>("added");
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<std::optional<QString>>("headline");
        QTest::addColumn<QStringList>("bars");
        // Bars are scaled to the largest gain, so 4 of 12 gives 0.333 and 12 gives 1. They stay in
        // the order of the parts: the headline names the best app, but its bar isn't moved to the
        // front.
        QTest::newRow("best named with its stars")
            << std::vector<std::int64_t>{4, 12} << OverviewPeriod::month << std::optional<QString>(QStringLiteral("Notes: 12 new ratings, 4.6★"))
            << QStringList{QStringLiteral("+4@0.333"), QStringLiteral("+12@1")};
        QTest::newRow("a tie names the first, both full")
            << std::vector<std::int64_t>{4, 4} << OverviewPeriod::month << std::optional<QString>(QStringLiteral("Books: 4 new ratings"))
            << QStringList{QStringLiteral("+4@1"), QStringLiteral("+4@1")};
        // Over the whole history the numbers are totals, not gains, so both the plus sign and the
        // word "new" go. A count of 1 also takes the singular "rating".
        QTest::newRow("whole history without plus")
            << std::vector<std::int64_t>{1, 0} << OverviewPeriod::all << std::optional<QString>(QStringLiteral("Books: 1 rating"))
            << QStringList{QStringLiteral("1@1"), QStringLiteral("0@0")};
        // A negative gain would give a negative length, so the bar stops at 0 while the text still
        // shows -2.
        QTest::newRow("negative keeps its sign, empty bar")
            << std::vector<std::int64_t>{-2, 3} << OverviewPeriod::week << std::optional<QString>(QStringLiteral("Notes: 3 new ratings, 4.6★"))
            << QStringList{QStringLiteral("-2@0"), QStringLiteral("+3@1")};
        QTest::newRow("nobody gained") << std::vector<std::int64_t>{0, 0} << OverviewPeriod::month << std::optional<QString>() << QStringList{};
    }
    void byAppCard()
    {
        QFETCH(std::vector<std::int64_t>, added);
        QFETCH(OverviewPeriod, period);
        QFETCH(std::optional<QString>, headline);
        const RatingsParts parts{partGaining(QStringLiteral("a"), QStringLiteral("Books"), added[0]),
                                 partGaining(QStringLiteral("b"), QStringLiteral("Me: Notes"), added[1], 4.56)};
        const std::optional<RatingsInsight> card = byAppInsight(parts, period);
        // Compares presence first, so a card that is missing or unexpected fails here. After that,
        // an absent card is the correct result and the test ends before anything is dereferenced.
        QCOMPARE(card.has_value(), headline.has_value());
        if (!card)
            return;
        QCOMPARE(card->kind, InsightKind::neutral);
        QCOMPARE(card->label, QStringLiteral("By app"));
        QCOMPARE(card->headline, headline);
        QTEST(barValues(*card), "bars");
        // The second bar uses the ratings colour at 0.55 opacity to set it apart. Indexing is fine
        // here because a list of another length would already have failed in the line above.
        QCOMPARE(card->bars[1].fill, ratingsColour().withAlpha(0.55));
    }

    // Rivals are ranked by count, highest first, with unknown counts last. The card shows the
    // first three, plus our own entry if it ranks lower, and each bar is a share of the highest
    // count.
    void rivalCard_data()
    {
        QTest::addColumn<std::vector<RivalRating>>("rivals");
        QTest::addColumn<InsightKind>("kind");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("values");
        // The own app has 10 against 12, so it moves to second place with a bar of 10/12 = 0.833.
        // The unknown count shows a dash and an empty bar, but still counts in "of 3".
        QTest::newRow("missing count sorts last")
            << std::vector<RivalRating>{rival("own", 10, true), rival("A", std::nullopt), rival("B", 12)} << InsightKind::neutral
            << QStringLiteral("#2 of 3 by ratings") << QStringList{QStringLiteral("B"), QStringLiteral("own"), QStringLiteral("A")}
            << QStringList{QStringLiteral("12@1"), QStringLiteral("10@0.833"), QStringLiteral("–@0")};
        QTest::newRow("own first is most")
            << std::vector<RivalRating>{rival("own", 30, true), rival("A", 12)} << InsightKind::good << QStringLiteral("Most ratings of 2")
            << QStringList{QStringLiteral("own"), QStringLiteral("A")} << QStringList{QStringLiteral("30@1"), QStringLiteral("12@0.4")};
        // Equal counts must keep their input order, so the sort has to be stable. With no own
        // entry in the list the card still reads as "Most ratings", and D is left out because only
        // three rows are shown.
        QTest::newRow("ties keep order, no own entry")
            << std::vector<RivalRating>{rival("A", 5), rival("B", 5), rival("C", 5), rival("D", 1)} << InsightKind::good
            << QStringLiteral("Most ratings of 4") << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}
            << QStringList{QStringLiteral("5@1"), QStringLiteral("5@1"), QStringLiteral("5@1")};
        // The own app is added after the first three with its true rank in the headline, so D and
        // E are skipped. Its bar still measures against the top count: 10/60 = 0.167.
        QTest::newRow("own sixth joins the first three")
            << std::vector<RivalRating>{rival("A", 60), rival("B", 50), rival("C", 40), rival("D", 30), rival("E", 20), rival("own", 10, true)}
            << InsightKind::neutral << QStringLiteral("#6 of 6 by ratings")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("own")}
            << QStringList{QStringLiteral("60@1"), QStringLiteral("50@0.833"), QStringLiteral("40@0.667"), QStringLiteral("10@0.167")};
        // The limit case next to the top three: rank 4 gives four rows with no gap, and E, ranked
        // fifth, is dropped.
        QTest::newRow("own fourth shows four")
            << std::vector<RivalRating>{rival("A", 60), rival("B", 50), rival("C", 40), rival("own", 30, true), rival("E", 20)}
            << InsightKind::neutral << QStringLiteral("#4 of 5 by ratings")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("own")}
            << QStringList{QStringLiteral("60@1"), QStringLiteral("50@0.833"), QStringLiteral("40@0.667"), QStringLiteral("30@0.5")};
        // With no known count there is no maximum to divide by, so every bar has to come out as 0.
        // The input order decides the rank, which puts the own app second.
        QTest::newRow("no counts at all")
            << std::vector<RivalRating>{rival("A", std::nullopt), rival("own", std::nullopt, true)} << InsightKind::neutral
            << QStringLiteral("#2 of 2 by ratings") << QStringList{QStringLiteral("A"), QStringLiteral("own")}
            << QStringList{QStringLiteral("–@0"), QStringLiteral("–@0")};
    }
    void rivalCard()
    {
        QFETCH(std::vector<RivalRating>, rivals);
        ratings::Payload data = basePayload();
        data.rivals = rivals;
        const std::optional<RatingsInsight> card = rivalInsight(data);
        QVERIFY(card);
        QCOMPARE(card->label, QStringLiteral("Vs rivals"));
        QTEST(card->kind, "kind");
        QTEST(*card->headline, "headline");
        QTEST(barNames(*card), "rows");
        QTEST(barValues(*card), "values");
        // The colour marks the own app wherever it ranks, and all others are muted. This loop
        // relies on the own entry being called "own" in the rows above.
        for (const RatingsInsightBar &bar : card->bars)
            QCOMPARE(bar.fill, bar.name == QLatin1String("own") ? ratingsColour() : RDColor::muted);

        // Cuts the list to a single entry: a ranking needs at least two, so no card is made.
        data.rivals.resize(1);
        QVERIFY(!rivalInsight(data));
    }

    // One app gets the rival card, several the app card; both sit between the release and the words.
    void cardsInOrder()
    {
        ratings::Payload data = basePayload();
        // Two entries are the least that give a rival card, so its presence below doesn't depend
        // on what the fixture holds.
        data.rivals = {rival("own", 3, true), rival("A", 5)};
        QStringList labels;
        for (const RatingsInsight &card : ratingsInsights(data, {}, OverviewPeriod::month))
            labels << card.label;
        QCOMPARE(labels, (QStringList{QStringLiteral("Since v2.4"), QStringLiteral("Vs rivals"), QStringLiteral("What they say")}));
        // Both apps gained 0, so the app card drops out as well. The rival card must not step in
        // for it: the payload still has two rivals, yet only the release and the words remain.
        const RatingsParts parts{partGaining(QStringLiteral("a"), QStringLiteral("A"), 0), partGaining(QStringLiteral("b"), QStringLiteral("B"), 0)};
        labels.clear();
        for (const RatingsInsight &card : ratingsInsights(data, parts, OverviewPeriod::month))
            labels << card.label;
        QCOMPARE(labels, (QStringList{QStringLiteral("Since v2.4"), QStringLiteral("What they say")}));
    }

    // The headline counts all untracked words, while the chips stop at eight. The rows cover the
    // singular "isn't", the case with none left, and a count above the chip limit.
    void wordsCard_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("untracked");
        QTest::addColumn<QString>("headline");
        QTest::newRow("one untracked") << 3 << 1 << QStringLiteral("1 review word isn't a tracked search yet");
        QTest::newRow("all tracked") << 2 << 0 << QStringLiteral("Every review word is a tracked search");
        QTest::newRow("twelve counted, eight shown") << 12 << 12 << QStringLiteral("12 review words aren't a tracked search yet");
    }
    void wordsCard()
    {
        QFETCH(int, words);
        QFETCH(int, untracked);
        ratings::Payload data = basePayload();
        data.words.clear();
        // The last field says whether the word is already tracked, so the first words are the
        // untracked ones. With 3 words and 1 untracked, w0 gets false and w1 and w2 get true.
        for (int i = 0; i < words; ++i)
            data.words.push_back(RatingsReviewWord{QStringLiteral("w%1").arg(i), i + 1, 3.5, i >= untracked});
        const std::optional<RatingsInsight> card = wordsInsight(data);
        QVERIFY(card);
        QCOMPARE(card->label, QStringLiteral("What they say"));
        QTEST(*card->headline, "headline");
        // Twelve words give eight chips although the headline says 12, so the count must be taken
        // before the list is cut.
        QCOMPARE(int(card->words.size()), std::min(words, 8));
        data.words.clear();
        QVERIFY(!wordsInsight(data));
    }

    // An average of 4.0 is written as 4★ without the decimal, and a single review takes the
    // singular. The last field picks the ending of the sentence.
    void wordHelp()
    {
        QCOMPARE(wordChipHelp(RatingsReviewWord{QStringLiteral("sync"), 12, 3.5, false}),
                 QStringLiteral("12 reviews, avg 3.5★, not a tracked search"));
        QCOMPARE(wordChipHelp(RatingsReviewWord{QStringLiteral("sync"), 1, 4.0, true}),
                 QStringLiteral("1 review, avg 4★, already a tracked search"));
    }

    // Eight rows fit without folding. From the ninth country on the list folds to eight and offers
    // a toggle that names the full count, and unfolded it offers the way back.
    void byCountryRows_data()
    {
        QTest::addColumn<int>("countries");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("rows");
        QTest::addColumn<std::optional<QString>>("toggle");
        QTest::newRow("eight, no toggle") << 8 << false << 8 << std::optional<QString>();
        QTest::newRow("nine folded") << 9 << false << 8 << std::optional<QString>(QStringLiteral("All 9"));
        QTest::newRow("nine unfolded") << 9 << true << 9 << std::optional<QString>(QStringLiteral("Fewer"));
    }
    void byCountryRows()
    {
        QFETCH(int, countries);
        QFETCH(bool, all);
        ratings::Payload data = basePayload();
        data.range->countries.clear();
        // The gains fall from the number of countries down to 1, so they are all positive and
        // already in descending order. The codes are made up, since only the number of rows
        // matters here.
        for (int i = 0; i < countries; ++i)
            data.range->countries.push_back(RatingsCountryAdd{QStringLiteral("c%1").arg(i), countries - i, std::nullopt});
        const ByCountryModel model = byCountryModel(data, OverviewPeriod::month, all);
        QTEST(int(model.rows.size()), "rows");
        QTEST(model.toggle, "toggle");
    }

    // Each expected row packs four results into one string, and an empty third field means that
    // the row isn't marked low.
    void byCountryRow_data()
    {
        QTest::addColumn<std::vector<RatingsCountryAdd>>("countries");
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QStringList>("rows"); // count|average|low|fill
        const auto add = [](const char *code, std::int64_t added, std::optional<double> average = std::nullopt) {
            return RatingsCountryAdd{QString::fromLatin1(code), added, average};
        };
        // The orange mark goes by the exact average and not by the rounded text: 3.96 is printed
        // as 4★ but is still low, while 4.0 is not. The bar for 300 is 300/1200 = 0.25.
        QTest::newRow("grouped with plus, orange under 4")
            << std::vector<RatingsCountryAdd>{add("us", 1200, 3.96), add("de", 300, 4.0), add("fr", 0)} << OverviewPeriod::month
            << QStringList{QStringLiteral("+1,200|4★|low|1"), QStringLiteral("+300|4★||0.25"), QStringLiteral("+0|–||0")};
        QTest::newRow("whole history without plus") << std::vector<RatingsCountryAdd>{add("us", 5, 4.44)} << OverviewPeriod::all
                                                    << QStringList{QStringLiteral("5|4.4★||1")};
        QTest::newRow("scale never under one") << std::vector<RatingsCountryAdd>{add("us", 1), add("de", 0)} << OverviewPeriod::week
                                               << QStringList{QStringLiteral("+1|–||1"), QStringLiteral("+0|–||0")};
        // As on the app card, a loss keeps its sign in the text but can't give a bar shorter than
        // 0. The top gain of 4 still sets the scale.
        QTest::newRow("a removal keeps its minus and an empty bar")
            << std::vector<RatingsCountryAdd>{add("us", 4), add("de", -2)} << OverviewPeriod::month
            << QStringList{QStringLiteral("+4|–||1"), QStringLiteral("-2|–||0")};
    }
    void byCountryRow()
    {
        QFETCH(std::vector<RatingsCountryAdd>, countries);
        QFETCH(OverviewPeriod, period);
        ratings::Payload data = basePayload();
        data.range->countries = countries;
        QStringList rows;
        // Keep rows a plain data member. The loop binds straight to it, which keeps a model
        // returned by value alive until the loop ends; behind a getter that returns a reference,
        // the model would be gone before the first pass in language versions before C++23.
        for (const ByCountryRow &row : byCountryModel(data, period, false).rows)
            rows << row.count + QLatin1Char('|') + row.average + QLatin1Char('|') + (row.low ? QStringLiteral("low") : QString())
                        + QLatin1Char('|') + QString::number(row.fill, 'g', 3);
        QTEST(rows, "rows");
    }

    // The rows act as a switch. Picking the country that is already selected gives an empty
    // result, which means all countries again, and picking another one replaces the selection. The
    // help text of each row announces which of the two will happen.
    void byCountryPicking()
    {
        ratings::Payload data = basePayload();
        data.range->countries = {RatingsCountryAdd{QStringLiteral("us"), 3, std::nullopt}, RatingsCountryAdd{QStringLiteral("de"), 2, std::nullopt}};
        data.selected = QStringLiteral("de");
        const ByCountryModel model = byCountryModel(data, OverviewPeriod::month, false);
        QCOMPARE(model.rows[0].picked, false);
        QCOMPARE(model.rows[0].help, QStringLiteral("Only United States. Pick one to see only it."));
        QCOMPARE(model.rows[1].picked, true);
        QCOMPARE(model.rows[1].help, QStringLiteral("Back to every country"));
        QCOMPARE(byCountryPick(data.selected, QStringLiteral("de")), std::optional<QString>());
        QCOMPARE(byCountryPick(data.selected, QStringLiteral("us")), std::optional<QString>(QStringLiteral("us")));
        QCOMPARE(byCountryPick(std::nullopt, QStringLiteral("us")), std::optional<QString>(QStringLiteral("us")));
    }

    // The period changes the wording of both texts: a limited period names its length, while the
    // whole history speaks of the time since launch.
    void byCountryEmpty_data()
    {
        QTest::addColumn<OverviewPeriod>("period");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("info");
        QTest::newRow("month") << OverviewPeriod::month << QStringLiteral("No new ratings in any country in the last 30 days.")
                               << QStringLiteral("New ratings in each App Store country in the last 30 days, with their average. Under 4★ in orange.");
        QTest::newRow("all") << OverviewPeriod::all << QStringLiteral("No new ratings in any country since launch.")
                             << QStringLiteral("Every App Store country, read daily. Under 4★ in orange.");
    }
    void byCountryEmpty()
    {
        QFETCH(OverviewPeriod, period);
        ratings::Payload data = basePayload();
        // Only the country list is emptied and the range itself stays. The model then has to
        // supply the empty text, which is dereferenced below without a check.
        data.range->countries.clear();
        const ByCountryModel model = byCountryModel(data, period, false);
        QTEST(*model.empty, "empty");
        QTEST(model.info, "info");
        QVERIFY(model.rows.empty());
    }

    // The kind of stars is carried as an int, so the enum value is cast both here and in the
    // comparison. "each" is true when several ratings arrived and all have the same known stars.
    void arrivalRows_data()
    {
        QTest::addColumn<std::int64_t>("added");
        QTest::addColumn<std::optional<double>>("stars");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("starsText");
        QTest::addColumn<bool>("each");
        using K = ArrivalRowModel::StarsKind;
        QTest::newRow("removed whatever its stars") << std::int64_t(-2) << std::optional<double>(5) << true << QStringLiteral("\u22122") << true
                                                    << int(K::removed) << QStringLiteral("removed by Apple") << false;
        // Only a count above 0 gets a plus, so 0 falls on the minus side. It isn't muted and not
        // called removed, because that takes a count below 0.
        QTest::newRow("zero is a minus, not muted") << std::int64_t(0) << std::optional<double>() << false << QStringLiteral("\u22120") << false
                                                    << int(K::unknown) << QStringLiteral("stars unknown") << false;
        // Exact stars need no text, so the text is empty. Three ratings set "each", while the
        // single rating in the next row doesn't, as there is nothing to tell apart.
        QTest::newRow("three exact fives") << std::int64_t(3) << std::optional<double>(5) << true << QStringLiteral("+3") << false << int(K::exact)
                                           << QString() << true;
        QTest::newRow("one exact five") << std::int64_t(1) << std::optional<double>(5) << true << QStringLiteral("+1") << false << int(K::exact)
                                        << QString() << false;
        QTest::newRow("mixed average") << std::int64_t(4) << std::optional<double>(4.34) << false << QStringLiteral("+4") << false
                                       << int(K::average) << QStringLiteral("avg 4.3★") << false;
        QTest::newRow("whole average") << std::int64_t(4) << std::optional<double>(4.0) << false << QStringLiteral("+4") << false
                                       << int(K::average) << QStringLiteral("avg 4★") << false;
    }
    void arrivalRows()
    {
        QFETCH(std::int64_t, added);
        QFETCH(std::optional<double>, stars);
        QFETCH(bool, exact);
        Arrival arrival;
        arrival.date = QStringLiteral("2026-03-05");
        arrival.added = added;
        arrival.stars = stars;
        arrival.exact = exact;
        const ArrivalRowModel row = arrivalRow(arrival, true, {});
        QCOMPARE(row.date, QStringLiteral("Mar 5"));
        QTEST(row.count, "count");
        QTEST(row.countMuted, "muted");
        QTEST(int(row.starsKind), "kind");
        QTEST(row.starsText, "starsText");
        QTEST(row.each, "each");
    }

    // At most four countries get a chip and the rest are summed up as "N more". A single country
    // shows only its flag, since its number would repeat the count of the row.
    void arrivalCountries_data()
    {
        QTest::addColumn<int>("countries");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<std::optional<QString>>("more");
        QTest::newRow("six: four and 2 more")
            << 6 << true
            << QStringList{QStringLiteral("🇺🇸+1"), QStringLiteral("🇩🇪\u22121"), QStringLiteral("🇫🇷+1"), QStringLiteral("🇬🇧\u22121")}
            << std::optional<QString>(QStringLiteral("2 more"));
        QTest::newRow("one: the flag alone") << 1 << true << QStringList{QStringLiteral("🇺🇸")} << std::optional<QString>();
        // Without flags, both the chips and the "more" text have to be absent, although the
        // arrival does list three countries.
        QTest::newRow("no flags while a country is picked") << 3 << false << QStringList{} << std::optional<QString>();
    }
    void arrivalCountries()
    {
        QFETCH(int, countries);
        QFETCH(bool, flags);
        // The row's country count indexes this array, so a data row can't ask for more than these
        // six.
        const char *codes[] = {"us", "de", "fr", "gb", "au", "jp"};
        Arrival arrival;
        arrival.date = QStringLiteral("2026-03-05");
        arrival.added = 2;
        std::vector<CountryMove> moves;
        // Even positions gain one and odd positions lose one, so the chips show both signs: us +1,
        // de −1, fr +1, gb −1.
        for (int i = 0; i < countries; ++i)
            moves.push_back(CountryMove{QString::fromLatin1(codes[i]), i % 2 == 0 ? 1 : -1});
        arrival.countries = moves;
        const ArrivalRowModel row = arrivalRow(arrival, flags, {});
        QStringList chips;
        for (const ArrivalChip &chip : row.chips)
            chips << chip.text;
        QTEST(chips, "chips");
        QTEST(row.moreCountries, "more");
        // The help text keeps the number even when the chip is a lone flag. The checks on size
        // cover the row without chips and the row with just one.
        if (!row.chips.empty())
            QCOMPARE(row.chips.front().help, QStringLiteral("United States +1"));
        if (row.chips.size() > 1)
            QCOMPARE(row.chips[1].help, QStringLiteral("Germany \u22121"));
    }

    // Puts the remaining parts of a row into one arrival: an unreadable date, a release, more
    // posts than fit and an app to look up.
    void arrivalAppReleaseAndPosts()
    {
        Arrival arrival;
        // Month and day lack their leading zeros, so the text isn't a valid ISO date. The row
        // shows a dash instead and still fills in everything else.
        arrival.date = QStringLiteral("2026-3-5");
        arrival.added = 1;
        arrival.release = QStringLiteral("2.4");
        arrival.posts = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
        arrival.appId = QStringLiteral("b");
        const QList<TrackedApp> apps{cardsApp(QStringLiteral("a"), QStringLiteral("A")), cardsApp(QStringLiteral("b"), QStringLiteral("B"))};
        const ArrivalRowModel row = arrivalRow(arrival, true, apps);
        QCOMPARE(row.date, QStringLiteral("–"));
        QCOMPARE(row.app->id, QStringLiteral("b"));
        QCOMPARE(row.release, std::optional<QString>(QStringLiteral("v2.4")));
        // Three posts go in and only the first two come out, in their order.
        QCOMPARE(row.posts, (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
        // An id that isn't in the list leaves the row without an app instead of picking some other
        // one.
        arrival.appId = QStringLiteral("nobody");
        QVERIFY(!arrivalRow(arrival, true, apps).app);
    }

    void arrivalsEmpty()
    {
        QCOMPARE(arrivalsEmptyText(OverviewPeriod::quarter), QStringLiteral("No new ratings in the last 3 months."));
        // Only the first sentence is fixed here, so the text after it can change without breaking
        // the test.
        QVERIFY(arrivalsEmptyText(OverviewPeriod::all).startsWith(QStringLiteral("No new ratings since tracking began.")));
    }

    // "lows" lists the dates of the orange bars and "releases" the labels of the marks, so an
    // empty list means that none are expected. "from" is the caption under the axis and is absent
    // when there are no points.
    void periodChart_data()
    {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<std::vector<RatingsWeekPoint>>("points");
        QTest::addColumn<QString>("unitWord");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QStringList>("lows");
        QTest::addColumn<QStringList>("releases");
        QTest::addColumn<bool>("countLabels");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<std::optional<QString>>("from");
        QTest::newRow("no points") << QStringLiteral("week") << std::vector<RatingsWeekPoint>{} << QStringLiteral("week") << 0 << QStringList{}
                                   << QStringList{} << true << true << std::optional<QString>();
        // The limit is strict: 3.99 is low and 4.0 isn't. A bar without an average must not be
        // treated as an average of 0 and turn orange.
        QTest::newRow("orange under four only")
            << QStringLiteral("day")
            << std::vector<RatingsWeekPoint>{point("2026-03-01", 2, 3.99), point("2026-03-02", 1, 4.0), point("2026-03-03", 1)}
            << QStringLiteral("day") << 3 << QStringList{QStringLiteral("2026-03-01")} << QStringList{} << true << false
            << std::optional<QString>(QStringLiteral("From Mar 1 to today"));
        // The first date can't be read, so its bar and its release mark are dropped and the
        // caption starts with a dash. Its 5 ratings still count: the only other point has 0, yet
        // the chart isn't empty. A "quarter" bucket is counted in weeks.
        QTest::newRow("unreadable week: no bar, no mark, still counted")
            << QStringLiteral("quarter") << std::vector<RatingsWeekPoint>{point("2026-3-1", 5, std::nullopt, QStringLiteral("2.4")), point("2026-03-09", 0)}
            << QStringLiteral("week") << 1 << QStringList{} << QStringList{} << true << false << std::optional<QString>(QStringLiteral("From – to today"));
        // "Empty" means that no ratings came in, not that there are no points. The bar and the
        // release mark are still made.
        QTest::newRow("zeros are empty") << QString() << std::vector<RatingsWeekPoint>{point("2026-03-02", 0, std::nullopt, QStringLiteral("2.4"))}
                                         << QStringLiteral("week") << 1 << QStringList{} << QStringList{QStringLiteral("v2.4")} << true << true
                                         << std::optional<QString>(QStringLiteral("From Mar 2 to today"));
    }
    void periodChart()
    {
        QFETCH(QString, bucket);
        QFETCH(std::vector<RatingsWeekPoint>, points);
        PeriodRange range;
        range.bucket = bucket;
        range.points = points;
        const PeriodChartModel model = periodChartModel(range);
        QTEST(model.unitWord, "unitWord");
        QTEST(int(model.bars.size()), "bars");
        QStringList lows, releases;
        for (const PeriodBar &bar : model.bars) {
            if (bar.low)
                lows << bar.date.date().toString(Qt::ISODate);
        }
        for (const PeriodReleaseMark &mark : model.releases)
            releases << mark.label;
        QTEST(lows, "lows");
        QTEST(releases, "releases");
        QTEST(model.countLabels, "countLabels");
        QTEST(model.empty, "empty");
        QTEST(model.from, "from");
    }

    // Checks both sides of the limit: 40 bars still carry their counts and 41 don't.
    void periodChartCountLabelLimit()
    {
        for (int count : {40, 41}) {
            PeriodRange range;
            range.bucket = QStringLiteral("day");
            // The text behind qPrintable lives only until the end of this statement, which is
            // enough because point() copies it. Real calendar days make every point readable, so
            // each one yields a bar.
            for (int i = 0; i < count; ++i)
                range.points.push_back(point(qPrintable(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate)), 1));
            QCOMPARE(periodChartModel(range).countLabels, count == 40);
        }
    }

    // The longer the span, the wider the step between marks. The year is written on the first mark
    // and on the first mark of each new year. 14 months from November 2024 in steps of two give
    // positions 0, 2 and so on up to 12, which makes seven labels.
    void monthMarks_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("14 months: every second")
            << 14 << QStringList{QStringLiteral("Nov 2024"), QStringLiteral("Jan 2025"), QStringLiteral("Mar"), QStringLiteral("May"),
                                 QStringLiteral("Jul"), QStringLiteral("Sep"), QStringLiteral("Nov")};
        // The stride steps over January: the first mark of the new year carries it.
        QTest::newRow("15 months: every third")
            << 15 << QStringList{QStringLiteral("Nov 2024"), QStringLiteral("Feb 2025"), QStringLiteral("May"), QStringLiteral("Aug"),
                                 QStringLiteral("Nov")};
    }
    void monthMarks()
    {
        QFETCH(int, points);
        PeriodRange range;
        range.bucket = QStringLiteral("month");
        for (int i = 0; i < points; ++i)
            range.points.push_back(point(qPrintable(QDate(2024, 11, 1).addMonths(i).toString(Qt::ISODate)), 3));
        QStringList labels;
        for (const PeriodAxisMark &mark : periodChartModel(range).xMarks)
            labels << mark.label;
        QTEST(labels, "labels");
    }

    // Months over decades and centuries: no more marks than over three years, whole years apart past a year.
    void monthMarksOverCenturies_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("labels");
        // 1,200 months with one mark every ten years make ten marks. Each falls in a new year, so
        // each one carries its year.
        QTest::newRow("a century") << QDate(1925, 1, 1) << QDate(2024, 12, 1)
                                   << QStringList{QStringLiteral("Jan 1925"), QStringLiteral("Jan 1935"), QStringLiteral("Jan 1945"),
                                                  QStringLiteral("Jan 1955"), QStringLiteral("Jan 1965"), QStringLiteral("Jan 1975"),
                                                  QStringLiteral("Jan 1985"), QStringLiteral("Jan 1995"), QStringLiteral("Jan 2005"),
                                                  QStringLiteral("Jan 2015")};
        // From March 2021 to March 2025 is 48 months. Steps of five reach position 45, December
        // 2024, and the next one would be past the end, so there are ten marks.
        QTest::newRow("four years: every fifth month") << QDate(2021, 3, 1) << QDate(2025, 3, 1)
                                    << QStringList{QStringLiteral("Mar 2021"), QStringLiteral("Aug"), QStringLiteral("Jan 2022"),
                                                   QStringLiteral("Jun"), QStringLiteral("Nov"), QStringLiteral("Apr 2023"),
                                                   QStringLiteral("Sep"), QStringLiteral("Feb 2024"), QStringLiteral("Jul"),
                                                   QStringLiteral("Dec")};
        // An empty list skips the comparison of labels, so this row checks only the number of
        // marks. Year 9999 is the last one that Qt can write as an ISO date.
        QTest::newRow("the calendar's ends") << QDate(1, 1, 1) << QDate(9999, 12, 1) << QStringList();
    }
    void monthMarksOverCenturies()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, labels);
        PeriodRange range;
        range.bucket = QStringLiteral("month");
        // Only the two ends are given. The marks therefore have to come from the span between them
        // and not from the points, or the century would show two marks instead of ten.
        range.points.push_back(point(qPrintable(first.toString(Qt::ISODate)), 3));
        range.points.push_back(point(qPrintable(last.toString(Qt::ISODate)), 3));
        const std::vector<PeriodAxisMark> marks = periodChartModel(range).xMarks;
        // This cap holds for every row and is checked before the labels, so a step that is too
        // small for a long span fails here.
        QVERIFY(marks.size() <= 13);
        if (!labels.isEmpty()) {
            QStringList shown;
            for (const PeriodAxisMark &mark : marks)
                shown << mark.label;
            QCOMPARE(shown, labels);
        }
    }

    // The first entry sums all countries, 800 + 300 + 134 = 1,234, and has no value, which the
    // loop writes as "*". A divider separates it from the countries, whose value is their code.
    void countryPickerMenu()
    {
        const std::vector<RatingsCountryRating> countries{{QStringLiteral("us"), 800, std::nullopt},
                                                          {QStringLiteral("de"), 300, std::nullopt},
                                                          {QStringLiteral("fr"), 134, std::nullopt}};
        QStringList texts;
        for (const MenuPickerEntry &entry : countryPickerEntries(countries))
            texts << (entry.divider ? QStringLiteral("---") : entry.text + QLatin1Char('=') + entry.value.value_or(QStringLiteral("*")));
        QCOMPARE(texts, (QStringList{QStringLiteral("All countries  1,234=*"), QStringLiteral("---"), QStringLiteral("🇺🇸 United States  800=us"),
                                     QStringLiteral("🇩🇪 Germany  300=de"), QStringLiteral("🇫🇷 France  134=fr")}));
        QCOMPARE(countryPickerCaption(QStringLiteral("de")), QStringLiteral("Only Germany"));
        // A code without a known country name is shown in capitals instead of leaving the caption
        // blank.
        QCOMPARE(countryPickerCaption(QStringLiteral("zz")), QStringLiteral("Only ZZ"));
        QCOMPARE(countryPickerCaption(std::nullopt), QStringLiteral("Every App Store country"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the .moc file has to be included
// here, after the class. Without it the meta-object code would be missing when linking.
VELMORA_TEST_GUILESS_MAIN(tst_RatingsCards)
#include "tst_RatingsCards.moc"
