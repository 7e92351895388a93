/*
 * Checks which legend entries a growth card derives from its series and comparison values, when
 * the legend is shown, and how the card passes its settings on to the chart inside it. The legend
 * rows go first through the static functions legendItems and showsLegend and then through a card
 * built from the same data, so the card has to agree with the functions. The other tests follow a
 * single icon into its legend item, and a full input through the card into the chart's own input.
 */
#include "design/chart/GrowthMainCard.h"
#include "design/chart/GrowthTimeChart.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QTest>

using namespace velmora;

namespace {

// Midnight in UTC keeps addDays at exact days, whatever time zone the machine is set to.
const QDateTime kDay(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC);

// The label is derived from the id, so "a" gives "Label a" and a legend entry taken from the wrong
// series shows up in the label comparison.
GrowthSeries series(const QString &id, std::optional<QUrl> icon = std::nullopt)
{
    return {id, QStringLiteral("Label ") + id, icon, RDColor::accent, {{kDay, 3.0}, {kDay.addDays(1), 4.0}}};
}

const QList<GrowthPoint> kCompare{{kDay, 2.0}};

} // namespace

class TestGrowthMainCard : public QObject
{
    Q_OBJECT

private slots:
    // The shown flag and the ids are separate columns because the items are worked out even when
    // the legend stays hidden: one series alone gives the list "a" with shown false.
    void legend_data()
    {
        QTest::addColumn<QList<GrowthSeries>>("data");
        QTest::addColumn<QList<GrowthPoint>>("compare");
        QTest::addColumn<std::optional<QString>>("compareLabel");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("ids");
        const std::optional<QString> none;
        const std::optional<QString> label = QStringLiteral("Last year");
        QTest::newRow("one series, no compare: no legend")
            << QList<GrowthSeries>{series(QStringLiteral("a"))} << QList<GrowthPoint>{} << label << false
            << QStringList{QStringLiteral("a")};
        QTest::newRow("two series") << QList<GrowthSeries>{series(QStringLiteral("a")), series(QStringLiteral("b"))}
                                    << QList<GrowthPoint>{} << none << true
                                    << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("one series and a labelled compare")
            << QList<GrowthSeries>{series(QStringLiteral("a"))} << kCompare << label << true
            << QStringList{QStringLiteral("a"), QStringLiteral("compare")};
        // Comparison values alone turn the legend on, while the label decides whether they get an
        // entry. Here the legend is shown with "a" as its single item.
        QTest::newRow("compare without a label still shows the legend")
            << QList<GrowthSeries>{series(QStringLiteral("a"))} << kCompare << none << true
            << QStringList{QStringLiteral("a")};
        QTest::newRow("two series, unlabelled compare")
            << QList<GrowthSeries>{series(QStringLiteral("a")), series(QStringLiteral("b"))} << kCompare << none
            << true << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("a label without compare values") << QList<GrowthSeries>{series(QStringLiteral("a"))}
                                                        << QList<GrowthPoint>{} << label << false
                                                        << QStringList{QStringLiteral("a")};
    }
    void legend()
    {
        QFETCH(QList<GrowthSeries>, data);
        QFETCH(QList<GrowthPoint>, compare);
        QFETCH(std::optional<QString>, compareLabel);
        QFETCH(bool, shown);
        QFETCH(QStringList, ids);
        const QList<GrowthLegendItem> items = GrowthMainCard::legendItems(data, compare, compareLabel);
        QStringList got;
        for (const GrowthLegendItem &item : items)
            got.append(item.id);
        // The ids come first because a failed QCOMPARE leaves the function. A list that is too
        // short therefore stops here, before items.at(i) below could run past its end.
        QCOMPARE(got, ids);
        QCOMPARE(GrowthMainCard::showsLegend(data, compare), shown);
        // The loop runs over the series, not the items, since the compare entry comes last and has
        // no series behind it.
        for (qsizetype i = 0; i < data.size(); ++i) {
            QCOMPARE(items.at(i).label, data.at(i).label);
            QCOMPARE(items.at(i).color, data.at(i).color);
            QVERIFY(!items.at(i).dashed);
        }
        // No row has an empty id list, so last() is valid, and the row that expects "compare" also
        // sets compareLabel, so it can be dereferenced.
        if (ids.last() == QStringLiteral("compare")) {
            const GrowthLegendItem &line = items.last();
            QCOMPARE(line.label, *compareLabel);
            QCOMPARE(line.color, RDColor::muted);
            QVERIFY(line.dashed);
            QVERIFY(!line.icon);
        }

        GrowthMainCardInput input;
        input.title = QStringLiteral("Downloads");
        input.series = data;
        input.compare = compare;
        input.compareLabel = compareLabel;
        const GrowthMainCard card(input);
        QCOMPARE(card.legend() != nullptr, shown);
        // A hidden legend is a null pointer, so its items are read only in the rows that show one.
        if (shown)
            QCOMPARE(card.legend()->items(), items);
    }

    void legendItemCarriesTheIcon()
    {
        const QUrl icon(QStringLiteral("https://example.com/i.png"));
        const QList<GrowthLegendItem> items =
            GrowthMainCard::legendItems({series(QStringLiteral("a"), icon), series(QStringLiteral("b"))}, {}, {});
        QCOMPARE(items.at(0).icon, std::optional<QUrl>(icon));
        QVERIFY(!items.at(1).icon);
    }

    void chartGetsTheCardsValues()
    {
        GrowthMainCardInput input;
        input.step = FunnelStep::paying;
        input.title = QStringLiteral("Paying");
        input.series = {series(QStringLiteral("a"))};
        input.style = GrowthChartStyle::line;
        input.unit = chart::TimeUnit::week;
        input.markers = {{kDay, QStringLiteral("1.0")}};
        input.compare = kCompare;
        input.height = 210;
        input.format = [](double v) { return QString::number(v, 'f', 2); };
        // This must be on the heap: the card becomes its ancestor, as the last check shows, and a
        // Qt parent deletes its children when it is destroyed.
        auto *trailing = new QLabel(QStringLiteral("trailing"));
        const GrowthMainCard card(input, trailing);
        const GrowthChartInput &chart = card.chart()->input();
        QCOMPARE(chart.series.size(), 1);
        QCOMPARE(chart.style, GrowthChartStyle::line);
        QCOMPARE(chart.unit, chart::TimeUnit::week);
        QCOMPARE(chart.markers, input.markers);
        QCOMPARE(chart.compare, input.compare);
        QCOMPARE(chart.height, 210.0);
        // The formatter is checked through its result: 1.5 with two decimals gives "1.50".
        QCOMPARE(chart.format(1.5), QStringLiteral("1.50"));
        // Left at the chart's defaults.
        QVERIFY(chart.markerLabels && chart.showsXAxis && !chart.yLabelWidth && !chart.seriesLabel);
        // The height must reach the widget itself as well as its input, and without the card ever
        // being shown.
        QCOMPARE(card.chart()->height(), 210);
        QVERIFY(card.isAncestorOf(trailing));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp, and the generated
// code needs the full class definition.
VELMORA_TEST_MAIN(TestGrowthMainCard)
#include "tst_GrowthMainCard.moc"
