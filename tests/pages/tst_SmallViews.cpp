/*
 * Tests small widgets and icon loading as a page sees them: texts and markup, a button click, a
 * delayed spinner and network requests. The text helpers are called directly, while the icon tests
 * run a CurlTransport against a FakeServer and count its requests to prove that an image is
 * fetched once. Timed behaviour is checked in two ways: QTRY macros poll for what must happen, and
 * a fixed qWait gives what must not happen the time to show itself.
 */
#include "design/PictureCache.h"
#include "design/PlainText.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/IconImageCache.h"
#include "pages/shared/RankMove.h"
#include "pages/shared/SmallViews.h"
#include "platform/CurlTransport.h"
#include "store/LoadingState.h"
#include "support/FakeServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Lets the tables use plain ints: 0 stands for an absent rank, so these tests cannot express a
// present rank of 0.
std::optional<qint64> rank(int value)
{
    return value ? std::optional<qint64>(value) : std::nullopt;
}

QByteArray pngBytes(int edge)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_SmallViews : public QObject
{
    Q_OBJECT

private slots:
    void rankMoves_data()
    {
        QTest::addColumn<int>("before"); // 0: not ranked
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("good");
        QTest::newRow("improved") << 12 << 5 << QStringLiteral("#12 → #5") << QStringLiteral("#12 → #5") << true;
        QTest::newRow("worse") << 5 << 12 << QStringLiteral("#5 → #12") << QStringLiteral("#5 → #12") << false;
        // The missing side reads "200+" in the chip style and as a dash in the sentence style.
        // Entering the ranks counts as good, dropping out as bad.
        QTest::newRow("new entry") << 0 << 8 << QStringLiteral("200+ → #8") << QStringLiteral("– → #8") << true;
        QTest::newRow("dropped out") << 8 << 0 << QStringLiteral("#8 → 200+") << QStringLiteral("#8 → –") << false;
        // No movement counts as good: 4 to 4 expects true.
        QTest::newRow("unchanged") << 4 << 4 << QStringLiteral("#4 → #4") << QStringLiteral("#4 → #4") << true;
    }
    void rankMoves()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, chip);
        QFETCH(QString, sentence);
        QFETCH(bool, good);
        QCOMPARE(rankMoveText(rank(before), rank(after), MissingRank::NotRanked), chip);
        QCOMPARE(rankMoveText(rank(before), rank(after), MissingRank::Dash), sentence);
        QCOMPARE(rankMoveIsGood(rank(before), rank(after)), good);
    }

    void chipWithoutRanksShowsTheTermAlone()
    {
        const QString html = SearchChip::html(QStringLiteral("<b>photo</b>"), std::nullopt, std::nullopt);
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;photo&lt;/b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("→")));
        // A label lays rich text out whole: a megabyte for a term goes in cut, with its ellipsis.
        const QString huge = SearchChip::html(QString(1 << 20, u'w'), 4, 2);
        // The term has 1,048,576 characters, so staying under this bound shows that it was cut.
        QVERIFY(huge.size() < 2 * kLongestShownText);
        QVERIFY(huge.contains(QString(QString(20, u'w') + QChar(0x2026))));
        // The cut takes characters from the term alone; the ranks after it survive.
        QVERIFY(huge.contains(QStringLiteral("→")));
    }

    void termTextKeepsTermsTogether()
    {
        const QString html = TermText::html({ { QStringLiteral("Climbing for <"), false, {}, {} },
                                              { QStringLiteral("photo editor"), true, 3, std::nullopt } },
                                            false, 13, 400);
        QVERIFY(html.contains(QStringLiteral("Climbing for &lt;")));
        // The space inside the term becomes a no-break space and narrow no-break spaces pad both
        // ends, so a line cannot break within the term.
        QVERIFY(html.contains(QStringLiteral("\u202Fphoto\u00A0editor\u202F")));
        QVERIFY(html.contains(QStringLiteral(">#3 → –<")));
    }

    void emptyStateButtonOnlyWithAction()
    {
        EmptyState plain(QStringLiteral("No apps"), QStringLiteral("Add one."), QStringLiteral("plus"));
        QVERIFY(!plain.findChild<QPushButton *>());
        bool ran = false;
        EmptyState withAction(QStringLiteral("No apps"), QStringLiteral("Add one."), QStringLiteral("plus"),
                              EmptyState::Action { QStringLiteral("Add app"), [&ran] { ran = true; } });
        QTest::mouseClick(withAction.findChild<QPushButton *>(), Qt::LeftButton);
        QVERIFY(ran);
    }

    void loadingStateWaitsBeforeShowing()
    {
        LoadingState quick;
        quick.show();
        QTest::qWait(100);
        quick.hide();
        QTest::qWait(400);
        // Hidden after 100 ms, the state is watched for 400 ms more, so a delay still running
        // after hide() would show its spinner here.
        QVERIFY(!quick.spinnerShown());

        LoadingState slow(320);
        slow.show();
        QVERIFY(!slow.spinnerShown());
        QTRY_VERIFY(slow.spinnerShown());
        QCOMPARE(slow.minimumHeight(), 320);
    }

    void iconsLoadOnlyWebImagesOnce()
    {
        FakeServer fake;
        fake.on("GET", "/icon.png", FakeReply::text(pngBytes(64), 200, "image/png"));
        fake.on("GET", "/huge.png", FakeReply::text(QByteArray(ImageCacheLimits {}.maxImageBytes + 10, 'x'), 200, "image/png"));
        IconImageCache cache(std::make_shared<CurlTransport>());

        // Declaration order matters: the icons are destroyed first, then the cache they point to,
        // then the server.
        AppStoreIcon local(QUrl(QStringLiteral("file:///etc/hostname")), 22, nullptr, &cache);
        AppStoreIcon none(std::nullopt, 22, nullptr, &cache);
        AppStoreIcon first(fake.url(QStringLiteral("icon.png")), 22, nullptr, &cache);
        AppStoreIcon second(fake.url(QStringLiteral("icon.png")), 14, nullptr, &cache);
        AppStoreIcon huge(fake.url(QStringLiteral("huge.png")), 22, nullptr, &cache);
        QTRY_VERIFY(first.hasImage() && second.hasImage());
        QTRY_COMPARE(fake.count("GET", "/huge.png"), 1);
        // The count only proves that the request arrived; the wait gives the oversized reply time
        // to be handled before the icon is expected to have no image.
        QTest::qWait(200);
        QVERIFY(!huge.hasImage());
        QVERIFY(!local.hasImage());
        QVERIFY(!none.hasImage());
        QCOMPARE(fake.count("GET", "/icon.png"), 1);
        QCOMPARE(first.size(), QSize(22, 22));

        AppStoreIcon later(fake.url(QStringLiteral("icon.png")), 30, nullptr, &cache);
        QVERIFY(later.hasImage()); // from memory, at once
        QCOMPARE(fake.count("GET", "/icon.png"), 1);
    }

    void designKitLookupLoadsEachIconOnce()
    {
        FakeServer fake;
        fake.on("GET", "/icon.png", FakeReply::text(pngBytes(64), 200, "image/png"));
        // Held by pointer so that the test can destroy the cache while the lookup still exists.
        auto cache = std::make_unique<IconImageCache>(std::make_shared<CurlTransport>());
        const AppIconLookup lookup = appIconLookup(cache.get());
        const QUrl url = fake.url(QStringLiteral("icon.png"));

        // Repaints while it loads ask for nothing more; file addresses are never fetched.
        QVERIFY(lookup(url).isNull());
        QVERIFY(lookup(url).isNull());
        QVERIFY(lookup(QUrl(QStringLiteral("file:///etc/hostname"))).isNull());
        QTRY_VERIFY(!lookup(url).isNull());
        QCOMPARE(lookup(url).size(), QSize(64, 64));
        QCOMPARE(fake.count("GET", "/icon.png"), 1);

        // The picture a page painted from the image leaves with the page; the image stays, so the next
        // page gets its picture without asking again.
        const QString key = QStringLiteral("velmora-app-icon:") + url.toString(QUrl::FullyEncoded);
        // QPixmapCache is shared by the whole process and keyed by string, so the test must build
        // the same key as the lookup to find the picture.
        QVERIFY(QPixmapCache::find(key, nullptr));
        auto *page = new QObject;
        // Must come before the delete: it ties the painted pictures to the page, whose destruction
        // then removes them.
        dropPicturesWith(page);
        delete page;
        QVERIFY(!QPixmapCache::find(key, nullptr));
        QCOMPARE(lookup(url).size(), QSize(64, 64));
        QCOMPARE(fake.count("GET", "/icon.png"), 1);

        // The lookup was made from a bare pointer to this cache. After the reset it has to return
        // a null image without touching the freed object.
        cache.reset();
        QVERIFY(lookup(fake.url(QStringLiteral("other.png"))).isNull()); // a lookup outliving its cache
    }

    void sparkBouncesOncePerId()
    {
        Top10Spark calm(QStringLiteral("calm"), true);
        calm.show();
        Top10Spark first(QStringLiteral("k1"), false);
        // Both sparks have the same id and so share one bounce. Which of the two takes it is left
        // open, hence the sum below.
        Top10Spark second(QStringLiteral("k1"), false);
        first.show();
        second.show();
        QTRY_VERIFY(Top10Spark::bouncedIds().contains(QStringLiteral("k1")));
        QTest::qWait(300);
        QCOMPARE(first.bounces() + second.bounces(), 1);
        QCOMPARE(calm.bounces(), 0);
        // A spark built with true neither bounces nor records its id.
        QVERIFY(!Top10Spark::bouncedIds().contains(QStringLiteral("calm")));
    }
};

VELMORA_TEST_MAIN(tst_SmallViews)
#include "tst_SmallViews.moc"
