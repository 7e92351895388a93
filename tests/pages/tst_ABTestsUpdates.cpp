#include "ABTestFixture.h"
#include "pages/abtests/ABPerformanceView.h"
#include "pages/abtests/ABShotRows.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABVariantTable.h"
#include "pages/abtests/ShotImage.h"
#include "design/TextLabel.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::abtests;
using namespace velmora::test;

namespace {

const QDateTime kUpdatesNow(QDate(2024, 3, 10), QTime(20, 0), Qt::UTC);

CardInput runningCard()
{
    return runningTestCard(kUpdatesNow);
}

} // namespace

class tst_ABTestsUpdates final : public QObject
{
    Q_OBJECT

private slots:
    // A card fed again draws again only what changed: the pages' numbers arriving keep the header and
    // the screenshots (the pointer resting on one stays on that widget); the insight arriving keeps the
    // header, the numbers and the screenshots and shows the insight's headline and summary in the widgets
    // there; an equal feed or a later minute of the same day touches nothing.
    void partsSurviveWhatDidNotChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("redrawn"); // the parts made again
        QTest::newRow("the same input again") << QStringLiteral("none") << QStringList();
        QTest::newRow("a minute later") << QStringLiteral("minute") << QStringList();
        QTest::newRow("the pages' numbers arrive") << QStringLiteral("pages") << QStringList { QStringLiteral("numbers") };
        QTest::newRow("the insight arrives") << QStringLiteral("insight") << QStringList();
    }

    void partsSurviveWhatDidNotChange()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, redrawn);
        ABTestCard card({}, nullptr);
        card.resize(900, 900);
        card.setInput(runningCard());
        card.show();
        const QPointer<ShotImage> shot = card.findChild<ShotImage *>();
        QVERIFY(shot);
        const QPointer<QWidget> header = card.findChild<QWidget *>(QStringLiteral("card-header"));
        QVERIFY(header);

        WidgetCensus census(&card);
        CardInput next = runningCard();
        if (change == QLatin1String("minute"))
            next.now = kUpdatesNow.addSecs(60);
        if (change == QLatin1String("pages"))
            next.pages = loadFixture<PageTitles>(QByteArray(R"({"pages":[{"page_title":"DEFAULT PRODUCT PAGE","impressions":100},
                {"page_title":"Bold","impressions":90,"downloads":7}]})"));
        if (change == QLatin1String("insight"))
            next.insight = insightStateFromAnswer(R"({"state":"done","insight":{"headline":"Bolder wins","read":"R","next_test":"N",
                "screenshots":null}})");
        card.setInput(next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("card-header")), header.data());
        if (change == QLatin1String("insight")) {
            const QWidget *summary = card.findChild<QWidget *>(QStringLiteral("insight-summary"));
            QVERIFY(summary && summary->isVisible());
            const QList<TextLabel *> texts = card.findChild<QWidget *>(QStringLiteral("insight-header"))->findChildren<TextLabel *>();
            QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                [](const TextLabel *label) { return label->isVisible() && label->text() == QLatin1String("Bolder wins"); }));
        }
        if (redrawn.isEmpty()) {
            QCOMPARE(census.born(), QStringList());
            QCOMPARE(census.gone(), QStringList());
            QVERIFY(shot);
            return;
        }
        QVERIFY(!census.born().isEmpty());
        const auto inRedrawnPart = [&](const QString &path) {
            return std::any_of(redrawn.cbegin(), redrawn.cend(),
                               [&](const QString &part) { return path.contains(QLatin1Char('#') + part + QLatin1Char('/')); });
        };
        for (const QString &path : census.born())
            QVERIFY2(inRedrawnPart(path), qPrintable(path));
        for (const QString &path : census.gone())
            QVERIFY2(inRedrawnPart(path), qPrintable(path));
        // The thumbnail under the pointer is the one that was there.
        QCOMPARE(card.findChild<ShotImage *>(), shot.data());
    }

    // New App Store numbers keep the variants' table and the chart, down to their cells, and show the
    // new figures in them.
    void newNumbersFeedTheSameTableAndChart()
    {
        ABTestCard card({}, nullptr);
        card.resize(900, 900);
        CardInput in = runningCard();
        in.pages = loadFixture<PageTitles>(QByteArray(R"({"pages":[{"page_title":"DEFAULT PRODUCT PAGE","impressions":100,"downloads":6},
            {"page_title":"Bold","impressions":90,"downloads":7}]})"));
        card.setInput(in);
        card.show();
        const QPointer<ABVariantTable> table = card.findChild<ABVariantTable *>();
        const QPointer<ABPerformanceView> chart = card.findChild<ABPerformanceView *>();
        QVERIFY(table);
        QVERIFY(chart);
        const auto shows = [](const QWidget *widget, const QString &text) {
            const QList<TextLabel *> labels = widget->findChildren<TextLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(),
                [&](const TextLabel *label) { return label->isVisible() && label->text() == text; });
        };
        QVERIFY(shows(table, QStringLiteral("7")));

        WidgetCensus census(&card);
        in.pages = loadFixture<PageTitles>(QByteArray(R"({"pages":[{"page_title":"DEFAULT PRODUCT PAGE","impressions":100,"downloads":6},
            {"page_title":"Bold","impressions":90,"downloads":12}]})"));
        card.setInput(in);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(census.born(), QStringList());
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(card.findChild<ABVariantTable *>(), table.data());
        QCOMPARE(card.findChild<ABPerformanceView *>(), chart.data());
        QVERIFY(shows(table, QStringLiteral("12")));
        QVERIFY(!shows(table, QStringLiteral("7")));
        QVERIFY(chart->input().variants && table->input().variants == *chart->input().variants);
    }

    // A finished test's row is one button: fed new numbers and a new name, it keeps the button, its
    // focus and its labels, and shows the new name.
    void aFinishedRowKeepsItsButtonAndFocus()
    {
        CardInput in = runningCard();
        in.test.state = QStringLiteral("COMPLETED");
        ABFinishedRow row({});
        row.setInput(in);
        row.show();
        row.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&row));
        const QPointer<QWidget> button = row.findChild<QWidget *>(QStringLiteral("finished-row"));
        const QPointer<TextLabel> verdict = row.findChild<TextLabel *>(QStringLiteral("verdict"));
        QVERIFY(button && verdict);
        QCOMPARE(verdict->text(), QStringLiteral("No winner"));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());

        WidgetCensus census(&row);
        in.test.name = QStringLiteral("Icons, round two");
        in.pages = loadFixture<PageTitles>(QByteArray(R"({"pages":[{"page_title":"DEFAULT PRODUCT PAGE","impressions":100},
            {"page_title":"Bold","impressions":90,"downloads":7}]})"));
        row.setInput(in);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
        QVERIFY(button && button->hasFocus());
        const QList<TextLabel *> labels = row.findChildren<TextLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const TextLabel *label) { return label->text() == QStringLiteral("Icons, round two"); }));
    }

    // Rows are known by their two screenshots: a treatment screenshot replaced drops that position's
    // row alone, and the zoom a click asks for is the row's position at the click.
    void aReplacedScreenshotDropsOnlyItsRow()
    {
        CardInput in = runningCard();
        QList<int> zoomed;
        ABShotRows rows(nullptr, [&](int position) { zoomed.append(position); });
        rows.setInput({ in.test, std::nullopt });
        const QList<ShotImage *> before = rows.findChildren<ShotImage *>();
        QCOMPARE(before.size(), 4);
        const QPointer<ShotImage> first = before.first();

        WidgetCensus census(&rows);
        (*in.test.shots)[QStringLiteral("Bold")][1] = QStringLiteral("b9");
        rows.setInput({ in.test, std::nullopt });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!census.gone().isEmpty());
        for (const QString &path : census.gone() + census.born())
            QVERIFY2(path.startsWith(QStringLiteral("QWidget#rows/")), qPrintable(path));
        QVERIFY(first);
        QCOMPARE(rows.findChildren<ShotImage *>().size(), 4);
        QVERIFY(rows.findChild<QWidget *>(QStringLiteral("shot-row-0"))->isAncestorOf(first));

        // The pair moved to the front keeps its row, which now zooms at position 0.
        std::swap((*in.test.shots)[kOriginal][0], (*in.test.shots)[kOriginal][1]);
        std::swap((*in.test.shots)[QStringLiteral("Bold")][0], (*in.test.shots)[QStringLiteral("Bold")][1]);
        rows.setInput({ in.test, std::nullopt });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QVERIFY(rows.findChild<QWidget *>(QStringLiteral("shot-row-1"))->isAncestorOf(first));
        // The thumbnail's button takes the click.
        QAbstractButton *zoom = nullptr;
        for (QWidget *around = first; around && !zoom; around = around->parentWidget())
            zoom = qobject_cast<QAbstractButton *>(around);
        QVERIFY(zoom);
        zoom->click();
        QCOMPARE(zoomed, QList<int> { 1 });
    }
};

VELMORA_TEST_MAIN(tst_ABTestsUpdates)
#include "tst_ABTestsUpdates.moc"
