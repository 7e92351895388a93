/*
 * Runs the real service client over HTTP against a development service started inside each test.
 * The three tests follow the client's uses: the sync plan with its reports and uploads, the check
 * plans with their results, and the page views with actions. Each test has its own service, so
 * recorded requests and upload numbers start afresh. Most checks read the client's decoded
 * outcome; the uploads are also looked up in the server's record of requests.
 */
#include "DevService.h"
#include "platform/CurlTransport.h"
#include "service/VelmoraAPI.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QDate>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {
// The checkers' records are theirs; here any JSON object the service sends will do.
struct AnyObject
{
    // Empty when the JSON is not an object, since fromJson falls back instead of failing. Decoding
    // alone therefore proves little about the content, and some checks below look for a key as
    // well.
    QJsonObject object;
    static AnyObject fromJson(const JsonReader &in) { return { in.readAs<QJsonObject>().value_or(QJsonObject {}) }; }
};

} // namespace

// The development service answers every call of the service client with something the client accepts.
class TestDevServiceRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersTheSyncCalls()
    {
        // Locals are destroyed in reverse order, so the client goes first, then its transport, and
        // the service it talks to last.
        dev::DevService service(0);
        CurlTransport transport;
        const VelmoraAPI api(service.server().url(), QStringLiteral("dev-token-demo"), transport, QStringLiteral("dev"));

        const auto plan = api.ascPlan();
        QVERIFY2(plan, qPrintable(test::outcomeText(plan)));
        QCOMPARE(plan->apps.size(), 3); // the own apps
        QCOMPARE(plan->apps.at(1).name, QStringLiteral("Crumbs"));
        QCOMPARE(plan->apps.at(1).country, std::optional<QString>(QStringLiteral("gb")));
        QCOMPARE(plan->reviews.size(), 3);
        QCOMPARE(plan->analytics.reports.size(), 1);
        const QDate today = QDate::currentDate();
        // Oldest day first, and yesterday is not asked for: if today were 2024-03-09, the list
        // would be 2024-03-06 and 2024-03-07.
        QCOMPARE(plan->sales.dates,
            (QStringList { today.addDays(-3).toString(Qt::ISODate), today.addDays(-2).toString(Qt::ISODate) }));
        QCOMPARE(plan->subscriber.dates, QStringList { today.addDays(-2).toString(Qt::ISODate) });

        // A batch is answered with what was kept of each type; anything else is turned down.
        const auto saved = api.sendASCReports(R"({"asc_apps":[],"access":{},"finish":false,)"
                                              R"("items":[{"type":"sales"},{"type":"reviews"},{"type":"sales"}]})");
        QVERIFY2(saved, qPrintable(test::outcomeText(saved)));
        // Items are counted by type wherever they stand in the batch: sales, reviews, sales gives
        // 2 and 1.
        QCOMPARE(saved->saved, (QMap<QString, qint64> { { QStringLiteral("sales"), 2 }, { QStringLiteral("reviews"), 1 } }));
        // This body has no "asc_apps", "access" or "finish". Only the first eight characters are
        // compared, so the wording after the status may change.
        QCOMPARE(test::outcomeText(api.sendASCReports(R"({"items":[]})")).left(8), QStringLiteral("http 400"));

        // The two bodies differ in length, so the record can show which upload reached which
        // address: the first one must be number 1.
        const auto first = api.upload(QByteArray(100, 'z'));
        const auto second = api.upload(QByteArray(10, 'z'));
        QVERIFY2(first && second, qPrintable(test::outcomeText(first)));
        // Equal results would leave the two files impossible to tell apart.
        QVERIFY(*first != *second);
        QCOMPARE(service.server().requests("PUT", "/dev-storage/1").size(), 1);
        QCOMPARE(service.server().requests("PUT", "/dev-storage/1").first().body, QByteArray(100, 'z'));
    }

    void answersTheCheckPlans()
    {
        dev::DevService service(0);
        CurlTransport transport;
        const VelmoraAPI api(service.server().url(), QStringLiteral("dev-token-demo"), transport, QStringLiteral("dev"));

        // A fixed past day shows that the date in the plan comes from the request and not from the
        // clock.
        const auto ranks = api.ranksPlan<AnyObject>(QStringLiteral("2024-03-09"));
        QVERIFY(ranks);
        QCOMPARE(ranks->object.value(QStringLiteral("date")).toString(), QStringLiteral("2024-03-09"));
        const auto suggestions = api.suggestionsPlan<AnyObject>();
        QVERIFY(suggestions);
        const auto lookups = api.lookupsPlan<AnyObject>();
        QVERIFY(lookups);
        // A missing "ratings" gives an empty object here, so the check fails cleanly in that case
        // too.
        QVERIFY(lookups->object.value(QStringLiteral("ratings")).toObject().contains(QStringLiteral("countries")));

        QVERIFY(api.sendRanks<AnyObject>("{}"));
        QVERIFY(api.sendSuggestions<AnyObject>("{}"));
        QVERIFY(api.sendLookups<AnyObject>("{}"));
    }

    void answersViewsAndActions()
    {
        dev::DevService service(0);
        CurlTransport transport;
        const VelmoraAPI api(service.server().url(), QStringLiteral("dev-token-demo"), transport, QStringLiteral("dev"));

        const auto overview = api.fetchData(QStringLiteral("api/v1/mac/overview"));
        QVERIFY(overview);
        // fetchData hands back the bytes undecoded, so the test parses them itself.
        QVERIFY(parseJson(*overview).hasValue());

        const auto missing = api.fetchMacView(QStringLiteral("demo-app-1"), QStringLiteral("no-such-view"));
        QCOMPARE(test::outcomeText(missing).left(8), QStringLiteral("http 404"));

        const auto action = api.performAction(QStringLiteral("addKeyword"), QStringLiteral("demo-app-1"),
            { { QStringLiteral("term"), JSONValue(QStringLiteral("notes")) } });
        QVERIFY(action);
        // An action with nothing to report gives the JSON text null, four characters, and not an
        // empty body.
        QCOMPARE(*action, QByteArray("null"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceRoutes)
#include "tst_DevServiceRoutes.moc"
