/*
 * Checks the text a rank legend shows for a set of counts, and the signed marks it puts beside
 * counts that changed. Each data row goes through two legends: one built from the counts, and one
 * built from other counts and then updated through setCounts. Both must give the same visible
 * texts and tooltips, and the updated one must keep its widgets.
 */
#include "design/TextLabel.h"
#include "pages/shared/RanksLegend.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace Qt::StringLiterals;

// Lets a Counts value travel through the test table as a QVariant. The macro has to stand at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(velmora::RanksLegend::Counts)

namespace ranks_legend {

QStringList texts(const RanksLegend &legend)
{
    QStringList out;
    for (const TextLabel *label : legend.findChildren<TextLabel *>()) {
        // The legend is never shown, so isVisible() would be false for every label; isHidden()
        // tells only whether the label itself was hidden.
        if (!label->isHidden())
            out.append(label->text());
    }
    return out;
}

QStringList changeTooltips(const RanksLegend &legend)
{
    QStringList out;
    for (const TextLabel *label : legend.findChildren<TextLabel *>(QStringLiteral("rankChange"))) {
        if (!label->isHidden())
            out.append(label->toolTip());
    }
    return out;
}

} // namespace ranks_legend

using namespace ranks_legend;

class tst_RanksLegend final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so that number and percent formats don't depend on the machine's
    // locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void changeMarks()
    {
        QCOMPARE(rankChangeMark(-2), std::optional<QString>(QStringLiteral("\u25BC 2")));
        QCOMPARE(rankChangeMark(3), std::optional<QString>(QStringLiteral("\u25B2 3")));
        QVERIFY(!rankChangeMark(0));
        QVERIFY(!rankChangeMark(std::nullopt));
        // The magnitude of the most negative count does not fit in a count; it still reads right.
        QCOMPARE(*rankChangeMark(std::numeric_limits<qint64>::min()), QStringLiteral("\u25BC 9223372036854775808"));
    }

    void columns_data()
    {
        QTest::addColumn<RanksLegend::Counts>("counts");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("tooltips");

        RanksLegend::Counts plain { 6, 12, 30, 40, std::nullopt, std::nullopt, std::nullopt, std::nullopt };
        // Shares are taken of the tracked count: 6, 12 and 30 of 40 give 15%, 30% and 75%.
        QTest::newRow("no changes") << plain
                                    << QStringList { u"Top 3"_s, u"6"_s, u"15%"_s, u"Top 10"_s, u"12"_s, u"30%"_s, u"Top 50"_s, u"30"_s, u"75%"_s, u"Tracked"_s, u"40"_s }
                                    << QStringList {};

        RanksLegend::Counts moved = plain;
        moved.top10Change = -2;
        moved.top3Change = 0;
        moved.top50Change = 4;
        // The markup in the help text must come out escaped. Two tooltips are expected, as the
        // zero change leaves its label hidden.
        moved.changeHelp = u"vs a week ago <b>"_s;
        QTest::newRow("changes, a zero hidden") << moved
                                                << QStringList { u"Top 3"_s, u"6"_s, u"15%"_s, u"Top 10"_s, u"12"_s, u"30%"_s, u"\u25BC 2"_s, u"Top 50"_s, u"30"_s,
                                                                 u"75%"_s, u"\u25B2 4"_s, u"Tracked"_s, u"40"_s }
                                                << QStringList { u"<p style=\"white-space:pre-wrap\">vs a week ago &lt;b&gt;</p>"_s, u"<p style=\"white-space:pre-wrap\">vs a week ago &lt;b&gt;</p>"_s };

        // Nothing tracked: shares are taken against one search.
        RanksLegend::Counts none { 3, 0, 0, 0, 1, std::nullopt, std::nullopt, std::nullopt };
        // 3 against 1 gives 300%. The fifth field is the top 10 change, so its mark follows that
        // band; without help text its tooltip is empty.
        QTest::newRow("nothing tracked") << none
                                         << QStringList { u"Top 3"_s, u"3"_s, u"300%"_s, u"Top 10"_s, u"0"_s, u"0%"_s, u"\u25B2 1"_s, u"Top 50"_s, u"0"_s, u"0%"_s,
                                                          u"Tracked"_s, u"0"_s }
                                         << QStringList { u""_s };
    }

    void columns()
    {
        QFETCH(RanksLegend::Counts, counts);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, tooltips);
        const RanksLegend legend(counts);
        // Qualified because the fetched local named texts hides the function.
        QCOMPARE(ranks_legend::texts(legend), texts);
        QCOMPARE(changeTooltips(legend), tooltips);

        // Fed the same counts after others with a change in every band, a legend reads the same.
        RanksLegend fed(RanksLegend::Counts { 1, 2, 3, 4, 7, -1, 5, u"before"_s });
        const QList<QWidget *> made = fed.findChildren<QWidget *>();
        fed.setCounts(counts);
        QCOMPARE(ranks_legend::texts(fed), texts);
        QCOMPARE(changeTooltips(fed), tooltips);
        // Compares pointers, so a widget added, dropped or replaced by the update fails here even
        // when the texts agree.
        QVERIFY(fed.findChildren<QWidget *>() == made);
    }
};

VELMORA_TEST_MAIN(tst_RanksLegend)
#include "tst_RanksLegend.moc"
