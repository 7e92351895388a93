/*
 * Checks how optional ranks and percentages, and sentences with curly quotes, become chips, dots
 * and markup. Each _data slot fills a table, and Qt Test runs the slot of the same name once per
 * row, so the column names and types must match its QFETCH calls. The rank and demand tables put a
 * row on both sides of each threshold, so a limit that moves by one fails. The quoted-text tests
 * check the split into parts apart from the escaping in the finished markup.
 */
#include "design/MarkupLabel.h"
#include "pages/shared/DemandBars.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/RankChip.h"
#include "pages/shared/search/DemandDots.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {
using OptionalInt = std::optional<qint64>;
}

class tst_SharedSearchViews final : public QObject
{
    Q_OBJECT

private slots:
    void rankChip_data()
    {
        QTest::addColumn<OptionalInt>("rank");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("text");

        QTest::newRow("absent") << OptionalInt() << 0.0 << QStringLiteral("\u2013");
        // Rank 0 is a value and shares the strongest fill with 1 to 3; the fill then steps down at
        // 4 and at 11 and reaches 0 at 51.
        QTest::newRow("0") << OptionalInt(0) << 0.32 << QStringLiteral("0");
        QTest::newRow("1") << OptionalInt(1) << 0.32 << QStringLiteral("1");
        QTest::newRow("3") << OptionalInt(3) << 0.32 << QStringLiteral("3");
        QTest::newRow("4") << OptionalInt(4) << 0.16 << QStringLiteral("4");
        QTest::newRow("10") << OptionalInt(10) << 0.16 << QStringLiteral("10");
        QTest::newRow("11") << OptionalInt(11) << 0.07 << QStringLiteral("11");
        QTest::newRow("50") << OptionalInt(50) << 0.07 << QStringLiteral("50");
        QTest::newRow("51") << OptionalInt(51) << 0.0 << QStringLiteral("51");
        QTest::newRow("1234 ungrouped") << OptionalInt(1234) << 0.0 << QStringLiteral("1234");
    }

    void rankChip()
    {
        QFETCH(OptionalInt, rank);
        QFETCH(double, fill);
        QFETCH(QString, text);
        QCOMPARE(RankChip::fillOpacity(rank), fill);
        QCOMPARE(RankChip::text(rank), text);
        // The condition asks whether the optional holds a value, not whether it is non-zero, so
        // rank 0 expects ink and only the absent row expects muted.
        QVERIFY(RankChip::textColour(rank) == (rank ? RDColor::ink : RDColor::muted));
        const RankChip chip(rank, 44);
        QCOMPARE(chip.size(), QSize(44, 20));
    }

    void demandBars_data()
    {
        QTest::addColumn<OptionalInt>("pct");
        QTest::addColumn<qint64>("level");

        // A missing percentage gives the lowest level, 1, while a low or negative one gives the
        // highest, 5: absent must not be read as 0.
        QTest::newRow("never suggested") << OptionalInt() << qint64(1);
        QTest::newRow("negative") << OptionalInt(-5) << qint64(5);
        QTest::newRow("0") << OptionalInt(0) << qint64(5);
        QTest::newRow("40") << OptionalInt(40) << qint64(5);
        QTest::newRow("41") << OptionalInt(41) << qint64(4);
        QTest::newRow("60") << OptionalInt(60) << qint64(4);
        QTest::newRow("61") << OptionalInt(61) << qint64(3);
        QTest::newRow("80") << OptionalInt(80) << qint64(3);
        QTest::newRow("81") << OptionalInt(81) << qint64(2);
        QTest::newRow("100") << OptionalInt(100) << qint64(2);
    }

    void demandBars()
    {
        QFETCH(OptionalInt, pct);
        QFETCH(qint64, level);
        QCOMPARE(demandBarsLevel(pct), level);
        // The factory gets no parent, so the unique_ptr frees the widget, also when a failed check
        // returns early from the slot.
        std::unique_ptr<QWidget> bars(makeDemandBars(pct));
        auto *dots = qobject_cast<search::DemandDots *>(bars.get());
        QVERIFY(dots);
        QCOMPARE(dots->level(), OptionalInt(level));
        QVERIFY(dots->toolTip().startsWith(QStringLiteral("Demand %1 of 5: ").arg(level)));
    }

    void quotedParts_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("texts");
        // The lists texts and terms run in parallel: entry i of both describes part i, and a
        // term's text comes without its quotes.
        QTest::addColumn<QList<bool>>("terms");

        QTest::newRow("no quotes") << QStringLiteral("Plain words") << QStringList{QStringLiteral("Plain words")}
                                   << QList<bool>{false};
        QTest::newRow("two terms")
            << QStringLiteral("Rank for “habit tracker” and “streaks” now")
            << QStringList{QStringLiteral("Rank for "), QStringLiteral("habit tracker"), QStringLiteral(" and "),
                           QStringLiteral("streaks"), QStringLiteral(" now")}
            << QList<bool>{false, true, false, true, false};
        // Terms that touch each other or the ends of the sentence leave no empty plain parts
        // around them.
        QTest::newRow("term first and last") << QStringLiteral("“a”“b”") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                             << QList<bool>{true, true};
        QTest::newRow("empty term kept") << QStringLiteral("x “” y")
                                         << QStringList{QStringLiteral("x "), QString(), QStringLiteral(" y")}
                                         << QList<bool>{false, true, false};
        // A term needs both quotes. The unmatched opening one stays as a character in the plain
        // part, with all the text after it.
        QTest::newRow("unclosed quote stays plain")
            << QStringLiteral("“done” then “open <b>")
            << QStringList{QStringLiteral("done"), QStringLiteral(" then “open <b>")} << QList<bool>{true, false};
        QTest::newRow("closing quote alone") << QStringLiteral("a ” b") << QStringList{QStringLiteral("a ” b")}
                                             << QList<bool>{false};
    }

    void quotedParts()
    {
        QFETCH(QString, sentence);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, terms);
        const QList<TermText::Part> parts = quotedTermParts(sentence);
        QStringList gotTexts;
        QList<bool> gotTerms;
        for (const TermText::Part &part : parts) {
            gotTexts.append(part.text);
            gotTerms.append(part.term);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotTerms, terms);
    }

    void quotedTextIsEscaped()
    {
        // Markup in the sentence, inside or outside a term, is shown as typed.
        std::unique_ptr<MarkupLabel> label(quotedTermText(QStringLiteral("<i>x</i> “<b>y</b>” “open <u>"), 13));
        const QString html = label->markup();
        QVERIFY(!html.contains(QStringLiteral("<i>")));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(!html.contains(QStringLiteral("<u>")));
        QVERIFY(html.contains(QStringLiteral("&lt;u&gt;")));
        QVERIFY(html.contains(QStringLiteral("\u201Copen")));
    }
};

// The class with Q_OBJECT lives in a .cpp, so its moc output has to be included here, after the
// class definition.
VELMORA_TEST_MAIN(tst_SharedSearchViews)
#include "tst_SharedSearchViews.moc"
