#include "design/chart/ChartLabels.h"
#include "support/LabelClashes.h"
#include "support/TestMain.h"
#include "support/WidgetSettle.h"
#include "support/pages/DemoPageRig.h"
#include "support/pages/PageDrivers.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(velmora::test::PageDriver)

namespace {

// The widths a page is drawn at: in a window at its default width, and in one at its smallest (1,120)
// less the sidebar's 214.
constexpr int kDefaultPageWidth = 1180;
constexpr int kSmallestPageWidth = 1120 - 214;

// A chart by its class and the widgets around it that have a name, for a failure's message.
QString chartWhere(const QWidget *chart, const QWidget *page)
{
    QStringList steps{QString::fromLatin1(chart->metaObject()->className())};
    for (const QWidget *at = chart->parentWidget(); at && at != page && steps.size() < 6; at = at->parentWidget())
        if (!at->objectName().isEmpty())
            steps.prepend(at->objectName());
    return steps.join(QStringLiteral(" / "));
}

} // namespace

class tst_ChartLabelsEveryPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every page the registry makes, filled from the demo account, at the window's default and smallest
    // widths: no two labels a chart paints run into each other (axis labels, versions of releases, values
    // over bars), whichever they are.
    void noChartLabelsMeet_data()
    {
        QTest::addColumn<PageDriver>("driver");
        for (const PageDriver &driver : pageDrivers())
            QTest::newRow(qPrintable(driver.name)) << driver;
    }

    void noChartLabelsMeet()
    {
        QFETCH(PageDriver, driver);
        DemoPageRig rig;
        QVERIFY(rig.open());
        Page &page = rig.make(driver.section, driver.allApps);
        QVERIFY(rig.settle(driver.ready));

        QStringList problems;
        int charts = 0;
        for (const int width : {kDefaultPageWidth, kSmallestPageWidth}) {
            page.resize(width, page.height());
            QVERIFY(settleWidgets(&page));
            for (QWidget *widget : page.findChildren<QWidget *>()) {
                const auto *labelled = dynamic_cast<const chart::LabelledChart *>(widget);
                if (!labelled || !widget->isVisibleTo(&page) || widget->width() <= 0)
                    continue;
                ++charts;
                for (const QString &clash : labelClashes(labelled->placedLabels()))
                    problems.append(QStringLiteral("%1 wide, %2: %3").arg(width).arg(chartWhere(widget, &page), clash));
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(driver.name + QStringLiteral(": ") + problems.join(QStringLiteral("\n  "))));
        if (charts == 0)
            qInfo("%s draws no chart with labels", qPrintable(driver.name));
    }
};

VELMORA_TEST_MAIN(tst_ChartLabelsEveryPage)
#include "tst_ChartLabelsEveryPage.moc"
