/*
 * Checks two pure functions and their helpers: scrapeSubtitle, which finds an app's subtitle in a
 * product page's text, and differenceHash, which turns image bytes into a short brightness hash.
 * The scraper tries the itemDescription value, then an element whose class contains "subtitle",
 * then a subtitle near the app's name, and moves on when a candidate is rejected. Each data method
 * supplies rows for the test of the same name. Both functions return nothing on failure, which the
 * rows write as kNone.
 */
#include "checks/IconHash.h"
#include "checks/ProductPage.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace velmora;

namespace {

// PNG is lossless, so the pixels that get hashed are exactly those drawn by the test.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The edge lies at half the width. For a width of 90 it is at 45, and a ninth of the picture is 10
// pixels wide, so column 4 covers 40 to 49 and is half black, half white.
QImage halfBlackHalfWhite(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::black);
    return image;
}

// Stands for an absent result in the expected columns, so that nothing found and an empty string
// cannot be mistaken for each other.
const QString kNone = QStringLiteral("<none>");

} // namespace

class tst_ProductPage : public QObject
{
    Q_OBJECT

private slots:
    void subtitle_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("name"); // empty: no name given
        QTest::addColumn<QString>("expected");

        const QString element = QStringLiteral("<h2 class=\"product-header__subtitle\">Edit photos fast</h2>");
        QTest::newRow("itemDescription wins over the element")
            << QStringLiteral("<script>{\"itemDescription\":\"Snap and share\"}</script>") + element << QString() << QStringLiteral("Snap and share");
        QTest::newRow("element") << element << QString() << QStringLiteral("Edit photos fast");
        // One character over the limit of 30. The candidate is dropped, not shortened, and the
        // search goes on to the element.
        QTest::newRow("itemDescription of 31 falls through")
            << QStringLiteral("{\"itemDescription\":\"%1\"}").arg(QString(31, QLatin1Char('a'))) + element << QString() << QStringLiteral("Edit photos fast");
        QTest::newRow("itemDescription of 30 kept") << QStringLiteral("{\"itemDescription\":\"%1\"}").arg(QString(30, QLatin1Char('a'))) << QString()
                                                    << QString(30, QLatin1Char('a'));
        QTest::newRow("itemDescription over 120 does not match")
            << QStringLiteral("{\"itemDescription\":\"%1\"}").arg(QString(121, QLatin1Char('a'))) << QString() << kNone;
        // Two steps are checked: the JSON escape becomes a curly apostrophe, which is then
        // replaced by a straight one.
        QTest::newRow("json escape of a curly apostrophe") << QStringLiteral("{\"itemDescription\":\"Don\\u2019t wait\"}") << QString() << QStringLiteral("Don't wait");
        QTest::newRow("curly double quotes straightened") << QStringLiteral("<p class=\"subtitle\">“Best” app</p>") << QString()
                                                          << QStringLiteral("\"Best\" app");
        QTest::newRow("ampersand reference") << QStringLiteral("<p class=\"subtitle\">Photo &amp; Video</p>") << QString() << QStringLiteral("Photo & Video");
        QTest::newRow("upper-case markup") << QStringLiteral("<H2 CLASS=\"SUBTITLE big\">Loud</H2>") << QString() << QStringLiteral("Loud");
        QTest::newRow("tags inside the element") << QStringLiteral("<p class=\"app-subtitle\">\n  <span>Plan</span>   your\tday </p>") << QString()
                                                 << QStringLiteral("Plan your day");
        QTest::newRow("class not containing subtitle") << QStringLiteral("<h2 class=\"title\">Nope</h2>") << QString() << kNone;
        QTest::newRow("blank candidate rejected") << QStringLiteral("<p class=\"subtitle\">   </p>") << QString() << kNone;
        // Hex 41 and decimal 65 are both A. D800 is a surrogate and 99999999999 lies beyond the
        // last Unicode code point, so neither names a character and both stay as written.
        QTest::newRow("numeric references") << QStringLiteral("<p class=\"subtitle\">&#x41;&#65;&#xD800;&#99999999999;</p>") << QString()
                                            << QStringLiteral("AA&#xD800;&#99999999999;");
        QTest::newRow("upper-case X not a reference") << QStringLiteral("<p class=\"subtitle\">&#X41;</p>") << QString() << QStringLiteral("&#X41;");
        // Tags are removed before references are decoded. In the other order the decoded tag would
        // be stripped and only "Bold" would remain.
        QTest::newRow("escaped tag comes out as a tag") << QStringLiteral("<p class=\"subtitle\">&lt;b&gt;Bold</p>") << QString() << QStringLiteral("<b>Bold");

