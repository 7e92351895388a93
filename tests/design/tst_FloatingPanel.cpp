#include "design/FloatingPanel.h"
#include "design/Palette.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace velmora;

namespace tst_floatingpanel {

// How much darker `pixel` is than `base`, in the most changed channel.
int darkerBy(QRgb pixel, const QColor &base)
{
    return std::max({base.red() - qRed(pixel), base.green() - qGreen(pixel), base.blue() - qBlue(pixel)});
}

int distance(QRgb pixel, const QColor &colour)
{
    return std::max({std::abs(qRed(pixel) - colour.red()), std::abs(qGreen(pixel) - colour.green()), std::abs(qBlue(pixel) - colour.blue())});
}

} // namespace tst_floatingpanel

using namespace tst_floatingpanel;

class TestFloatingPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setDarkAppearance(false); }

    // The widget leaves room for the shadow, most of it below the panel.
    void marginsHoldTheShadow()
    {
        const QMargins margins = floatingPanelMargins();
        QCOMPARE(margins.left(), margins.right());
        QVERIFY(margins.bottom() > margins.top());
        QVERIFY(margins.left() >= 18);
        QCOMPARE(margins.bottom() - margins.top(), 2 * 10);
    }

    // The shadow falls below the panel, not above it; the panel lets what lies behind it show a little
    // and keeps the card colour; its border is the palette's.
    void shadowMaterialAndBorder_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void shadowMaterialAndBorder()
    {
        QFETCH(bool, dark);
        setDarkAppearance(dark);
        const QMargins margins = floatingPanelMargins();
        const QRectF panel(margins.left(), margins.top(), 120, 90);
        const QSize size = (panel.size() + QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom())).toSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // What lies behind: black on the left half, white on the right.
        image.fill(Qt::white);
        {
            QPainter background(&image);
            background.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::black);
        }
        const QImage behind = image;
        {
            QPainter painter(&image);
            paintFloatingPanel(painter, panel);
        }
        const int right = int(panel.center().x()) + 30;
        const QColor white(Qt::white);
        QVERIFY2(darkerBy(image.pixel(right, int(panel.bottom()) + 6), white) > 8, "no shadow below");
        QVERIFY2(darkerBy(image.pixel(right, int(panel.top()) - 6), white) < 4, "a shadow above");

        const QColor card = RDColor::card.color();
        const QRgb overBlack = image.pixel(int(panel.center().x()) - 30, int(panel.center().y()));
        const QRgb overWhite = image.pixel(right, int(panel.center().y()));
        QVERIFY(overBlack != behind.pixel(int(panel.center().x()) - 30, int(panel.center().y())));
        QVERIFY2(distance(overBlack, card) <= 20 && distance(overWhite, card) <= 20, "not the card colour");
        QVERIFY2(distance(overBlack, QColor(overWhite)) > 2, "opaque");
        QVERIFY2(distance(image.pixel(int(panel.right()) - 1, int(panel.center().y())), RDColor::border.color()) <= 6, "no border");
    }
};

VELMORA_TEST_MAIN(TestFloatingPanel)
#include "tst_FloatingPanel.moc"
