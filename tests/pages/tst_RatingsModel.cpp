/*
 * Checks the texts and small calculations behind the ratings page without building any widget.
 * Each test takes the decoded fixture, a hand-made PeriodRange or plain values, changes the fields
 * that matter and compares what the text functions return. The period is passed beside the data,
 * because the same numbers read differently for a week, a month or all time, and some texts are
 * absent for the longer periods.
 */
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/ReviewRow.h"
#include "pages/ratings/Reviews.h"
#include "pages/ratings/Rivals.h"
#include "RatingsFixture.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::ratings;

namespace {

ratings::Payload ratingsFixture()
{
    return test::loadFixture<ratings::Payload>(QJsonValue(test::ratingsPayload()));
}

// Sets just the four fields the delta functions are tested on; the others keep the defaults of
// PeriodRange.
PeriodRange rangeOf(std::int64_t added, std::optional<std::int64_t> before, std::optional<double> average = std::nullopt,
                    std::optional<double> averageBefore = std::nullopt)
{
    PeriodRange r;
    r.added = added;
    r.addedBefore = before;
    r.average = average;
    r.averageBefore = averageBefore;
    return r;
}

} // namespace

class tst_RatingsModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test. The expected strings hold English month and
    // country names and grouped digits such as 1,234, so the machine's own locale must not decide
    // them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A whole average keeps one decimal and others get two, so 4.5 becomes 4.50. The star form
    // rounds to one decimal and drops it when it is zero.
    void averageAndStarTexts()
    {
        QCOMPARE(ratingsAverageText(4.0), QStringLiteral("4.0"));
        QCOMPARE(ratingsAverageText(4.567), QStringLiteral("4.57"));
        QCOMPARE(ratingsAverageText(4.5), QStringLiteral("4.50"));
        QCOMPARE(ratingsAverageText(std::nullopt), QStringLiteral("–"));
        QCOMPARE(starsAverageText(4.56), QStringLiteral("4.6★"));
        QCOMPARE(starsAverageText(4.0), QStringLiteral("4★"));
    }

    // Halves round up and the result stays within 0 to 5: 4.5 fills five stars, 7.0 also five,
    // -2.0 none. NaN needs its own answer, since converting it to an integer is undefined.
    void stars_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("filled");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("just under a half") << 0.49 << 0;
        QTest::newRow("a half") << 0.5 << 1;
        QTest::newRow("four and a half") << 4.5 << 5;
        QTest::newRow("above five") << 7.0 << 5;
        QTest::newRow("negative") << -2.0 << 0;
        QTest::newRow("not finite") << qQNaN() << 0;
    }

    void stars()
    {
        QFETCH(double, value);
        QFETCH(int, filled);
        QCOMPARE(filledStars(value), filled);
    }

    void tileDeltas()
    {
        QCOMPARE(newRatingsDelta(rangeOf(7, 7), OverviewPeriod::week)->text, QStringLiteral("Same as the 7 days before"));
        const ChangeResult up = *newRatingsDelta(rangeOf(9, 7), OverviewPeriod::week);
        QCOMPARE(up.text, QStringLiteral("▲ 2 vs the 7 days before"));
        QCOMPARE(up.good, std::optional<bool>(true));
        // For a year there is no comparison, even though the range holds a count for the period
        // before.
        QVERIFY(!newRatingsDelta(rangeOf(9, 7), OverviewPeriod::year));
        // 4.62 - 4.40 = 0.22, shown as 0.2.
        QCOMPARE(averageDelta(rangeOf(1, 1, 4.62, 4.40), OverviewPeriod::month)->text, QStringLiteral("▲ 0.2★ vs the 30 days before"));
        // The averages differ by 0.04, which vanishes at one decimal, so the text says they are
        // the same instead of showing a change of 0.0.
        QCOMPARE(averageDelta(rangeOf(1, 1, 4.30, 4.34), OverviewPeriod::month)->text, QStringLiteral("Same as the 30 days before"));
    }

    void tiles()
    {
        ratings::Payload p = ratingsFixture();
        // The counts add up to 20, so the last one gives 14 / 20 = 70% five-star reviews. The low
        // count is 1, so the third entry, 2, is not part of it.
        p.reviewStars = {1, 0, 2, 3, 14};
        std::vector<GrowthTile> tiles = ratingsTiles(p, OverviewPeriod::month);
        QCOMPARE(tiles.at(0).value, QStringLiteral("+12"));
        QCOMPARE(tiles.at(2).note, std::optional<QString>(QStringLiteral("70% 5 stars, 1 low")));
        QCOMPARE(tiles.at(3).note, std::optional<QString>(QStringLiteral("in line with apps that ask")));
        p.range->added = -3; // more removed than added: no plus in front of the minus
        // A rate of 4.99 already gets the low wording, while the fixture's own rate above is in
        // line.
        p.range->per1kDownloads = 4.99;
        tiles = ratingsTiles(p, OverviewPeriod::month);
        QCOMPARE(tiles.at(0).value, QStringLiteral("-3"));
        QCOMPARE(tiles.at(3).note, std::optional<QString>(QStringLiteral("low: ask in the app")));
        // All time has no earlier period to compare with: the first tile changes its label and
        // shows the last new day, and the second loses its note.
        tiles = ratingsTiles(p, OverviewPeriod::all);
        QCOMPARE(tiles.at(0).label, QStringLiteral("Ratings"));
        QCOMPARE(tiles.at(0).note, std::optional<QString>(QStringLiteral("last new Mar 9")));
        QVERIFY(!tiles.at(1).note);
    }

    void headline()
    {
        ratings::Payload p = ratingsFixture();
        RatingsHeadlineTexts h = ratingsHeadlineTexts(p, 2, OverviewPeriod::month);
        QCOMPARE(h.title, QStringLiteral("Last 30 days · all countries"));
        QCOMPARE(h.average, std::optional<double>(4.5));
        // The number of apps passed in ends the sentence.
        QCOMPARE(h.basis, QStringLiteral("from 12 new ratings and 15 written reviews in the last 30 days across 2 apps"));
        QCOMPARE(h.change, std::optional<QString>(QStringLiteral("▲ 3 more than the 30 days before")));
        QCOMPARE(h.changeTail, QStringLiteral(" · 4.0 all time from 100"));

        // Without new ratings the headline falls back to the all-time average and count, although
        // the range still holds its own average of 4.5.
        p.range->added = 0;
        p.selected = QStringLiteral("de");
        h = ratingsHeadlineTexts(p, 0, OverviewPeriod::month);
        QCOMPARE(h.title, QStringLiteral("Last 30 days · Germany"));
        QCOMPARE(h.average, std::optional<double>(4.0));
        QCOMPARE(h.basis, QStringLiteral("all time, from 100 ratings"));
        QCOMPARE(h.change, std::optional<QString>(QStringLiteral("No new ratings in the last 30 days")));

        // A negative sum with no earlier count is stated plainly, with neither arrow nor
        // comparison.
        p.range->added = -2;
        p.range->addedBefore.reset();
        p.range->average.reset();
        QCOMPARE(ratingsHeadlineTexts(p, 0, OverviewPeriod::week).change, std::optional<QString>(QStringLiteral("-2 new in the last 7 days")));
        QVERIFY(!ratingsHeadlineTexts(p, 0, OverviewPeriod::all).change);
    }

    void countryShare()
    {
        ratings::Payload p = ratingsFixture();
        // The total is 6 + 3 + 1 = 10, so the leading country has 6 / 10 = 60%.
        p.range->countries = {{QStringLiteral("us"), 6, {}}, {QStringLiteral("de"), 3, {}}, {QStringLiteral("fr"), 1, {}}};
        QCOMPARE(countryShareSentence(p, OverviewPeriod::month),
                 std::optional<QString>(QStringLiteral("United States gave 60% of new ratings in the last 30 days.")));
        // With each country at zero there is no total to divide by, so the sentence says that
        // nothing came in.
        for (RatingsCountryAdd &c : p.range->countries)
            c.added = 0;
        QCOMPARE(countryShareSentence(p, OverviewPeriod::month), std::optional<QString>(QStringLiteral("No new ratings in the last 30 days.")));
        QVERIFY(!countryShareSentence(p, OverviewPeriod::all));
    }

    // A payload without a range still gets one, built as a month in week buckets. The country
    // entries do not add up to its total: the first holds 60 while the whole range holds 12.
    void rangeFromThirtyDayFields()
    {
        ratings::Payload p = ratingsFixture();
        p.range.reset();
        const PeriodRange r = periodRangeOf(p);
        QCOMPARE(r.period, QStringLiteral("month"));
        QCOMPARE(r.bucket, QStringLiteral("week"));
        QCOMPARE(r.added, std::int64_t(12));
        QCOMPARE(r.downloads, std::optional<std::int64_t>(2000));
        QCOMPARE(r.countries.size(), std::size_t(2));
        QCOMPARE(r.countries.front().added, std::int64_t(60));
    }

    void emptyStateNeedsNoAppWithACount()
    {
        // The merged count is unset in both checks, so the answer has to come from the counts of
        // the single apps.
        ratings::Payload merged = ratingsFixture();
        merged.count.reset();
        ratings::Payload newApp = merged;
        RatingsParts parts{{TrackedApp{}, newApp}, {TrackedApp{}, ratingsFixture()}};
        QVERIFY(ratingsHasCount(merged, parts)); // one app just added does not blank the others
        parts.back().data.count.reset();
        QVERIFY(!ratingsHasCount(merged, parts));
    }

    void reviewListAndFolding()
    {
        std::vector<Review> reviews;
        for (int i = 0; i < 150; ++i) {
            Review r;
            r.id = QString::number(i);
            // Odd indexes get five stars, which makes 75 of the 150 and puts id 1 first.
            r.rating = i % 2 ? 5 : 3;
            reviews.push_back(r);
        }
        QCOMPARE(shownReviews(reviews, std::nullopt).size(), std::size_t(100));
        // The star filter must run before the cut at 100: the first 100 reviews hold only 50 with
        // five stars, yet 75 are expected.
        const std::vector<Review> fives = shownReviews(reviews, 5);
        QCOMPARE(fives.size(), std::size_t(75));
        QCOMPARE(fives.front().id, QStringLiteral("1"));
        QVERIFY(shownReviews(reviews, 1).empty());

        // The limit is inclusive: 240 characters still count as short.
        QVERIFY(!reviewIsLong(QString(240, QLatin1Char('a'))));
        QVERIFY(reviewIsLong(QString(241, QLatin1Char('a'))));
        QString emoji;
        for (int i = 0; i < 200; ++i)
            emoji += QStringLiteral("👍🏽");
        QVERIFY(!reviewIsLong(emoji)); // 200 characters however many code units

        // No author is set, so the line begins with Someone.
        Review r;
        r.country = QStringLiteral("us");
        r.reviewedAt = QStringLiteral("2024-03-05T10:00:00Z");
        r.version = QStringLiteral("2.4.1");
        QCOMPARE(reviewMetaLine(r), QStringLiteral("Someone · 🇺🇸 · Mar 5 · v2.4.1"));
        // One review takes the singular, and all time adds no period phrase.
        QCOMPARE(reviewsCountText(1, OverviewPeriod::all), QStringLiteral("1 written review"));
        QCOMPARE(reviewsCountText(1234, OverviewPeriod::month), QStringLiteral("1,234 written reviews in the last 30 days"));
    }

    void rivalGains()
    {
        QCOMPARE(gainedText(std::nullopt), QString());
        QCOMPARE(gainedText(0), QString());
        QCOMPARE(gainedText(7), QStringLiteral("+7"));
        // The minus here is U+2212, not the ASCII hyphen that the tile value -3 uses.
        QCOMPARE(gainedText(-3), QStringLiteral("\u22123"));
        // The smallest 64-bit value has no positive counterpart in its type, so the digits cannot
        // come from negating it.
        QCOMPARE(gainedText(std::numeric_limits<std::int64_t>::min()), QStringLiteral("\u22129223372036854775808"));
        QCOMPARE(rivalsGainedPhrase(OverviewPeriod::all), QStringLiteral("since tracking began"));
        QCOMPARE(rivalsGainedPhrase(OverviewPeriod::month), QStringLiteral("in the last 30 days"));
    }

    void footer()
    {
        ratings::Payload p = ratingsFixture();
        // A single country must read as singular.
        p.countries.resize(1);
        p.hasConnect = false;
        const std::vector<DataSourceItem> items = ratingsSourceItems(p);
        QCOMPARE(items.size(), std::size_t(2)); // one rival: no rivals line
        QCOMPARE(items.at(0).line, QStringLiteral("Star counts, 1 country"));
        QCOMPARE(items.at(1).title, QStringLiteral("Public feed"));
        QVERIFY(!items.at(1).fresh);
    }
};

Q_DECLARE_METATYPE(std::vector<qreal>)

VELMORA_TEST_GUILESS_MAIN(tst_RatingsModel)
#include "tst_RatingsModel.moc"
