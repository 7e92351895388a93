/*
 * Checks the functions that put marketing data into words and order: number texts, event titles,
 * post links, keyword sentences, growth totals and the posts subtitle. A test with a _data twin
 * runs once per row of the table that twin fills and reads its columns back by name, so names and
 * types must match on both sides. The small builders above the class fill in just enough of a
 * move, event or day for one rule to show. Number texts follow the default locale, which
 * initTestCase sets before the first table is built.
 */
#include "pages/posts/MarketingSorts.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::posts;

namespace {

using OptDouble = std::optional<double>;
using OptText = std::optional<QString>;

// The id doubles as the term, and the tests compare ids alone. By default the later move is steady
// with no delta, so the first move decides the order unless a row says otherwise.
KeywordMove move(const QString &id, const QString &during, std::optional<std::int64_t> duringDelta,
                 const QString &after = QStringLiteral("steady"), std::optional<std::int64_t> afterDelta = {})
{
    KeywordMove m;
    m.keywordId = id;
    m.term = id;
    m.duringMove = during;
    m.duringDelta = duringDelta;
    m.afterMove = after;
    m.afterDelta = afterDelta;
    return m;
}

Event eventOf(const QString &kind, const QStringList &overlapKinds, int posts = 0)
{
    Event e;
    e.kind = kind;
    for (const QString &k : overlapKinds)
        e.overlaps.push_back(Overlap{QStringLiteral("o"), QStringLiteral("2026-03-01"), k, k});
    for (int i = 0; i < posts; ++i)
        e.posts.push_back(CampaignPost{QString::number(i), QStringLiteral("x"), QStringLiteral("t"), {}, {}, {}});
    return e;
}

// An absent map means the day has no source split, which is a different case from a map that holds
// null values; growthTotals uses both.
Day sourcedDay(std::optional<QMap<QString, std::optional<double>>> sources)
{
    Day d;
    d.date = QStringLiteral("2026-03-01");
    d.downloads = 4;
    d.sources = std::move(sources);
    return d;
}

} // namespace

