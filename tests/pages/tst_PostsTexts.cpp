/*
 * Checks the short texts of the posts page: traits of a post, cut titles, numbers, changes, date
 * ranges and the lists of searches that moved. Small posts and events go straight into the text
 * functions, and the results are compared word for word. The tests run under a German default
 * locale, which shows which texts follow the user's number format and which keep a fixed English
 * one. cleanup puts US English back after each test.
 */
#include "pages/posts/PostsTexts.h"
#include "PostsFixture.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

// QTest::addColumn<Post> needs the type declared to Qt's meta-type system. The macro has to stand
// at global scope and before the first use, hence the full name.
Q_DECLARE_METATYPE(velmora::posts::Post)

// The page's names are brought in here only, so that they meet no other test compiled beside this one.
namespace posts_texts_test {

using namespace velmora;
using namespace velmora::posts;
using namespace velmora::test::postsfx;
using namespace Qt::Literals::StringLiterals;

namespace {

// latestStats stays empty unless a figure is given, so the tests also cover posts without any
// stats.
Post textsPost(const QString &platform, std::int64_t views, std::optional<double> saves = std::nullopt,
               std::optional<double> searchPct = std::nullopt)
{
    Post p = post(u"p"_s, platform, u"2024-03-01"_s, views);
    if (saves || searchPct) {
        p.latestStats = posts::PostStats{};
        p.latestStats->saves = saves;
        p.latestStats->searchPct = searchPct;
    }
    return p;
}

QStringList textsTraitTexts(const std::vector<Trait> &list)
{
    QStringList texts;
    for (const Trait &trait : list)
        texts << trait.text;
    return texts;
}

} // namespace

class tst_PostsTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void traitsOfAPost_data()
    {
        QTest::addColumn<Post>("post");
        QTest::addColumn<int>("platformPosts");
        QTest::addColumn<QStringList>("texts");
        // The median is 2,000 views, and 12345 / 2000 = 6.2 is shown as 6x. The next row has the
        // same views, but a median of two posts is too weak to compare with.
        QTest::newRow("6x median, strong") << textsPost(u"tiktok"_s, 12345) << 14 << QStringList{u"6x median"_s};
        QTest::newRow("median of 2 posts says nothing") << textsPost(u"tiktok"_s, 12345) << 2 << QStringList{};
        QTest::newRow("saves under 500 views") << textsPost(u"reddit"_s, 499, 40) << 14 << QStringList{};
        // 12 saves on 800 views are 12 / 800 x 1,000 = 15.0. The row above has more saves but
        // stays one view short of the 500 needed.
        QTest::newRow("saves rate") << textsPost(u"reddit"_s, 800, 12) << 14 << QStringList{u"15.0 saves per 1k"_s};
        QTest::newRow("search share below 25") << textsPost(u"reddit"_s, 100, std::nullopt, 40) << 14 << QStringList{};
        // 24.6 would round to 25 but is compared with the limit before rounding, so it shows
        // nothing. On reddit even the 40 above gives no search trait.
        QTest::newRow("tiktok search 24.6") << textsPost(u"tiktok"_s, 100, std::nullopt, 24.6) << 14 << QStringList{};
        QTest::newRow("tiktok search 25") << textsPost(u"tiktok"_s, 100, std::nullopt, 25) << 14 << QStringList{u"Search 25%"_s};
        // This post also qualifies for Tracked link, which comes fourth and is cut because at most
        // three traits are shown.
        Post everything = textsPost(u"tiktok"_s, 12345, 40, 30);
        everything.campaignToken = QStringLiteral("cmp");
        QTest::newRow("four traits, three shown") << everything << 14 << QStringList{u"6x median"_s, u"3.2 saves per 1k"_s, u"Search 30%"_s};
        Post offer = textsPost(u"x"_s, 10);
        offer.offerCode = QStringLiteral("SPRING");
        offer.campaignToken = QStringLiteral("cmp");
        QTest::newRow("offer code and tracked link") << offer << 14 << QStringList{u"Offer code"_s, u"Tracked link"_s};
    }

