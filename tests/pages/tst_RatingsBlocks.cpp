#include "pages/ratings/ByCountry.h"
#include "pages/ratings/CountryPicker.h"
#include "pages/ratings/PeriodChart.h"
#include "pages/ratings/RatingsHeadline.h"
#include "pages/ratings/RatingsInsightRow.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Rivals.h"
#include "RatingsFixture.h"
#include "support/FedBlock.h"
#include "support/FixtureLoader.h"
#include "support/LabelClashes.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::ratings;

namespace ratings_blocks_test {

using BlockCase = velmora::test::FedBlockCase;
using velmora::test::blockPicture;

template<class Block>
BlockCase blockCase(typename Block::Input a, typename Block::Input b)
{
    return velmora::test::fedBlockCase<Block>(std::move(a), std::move(b));
}

Payload payloadA()
{
    return test::loadFixture<Payload>(QJsonValue(test::ratingsPayload()));
}

// A's figures moved, its optional lines gone or come, a country picked: the same keys throughout.
Payload payloadB()
{
    Payload b = payloadA();
    b.average = 4.4;
    b.reviewStars = {0, 0, 1, 1, 12};
    b.selected = QStringLiteral("us");
    b.countries.front().count = 75;
    if (b.range) {
        b.range->added = 1;
        b.range->addedBefore.reset();
        b.range->average.reset();
        b.range->bucket = QStringLiteral("day");
        b.range->points.push_back(RatingsWeekPoint{QStringLiteral("2026-03-03"), 0, 3, 3.2, QStringLiteral("2.5")});
        b.range->countries.front().added = 11;
        b.range->countries.front().average = 3.9;
    }
    return b;
}

BlockCase ratingsBlockCase(const QString &name)
{
    const Payload a = payloadA();
    Payload b = payloadB();
    if (name == u"headline")
        return blockCase<RatingsHeadline>(ratingsHeadlineTexts(a, 0, OverviewPeriod::month), ratingsHeadlineTexts(b, 2, OverviewPeriod::all));
    if (name == u"country picker")
        return blockCase<CountryPicker>({a.countries, std::nullopt}, {b.countries, QStringLiteral("de")});
    if (name == u"by country")
        return blockCase<ByCountry>(ByCountry::inputOf(a, OverviewPeriod::month), ByCountry::inputOf(b, OverviewPeriod::week));
    if (name == u"rivals") {
        // B: the own count moves, Trailbook gains, a third rival comes.
        Payload two = a;
        two.rivals.push_back(RivalRating{QStringLiteral("r2"), QStringLiteral("Trailbook"), std::nullopt, false, 300, 4.2, 10, std::nullopt});
        Payload three = two;
        three.rivals.front().count = 120;
        three.rivals.back().count = 340;
        three.rivals.push_back(RivalRating{QStringLiteral("r3"), QStringLiteral("Pocket Field Guide"), std::nullopt, false, 80, 4.1, std::nullopt,
                                           std::nullopt});
        return blockCase<Rivals>(Rivals::inputOf(two, OverviewPeriod::month), Rivals::inputOf(three, OverviewPeriod::all));
    }
    if (name == u"period chart")
        return blockCase<PeriodChart>(periodRangeOf(a), periodRangeOf(b));
    if (name == u"insights") {
        // The release did worse this time: the same findings with other words.
        Payload worse = a;
        worse.releases.front().after = 2;
        worse.releases.front().afterStars = 3.1;
        return blockCase<RatingsInsightRow>(ratingsInsights(a, {}, OverviewPeriod::month), ratingsInsights(worse, {}, OverviewPeriod::month));
    }
    return {};
}

// The block made from B in a window of its own: its picture at `size`, and its size hint.
std::pair<QImage, QSize> freshBlock(const BlockCase &c, QSize size)
{
    QWidget window;
    QWidget *fresh = c.fresh();
    fresh->setParent(&window);
    window.show();
    QCoreApplication::sendPostedEvents();
    const QImage picture = blockPicture(fresh, size);
    return {picture, fresh->sizeHint()};
}

} // namespace ratings_blocks_test

using namespace ratings_blocks_test;

