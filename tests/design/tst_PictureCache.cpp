#include "design/PictureCache.h"
#include "design/Symbols.h"
#include "support/TestMain.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QTest>

using namespace velmora;

namespace tst_picturecache {

struct Look
{
    QString name;
    QRect rect;
    QColor fill;
    qreal ratio = 1;
};

// An image of `look.ratio` device pixels a point, white, with the look's picture drawn into it; `paints`
// counts how often the picture itself was painted.
QImage drawn(const Look &look, int &paints)
{
    QImage image(QSize(100, 100) * look.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawCachedPicture(painter, look.rect, look.name, {look.fill}, [&](QPainter &picture) {
        ++paints;
        picture.fillRect(QRect(QPoint(0, 0), look.rect.size()), look.fill);
    });
    painter.end();
    return image;
}

} // namespace tst_picturecache

Q_DECLARE_METATYPE(tst_picturecache::Look)

class TestPictureCache final : public QObject
{
    Q_OBJECT

private slots:
    void init() { QPixmapCache::clear(); }

    // A look drawn again is copied; anything the picture depends on that changes paints it afresh, so a
    // theme switch or a resize never shows a stale picture.
    void paintsOncePerLook_data()
    {
        QTest::addColumn<tst_picturecache::Look>("second");
        QTest::addColumn<int>("paints");
        const tst_picturecache::Look first{QStringLiteral("card"), QRect(10, 10, 30, 20), Qt::red};
        QTest::newRow("the same look elsewhere") << tst_picturecache::Look{first.name, first.rect.translated(40, 50), first.fill} << 1;
        QTest::newRow("another colour") << tst_picturecache::Look{first.name, first.rect, Qt::blue} << 2;
        QTest::newRow("another size") << tst_picturecache::Look{first.name, first.rect.adjusted(0, 0, 1, 0), first.fill} << 2;
        QTest::newRow("another name") << tst_picturecache::Look{QStringLiteral("chip"), first.rect, first.fill} << 2;
        QTest::newRow("another pixel ratio") << tst_picturecache::Look{first.name, first.rect, first.fill, 2} << 2;
    }

    void paintsOncePerLook()
    {
        QFETCH(tst_picturecache::Look, second);
        QFETCH(int, paints);
        int painted = 0;
        tst_picturecache::drawn({QStringLiteral("card"), QRect(10, 10, 30, 20), Qt::red}, painted);
        const QImage image = tst_picturecache::drawn(second, painted);
        QCOMPARE(painted, paints);
        // What is copied is the second look's picture, where the second look asked for it.
        const QRect device(second.rect.topLeft() * second.ratio, second.rect.size() * second.ratio);
        QCOMPARE(image.pixelColor(device.topLeft()), second.fill);
        QCOMPARE(image.pixelColor(device.bottomRight()), second.fill);
        QCOMPARE(image.pixelColor(device.bottomRight() + QPoint(1, 1)), QColor(Qt::white));
        QCOMPARE(image.pixelColor(device.topLeft() - QPoint(1, 1)), QColor(Qt::white));
    }

    // A retired page takes the pictures drawn up to its retiring with it once it is destroyed, not
    // before (it may still paint until then); what the next page draws stays.
    void picturesLeaveWithTheirRetiredPage()
    {
        int painted = 0;
        const tst_picturecache::Look old{QStringLiteral("card"), QRect(0, 0, 40, 30), Qt::red};
        const tst_picturecache::Look next{QStringLiteral("chip"), QRect(0, 0, 20, 10), Qt::blue};
        tst_picturecache::drawn(old, painted);
        auto *page = new QObject;
        dropPicturesWith(page);
        tst_picturecache::drawn(next, painted);
        tst_picturecache::drawn(old, painted);
        QCOMPARE(painted, 2);

        delete page;
        tst_picturecache::drawn(next, painted);
        QCOMPARE(painted, 2);
        const QImage image = tst_picturecache::drawn(old, painted);
        QCOMPARE(painted, 3);
        QCOMPARE(image.pixelColor(5, 5), old.fill);
    }

    // A page that shows a symbol's icon at a button's size, made and retired again and again, leaves
    // Qt's pixmap cache as one visit left it: nothing of a retired page's icons stays behind to push
    // out what other pictures the cache holds.
    void symbolIconsLeaveWithTheirRetiredPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::newRow("smaller than its own") << QSize(16, 16) << 1.0 << QIcon::Normal;
        QTest::newRow("larger than its own") << QSize(40, 40) << 1.0 << QIcon::Normal;
        QTest::newRow("two device pixels a point") << QSize(16, 16) << 2.0 << QIcon::Normal;
        QTest::newRow("disabled") << QSize(16, 16) << 1.0 << QIcon::Disabled;
    }

    void symbolIconsLeaveWithTheirRetiredPage()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QIcon::Mode, mode);
        const int limit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(64);
        QPixmap other(32, 32);
        other.fill(Qt::green);
        QPixmapCache::insert(QStringLiteral("another picture"), other);
        for (int visit = 0; visit < 100; ++visit) {
            auto *page = new QObject;
            const QPixmap shown = symbolIcon(QStringLiteral("eye"), 13, Qt::red).pixmap(size, ratio, mode);
            QVERIFY(!shown.isNull());
            QVERIFY(shown.width() <= size.width() * ratio);
            dropPicturesWith(page);
            delete page;
        }
        const bool otherKept = QPixmapCache::find(QStringLiteral("another picture"), nullptr);
        QPixmapCache::setCacheLimit(limit);
        QVERIFY(otherKept);
    }
};

VELMORA_TEST_MAIN(TestPictureCache)
#include "tst_PictureCache.moc"