        // The first subtitle repeats the name and is passed over. The 1600 dots put the second
        // subtitle out of reach of the first name, so it is found only if the search starts again
        // at the second name.
        const QString nearName = QStringLiteral("...\"name\":\"Snapfix\",\"subtitle\":\"Snapfix\"...") + QString(1600, QLatin1Char('.'))
                                 + QStringLiteral("\"name\":\"Snapfix\",\"x\":1,\"subtitle\":\"Fix photos now\"");
        QTest::newRow("near name skips the name itself") << nearName << QStringLiteral("Snapfix") << QStringLiteral("Fix photos now");
        QTest::newRow("near name without a name") << nearName << QString() << kNone;
        QTest::newRow("near name beyond the window")
            << QStringLiteral("\"name\":\"Snapfix\"") + QString(1500, QLatin1Char('.')) + QStringLiteral("\"subtitle\":\"Too far\"") << QStringLiteral("Snapfix") << kNone;
        // The page's JSON writes the slash as \/, so the name has to be escaped in the same way
        // before it is searched for.
        QTest::newRow("name with a slash") << QStringLiteral("{\"name\":\"Photo\\/Video\",\"subtitle\":\"Edit both\"}") << QStringLiteral("Photo/Video")
                                           << QStringLiteral("Edit both");
        // An invalid escape spoils the whole string, so no part of it is returned.
        QTest::newRow("bad escape gives nothing") << QStringLiteral("{\"itemDescription\":\"bad \\q escape\"}") << QString() << kNone;
    }

    void subtitle()
    {
        QFETCH(QString, html);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const auto subtitle = scrapeSubtitle(html, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        QCOMPARE(subtitle.value_or(kNone), expected);
    }

    void subtitleLengthCountsCharactersAsSeen()
    {
        // 30 flags are 60 code points but 30 characters on screen.
        QString flags;
        for (int i = 0; i < 30; ++i)
            flags += QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8");
        // Each flag takes 4 UTF-16 units, so this string has a size of 120 and a limit based on
        // size() would refuse it. With one more character it is 31 long and rejected.
        QCOMPARE(normalizeSubtitle(flags), flags);
        QVERIFY(!normalizeSubtitle(flags + QStringLiteral("!")));
        QVERIFY(!normalizeSubtitle(std::nullopt));
        QVERIFY(!normalizeSubtitle(QString()));
    }

    void jsonStringHelpers()
    {
        QCOMPARE(escapeJSONString(QStringLiteral("a/b \"c\" \\ \n")), QStringLiteral("a\\/b \\\"c\\\" \\\\ \\n"));
        // Trimming follows decoding: the escaped line break at the end becomes real and is removed
        // together with the spaces.
        QCOMPARE(unescapeJSONString(QStringLiteral(" a\\/b\\n ")), QStringLiteral("a/b"));
        // A bare quote would end a JSON string early, so this text cannot be the inside of one.
        QVERIFY(!unescapeJSONString(QStringLiteral("a\"b")));
    }

    // The hash has two hex digits for each of 8 rows, with a bit set where a column is darker than
    // its right neighbour. With only 3→4 and 4→5 set, a row is 00011000, which is 18.
    void iconHash_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // Column 4 of 9 straddles the edge and is mid-grey: black < grey < white gives the pairs 3→4 and 4→5.
        QTest::newRow("half black, half white") << png(halfBlackHalfWhite(512, 512)) << QStringLiteral("m1:1818181818181818");
        QTest::newRow("odd size") << png(halfBlackHalfWhite(90, 80)) << QStringLiteral("m1:1818181818181818");
        // Equal neighbours set no bit, so a picture in one colour gives all zeros, which is a
        // valid hash and not a failure.
        QImage plain(64, 64, QImage::Format_RGB32);
        plain.fill(QColor(30, 144, 255));
        QTest::newRow("plain colour") << png(plain) << QStringLiteral("m1:0000000000000000");
        QImage clear(64, 64, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the drawing is complete
        // before the image is encoded.
        QPainter(&clear).fillRect(32, 0, 32, 64, Qt::white);
        QTest::newRow("transparent counts as black") << png(clear) << QStringLiteral("m1:1818181818181818");
        QTest::newRow("html error page") << QByteArray("<html><body>Not Found</body></html>") << kNone;
        QTest::newRow("empty") << QByteArray() << kNone;
    }

    void iconHash()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(differenceHash(bytes).value_or(kNone), expected);
    }

    void hugeImageRefusedBeforeDecoding()
    {
        // A tiny file that declares a 30000 by 30000 picture.
        QImage image(30000, 1, QImage::Format_Mono);
        image.fill(0);
        QByteArray bytes = png(image);
        // differenceHash also returns nothing for empty input, so without this check a failed
        // encoding would pass the next line unnoticed.
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!differenceHash(bytes));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_ProductPage)
#include "tst_ProductPage.moc"
