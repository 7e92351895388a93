#include "DemoClient.h"
#include "DevService.h"
#include "pages/keywords/DeepDive.h"
#include "pages/keywords/DeepDiveExtras.h"
#include "pages/keywords/DeepDiveInsights.h"
#include "platform/CurlTransport.h"
#include "support/TestMain.h"

#include <QDate>
#include <QTest>

using namespace velmora;
using namespace velmora::keywords;

// The deep dive of the demo: every window of a search decodes strictly, runs to yesterday, and fills
// each section of the sheet (day tops with icons, a release, an unchecked day, posts in the window).
class tst_DevServiceKeywordView : public QObject
{
    Q_OBJECT

private slots:
    void keywordWindowsFillTheDeepDive()
    {
        test::DemoClient demo;
        const QDate yesterday = QDate::currentDate().addDays(-1);
        for (const dev::TrackedDemoApp &app : demo.service.account().ownApps()) {
            const QString base = QStringLiteral("api/v1/mac/apps/%1/").arg(app.id);
            const QString keywordId = demo.service.account().keywordsOf(app.id).first().id;
            bool released = false;
            for (const int days : { 7, 14, 30, 90 }) {
                const auto dive = decodeJson<DeepDive>(demo.get(base + QStringLiteral("keyword?keyword=%1&window=%2d").arg(keywordId).arg(days)).body);
                QVERIFY2(dive, qPrintable(dive ? app.id : dive.error().text()));
                QCOMPARE(dive->dates.size(), days);
                QCOMPARE(dive->dates.last(), yesterday.toString(Qt::ISODate));
                QCOMPARE(dive->days.size(), days);
                qsizetype missed = 0;
                for (const DeepDive::Day &day : dive->days) {
                    QCOMPARE(day.topAppIds.size(), 10);
                    missed += day.missed ? 1 : 0;
                    // A missed day was not checked: no rank key for it.
                    QCOMPARE(dive->ranksByDate.contains(day.date), !day.missed);
                    for (const std::optional<qint64> &id : day.topAppIds) {
                        if (id)
                            QVERIFY(dive->catalog.value(QString::number(*id)).iconUrl.has_value());
                    }
                }
                QCOMPARE(missed, days > 12 ? 1 : 0);
                QVERIFY(deepDiveAboveYou(*dive, QDate::currentDate()));
                for (const DeepDive::Event &event : dive->eventsByDate)
                    released = released || (event.changeTypes.contains(QStringLiteral("version")) && event.version);
            }
            QVERIFY2(released, qPrintable(app.id));
            // The marketing view logs posts inside the default window, for the chart's markers.
            const QMap<QString, QList<DeepDiveExtras::PostMark>> posts = DeepDiveExtras::readPostMarks(demo.get(base + QStringLiteral("marketing")).body);
            const QString first = yesterday.addDays(-29).toString(Qt::ISODate);
            QVERIFY(std::any_of(posts.keyBegin(), posts.keyEnd(), [&](const QString &day) { return day >= first; }));
            QVERIFY(DeepDiveExtras::readListingWords(demo.get(base + QStringLiteral("metadata")).body));
        }
    }
};

VELMORA_TEST_MAIN(tst_DevServiceKeywordView)
#include "tst_DevServiceKeywordView.moc"