class tst_RatingsBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Fed its own input, a block of the ratings page makes and deletes nothing; fed new figures for the
    // same keys, it keeps every widget and looks exactly like a block made from them.
    void feedingUpdatesInPlace_data()
    {
        QTest::addColumn<QString>("block");
        for (const char *name : {"headline", "country picker", "by country", "period chart", "insights"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void feedingUpdatesInPlace()
    {
        QFETCH(QString, block);
        velmora::test::checkFedInPlace(ratingsBlockCase(block), QSize(560, 40));
    }

    // The rivals card keeps a row per rival: a rival that comes gets a row, the others keep theirs and
    // show their new figures; fed back, the newcomer's row goes and the card looks as it did.
    void rivalsKeepTheirRows()
    {
        const BlockCase c = ratingsBlockCase(QStringLiteral("rivals"));
        QWidget window;
        QWidget *fed = c.make();
        fed->setParent(&window);
        window.show();
        const QSize size = fed->sizeHint().expandedTo(QSize(360, 40));
        const QImage before = blockPicture(fed, size);

        test::WidgetCensus census(fed);
        c.feedB(fed);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QVERIFY(!census.born().isEmpty());
        QCOMPARE(blockPicture(fed, size), freshBlock(c, size).first);

        c.feedA(fed);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(blockPicture(fed, size), before);
    }

    // A release on the tallest bar, and two in neighbouring weeks: the versions move up a row clear of
    // the count over the bar and of each other, and the plot makes room for that row.
    void periodVersionsKeepClearOfCounts_data()
    {
        QTest::addColumn<QStringList>("releases"); // per week, empty for none
        QTest::addColumn<bool>("secondRow");
        QTest::newRow("none over a low bar") << QStringList{QString(), QStringLiteral("2.0"), QString(), QString()} << false;
        QTest::newRow("one over the tallest bar") << QStringList{QString(), QString(), QStringLiteral("2.4"), QString()} << true;
        QTest::newRow("two in neighbouring weeks")
            << QStringList{QStringLiteral("12.4.1"), QStringLiteral("13.1.0"), QString(), QString()} << true;
    }
    void periodVersionsKeepClearOfCounts()
    {
        QFETCH(QStringList, releases);
        QFETCH(bool, secondRow);
        PeriodRange range;
        range.bucket = QStringLiteral("week");
        const std::int64_t added[] = {30, 8, 40, 12};
        for (int i = 0; i < 4; ++i) {
            RatingsWeekPoint point;
            point.week = QDate(2026, 1, 5).addDays(7 * i).toString(Qt::ISODate);
            point.added = added[i];
            point.average = 4.5;
            if (!releases[i].isEmpty())
                point.release = releases[i];
            range.points.push_back(point);
        }
        // Four weeks on a narrow plot: bars about 30 points apart.
        PeriodChartPlot plot(periodChartModel(range));
        plot.resize(160, 150);
        const QList<velmora::chart::PlacedLabel> labels = plot.placedLabels();
        QCOMPARE(velmora::test::labelClashes(labels), QStringList());
        const auto versions = std::count_if(labels.cbegin(), labels.cend(),
                                            [](const velmora::chart::PlacedLabel &label) { return label.role == velmora::chart::LabelRole::mark; });
        QCOMPARE(versions, releases.size() - releases.count(QString()));
        QCOMPARE(plot.plotRect().top() > 18, secondRow);
    }

    // Readers hear each bar as a node of the plot, in order, naming its period and its count, and
    // whether it averaged under 4 stars; the node lies over the bar.
    void periodBarsAreNodesThatSayWhatTheyShow_data()
    {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("weeks") << QStringLiteral("week")
                               << QStringList{QStringLiteral("Week of Jan 5, 2026: 30 new ratings"),
                                              QStringLiteral("Week of Jan 12, 2026: 1 new rating, averaging under 4 stars"),
                                              QStringLiteral("Week of Jan 19, 2026: 0 new ratings")};
        QTest::newRow("days") << QStringLiteral("day")
                              << QStringList{QStringLiteral("Jan 5, 2026: 30 new ratings"),
                                             QStringLiteral("Jan 12, 2026: 1 new rating, averaging under 4 stars"),
                                             QStringLiteral("Jan 19, 2026: 0 new ratings")};
        QTest::newRow("months") << QStringLiteral("month")
                                << QStringList{QStringLiteral("January 2026: 30 new ratings"),
                                               QStringLiteral("January 2026: 1 new rating, averaging under 4 stars"),
                                               QStringLiteral("January 2026: 0 new ratings")};
    }
    void periodBarsAreNodesThatSayWhatTheyShow()
    {
        QFETCH(QString, bucket);
        QFETCH(QStringList, names);
        PeriodRange range;
        range.bucket = bucket;
        const std::int64_t added[] = {30, 1, 0};
        const double averages[] = {4.5, 3.2, 4.8};
        for (int i = 0; i < 3; ++i) {
            RatingsWeekPoint point;
            point.week = QDate(2026, 1, 5).addDays(7 * i).toString(Qt::ISODate);
            point.added = added[i];
            point.average = averages[i];
            range.points.push_back(point);
        }
        QWidget window;
        auto *plot = new PeriodChartPlot(periodChartModel(range), &window);
        plot->resize(400, 150);
        window.show();
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(plot);
        QVERIFY(node);
        QStringList heard;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *bar = node->child(i);
            heard << bar->text(QAccessible::Name);
            QCOMPARE(bar->role(), QAccessible::StaticText);
            QVERIFY(node->rect().contains(bar->rect()));
        }
        QCOMPARE(heard, names);
    }
};

VELMORA_TEST_MAIN(tst_RatingsBlocks)
#include "tst_RatingsBlocks.moc"
