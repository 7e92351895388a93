#include "design/FlagPicture.h"
#include "design/Fonts.h"
#include "design/StaticLines.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "service/CountryFlag.h"
#include "support/TestMain.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace velmora;

Q_DECLARE_METATYPE(velmora::chart::Stroke)

namespace tst_paintedonce {

QImage paintedWith(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

// The largest difference in any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            most = std::max({ most, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb)) });
        }
    }
    return most;
}

// The box around every pixel that is not white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Whether two boxes of ink lie within a pixel of each other on every side.
bool withinAPixel(const QRect &a, const QRect &b)
{
    return !a.isNull() && std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1 && std::abs(a.top() - b.top()) <= 1
           && std::abs(a.bottom() - b.bottom()) <= 1;
}

QString boxText(const QRect &box)
{
    return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// Nothing when the widget draws its ink within a pixel of where `expected` has it, else both boxes.
QString drawnApart(QWidget &widget, const QImage &expected)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (withinAPixel(inkBox(image), inkBox(expected)))
        return QString();
    return boxText(inkBox(image)) + QStringLiteral(" vs ") + boxText(inkBox(expected));
}

bool anyInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

} // namespace tst_paintedonce

class TestPaintedOnce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A shaped line lands where drawText puts the same text in the same rectangle, for each alignment,
    // also with a blank at its end (which right alignment leaves out and the advance counts).
    void linesDrawAsDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRectF>("rect");
        const QRectF cell(3, 2, 74, 19);
        QTest::newRow("left") << QStringLiteral("term 12") << int(Qt::AlignLeft | Qt::AlignVCenter) << cell;
        QTest::newRow("right") << QStringLiteral("137") << int(Qt::AlignRight | Qt::AlignVCenter) << cell;
        QTest::newRow("centre, half-pixel box") << QStringLiteral("12") << int(Qt::AlignCenter) << QRectF(10.5, 3.25, 30, 16);
        QTest::newRow("right, trailing blank") << QStringLiteral("term ") << int(Qt::AlignRight | Qt::AlignVCenter) << cell;
        QTest::newRow("dash") << QStringLiteral("\u2013") << int(Qt::AlignRight | Qt::AlignVCenter) << cell;
    }
    void linesDrawAsDrawTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QRectF, rect);
        const QFont font = uiFont(13, QFont::DemiBold, 0.0, true);
        StaticLines lines;
        const auto viaLines = [&](QPainter &painter) {
            painter.setPen(Qt::black);
            lines.draw(painter, rect, Qt::Alignment(alignment), text, font);
        };
        const QImage expected = tst_paintedonce::paintedWith(QSize(90, 26), [&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(rect, alignment | Qt::TextSingleLine, text);
        });
        // Glyphs may land on the neighbouring pixel (positions are rounded on another path), never further.
        const QImage first = tst_paintedonce::paintedWith(QSize(90, 26), viaLines);
        QVERIFY2(tst_paintedonce::withinAPixel(tst_paintedonce::inkBox(first), tst_paintedonce::inkBox(expected)),
                 qPrintable(tst_paintedonce::boxText(tst_paintedonce::inkBox(first)) + QStringLiteral(" vs ") + tst_paintedonce::boxText(tst_paintedonce::inkBox(expected))));
        // Drawn again from what was kept, the same pixels.
        QCOMPARE(tst_paintedonce::largestDifference(tst_paintedonce::paintedWith(QSize(90, 26), viaLines), first), 0);
        QCOMPARE(lines.advance(text, font), QFontMetricsF(font).horizontalAdvance(text));
    }

    // A one-line label draws its text where drawText puts it, by the glyphs kept for every label showing
    // it or, for a text with a break or a tab, as drawText itself; a label too narrow shows it elided.
    void labelsDrawTheirLineAsDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("left") << QStringLiteral("Downloads 12") << int(Qt::AlignLeft | Qt::AlignVCenter) << 120 << QString();
        QTest::newRow("right") << QStringLiteral("1,374") << int(Qt::AlignRight | Qt::AlignVCenter) << 120 << QString();
        QTest::newRow("centre") << QStringLiteral("42") << int(Qt::AlignCenter) << 120 << QString();
        QTest::newRow("top by default") << QStringLiteral("term") << int(Qt::AlignLeft) << 120 << QString();
        QTest::newRow("a line break") << QStringLiteral("two\nlines") << int(Qt::AlignLeft | Qt::AlignVCenter) << 120 << QString();
        QTest::newRow("a tab") << QStringLiteral("a\tb") << int(Qt::AlignRight | Qt::AlignVCenter) << 120 << QString();
        QTest::newRow("elided") << QStringLiteral("A title far too long for the label") << int(Qt::AlignLeft | Qt::AlignVCenter) << 80
                                << QStringLiteral("elided");
    }
    void labelsDrawTheirLineAsDrawTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, width);
        QFETCH(QString, drawn);
        const QFont font = uiFont(13);
        TextLabel label(text, font, RDColor::ink);
        label.setAlignment(Qt::Alignment(alignment));
        label.resize(width, 24);
        const QString shown = drawn.isEmpty() ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        const QImage expected = tst_paintedonce::paintedWith(label.size(), [&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(label.rect(), alignment | Qt::TextSingleLine, shown);
        });
        // Drawn twice: the second time from what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            const QString apart = tst_paintedonce::drawnApart(label, expected);
            QVERIFY2(apart.isEmpty(), qPrintable(apart));
        }
    }

    // A wrapping label draws a text that fits on one line where word-wrapped drawText puts it, capped
    // at some lines or not and in each alignment, and a longer text on the lines drawText breaks it into.
    void wrappedLabelsDrawAsDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("maxLines");
        const QString line = QStringLiteral("Daily numbers \u00b7 Jun 13");
        QTest::newRow("left") << line << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("centre") << line << int(Qt::AlignCenter) << 0;
        QTest::newRow("right") << line << int(Qt::AlignRight) << 0;
        QTest::newRow("capped at two lines") << line << int(Qt::AlignLeft) << 2;
        QTest::newRow("a line break") << QStringLiteral("two\nlines") << int(Qt::AlignLeft) << 0;
        QTest::newRow("onto more lines") << QStringLiteral("Of views end in a download. Best 4.2%, 30 days to Apr 6") << int(Qt::AlignLeft) << 0;
    }
    void wrappedLabelsDrawAsDrawTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, maxLines);
        const QFont font = uiFont(13);
        TextLabel label(text, font, RDColor::ink);
        label.setLines(TextLabel::Lines::wrap);
        label.setMaxLines(maxLines);
        label.setAlignment(Qt::Alignment(alignment));
        // Taller than its lines, as a row may make it: they stay at the top.
        label.resize(220, label.heightForWidth(220) + 12);
        const QImage expected = tst_paintedonce::paintedWith(label.size(), [&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(label.rect(), int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, text);
        });
        // Drawn twice: the second time from what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            const QString apart = tst_paintedonce::drawnApart(label, expected);
            QVERIFY2(apart.isEmpty(), qPrintable(apart));
        }
    }

    // Wrapped labels share their measured heights, told apart by text, width and line cap: a label
    // measured after another of the same sentence gets the same height, and one capped at fewer lines or
    // showing another text is measured for itself.
    void wrappedLabelsShareHeightsByTextWidthAndLines()
    {
        const QString sentence = QStringLiteral("Downloads came mostly from search this week, and the share from browsing grew again.");
        const auto label = [&](const QString &text, int maxLines) {
            auto made = std::make_unique<TextLabel>(text, uiFont(12), RDColor::secondary);
            made->setLines(TextLabel::Lines::wrap);
            made->setMaxLines(maxLines);
            return made;
        };
        const int expected = QFontMetrics(uiFont(12)).boundingRect(QRect(0, 0, 120, 100000), Qt::TextWordWrap, sentence).height();
        const auto first = label(sentence, 0);
        QCOMPARE(first->heightForWidth(120), expected);
        QCOMPARE(label(sentence, 0)->heightForWidth(120), expected);
        QVERIFY(label(sentence, 0)->heightForWidth(600) < expected);
        const int lineSpacing = QFontMetrics(uiFont(12)).lineSpacing();
        QCOMPARE(label(sentence, 2)->heightForWidth(120), lineSpacing + QFontMetrics(uiFont(12)).height());
        QCOMPARE(label(QStringLiteral("Short."), 0)->heightForWidth(120), QFontMetrics(uiFont(12)).height());
        first->setText(QStringLiteral("Short."));
        QCOMPARE(first->heightForWidth(120), QFontMetrics(uiFont(12)).height());
    }

    // The same text in another font is another line, and a full cache starts over instead of growing.
    void linesTellFontsApartAndStayBounded()
    {
        StaticLines lines(600); // room for a few texts: the loop below starts it over
        const QFont small = uiFont(9);
        const QFont large = uiFont(20, QFont::Bold);
        QCOMPARE(lines.advance(QStringLiteral("1234"), small), QFontMetricsF(small).horizontalAdvance(QStringLiteral("1234")));
        QCOMPARE(lines.advance(QStringLiteral("1234"), large), QFontMetricsF(large).horizontalAdvance(QStringLiteral("1234")));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(lines.advance(QString::number(i), small), QFontMetricsF(small).horizontalAdvance(QString::number(i)));
        QCOMPARE(lines.advance(QStringLiteral("1234"), large), QFontMetricsF(large).horizontalAdvance(QStringLiteral("1234")));
    }

    // A dot copied from its picture matches the dot drawn as a shape wherever its centre falls within a
    // pixel (within the quarter pixel the pictures are made for), and a turned painter draws the shape.
    void stampedDotsMatchDrawnDots_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("area");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("whole pixel") << QPointF(20, 14) << 80.0 << 1.0;
        QTest::newRow("quarter offsets") << QPointF(20.25, 14.75) << 80.0 << 1.0;
        QTest::newRow("between quarters") << QPointF(20.1, 13.6) << 170.0 << 1.0;
        QTest::newRow("large") << QPointF(24.5, 15.5) << 530.0 << 1.0;
        QTest::newRow("double pixel ratio") << QPointF(10.3, 7.2) << 80.0 << 2.0;
    }
    void stampedDotsMatchDrawnDots()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, area);
        QFETCH(qreal, ratio);
        const QColor colour(40, 120, 220);
        const auto painted = [&](const std::function<void(QPainter &)> &dot) {
            return tst_paintedonce::paintedWith(QSize(48, 32) * ratio, [&](QPainter &painter) {
                painter.scale(ratio, ratio);
                dot(painter);
            });
        };
        const QImage shape = painted([&](QPainter &painter) { chart::drawSymbol(painter, centre, area, chart::Symbol::circle, colour); });
        const QImage stamp = painted([&](QPainter &painter) { chart::stampCircle(painter, centre, area, colour, ratio); });
        QVERIFY(tst_paintedonce::anyInk(stamp));
        // A centre moved by at most an eighth of a pixel changes edge pixels a little, never the dot.
        QVERIFY2(tst_paintedonce::largestDifference(shape, stamp) <= 48, qPrintable(QString::number(tst_paintedonce::largestDifference(shape, stamp))));
        QCOMPARE(stamp.pixel((centre * ratio).toPoint()), colour.rgb());

        const auto turned = [&](const std::function<void(QPainter &)> &dot) {
            return tst_paintedonce::paintedWith(QSize(48, 32), [&](QPainter &painter) {
                painter.translate(24, 16);
                painter.rotate(30);
                painter.translate(-24, -16);
                dot(painter);
            });
        };
        QCOMPARE(tst_paintedonce::largestDifference(turned([&](QPainter &p) { chart::drawSymbol(p, centre, area, chart::Symbol::circle, colour); }),
                                                    turned([&](QPainter &p) { chart::stampCircle(p, centre, area, colour, 1.0); })),
                 0);
    }

    // A long line is stroked in pieces only where the pieces cannot show: an opaque, solid line with round
    // caps and round or bevelled joins draws as the one outline does but for the edge pixels where pieces
    // meet; any other line is drawn as one outline, pixel for pixel.
    void longLinesInPiecesMatchOneOutline_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<chart::Stroke>("stroke");
        QTest::addColumn<bool>("inPieces");
        const chart::Stroke round { 1.5, {}, Qt::RoundCap, Qt::RoundJoin, 2 };
        QTest::newRow("a year, opaque and round") << 365 << QColor(40, 120, 220) << round << true;
        QTest::newRow("one point past a piece") << 50 << QColor(40, 120, 220) << round << true;
        QTest::newRow("a year, bevelled") << 365 << QColor(40, 120, 220) << chart::Stroke { 1.5, {}, Qt::RoundCap, Qt::BevelJoin, 2 } << true;
        QTest::newRow("mitred") << 365 << QColor(40, 120, 220) << chart::Stroke { 1.5, {}, Qt::RoundCap, Qt::MiterJoin, 2 } << false;
        QTest::newRow("a month") << 31 << QColor(40, 120, 220) << round << false;
        QTest::newRow("translucent") << 365 << QColor(40, 120, 220, 128) << round << false;
        QTest::newRow("dashed") << 365 << QColor(40, 120, 220) << chart::Stroke { 1.5, { 3, 2 }, Qt::RoundCap, Qt::RoundJoin, 2 } << false;
        QTest::newRow("flat ends") << 365 << QColor(40, 120, 220) << chart::Stroke { 1.5, {}, Qt::FlatCap, Qt::RoundJoin, 2 } << false;
    }
    void longLinesInPiecesMatchOneOutline()
    {
        QFETCH(int, points);
        QFETCH(QColor, colour);
        QFETCH(chart::Stroke, stroke);
        QFETCH(bool, inPieces);
        QCOMPARE(chart::polylinePieceLength(points, colour, stroke) > 0, inPieces);
        // A jagged line, as daily figures are, over a sparkline's frame.
        QPolygonF line;
        for (int i = 0; i < points; ++i)
            line.append(QPointF(200.0 * i / (points - 1), 3 + 8 * (1 + std::sin(i * 0.3)) + 3 * ((i * 7919) % 13) / 13.0));
        const QImage whole = tst_paintedonce::paintedWith(QSize(204, 26), [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(chart::makePen(colour, stroke));
            painter.drawPolyline(line);
        });
        const QImage drawn = tst_paintedonce::paintedWith(QSize(204, 26), [&](QPainter &painter) { chart::strokePolyline(painter, line, colour, stroke); });
        if (!inPieces) {
            QCOMPARE(tst_paintedonce::largestDifference(drawn, whole), 0);
            return;
        }
        QCOMPARE(tst_paintedonce::inkBox(drawn), tst_paintedonce::inkBox(whole));
        // Where two pieces meet, their round ends share a few edge pixels, each blended twice: a shade
        // off, never a gap in the line. A bevelled corner there is rounded: a pixel darker, no lighter.
        const bool rounded = stroke.join == Qt::RoundJoin;
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                inked += a != qRgb(255, 255, 255);
                differing += a != b;
                const int lighter = std::max(qRed(b) - qRed(a), qGreen(b) - qGreen(a));
                const int darker = std::max(qRed(a) - qRed(b), qGreen(a) - qGreen(b));
                QVERIFY2(lighter <= 72 && (!rounded || darker <= 72), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY2(differing * 10 < inked, qPrintable(QStringLiteral("%1 of %2 inked pixels differ").arg(differing).arg(inked)));
    }

    // A flag drawn from its picture gives the pixels of the flag drawn as text on a whole pixel.
    void flagPictureDrawsAsTheText()
    {
        const QFont font = uiFont(13);
        const QString flag = countryFlag(QStringLiteral("de"));
        const QRectF line(6, 3, 40, QFontMetricsF(font).height());
        const QImage text = tst_paintedonce::paintedWith(QSize(60, 28), [&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(line.left(), line.top(), 60, std::ceil(line.height())), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, flag);
        });
        const QImage picture = tst_paintedonce::paintedWith(QSize(60, 28), [&](QPainter &painter) { drawFlag(painter, line, flag, font, Qt::black); });
        QVERIFY(tst_paintedonce::anyInk(picture));
        QCOMPARE(tst_paintedonce::largestDifference(picture, text), 0);
        QCOMPARE(flagWidth(flag, font), QFontMetricsF(font).horizontalAdvance(flag));
    }
};

VELMORA_TEST_MAIN(TestPaintedOnce)
#include "tst_PaintedOnce.moc"
