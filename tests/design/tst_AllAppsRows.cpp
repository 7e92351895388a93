/*
 * Checks that rows with the same key, coming from one list per app, are joined into a single row
 * with the right totals, means and carried-over fields. The tests build small rows by hand, pass
 * them as lists to a merge function and read the result by position, which relies on the
 * first-seen key order that the first test pins down. Counts are added up, while rates are either
 * recomputed from sums or averaged by a weight such as events, downloads or new devices. Much of
 * the checking concerns absent values, which must stay distinct from zero. Expected means are
 * written out as formulas, so the weights that count can be read from them.
 */
#include "design/AllAppsRows.h"
#include "design/RowMerge.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

using Opt = std::optional<double>;
// Lets std::optional<double> travel through QTest's data table, where addColumn<Opt> and
// QFETCH(Opt, ...) need it as a known meta type.
Q_DECLARE_METATYPE(Opt)

namespace {

// A minimal row for testing the generic merge alone: its combined value is a text that spells out
// the folding order, which a plain sum would hide.
struct Tagged
{
    QString key;
    QString trail; // which rows were folded in, in order
    // QCOMPARE on whole vectors uses this, so a wrong position, key or trail each fails the
    // comparison.
    friend bool operator==(const Tagged &, const Tagged &) = default;
};

// Folds with the row gathered so far as `held` and the newcomer as `row`. For A1, B1 and C1 the
// trail grows to "A1+B1" and then "A1+B1+C1", so a swapped argument or another folding order shows
// up in the text.
std::vector<Tagged> foldTrail(const std::vector<std::vector<Tagged>> &lists)
{
    return mergeRowsByKey(lists, &Tagged::key, [](Tagged held, const Tagged &row) {
        held.trail += QLatin1Char('+') + row.trail;
        return held;
    });
}

// Skipping empty parts makes "" an empty list instead of a list with one empty string, which the
// "no payloads" and "no apps" rows depend on.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The least an app needs for appParts here. The id is "id-A" where the name is "A", so a lookup by
// name instead of id would find no payload.
struct PartApp
{
    QString id;
    QString name;
};

Tagged t(const char *key, const char *trail)
{
    return Tagged{QString::fromLatin1(key), QString::fromLatin1(trail)};
}
} // namespace

class TestAllAppsRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergeKeepsFirstSeenOrderAndFoldsLeft()
    {
        // No lists at all, and lists without rows, both give an empty result.
        QVERIFY(foldTrail({}).empty());
        QVERIFY(foldTrail({{}, {}}).empty());
        // A: [d2, d1], B: [d3, d1], C: [d1, d4, d3]
        const auto merged = foldTrail({{t("d2", "A2"), t("d1", "A1")}, {t("d3", "B3"), t("d1", "B1")},
                                       {t("d1", "C1"), t("d4", "C4"), t("d3", "C3")}});
        // d2 and d1 take their places from A, d3 from B and d4 from C. C lists d1 first, but that
        // does not move it: a later list only adds to the trail of a key already placed.
        const std::vector<Tagged> expected{t("d2", "A2"), t("d1", "A1+B1+C1"), t("d3", "B3+C3"), t("d4", "C4")};
        QCOMPARE(merged, expected);
        // Two rows of one key inside one list combine too.
        QCOMPARE(foldTrail({{t("k", "1"), t("k", "2")}}), std::vector<Tagged>{t("k", "1+2")});
    }

    void appPartsFollowThePagesOrderOfApps_data()
    {
        QTest::addColumn<QStringList>("appIds");
        QTest::addColumn<QStringList>("payloadIds");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no payloads") << words("A B") << words("") << words("");
        QTest::newRow("no apps") << words("") << words("A") << words("");
        // The payloads go in as C, then A, and a QHash promises no order anyway, so only walking
        // the apps gives A before C. B has no payload and gets no part.
        QTest::newRow("page order, not the map's") << words("A B C") << words("C A") << words("A=pA C=pC");
        QTest::newRow("payload of an unlisted app ignored") << words("A") << words("A Z") << words("A=pA");
        // The payload must remain in the map after its first use, or the second B would come out
        // without one.
        QTest::newRow("an app listed twice gets two parts") << words("B B") << words("B") << words("B=pB B=pB");
    }
    void appPartsFollowThePagesOrderOfApps()
    {
        QFETCH(QStringList, appIds);
        QFETCH(QStringList, payloadIds);
        QFETCH(QStringList, expected);
        QList<PartApp> apps;
        for (const QString &id : appIds)
            apps.append(PartApp{QStringLiteral("id-") + id, id});
        QHash<QString, QString> models;
        for (const QString &id : payloadIds)
            models.insert(QStringLiteral("id-") + id, QStringLiteral("p") + id);
        // Flattening each part to "name=data" lets one list comparison check the pairing, the
        // order and the number of parts.
        QStringList got;
        for (const auto &part : appParts(apps, models))
            got.append(part.app.name + QLatin1Char('=') + part.data);
        QCOMPARE(got, expected);
    }

    void dayPointsSumWhatIsPresent()
    {
        // The three lists stand for three apps with the same day. The middle one lacks downloads,
        // which must neither reset the sum nor end it: 3 + 4 = 7.
        const auto merged = mergeDayPoints({{{QStringLiteral("d"), 3.0, std::nullopt, 1.0, std::nullopt}},
                                            {{QStringLiteral("d"), std::nullopt, std::nullopt, 2.0, std::nullopt}},
                                            {{QStringLiteral("d"), 4.0, std::nullopt, std::nullopt, std::nullopt}}});
        QCOMPARE(merged.size(), std::size_t(1));
        QCOMPARE(merged[0].downloads, Opt(7.0));
        // Absent in all three rows, so the sum stays absent; a 0 here would claim a measured zero.
        QCOMPARE(merged[0].redownloads, Opt());
        QCOMPARE(merged[0].search, Opt(3.0));
        QCOMPARE(merged[0].top10, Opt());
    }

    // The rates given in the rows contradict their own figures on purpose: a says 0.9 where 40 /
    // 100 is 0.4. A merge that averaged or copied them would miss the expected values.
    void funnelRatesAreRecomputedFromSums()
    {
        const DLFunnelRow a{QStringLiteral("search"), QStringLiteral("Search"), 100.0, 40.0, 20.0, 0.9, 0.9};
        const DLFunnelRow b{QStringLiteral("search"), QStringLiteral("Other label"), 300.0, 20.0, std::nullopt, 0.1, 0.1};
        const DLFunnelRow c{QStringLiteral("search"), QStringLiteral("Third"), std::nullopt, 40.0, 30.0, 0.5, 0.5};
        const auto merged = mergeFunnelRows({{a}, {b}, {c}});
        QCOMPARE(merged.size(), std::size_t(1));
        // Labels differ between the rows of one key, and the first row's label wins.
        QCOMPARE(merged[0].label, QStringLiteral("Search"));
        QCOMPARE(merged[0].impressions, Opt(400.0));
        QCOMPARE(merged[0].pageViews, Opt(100.0));
        QCOMPARE(merged[0].downloads, Opt(50.0));
        // Each rate divides only over the rows that have both figures: b's impressions have no downloads
        // behind them, c's page views and downloads no impressions.
        QCOMPARE(merged[0].viewRate, Opt(60.0 / 400));
        // Conversion is downloads over impressions. Only a has both, so the result is 20 / 100,
        // although the merged row holds 50 downloads and 400 impressions.
        QCOMPARE(merged[0].conversion, Opt(20.0 / 100));

        // Zero impressions and absent impressions both leave nothing to divide by. The rate is
        // then absent, even though each row brought a rate of 1.0, while page views still add up
        // to 5 + 5 = 10.
        const DLFunnelRow zero{QStringLiteral("web"), QString(), 0.0, 5.0, 2.0, 1.0, 1.0};
        const DLFunnelRow none{QStringLiteral("web"), QString(), std::nullopt, 5.0, 2.0, 1.0, 1.0};
        const auto unrated = mergeFunnelRows({{zero}, {none}});
        QCOMPARE(unrated[0].viewRate, Opt());
        QCOMPARE(unrated[0].conversion, Opt());
        QCOMPARE(unrated[0].pageViews, Opt(10.0));
    }

    // Daily series of different lengths are lined up at their last entry, so the result is as long
    // as the longest one and the shorter ones begin later.
    void countryRowsAlignDailySeriesAndKeepShare()
    {
        const DLCountryRow a{QStringLiteral("us"), 10, 1, std::nullopt, 0.6, {1.0, 2.0, 3.0}};
        const DLCountryRow b{QStringLiteral("us"), 5, 2, 4.0, 0.3, {10.0, std::nullopt}};
        const DLCountryRow c{QStringLiteral("de"), 7, 0, std::nullopt, 0.9, {1.0}};
        const DLCountryRow d{QStringLiteral("us"), 1, 0, 2.0, 0.1, {std::nullopt, std::nullopt, std::nullopt, 5.0}};
        const auto merged = mergeCountryRows({{a}, {b, c}, {d}});
        QCOMPARE(merged.size(), std::size_t(2));
        QCOMPARE(merged[0].downloads, 16.0);
        QCOMPARE(merged[0].redownloads, 3.0);
        QCOMPARE(merged[0].prevDownloads, Opt(6.0));
        // Share stays that of the first row. Adding would give 0.6 + 0.3 + 0.1 = 1.0.
        QCOMPARE(merged[0].share, 0.6);
        // Slot by slot from the end: 3 + absent + 5 = 8, then 2 + 10 = 12, then 1 alone. The first
        // slot exists only in d, where it is absent, so it stays absent.
        QCOMPARE(merged[0].daily, (std::vector<Opt>{std::nullopt, 1.0, 12.0, 8.0}));
        QCOMPARE(merged[1], c); // only one app has it: unchanged
    }

    // The optional source map appears in the merged day as soon as one row has it, and rows
    // without it take nothing away.
    void marketingDaysAddSourcesOnlyWhenPresent()
    {
        MarketingDay a{QStringLiteral("d"), 1, 2, 3, 1.5, 1.0, std::nullopt};
        MarketingDay b{QStringLiteral("d"), 10, 0, 0, 2.0, 1.0, std::nullopt};
        MarketingDay c = b;
        c.sources = QMap<QString, Opt>{{QStringLiteral("ads"), 2.0}, {QStringLiteral("web"), std::nullopt}};
        MarketingDay d = b;
        d.sources = QMap<QString, Opt>{{QStringLiteral("ads"), 3.0}, {QStringLiteral("web"), std::nullopt}};
        const auto noSources = mergeMarketingDays({{a}, {b}});
        QCOMPARE(noSources[0].downloads, std::int64_t(11));
        QCOMPARE(noSources[0].salesUsd, 3.5);
        QVERIFY(!noSources[0].sources);
        // a has no sources, so the map starts with c and d is added to it: ads becomes 2 + 3 = 5,
        // while web, absent in both, stays absent.
        const auto merged = mergeMarketingDays({{a}, {c}, {d}});
        QCOMPARE(merged[0].downloads, std::int64_t(21));
        QVERIFY(merged[0].sources);
        QCOMPARE(merged[0].sources->value(QStringLiteral("ads")), Opt(5.0));
        QCOMPARE(merged[0].sources->value(QStringLiteral("web")), Opt());
    }

    // Combining two rows sets the platform map even if neither had one; a row that meets no
    // partner keeps it unset. The two cases are told apart by `alone` and `twoBare`.
    void promoDaysGainAnEmptyPlatformMapOnAnyCombination()
    {
        const MarketingPromoDay bare{QStringLiteral("d"), 2, std::nullopt, std::nullopt};
        const MarketingPromoDay alone{QStringLiteral("e"), 1, std::nullopt, std::nullopt};
        MarketingPromoDay tiktok{QStringLiteral("d"), 3, 4.0, QMap<QString, double>{{QStringLiteral("tiktok"), 3}}};
        const auto merged = mergePromoDays({{bare, alone}, {bare}, {tiktok}});
        QCOMPARE(merged[0].views, 7.0);
        QCOMPARE(merged[0].searchViews, Opt(4.0));
        QCOMPARE(merged[0].byPlatform, std::optional(QMap<QString, double>{{QStringLiteral("tiktok"), 3}}));
        // Key "e" occurs once, so its row passes through untouched, with the platform map still
        // unset.
        QCOMPARE(merged[1], alone);
        const auto twoBare = mergePromoDays({{bare}, {bare}});
        QVERIFY(twoBare[0].byPlatform && twoBare[0].byPlatform->isEmpty());
    }

    void patternsAndLiftsWeighByEvents()
    {
        const MarketingPattern a{QStringLiteral("k"), 3, 0.5, 0.2, std::nullopt, 1.0};
        const MarketingPattern b{QStringLiteral("k"), 1, std::nullopt, 0.6, std::nullopt, 0.0};
        const MarketingPattern c{QStringLiteral("k"), 4, 1.0, std::nullopt, std::nullopt, 0.0};
        const auto merged = mergePatterns({{a}, {b}, {c}});
        QCOMPARE(merged[0].events, std::int64_t(8));
        // b has no value, so its event does not weigh in the mean.
        QCOMPARE(merged[0].nicheClimbed, Opt((0.5 * 3 + 1.0 * 4) / 7));
        // Each field has its own weights: here c is the row without a value, so a's 3 events and
        // b's 1 count, giving 1.2 / 4 = 0.3.
        QCOMPARE(merged[0].crowdedClimbed, Opt((0.2 * 3 + 0.6 * 1) / 4));
        QCOMPARE(merged[0].nicheKept, Opt());
        // A value of 0.0 is present and does weigh: 1.0 * 3 over all 8 events.
        QCOMPARE(merged[0].crowdedKept, Opt(3.0 / 8));

        // Lifts hold a nested list of patterns that is merged by key in turn, with the events of
        // the nested rows as weights.
        const MarketingKindLift l1{QStringLiteral("video"), 2, {{QStringLiteral("x"), 1.0, 2.0, 2}}};
        const MarketingKindLift l2{QStringLiteral("video"), 6,
                                   {{QStringLiteral("y"), 5.0, 5.0, 1}, {QStringLiteral("x"), 3.0, std::nullopt, 6}}};
        const auto lifts = mergeKindLifts({{l1}, {l2}});
        QCOMPARE(lifts[0].events, std::int64_t(8));
        QCOMPARE(lifts[0].patterns.size(), std::size_t(2));
        // l2 lists y before x, yet x comes first because l1 already placed it.
        QCOMPARE(lifts[0].patterns[0].key, QStringLiteral("x"));
        QCOMPARE(lifts[0].patterns[0].events, std::int64_t(8));
        QCOMPARE(lifts[0].patterns[0].before, Opt((1.0 * 2 + 3.0 * 6) / 8));
        // Only l1 has this value, so it comes through as 2.0 and is not diluted by l2's 6 events.
        QCOMPARE(lifts[0].patterns[0].during, Opt(2.0));
        QCOMPARE(lifts[0].patterns[1].key, QStringLiteral("y"));
    }

    // The first of three apps lacks the value but has a large weight: the mean is over the two values
    // present, so that weight must not stay with the merged row and thin out the third app's value.
    void threeAppsWeighOnlyThePresentValues_data()
    {
        // The merges run while this table is built; the test body only compares two finished
        // values. A new merge function with weights needs just one more row here.
        QTest::addColumn<Opt>("merged");
        QTest::addColumn<Opt>("expected");
        const QString k = QStringLiteral("k");
        const Opt none;
        // This is 18 / 4 = 4.5. If the absent value's weight of 6 stayed in the running row, 4.0
        // would count at 8 and the result would be (4.0 * 8 + 5.0 * 2) / 10 = 4.2.
        const Opt overTwo = (4.0 * 2 + 5.0 * 2) / 4; // 4.0 and 5.0 at 2 each, after an absent value at 6

        QTest::newRow("pattern by events")
            << mergePatterns({{{k, 4, none, none, none, none}}, {{k, 3, 0.5, none, none, none}},
                              {{k, 4, 1.0, none, none, none}}})[0]
                   .nicheClimbed
            << Opt((0.5 * 3 + 1.0 * 4) / 7);
        QTest::newRow("lift value by events")
            << mergeKindLiftValues({{{k, none, 1.0, 6}}, {{k, 4.0, 1.0, 2}}, {{k, 5.0, 1.0, 2}}})[0].before
            << overTwo;
        // The same figures one level down: the weights must also last from app to app when the
        // patterns are merged inside their lifts.
        QTest::newRow("lift values across three apps' lifts")
            << mergeKindLifts({{{k, 6, {{k, none, 1.0, 6}}}}, {{k, 2, {{k, 4.0, 1.0, 2}}}},
                               {{k, 2, {{k, 5.0, 1.0, 2}}}}})[0]
                   .patterns[0]
                   .before
            << overTwo;
        QTest::newRow("rating country by count")
            << mergeRatingCountries({{{k, 6, none}}, {{k, 2, 4.0}}, {{k, 2, 5.0}}})[0].average << overTwo;
        QTest::newRow("week by count")
            << mergeRatingWeeks({{{k, 6, 0, none, {}}}, {{k, 2, 0, 4.0, {}}}, {{k, 2, 0, 5.0, {}}}})[0].average
            << overTwo;
        // Here the weight is the added number, the third field; the count before it is left absent
        // to show that it plays no part.
        QTest::newRow("range point by added")
            << mergeRatingRangePoints({{{k, {}, 6, none, {}}}, {{k, {}, 2, 4.0, {}}}, {{k, {}, 2, 5.0, {}}}})[0]
                   .average
            << overTwo;
        QTest::newRow("rating country add by added")
            << mergeRatingCountryAdds({{{k, 6, none}}, {{k, 2, 4.0}}, {{k, 2, 5.0}}})[0].average << overTwo;
        // Stars are always there; a word without reviews keeps its stars out of the mean.
        QTest::newRow("review word by reviews")
            << Opt(mergeReviewWords({{{k, 0, 1.0, false}}, {{k, 2, 4.0, false}}, {{k, 2, 5.0, false}}})[0].stars)
            << overTwo;
        // The first row's 1000 downloads must stay out: (2.0 * 100 + 4.0 * 100) / 200 = 3.0.
        QTest::newRow("source per 1000 by downloads")
            << mergeRevSources({{{k, k, 0, 0, 0, none, 1000}}, {{k, k, 0, 0, 0, 2.0, 100}},
                                {{k, k, 0, 0, 0, 4.0, 100}}})[0]
                   .per1000
            << Opt(3.0);
        QTest::newRow("retention by new devices")
            << mergeRetention({{{k, k, 100, {none, none, none}}}, {{k, k, 50, {0.5, none, none}}},
                               {{k, k, 150, {0.2, none, none}}}})[0]
                   .rates.d1
            << Opt((0.5 * 50 + 0.2 * 150) / 200);
        // The first row's 1000 impressions have no page views behind them; dividing by all 1200
        // would give 0.05 instead of 0.3.
        QTest::newRow("funnel view rate over rows with both figures")
            << mergeFunnelRows({{{k, k, 1000.0, none, none, none, none}}, {{k, k, 100.0, 20.0, none, none, none}},
                                {{k, k, 100.0, 40.0, none, none, none}}})[0]
                   .viewRate
            << Opt(60.0 / 200);
    }

    void threeAppsWeighOnlyThePresentValues()
    {
        QFETCH(Opt, merged);
        QFETCH(Opt, expected);
        QCOMPARE(merged, expected);
    }

    // The row with more search views supplies the posts and the top post together. The tracked
    // entry is handled apart: the first one met in list order is kept.
    void tikTokKeepsTheBiggerRowAndEarliestTracked()
    {
        const TikTokSearch a{QStringLiteral("t"), 10, 1, TikTokTopPost{QStringLiteral("a"), QStringLiteral("A"), {}},
                             std::nullopt};
        const TikTokSearch b{QStringLiteral("t"), 10, 2, TikTokTopPost{QStringLiteral("b"), QStringLiteral("B"), {}},
                             TikTokTracked{QStringLiteral("t"), 4}};
        const TikTokSearch c{QStringLiteral("t"), 50, 3, std::nullopt, TikTokTracked{QStringLiteral("t"), 9}};
        // Both have 10 views, and on a tie the earlier row stays, so posts is a's 1. Its missing
        // tracked entry is still filled in from b.
        const auto tie = mergeTikTokSearches({{a}, {b}});
        QCOMPARE(tie[0].posts, std::optional<std::int64_t>(1));
        QCOMPARE(tie[0].tracked->rank, std::optional<std::int64_t>(4));
        const auto three = mergeTikTokSearches({{a}, {b}, {c}});
        QCOMPARE(three[0].searchViews, 50.0);
        QCOMPARE(three[0].posts, std::optional<std::int64_t>(3));
        // c wins with 50 views and has no top post, so the merged row has none either; a's must
        // not appear beside c's numbers.
        QVERIFY(!three[0].topPost);
        // c brings its own tracked entry with rank 9, but b's was met earlier and stays.
        QCOMPARE(three[0].tracked->rank, std::optional<std::int64_t>(4));
    }

    void ratingsWeighAveragesByTheirOwnCounts()
    {
        using Int = std::optional<std::int64_t>;
        const RatingsWeekPoint a{QStringLiteral("w"), std::nullopt, 1, 3.0, std::nullopt};
        const RatingsWeekPoint b{QStringLiteral("w"), 5, 3, 4.2, QStringLiteral("2.0")};
        const RatingsWeekPoint c{QStringLiteral("w"), 2, 4, 5.0, QStringLiteral("3.0")};
        const auto weeks = mergeRatingWeeks({{a}, {b}, {c}});
        // Unlike downloads, a count with one unknown part is unknown as a whole, while the added
        // numbers still sum to 1 + 3 + 4 = 8.
        QCOMPARE(weeks[0].count, Int());
        QCOMPARE(weeks[0].added, std::int64_t(8));
        // The merged count is lost with a's, but b's average keeps b's weight against c's.
        QCOMPARE(weeks[0].average, Opt((4.2 * 5 + 5.0 * 2) / 7));
        // a has no release, so the first one present is taken, and c's later "3.0" does not
        // replace it.
        QCOMPARE(weeks[0].release, std::optional<QString>(QStringLiteral("2.0")));
        const auto points = mergeRatingRangePoints({{a}, {b}, {c}});
        // The same rows weighed by added instead of count: a's 3.0 now takes part, since its added
        // number is known.
        QCOMPARE(points[0].average, Opt((3.0 * 1 + 4.2 * 3 + 5.0 * 4) / 8));
        const auto complete = mergeRatingWeeks({{b}, {c}});
        QCOMPARE(complete[0].count, Int(7));

        const auto countries = mergeRatingCountries({{{QStringLiteral("us"), 2, 4.0}}, {{QStringLiteral("us"), 6, std::nullopt}},
                                                     {{QStringLiteral("us"), 2, 5.0}}});
        // The country without an average still counts towards the total of 10, but its 6 are left
        // out of the mean on the next line.
        QCOMPARE(countries[0].count, std::int64_t(10));
        QCOMPARE(countries[0].average, Opt((4.0 * 2 + 5.0 * 2) / 4));
        const auto adds = mergeRatingCountryAdds({{{QStringLiteral("us"), 1, 2.0}}, {{QStringLiteral("us"), 3, 4.0}}});
        QCOMPARE(adds[0].added, std::int64_t(4));
        QCOMPARE(adds[0].average, Opt(3.5));

        // With no reviews on either side there is no weight to divide by, so the first row's stars
        // remain. The tracked flag is set if either row has it.
        const auto words = mergeReviewWords({{{QStringLiteral("slow"), 0, 2.0, false}},
                                             {{QStringLiteral("slow"), 0, 5.0, true}}});
        QCOMPARE(words[0].reviews, std::int64_t(0));
        QCOMPARE(words[0].stars, 2.0);
        QVERIFY(words[0].tracked);
        const auto weighed = mergeReviewWords({{{QStringLiteral("ads"), 1, 1.0, false}}, {{QStringLiteral("ads"), 3, 5.0, false}}});
        QCOMPARE(weighed[0].stars, 4.0);
    }

    void revenueAndUsageRows()
    {
        const RevSource a{QStringLiteral("g"), QStringLiteral("Search"), 1, 10, 2, 5.0, 100};
        const RevSource b{QStringLiteral("g"), QStringLiteral("other"), 2, 20, 3, std::nullopt, 300};
        const RevSource c{QStringLiteral("g"), QStringLiteral("third"), 3, 30, 4, 1.0, 100};
        const auto sources = mergeRevSources({{a}, {b}, {c}});
        QCOMPARE(sources[0].label, QStringLiteral("Search"));
        QCOMPARE(sources[0].customers, 6.0);
        QCOMPARE(sources[0].proceeds, 60.0);
        QCOMPARE(sources[0].free, 9.0);
        QCOMPARE(sources[0].downloads, 500.0);
        // b has no figure, so its 300 downloads are in the total of 500 but not in this divisor:
        // 600 / 200 = 3.0.
        QCOMPARE(sources[0].per1000, Opt((5.0 * 100 + 1.0 * 100) / 200));

        const auto months = mergeRevMonths({{{QStringLiteral("m"), {{QStringLiteral("pro"), 1}}, 1}},
                                            {{QStringLiteral("m"), {{QStringLiteral("pro"), 2}, {QStringLiteral("lite"), 4}}, 6}}});
        // The plans of both months are united: pro adds up to 1 + 2, and lite, known to the second
        // only, is taken as it is.
        QCOMPARE(months[0].byPlan, (QMap<QString, double>{{QStringLiteral("pro"), 3}, {QStringLiteral("lite"), 4}}));
        QCOMPARE(months[0].total, 7.0);

        const UsageDay d1{QStringLiteral("d"), 1.0, std::nullopt, 2.0, std::nullopt, 1.0, std::nullopt};
        const UsageDay d2{QStringLiteral("d"), 2.0, std::nullopt, std::nullopt, 3.0, 1.0, std::nullopt};
        const auto days = mergeUsageDays({{d1}, {d2}});
        // Comparing the whole row covers the three ways two values meet: both present add up, one
        // present is kept, and none stays absent.
        QCOMPARE(days[0], (UsageDay{QStringLiteral("d"), 3.0, std::nullopt, 2.0, 3.0, 2.0, std::nullopt}));

        const auto periods = mergeUsagePeriods({{{QStringLiteral("w"), std::nullopt}}, {{QStringLiteral("w"), std::nullopt}}});
        QCOMPARE(periods[0].activeDevices, Opt());

        const UsageRetention r1{QStringLiteral("g"), QStringLiteral("Search"), 10, {0.5, 0.2, std::nullopt}};
        const UsageRetention r2{QStringLiteral("g"), QStringLiteral("x"), 30, {0.1, std::nullopt, 0.3}};
        const auto retention = mergeRetention({{r1}, {r2}});
        QCOMPARE(retention[0].label, QStringLiteral("Search"));
        QCOMPARE(retention[0].newDevices, 40.0);
        // Each rate is weighed over the rows that have it: d1 is (5 + 3) / 40 = 0.2, while d7 and
        // d30 each come from a single row and keep its value.
        QCOMPARE(retention[0].rates.d1, Opt((0.5 * 10 + 0.1 * 30) / 40));
        QCOMPARE(retention[0].rates.d7, Opt(0.2));
        QCOMPARE(retention[0].rates.d30, Opt(0.3));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAllAppsRows)
#include "tst_AllAppsRows.moc"