class tst_MarketingTexts final : public QObject
{
    Q_OBJECT

private slots:
    // Grouping commas and decimal points follow the default locale, so without this a row such as
    // $1,234 would depend on the machine. QtTest runs it before the data functions, which matters
    // because numbers_data formats its texts while adding the rows.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void dayFormatterReadsStrictDays()
    {
        QCOMPARE(mktDayFormatter().parse(u"2024-03-05"), QDate(2024, 3, 5));
        // Month and day need two digits with nothing after them; a missing zero or a trailing time
        // gives an empty result.
        QVERIFY(!mktDayFormatter().parse(u"2024-03-5"));
        QVERIFY(!mktDayFormatter().parse(u"2024-03-05T00"));
        QCOMPARE(mktDayFormatter().format(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("count below a thousand") << mktCountText(999) << QStringLiteral("999");
        QTest::newRow("negative count") << mktCountText(-5) << QStringLiteral("-5");
        QTest::newRow("count of a thousand") << mktCountText(1000) << QStringLiteral("1.0K");
        // The raw count picks the format: 9999 is below 10000 and keeps one decimal, and 9.999
        // then rounds up to 10.0K.
        QTest::newRow("count just below ten thousand") << mktCountText(9999) << QStringLiteral("10.0K");
        QTest::newRow("ten thousand") << mktCountText(10000) << QStringLiteral("10K");
        QTest::newRow("half rounds away") << mktCountText(10500) << QStringLiteral("11K");
        QTest::newRow("no millions") << mktCountText(1234567) << QStringLiteral("1235K");
        // 9223372036854775.807 thousands round up to a last digit of 6, so the top of the range
        // must get through without overflow.
        QTest::newRow("largest count") << mktCountText(std::numeric_limits<std::int64_t>::max()) << QStringLiteral("9223372036854776K");
        QTest::newRow("percent absent") << mktPercentText({}) << QStringLiteral("n/a");
        // -0.4 percent rounds to zero and must lose its sign, or the text would read -0%.
        QTest::newRow("percent near zero below") << mktPercentText(-0.004) << QStringLiteral("0%");
        QTest::newRow("percent half") << mktPercentText(0.125) << QStringLiteral("13%");
        QTest::newRow("percent 0.005") << mktPercentText(0.005) << QStringLiteral("1%");
        QTest::newRow("percent above one") << mktPercentText(1.5) << QStringLiteral("150%");
        // Not a number gives a dash while an absent share gives n/a, so the two cases stay apart.
        QTest::newRow("percent not finite") << mktPercentText(std::numeric_limits<double>::quiet_NaN()) << QStringLiteral("\u2013");
        // Below 100 the text keeps its cents, and that choice comes before rounding: 99.996
        // becomes 100.00 without switching to whole dollars.
        QTest::newRow("dollars near 100") << mktDollarsText(99.996) << QStringLiteral("$100.00");
        QTest::newRow("dollars cents") << mktDollarsText(12.34) << QStringLiteral("$12.34");
        QTest::newRow("dollars from 100") << mktDollarsText(1234) << QStringLiteral("$1,234");
        // The size picks the format, so -150 drops its cents like 150 would, and the minus goes
        // before the dollar sign.
        QTest::newRow("negative dollars") << mktDollarsText(-150) << QStringLiteral("-$150");
        QTest::newRow("dollars not finite") << mktDollarsText(std::numeric_limits<double>::infinity()) << QStringLiteral("\u2013");
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Taken together the rows rank giveaway above release, release above post, and post above a
    // kind the code doesn't know. An overlap is stronger if its kind ranks higher, so a post
    // doesn't outweigh another post.
    void eventWords_data()
    {
        QTest::addColumn<Event>("event");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("stronger");

        Event versioned = eventOf(QStringLiteral("release"), {QStringLiteral("giveaway")});
        versioned.release = CampaignRelease{QStringLiteral("2.1"), {}};
        Event unversioned = eventOf(QStringLiteral("release"), {QStringLiteral("post"), QStringLiteral("post")});
        unversioned.release = CampaignRelease{{}, {QStringLiteral("title")}};
        QTest::newRow("release with version, giveaway overlaps") << versioned << QStringLiteral("v2.1") << true;
        QTest::newRow("release without version, posts overlap") << unversioned << QStringLiteral("Metadata change") << false;
        QTest::newRow("release without release block") << eventOf(QStringLiteral("release"), {}) << QStringLiteral("Metadata change") << false;
        QTest::newRow("giveaway yields to nothing")
            << eventOf(QStringLiteral("giveaway"), {QStringLiteral("release"), QStringLiteral("post")}) << QStringLiteral("Giveaway") << false;
        // One stronger overlap is enough, even when a weaker one comes first in the list.
        QTest::newRow("post with one post under a release")
            << eventOf(QStringLiteral("post"), {QStringLiteral("post"), QStringLiteral("release")}, 1) << QStringLiteral("1 post") << true;
        QTest::newRow("post without posts, same kind only") << eventOf(QStringLiteral("post"), {QStringLiteral("post")})
                                                            << QStringLiteral("0 posts") << false;
        QTest::newRow("unknown kind yields to a post") << eventOf(QStringLiteral("ad"), {QStringLiteral("post")}, 3)
                                                       << QStringLiteral("3 posts") << true;
    }

    void eventWords()
    {
        QFETCH(Event, event);
        QFETCH(QString, title);
        QFETCH(bool, stronger);
        QCOMPARE(eventTitle(event), title);
        QCOMPARE(hasStrongerOverlap(event), stronger);
    }

    void labelsShowUnknownKeysAsSent()
    {
        QCOMPARE(mktLabel(mktPlatformLabels(), QStringLiteral("youtube")), QStringLiteral("YouTube"));
        QCOMPARE(mktLabel(mktPlatformLabels(), QStringLiteral("mastodon")), QStringLiteral("mastodon"));
        QCOMPARE(mktLabel(mktKindTitles(), QStringLiteral("giveaway")), QStringLiteral("Giveaways"));
    }

    // In these rows a link needs an http or https scheme and a host. The rest give an empty
    // result, so a script or file address leaves nothing to open.
    void postLinks_data()
    {
        QTest::addColumn<OptText>("url");
        QTest::addColumn<OptText>("link");

        QTest::newRow("https") << OptText(QStringLiteral("https://www.tiktok.com/@me/video/1")) << OptText(QStringLiteral("https://www.tiktok.com/@me/video/1"));
        QTest::newRow("http, upper-case scheme") << OptText(QStringLiteral("HTTP://example.com/a")) << OptText(QStringLiteral("http://example.com/a"));
        QTest::newRow("absent") << OptText() << OptText();
        QTest::newRow("javascript") << OptText(QStringLiteral("javascript:alert(1)")) << OptText();
        QTest::newRow("file") << OptText(QStringLiteral("file:///etc/passwd")) << OptText();
        QTest::newRow("no host") << OptText(QStringLiteral("https:///path")) << OptText();
        QTest::newRow("relative") << OptText(QStringLiteral("/video/1")) << OptText();
        // Without a scheme QUrl reads this as a relative path, not as a host.
        QTest::newRow("bare host") << OptText(QStringLiteral("example.com")) << OptText();
    }

    void postLinks()
    {
        QFETCH(OptText, url);
        QFETCH(OptText, link);
        const std::optional<QUrl> found = postLink(url);
        QCOMPARE(found ? OptText(found->toString()) : OptText(), link);
    }

    void keywordTexts()
    {
        QMap<QString, Crowding> crowding;
        const QString base = keywordImpactInfoText(crowding);
        QVERIFY(base.startsWith(QStringLiteral("How your keywords ranked")) && !base.contains(u'\n'));
        for (int i = 0; i < 3; ++i)
            crowding.insert(QString::number(i), Crowding{false, {}});
        QCOMPARE(keywordImpactInfoText(crowding),
                 base + QStringLiteral("\n\n0 of 3 keywords are crowded: 3 or more of the top 5 rivals have the exact "
                                       "phrase in their app name."));

        // The 3 that climbed is a sum of two counts in the summary, 2 and 1; the leading 5 is the
        // total they are measured against.
        QCOMPARE(keywordGroupClause(QStringLiteral("niche"), Summary{5, 2, 1, 1, 0, 1, {}}),
                 QStringLiteral("3 of 5 niche searches climbed and 1 fell"));
        QCOMPARE(keywordGroupClause(QStringLiteral("niche"), Summary{4, 0, 0, 0, 0, 0, {}}),
                 QStringLiteral("0 of 4 niche searches climbed and 0 fell"));
        // A total of 0 wins over the other counts, so the clause can't claim 3 of 0.
        QCOMPARE(keywordGroupClause(QStringLiteral("crowded"), Summary{0, 3, 2, 1, 1, 0, {}}),
                 QStringLiteral("no crowded searches ranked"));
    }

    void keywordMoveOrder_data()
    {
        QTest::addColumn<std::vector<KeywordMove>>("moves");
        QTest::addColumn<QStringList>("order");

        // A keyword that entered has no delta to compare, so the kind of move alone puts it ahead
        // of a climb of 40.
        QTest::newRow("entered before a big climb")
            << std::vector<KeywordMove>{move(QStringLiteral("up40"), QStringLiteral("up"), 40), move(QStringLiteral("in"), QStringLiteral("entered"), {})} << QStringList{QStringLiteral("in"), QStringLiteral("up40")};
        QTest::newRow("size not sign")
            << std::vector<KeywordMove>{move(QStringLiteral("down3"), QStringLiteral("down"), 3), move(QStringLiteral("up-7"), QStringLiteral("up"), -7)} << QStringList{QStringLiteral("up-7"), QStringLiteral("down3")};
        // Entered and dropped tie on the first move, so the later move decides: dropped beats a
        // climb of 2.
        QTest::newRow("then the move a week on")
            << std::vector<KeywordMove>{move(QStringLiteral("a"), QStringLiteral("entered"), {}, QStringLiteral("up"), 2), move(QStringLiteral("b"), QStringLiteral("dropped"), {}, QStringLiteral("dropped"))}
            << QStringList{QStringLiteral("b"), QStringLiteral("a")};
        // The sort has to be stable, or equal moves could trade places.
        QTest::newRow("equal moves keep payload order")
            << std::vector<KeywordMove>{move(QStringLiteral("x"), QStringLiteral("steady"), {}), move(QStringLiteral("y"), QStringLiteral("steady"), {}), move(QStringLiteral("z"), QStringLiteral("steady"), {})}
            << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        // The weights are 2 for the fall, 1 for the climb without a delta and 0 for steady, whose
        // delta of 9 is ignored.
        QTest::newRow("no delta weighs one")
            << std::vector<KeywordMove>{move(QStringLiteral("zero"), QStringLiteral("steady"), 9), move(QStringLiteral("bare"), QStringLiteral("up"), {}), move(QStringLiteral("two"), QStringLiteral("down"), 2)}
            << QStringList{QStringLiteral("two"), QStringLiteral("bare"), QStringLiteral("zero")};
        // The smallest 64-bit value has no positive counterpart, so plain negation would overflow;
        // its size must still rank below entered.
        QTest::newRow("most negative delta stays below entered")
            << std::vector<KeywordMove>{move(QStringLiteral("huge"), QStringLiteral("down"), std::numeric_limits<std::int64_t>::min()), move(QStringLiteral("in"), QStringLiteral("entered"), {})}
            << QStringList{QStringLiteral("in"), QStringLiteral("huge")};
    }

    void keywordMoveOrder()
    {
        QFETCH(std::vector<KeywordMove>, moves);
        QFETCH(QStringList, order);
        QStringList ids;
        for (const KeywordMove &m : orderedKeywordMoves(moves))
            ids << m.keywordId;
        QCOMPARE(ids, order);
    }

    void growthTotals()
    {
        using Sources = QMap<QString, std::optional<double>>;
        const GrowthTotals none = GrowthTotals::fromDays({});
        QCOMPARE(none, GrowthTotals{});

        // A source listed with a null value adds nothing, so there is no base for a share and it
        // stays absent instead of 0.
        const GrowthTotals nullsOnly = GrowthTotals::fromDays({sourcedDay(Sources{{QStringLiteral("search"), std::nullopt}})});
        QVERIFY(!nullsOnly.searchShare);

        // No source split and the largest count: adding the other day's 4 must stop at the maximum
        // instead of wrapping.
        Day big = sourcedDay({});
        big.downloads = std::numeric_limits<std::int64_t>::max();
        const GrowthTotals totals = GrowthTotals::fromDays(
            {sourcedDay(Sources{{QStringLiteral("search"), 3.0}, {QStringLiteral("browse"), 1.0}, {QStringLiteral("web_referrer"), std::nullopt}}), big});
        // 3 / (3 + 1): the share is taken over the known source values, not over all downloads, so
        // the day without a split doesn't dilute it.
        QCOMPARE(totals.searchShare, OptDouble(0.75));
        QCOMPARE(totals.downloads, std::numeric_limits<std::int64_t>::max());
    }

    void postsSubtitle_data()
    {
        QTest::addColumn<QList<OptDouble>>("estimates"); // one post each; nullopt: no impact entry
        QTest::addColumn<QString>("subtitle");

        QTest::newRow("no posts") << QList<OptDouble>{} << QStringLiteral("No posts in this range.");
        QTest::newRow("one download") << QList<OptDouble>{1.4} << QStringLiteral("1 post, the best brought an estimated 1 download.");
        // 0.49 rounds to 0, so the sentence leaves the best post out.
        QTest::newRow("below a half") << QList<OptDouble>{0.49} << QStringLiteral("1 post in range.");
        QTest::newRow("first without impact") << QList<OptDouble>{std::nullopt, 2.5}
                                              << QStringLiteral("2 posts, the best brought an estimated 3 downloads.");
        // The first post with an estimate counts as the best, so the caller has to pass the posts
        // in the right order. Here 0.2 rounds to 0 and the 40 behind it isn't used.
        QTest::newRow("best is the first estimate, not the largest") << QList<OptDouble>{0.2, 40.0} << QStringLiteral("2 posts in range.");
        // The parentheses matter: they make 1204 empty entries, while braces would make a list of
        // two.
        QTest::newRow("grouped") << QList<OptDouble>(1204, std::nullopt) << QStringLiteral("1,204 posts in range.");
    }

    void postsSubtitle()
    {
        QFETCH(QList<OptDouble>, estimates);
        QFETCH(QString, subtitle);
        std::vector<Post> posts;
        QMap<QString, PostImpact> impact;
        for (qsizetype i = 0; i < estimates.size(); ++i) {
            Post p;
            p.id = QString::number(i);
            posts.push_back(p);
            // A missing estimate leaves the post out of the map altogether, so the lookup has to
            // cope with an id it can't find.
            if (estimates[i])
                impact.insert(p.id, PostImpact{estimates[i], {}});
        }
        QCOMPARE(postsTableSubtitle(posts, impact), subtitle);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_MarketingTexts)
#include "tst_MarketingTexts.moc"