    void traitsOfAPost()
    {
        QFETCH(Post, post);
        QFETCH(int, platformPosts);
        QFETCH(QStringList, texts);
        const QMap<QString, PlatformMedian> medians{{post.platform, PlatformMedian{platformPosts, 2000}}};
        const std::vector<Trait> list = traits(post, medians);
        QCOMPARE(textsTraitTexts(list), texts);
        // value(0) gives an empty string when the list is empty, so rows without traits pass by
        // here safely.
        if (texts.value(0) == QLatin1String("6x median")) {
            QVERIFY(list.front().strong);
            // The figures keep a decimal point although the default locale is German.
            QCOMPARE(list.front().help, std::optional<QString>(u"12.3k views; the median TikTok post here has 2.0k (14 posts)"_s));
        }
        if (texts.value(0) == QLatin1String("15.0 saves per 1k"))
            QCOMPARE(list.front().help, std::optional<QString>(u"12 saves"_s));
    }

    void seriesTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("series");
        QTest::newRow("pt. 3") << u"Budget tips pt. 3"_s << true;
        // The word is found in any case and with the number directly after it. In the next row
        // other letters follow Part, so the 3 further on does not count.
        QTest::newRow("PART2") << u"PART2 of the guide"_s << true;
        QTest::newRow("letters between") << u"Partners day 3"_s << false;
    }

    void seriesTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, series);
        Post p = textsPost(u"x"_s, 1);
        p.title = title;
        QCOMPARE(textsTraitTexts(traits(p, {})).contains(QStringLiteral("Series")), series);
    }

    void shortTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortened");
        const QString exact = QString(60, QLatin1Char('a')) + QStringLiteral(" bcd");
        QTest::newRow("64 characters unchanged") << exact << exact;
        // The first 64 characters end inside tailword. Cutting at the last space leaves the a's
        // and a dash, and the dash goes too, so that the ellipsis follows a word.
        QTest::newRow("65: cut at the last space, trailing dash gone")
            << QString(58, QLatin1Char('a')) + QStringLiteral(" - tailword") << QString(58, QLatin1Char('a')) + QStringLiteral("…");
        QTest::newRow("trailing comma") << QString(50, QLatin1Char('a')) + QStringLiteral(", ") + QString(20, QLatin1Char('b'))
                                        << QString(50, QLatin1Char('a')) + QStringLiteral("…");
        QTest::newRow("no space: first 64") << QString(70, QLatin1Char('x')) << QString(64, QLatin1Char('x')) + QStringLiteral("…");
        // A flag is two code points and four QChars, so 64 flags have a size of 256 and still
        // count as 64. Cutting by QChar could split a flag in half.
        QTest::newRow("a flag is one character") << QStringLiteral("🇩🇪").repeated(64) << QStringLiteral("🇩🇪").repeated(64);
        QTest::newRow("65 flags") << QStringLiteral("🇩🇪").repeated(65) << QStringLiteral("🇩🇪").repeated(64) + QStringLiteral("…");
    }

    void shortTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, shortened);
        QCOMPARE(shortTitle(title, 64), shortened);
    }

    void numbers()
    {
        // Below 100,000 the text has one decimal, so 99.999 becomes 100.0k. From there on it has
        // none, and there is no step to millions.
        QCOMPARE(compactNumber(99999), QStringLiteral("100.0k"));
        QCOMPARE(compactNumber(100499), QStringLiteral("100k"));
        QCOMPARE(compactNumber(1234567), QStringLiteral("1235k"));
        QCOMPARE(compactNumber(-2500), QStringLiteral("-2.5k"));
        QCOMPARE(compactNumber(999.5), QStringLiteral("1.000")); // rounds into the user's grouping
        QCOMPARE(compactNumber(1e300), QStringLiteral("–"));
        QCOMPARE(compactNumberTrimmed(2000), QStringLiteral("2k"));
        QCOMPARE(compactNumberTrimmed(2500), QStringLiteral("2.5k"));
        QCOMPARE(compactNumberTrimmed(150500), QStringLiteral("151k"));
        QCOMPARE(compactNumberTrimmed(640), QStringLiteral("640"));
        // oneDecimal keeps English separators under the German locale, while estimateText below
        // groups the same number as ~1.235.
        QCOMPARE(oneDecimal(1234.5), QStringLiteral("1,234.5"));
        QCOMPARE(multipleText(2, 1.25), QStringLiteral("1.25x"));
        QCOMPARE(estimateText(0.49), QStringLiteral("–"));
        QCOMPARE(estimateText(1234.5), QStringLiteral("~1.235"));
        QCOMPARE(estimateText(1e30), QStringLiteral("–"));
    }

    void changes()
    {
        // There is no percentage of zero, so the result is empty.
        QCOMPARE(beforeAfterChange(0, 50), std::nullopt);
        // A rise of 0.4% rounds to zero, which reads as Same and has no direction.
        QCOMPARE(beforeAfterChange(100, 100.4), std::optional<ChangeResult>(ChangeResult{u"Same"_s, std::nullopt}));
        QCOMPARE(beforeAfterChange(100, 40), std::optional<ChangeResult>(ChangeResult{u"▼ 60%"_s, false}));
        QCOMPARE(beforeAfterChange(20, 25), std::optional<ChangeResult>(ChangeResult{u"▲ 25%"_s, true}));
        // The years appear when the two ends lie in different years. An end that cannot be read
        // becomes a dash and leaves the other end intact.
        QCOMPARE(rangeText(u"2023-12-28"_s, u"2024-01-26"_s), QStringLiteral("Dec 28, 2023 to Jan 26, 2024"));
        QCOMPARE(rangeText(u"2024-03-02"_s, u"2024-03-31"_s), QStringLiteral("Mar 2 to Mar 31"));
        QCOMPARE(rangeText(u"garbage"_s, u"2024-03-31"_s), QStringLiteral("– to Mar 31"));
        QCOMPARE(platformLabel(u"threads"_s), QStringLiteral("Threads"));
        QCOMPARE(platformLabel(u"tiktok"_s), QStringLiteral("TikTok"));
    }

    void climbsAndSlips()
    {
        PostsModel model;
        Event first = velmora::test::postsfx::event(u"e1"_s, u"2024-03-01"_s);
        // plan has no number, but entered counts as a climb, as dropped counts as a slip below.
        // idle has neither a number nor such a word and appears in no list.
        first.niche.keywords = {kwMove(u"habit"_s, 3), kwMove(u"notes"_s, -2), kwMove(u"plan"_s, std::nullopt, u"entered"_s), kwMove(u"idle"_s, std::nullopt, u"up"_s)};
        Event second = velmora::test::postsfx::event(u"e2"_s, u"2024-03-05"_s);
        second.crowded.keywords = {kwMove(u"habit"_s, 3), kwMove(u"notes"_s, 5), kwMove(u"diary"_s, 1)};
        Event third = velmora::test::postsfx::event(u"e3"_s, u"2024-03-09"_s);
        third.unclassified.keywords = {kwMove(u"diary"_s, 4), kwMove(u"plan"_s, std::nullopt, u"dropped"_s)};
        model.events = {first, second, third};

        const MovedSearches moved = movedSearches(model);
        // Searches stand in the order of their first climb, once each, and come from all three
        // groups of an event. notes and plan moved both ways and so are in both lists.
        QCOMPARE(moved.climbed, (QStringList{u"habit"_s, u"plan"_s, u"notes"_s, u"diary"_s}));
        QCOMPARE(moved.slipped, (QStringList{u"notes"_s, u"plan"_s}));

        const std::vector<TopClimb> climbs = topClimbs(model);
        // The list holds each search once, with its largest climb: 5, 4 and 3. plan entered
        // without a number and cannot be ranked.
        QCOMPARE(climbs.size(), std::size_t(3));
        QCOMPARE(climbs[0].move.term, QStringLiteral("notes"));
        QCOMPARE(climbs[0].event->id, QStringLiteral("e2"));
        QCOMPARE(climbs[1].move.term, QStringLiteral("diary")); // 1 then 4: the bigger climb wins
        QCOMPARE(climbs[1].event->id, QStringLiteral("e3"));
        QCOMPARE(climbs[2].move.term, QStringLiteral("habit")); // 3 then 3: the earlier event stays
        QCOMPARE(climbs[2].event->id, QStringLiteral("e1"));
    }
};

} // namespace posts_texts_test

using posts_texts_test::tst_PostsTexts;
// The macro is given the class name without its namespace, which the using line above makes
// possible.
VELMORA_TEST_MAIN(tst_PostsTexts)
#include "tst_PostsTexts.moc"
