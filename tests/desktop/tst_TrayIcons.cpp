#include "desktop/PenOutlines.h"
#include "desktop/TrayIcons.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace velmora;

namespace {

// A shape as the distance of a point from its edge: negative inside, positive outside.
using EdgeDistance = std::function<qreal(QPointF)>;

qreal length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), qreal(0), qreal(1));
    return length(a + d * t - p);
}

// How far p is inside the triangle (corners clockwise on the screen): its distance to the nearest edge's
// line, negative outside.
qreal depthInTriangle(QPointF p, const QPointF (&corners)[3])
{
    qreal depth = 1e9;
    for (int i = 0; i < 3; ++i) {
        const QPointF a = corners[i];
        const QPointF b = corners[(i + 1) % 3];
        const QPointF inward = QPointF(a.y() - b.y(), b.x() - a.x()) / length(b - a);
        depth = std::min(depth, QPointF::dotProduct(p - a, inward));
    }
    return depth;
}

// The angle of the direction, counter-clockwise from three o'clock as a painter counts arcs.
qreal degreesOf(QPointF v)
{
    const qreal degrees = std::atan2(-v.y(), v.x()) * 180 / M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

QPointF direction(qreal degrees)
{
    const qreal radians = degrees * M_PI / 180;
    return QPointF(std::cos(radians), -std::sin(radians));
}

// The distance of p from the arc around centre from `start` degrees through `sweep` degrees.
qreal distanceToArc(QPointF p, QPointF centre, qreal radius, qreal start, qreal sweep)
{
    const qreal into = std::fmod(degreesOf(p - centre) - start + 360, 360);
    if (into <= sweep)
        return std::abs(length(p - centre) - radius);
    return std::min(length(p - (centre + direction(start) * radius)), length(p - (centre + direction(start + sweep) * radius)));
}

constexpr int kSide = 96;

QImage filled(const QPainterPath &path)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
    return image;
}

QPainterPath polygonPath(const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace

Q_DECLARE_METATYPE(EdgeDistance)

class TestTrayIcons : public QObject
{
    Q_OBJECT

private slots:
    // Each of the three pictures is drawn at each size a panel asks for, and none reads as another.
    void iconsAreDrawnAtEverySizeAndDiffer()
    {
        const QIcon icons[] { trayIconImage(TrayIcon::Application), trayIconImage(TrayIcon::Syncing), trayIconImage(TrayIcon::Alert) };
        for (int size : { 16, 22, 32, 64 }) {
            QList<QImage> images;
            for (const QIcon &icon : icons) {
                QVERIFY(icon.availableSizes().contains(QSize(size, size)));
                const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(image.size(), QSize(size, size));
                int opaque = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        opaque += qAlpha(image.pixel(x, y)) == 255;
                QVERIFY2(opaque > size * size / 4, qPrintable(QStringLiteral("%1 px: %2 opaque pixels").arg(size).arg(opaque)));
                images.append(image);
            }
            QVERIFY(images[0] != images[1]);
            QVERIFY(images[0] != images[2]);
            QVERIFY(images[1] != images[2]);
        }
    }

    // The outlines cover what a pen with round caps and joins covers: every pixel well inside the shape
    // is full and every pixel well outside it empty. Overlapping outlines that ran different ways round
    // would leave a hole, and a cap or corner bulging the wrong way would miss or spill.
    void outlinesCoverWhatThePenCovers_data()
    {
        QTest::addColumn<QPainterPath>("path");
        QTest::addColumn<EdgeDistance>("edge");

        const struct {
            const char *name;
            QPointF a, b;
        } lines[] { { "line down and right", { 20, 20 }, { 70, 80 } }, { "line up", { 50, 80 }, { 50, 15 } },
            { "line left", { 80, 40 }, { 10, 45 } } };
        for (const auto &line : lines) {
            QPainterPath path;
            addRoundedLine(path, line.a, line.b, 12);
            QTest::newRow(line.name) << path << EdgeDistance([line](QPointF p) { return distanceToSegment(p, line.a, line.b) - 6; });
        }
        {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            addRoundedLine(path, { 20, 20 }, { 48, 80 }, 12);
            addRoundedLine(path, { 48, 80 }, { 76, 20 }, 12);
            QTest::newRow("V joined where the lines overlap") << path << EdgeDistance([](QPointF p) {
                return std::min(distanceToSegment(p, { 20, 20 }, { 48, 80 }), distanceToSegment(p, { 48, 80 }, { 76, 20 })) - 6;
            });
        }
        const QPointF centre(48, 48);
        const struct {
            const char *name;
            qreal start, sweep;
        } arcs[] { { "arc of a quarter turn", 270, 90 }, { "arc of 130 degrees", 30, 130 }, { "arc across three o'clock", 300, 120 },
            { "arc of nearly a half turn", 100, 170 } };
        for (const auto &arc : arcs) {
            QPainterPath path;
            addRoundedArc(path, centre, 30, direction(arc.start), direction(arc.start + arc.sweep), 10);
            QTest::newRow(arc.name) << path << EdgeDistance([arc, centre](QPointF p) { return distanceToArc(p, centre, 30, arc.start, arc.sweep) - 5; });
        }
        {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            addRoundedArc(path, centre, 30, direction(30), direction(160), 10);
            addRoundedArc(path, centre, 30, direction(210), direction(340), 10);
            QTest::newRow("two arcs in one path") << path << EdgeDistance([centre](QPointF p) {
                return std::min(distanceToArc(p, centre, 30, 30, 130), distanceToArc(p, centre, 30, 210, 130)) - 5;
            });
        }
        static const QPointF corners[3] { { 48, 6 }, { 90, 86 }, { 6, 86 } };
        QTest::newRow("triangle with its outline") << roundedTriangle(corners, 8) << EdgeDistance([](QPointF p) {
            const qreal depth = depthInTriangle(p, corners);
            if (depth >= 0)
                return -depth - 4;
            qreal outside = 1e9;
            for (int i = 0; i < 3; ++i)
                outside = std::min(outside, distanceToSegment(p, corners[i], corners[(i + 1) % 3]));
            return outside - 4;
        });
        QTest::newRow("triangle inside its outline") << polygonPath(shrunkTriangle(corners, 4))
                                                     << EdgeDistance([](QPointF p) { return 4 - depthInTriangle(p, corners); });
    }

    void outlinesCoverWhatThePenCovers()
    {
        QFETCH(QPainterPath, path);
        QFETCH(EdgeDistance, edge);
        const QImage image = filled(path);
        int wrong = 0;
        QString first;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Pixels the edge passes near are partly covered; the rest are all or nothing.
                const qreal distance = edge(QPointF(x + 0.5, y + 0.5));
                const int alpha = qAlpha(image.pixel(x, y));
                if ((distance < -0.75 && alpha != 255) || (distance > 0.75 && alpha != 0)) {
                    if (wrong++ == 0)
                        first = QStringLiteral("(%1, %2): alpha %3 at %4 from the edge").arg(x).arg(y).arg(alpha).arg(distance);
                }
            }
        }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels wrong, first %2").arg(wrong).arg(first)));
    }
};

VELMORA_TEST_MAIN(TestTrayIcons)
#include "tst_TrayIcons.moc"
