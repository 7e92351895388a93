/*
 * Paints the same card with paintCard and with paintCardShapes and requires the two images to
 * match in every pixel. A data row gives the geometry, colours, offset and clip; the test turns
 * them into a CardLook, paintedCard renders it once with each function, and firstDifference looks
 * for a mismatch. The dark appearance is shared state that outlives a data row, so it is set
 * before painting and reset after each one.
 */
#include "design/CardPainter.h"
#include "design/Palette.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace velmora;

namespace tst_cardpainter {

using Paint = std::function<void(QPainter &, const QRectF &, const CardLook &)>;

// The card painted into an image of the page's colour, as a widget paints it: translated to where the
// widget sits and clipped to what is exposed.
QImage paintedCard(const Paint &paint, QSize size, QPoint offset, const QRectF &panel, const CardLook &look, const QRect &exposed)
{
    // Four bytes per pixel, which firstDifference relies on when it reads the scan lines as QRgb.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the two images could differ where
    // nothing is painted.
    image.fill(RDColor::page.color());
    QPainter painter(&image);
    painter.translate(offset);
    // A null rectangle means no clip. The clip is set after the translation, so it is in the
    // widget's coordinates: with the offset (10, -100), a clip starting at (0, 150) starts at (10,
    // 50) in the image.
    if (!exposed.isNull())
        painter.setClipRect(exposed);
    paint(painter, panel, look);
    // Painting has to end before the image is handed back, since the painter still has it as its
    // device.
    painter.end();
    return image;
}

// The first pixel where the images differ by more than `tolerance` in a channel, as "x,y a b".
QString firstDifference(const QImage &a, const QImage &b, int tolerance)
{
    // Walks the size of `a` only and reads `b` at the same places, so both images must have the
    // same size and a 32-bit format; the test paints both with one size.
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = rowA[x];
            const QRgb pb = rowB[x];
            const int most = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb)),
                                       std::abs(qAlpha(pa) - qAlpha(pb))});
            // The limit itself still passes, so a tolerance of 0 asks for identical pixels. The
            // two values are printed in hexadecimal, alpha first.
            if (most > tolerance)
                return QStringLiteral("%1,%2 %3 %4").arg(x).arg(y).arg(pa, 8, 16).arg(pb, 8, 16);
        }
    }
    // An empty text means no difference, which is what the test compares against.
    return {};
}

} // namespace tst_cardpainter

class TestCardPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every data row, also after a failed one, so a dark row cannot colour
    // the next.
    void cleanup() { setDarkAppearance(false); }

    // Tall panels are painted in bands: rounded ends as shapes, the straight middle as fills. Whatever
    // the size, radius, border, offset or clip, the pixels are those of the whole shapes.
    void bandsPaintTheSamePixelsAsWholeShapes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("borderWidth");
        QTest::addColumn<qreal>("shadowBlur");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("exposed");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border"); // invalid: the resting border
        const QColor card = QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("tall card") << false << QRectF(4, 4, 300, 900) << 16.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("dark, no shadow colour") << true << QRectF(4, 4, 300, 900) << 16.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        // The two corner radii take 28 of the 45 pixels in height, which leaves only a short
        // straight middle.
        QTest::newRow("just taller than its ends") << false << QRectF(4, 4, 120, 45) << 14.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("small radius") << false << QRectF(4, 4, 200, 400) << 4.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("big radius") << false << QRectF(4, 4, 200, 400) << 24.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("fractional radius") << false << QRectF(4, 4, 200, 400) << 10.5 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("no border") << false << QRectF(4, 4, 200, 400) << 16.0 << 0.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("wide border") << false << QRectF(4, 4, 200, 400) << 16.0 << 2.0 << 1.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("no shadow") << false << QRectF(4, 4, 200, 400) << 16.0 << 1.0 << 0.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("wider shadow") << false << QRectF(6, 6, 200, 400) << 16.0 << 2.0 << 2.0 << QPoint() << QRect() << card << QColor();
        QTest::newRow("moved by its widget") << false << QRectF(4, 4, 200, 400) << 16.0 << 1.0 << 1.0 << QPoint(17, 23) << QRect() << card << QColor();
        // The panel covers y -96 to 504 in the image and the clip 50 to 350, so both rounded ends
        // lie outside and only the straight middle shows.
        QTest::newRow("partly exposed") << false << QRectF(4, 4, 200, 600) << 16.0 << 1.0 << 1.0 << QPoint(10, -100)
                                        << QRect(0, 150, 230, 300) << card << QColor();
        // The clip runs from y 560 to 620 and the panel ends at 604, so it cuts through the middle
        // and the bottom end at once. From x 50 to 150 it leaves out the corners themselves.
        QTest::newRow("exposed through its end") << false << QRectF(4, 4, 200, 600) << 16.0 << 1.0 << 1.0 << QPoint()
                                                 << QRect(50, 560, 100, 60) << card << QColor();
        QTest::newRow("coloured fill") << false << QRectF(4, 4, 200, 400) << 16.0 << 1.0 << 1.0 << QPoint() << QRect()
                                       << QColor(0xEF, 0xEB, 0xFA) << QColor();
        // Off the pixel grid or see-through, the card is painted as whole shapes.
        QTest::newRow("off the pixel grid") << false << QRectF(4.5, 4.25, 200, 400) << 16.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
        // With a half-transparent fill, a pixel painted twice would come out denser than one
        // painted once, so overlapping pieces would show.
        QTest::newRow("translucent fill") << false << QRectF(4, 4, 200, 400) << 16.0 << 1.0 << 1.0 << QPoint() << QRect()
                                          << QColor(255, 255, 255, 128) << QColor();
        QTest::newRow("see-through border") << false << QRectF(4, 4, 200, 400) << 8.0 << 1.0 << 0.0 << QPoint() << QRect()
                                            << RDColor::page.color() << RDColor::border.color(0.5);
        QTest::newRow("see-through border, shadowed") << false << QRectF(4, 4, 200, 400) << 16.0 << 2.0 << 1.0 << QPoint(3, 5)
                                                      << QRect(0, 100, 240, 200) << card << QColor(0, 0, 0, 40);
        // At 30 pixels the panel is lower than its two radii of 16 together, so there is no
        // straight part between the ends.
        QTest::newRow("short card") << false << QRectF(4, 4, 200, 30) << 16.0 << 1.0 << 1.0 << QPoint() << QRect() << card << QColor();
    }

    void bandsPaintTheSamePixelsAsWholeShapes()
    {
        QFETCH(bool, dark);
        QFETCH(QRectF, panel);
        QFETCH(qreal, radius);
        QFETCH(qreal, borderWidth);
        QFETCH(qreal, shadowBlur);
        QFETCH(QPoint, offset);
        QFETCH(QRect, exposed);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        // Comes before the look is built and the page colour is read in paintedCard, so that both
        // belong to the same appearance.
        setDarkAppearance(dark);
        CardLook look = restingCardLook(radius);
        look.borderWidth = borderWidth;
        look.shadowBlur = shadowBlur;
        look.fill = fill;
        if (border.isValid())
            look.border = border;
        // The 40 pixels beyond the panel leave room for its shadow and for the offsets in the
        // table, the largest being (17, 23).
        const QSize size(int(panel.right()) + 40, int(panel.bottom()) + 40);
        const QImage banded = tst_cardpainter::paintedCard(paintCard, size, offset, panel, look, exposed);
        const QImage whole = tst_cardpainter::paintedCard(paintCardShapes, size, offset, panel, look, exposed);
        // Comparing texts instead of a yes or no makes a failure print the first differing pixel
        // and both its values.
        QCOMPARE(tst_cardpainter::firstDifference(banded, whole, 0), QString());
        // The card was painted at all: its middle row shows the fill.
        const QPoint inside = (panel.center() + offset).toPoint();
        // Two images without a card would also match, hence this check. It is left out under a
        // clip, which may not reach the centre, and for a translucent fill, which blends with the
        // page and no longer equals `fill`.
        if (exposed.isNull() && fill.alpha() == 255)
            QCOMPARE(banded.pixelColor(inside), fill);
    }
};

VELMORA_TEST_MAIN(TestCardPainter)
#include "tst_CardPainter.moc"
