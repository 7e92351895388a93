#include "design/CacheBudgets.h"
#include "design/Fonts.h"
#include "design/StaticLines.h"
#include "design/WrappedHeights.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace velmora;

class TestCacheBudgets final : public QObject
{
    Q_OBJECT

private slots:
    // The shared heights hold texts up to their budget in bytes, whatever their number: long sentences
    // fill it sooner than short ones, and past it the heights are worked out again.
    void wrappedHeightsStartOverPastTheirBudget_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short texts") << 8;
        QTest::newRow("sentences") << 300;
    }
    void wrappedHeightsStartOverPastTheirBudget()
    {
        QFETCH(int, length);
        const QFont font = uiFont(12);
        const auto text = [length](int i) { return QString::number(i).leftJustified(length, QLatin1Char('x')); };
        const qsizetype weight = cacheBudget::textBytes(text(0));
        constexpr int kept = 10;
        WrappedHeights heights(kept * weight);
        int measured = 0;
        const auto heightOf = [&](int i) { return heights.of(text(i), font, 200, 0, [&] { ++measured; return 100 + i; }); };

        for (int i = 0; i < kept; ++i)
            QCOMPARE(heightOf(i), 100 + i);
        QCOMPARE(heightOf(0), 100);
        QCOMPARE(measured, kept); // all of them fit: the first is found, not measured again

        QCOMPARE(heightOf(kept), 100 + kept); // one more does not fit: the cache starts over with it
        QCOMPARE(heightOf(0), 100);
        QCOMPARE(measured, kept + 2);
        QCOMPARE(heightOf(kept), 100 + kept);
        QCOMPARE(measured, kept + 2);
    }

    // Shaped lines count their characters and, once drawn, their glyphs: however many texts pass through,
    // what the cache holds stays within its budget, and a text drawn after the cache started over still
    // measures and draws as before.
    void staticLinesStayWithinTheirBudget()
    {
        constexpr qsizetype budget = 8 * 1024;
        StaticLines lines(budget);
        const QFont font = uiFont(12);
        QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);

        const qsizetype before = lines.bytes();
        QCOMPARE(lines.advance(QStringLiteral("Downloads"), font), QFontMetricsF(font).horizontalAdvance(QStringLiteral("Downloads")));
        const qsizetype measured = lines.bytes() - before;
        QVERIFY(measured > 0);
        lines.draw(painter, QRectF(0, 0, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Downloads"), font);
        QVERIFY2(lines.bytes() - before > measured, "the drawn line's glyphs count too");

        qsizetype most = 0;
        for (int i = 0; i < 500; ++i) {
            const QString text = QStringLiteral("Rank %1 in Photo & Video").arg(i);
            lines.draw(painter, QRectF(0, 0, 300, 40), Qt::AlignLeft, text, font);
            most = std::max(most, lines.bytes());
        }
        QVERIFY2(most <= budget, qPrintable(QString::number(most)));
        QVERIFY(most > budget / 2); // it does fill up before it starts over
        QCOMPARE(lines.advance(QStringLiteral("Downloads"), font), QFontMetricsF(font).horizontalAdvance(QStringLiteral("Downloads")));
    }
};

VELMORA_TEST_MAIN(TestCacheBudgets)
#include "tst_CacheBudgets.moc"
