/*
 * Requests the revenue view of two demo apps once for each period and checks what the customer mix
 * and the timeline draw from it. The data function supplies the periods as rows, so the test body
 * runs five times, each time with a fresh demo client. Within a run the lanes are gathered for
 * each app, while the mix totals are gathered across both apps and compared at the end.
 */
#include "DemoClient.h"
#include "DevService.h"
#include "pages/shared/paying/PayingEvents.h"
#include "pages/shared/paying/RevenueData.h"
#include "platform/CurlTransport.h"
#include "platform/HttpTransport.h"
#include "support/TestMain.h"

#include <QSet>
#include <QTest>

using namespace velmora;

// The revenue view feeds the customer mix and the paying timeline: its mix and period window decode
// strictly (neither falls back), with events of every kind, differently for each demo app.
class tst_DevServicePayingView : public QObject
{
    Q_OBJECT

private slots:
    void mixAndEventsDecodeStrictly_data()
    {
        QTest::addColumn<QString>("period");
        for (const char *period : { "week", "month", "quarter", "year", "all" })
            QTest::newRow(period) << QString::fromLatin1(period);
    }
    void mixAndEventsDecodeStrictly()
    {
        QFETCH(QString, period);
        test::DemoClient demo;
        // Declared outside the app loop because it compares the apps with each other.
        QSet<qint64> mixTotals;
        for (const char *id : { "demo-app-1", "demo-app-2" }) {
            const HttpResponse answer =
                demo.view(QLatin1String(id), QStringLiteral("revenue"), QStringLiteral("period=") + period);
            QCOMPARE(answer.status, 200);
            const auto revenue = decodeJson<RevenueData>(answer.body);
            QVERIFY2(revenue, qPrintable(revenue ? QString() : revenue.error().text()));
            // The optional parts are checked from the outside in, range before its events, so that
            // the dereferences below have a value.
            QVERIFY(revenue->mix && revenue->range && revenue->range->events);
            QVERIFY(!revenue->mix->trial.people.empty());
            mixTotals.insert(revenue->mix->monthly.count);
            const std::vector<RevEvent> &events = *revenue->range->events;
            QVERIFY(!events.empty());
            QSet<QString> lanes;
            for (const RevEvent &event : events) {
                // The raw type has to map to a lane on its own, before eventLane is asked to place
                // the whole event.
                QVERIFY(paying::payLaneFromRaw(event.type));
                // Both ends of the period belong to it.
                QVERIFY(event.date >= revenue->range->from && event.date <= revenue->range->to);
                lanes.insert(paying::payLaneRawValue(paying::eventLane(event)));
            }
            // Newest day first, as the service lists them.
            QVERIFY(std::is_sorted(events.begin(), events.end(), [](const RevEvent &a, const RevEvent &b) { return a.date > b.date; }));
            // A week is excused from the variety of lanes; it still has to pass the checks on
            // dates and order above.
            if (period != QLatin1String("week"))
                QVERIFY2(lanes.size() >= 7, qPrintable(QString::number(lanes.size())));
        }
        // Equal monthly counts would collapse to one entry, so a size of 2 means that the two apps
        // differ.
        QCOMPARE(mixTotals.size(), 2);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_DevServicePayingView)
#include "tst_DevServicePayingView.moc"
