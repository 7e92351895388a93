/*
 * Decodes JSON texts into the sync records and compares either the decoded content or the path of
 * the member that failed. For plans, summary() folds the record into one line of counts, so a
 * table row can state a whole expected result as a string. The tables separate members that may be
 * missing from those that must be present, and show that a wrong type deep inside rejects the
 * entire document. The last test goes the other way and pins the bytes written for an UploadApp.
 */
#include "service/SyncRecords.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// What a reader of the plan sees, in one line a table row can state.
QString summary(const SyncPlan &plan)
{
    // Holds the number of granularities of each report, in report order, so two reports with two
    // and zero entries print as [2,0].
    QStringList granularities;
    for (const auto &report : plan.analytics.reports)
        granularities.append(QString::number(report.granularities.size()));
    // The synced time is the one free text here and is filled in last on purpose: each arg() call
    // scans the result so far for markers, so a percent sign followed by a digit in an earlier
    // text could be replaced by a later argument.
    return QStringLiteral("apps=%1 sales=%2 subscriber=%3 summary=%4 reports=%5 [%6] through=%7 reviews=%8 last=%9")
        .arg(plan.apps.size())
        .arg(plan.sales.dates.size())
        .arg(plan.subscriber.dates.size())
        .arg(plan.subscriptionSummary.dates.size())
        .arg(plan.analytics.reports.size())
        .arg(granularities.join(u','))
        .arg(plan.analytics.through.size())
        .arg(plan.reviews.size())
        .arg(plan.lastSyncedAt.value_or(QStringLiteral("-")));
}

// Has to match the format in summary() character for character, so a change to either needs the
// other. The brackets are empty because there are no reports to list, unlike [0], which means one
// report with no granularities.
const QString kEmpty = QStringLiteral("apps=0 sales=0 subscriber=0 summary=0 reports=0 [] through=0 reviews=0 last=-");

} // namespace

class TestSyncRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExampleDecodes()
    {
        // The sample carries members no record knows, "extra" inside an app and "unknown" at the
        // top, which must be skipped without an error. It also leaves out "subscription_summary",
        // the country of the second app and the last synced time, to show what absence decodes to.
        const QByteArray json = R"({
            "apps": [
                {"id": "a1", "app_store_id": 6444000001, "name": "Fieldnotes", "country": "us", "extra": true},
                {"id": "a2", "app_store_id": 6444000002, "name": "Tally"}
            ],
            "sales": {"dates": ["2024-03-07", "2024-03-08"]},
            "subscriber": {},
            "analytics": {
                "reports": [{"key": "installs", "category": "APP_USAGE", "name_pattern": "^App Installs",
                             "granularities": ["DAILY", "WEEKLY"]}],
                "through": {"r1:installs": "2024-03-08"}
            },
            "reviews": [{"app_store_id": 6444000001, "pages": 2}],
            "unknown": [1, 2, 3]
        })";
        const auto plan = decodeJson<SyncPlan>(json);
        // The conditional asks for the error only when there is no plan, so the message is valid
        // whenever it gets evaluated.
        QVERIFY2(plan, qPrintable(plan ? QString() : plan.error().text()));
        QCOMPARE(plan->apps.size(), 2);
        QCOMPARE(plan->apps[0].id, QStringLiteral("a1"));
        // 6444000001 is larger than 4294967295, so a store id would not survive a 32-bit field.
        QCOMPARE(plan->apps[0].appStoreId, 6444000001LL);
        QCOMPARE(plan->apps[0].name, QStringLiteral("Fieldnotes"));
        QCOMPARE(plan->apps[0].country, std::optional<QString>(QStringLiteral("us")));
        // A missing country stays absent instead of turning into an empty string, so the two can
        // be told apart later.
        QCOMPARE(plan->apps[1].country, std::nullopt);
        QCOMPARE(plan->sales.dates, (QStringList { QStringLiteral("2024-03-07"), QStringLiteral("2024-03-08") }));
        QVERIFY(plan->subscriber.dates.isEmpty());
        QVERIFY(plan->subscriptionSummary.dates.isEmpty());
        QCOMPARE(plan->analytics.reports.size(), 1);
        const AnalyticsReportSpec &spec = plan->analytics.reports[0];
        QCOMPARE(spec.key, QStringLiteral("installs"));
        QCOMPARE(spec.category, QStringLiteral("APP_USAGE"));
        QCOMPARE(spec.namePattern, QStringLiteral("^App Installs"));
        QCOMPARE(spec.granularities, (QStringList { QStringLiteral("DAILY"), QStringLiteral("WEEKLY") }));
        // The keys of "through" are data, not fixed member names. The colon is part of the key and
        // is not split.
        QCOMPARE(plan->analytics.through.value(QStringLiteral("r1:installs")), QStringLiteral("2024-03-08"));
        QCOMPARE(plan->reviews.size(), 1);
        QCOMPARE(plan->reviews[0].appStoreId, 6444000001LL);
        QCOMPARE(plan->reviews[0].pages, 2);
        QCOMPARE(plan->lastSyncedAt, std::nullopt);
    }

    // The plan, its dates and its analytics take empty defaults for absent or null members; every
    // other record insists, and a wrong type fails everywhere.
    void planTolerance_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // a summary, or the path of the failing member

        QTest::newRow("empty object") << QByteArray("{}") << kEmpty;
        QTest::newRow("nulls") << QByteArray(R"({"apps":null,"sales":null,"analytics":null,"reviews":null,
                                                 "subscriber":null,"subscription_summary":null,"last_synced_at":null})")
                               << kEmpty;
        QTest::newRow("sales empty object") << QByteArray(R"({"sales":{}})") << kEmpty;
        QTest::newRow("sales dates null") << QByteArray(R"({"sales":{"dates":null}})") << kEmpty;
        // A container of the wrong type is reported at the member itself. Being empty does not
        // excuse it: [] is not an accepted spelling of {}.
        QTest::newRow("sales as array") << QByteArray(R"({"sales":[]})") << QStringLiteral("$.sales");
        QTest::newRow("apps as object") << QByteArray(R"({"apps":{}})") << QStringLiteral("$.apps");
        // Indexes in a path count from zero. The first date is fine and the number 7 comes second,
        // hence dates[1].
        QTest::newRow("a date that is a number") << QByteArray(R"({"sales":{"dates":["2024-03-07",7]}})")
                                                 << QStringLiteral("$.sales.dates[1]");
        QTest::newRow("analytics without through") << QByteArray(R"({"analytics":{"reports":[]}})") << kEmpty;
        QTest::newRow("analytics without reports") << QByteArray(R"({"analytics":{"through":{}}})") << kEmpty;
        // The map key goes into the path as it stands, without quotes or escapes, even though it
        // contains a colon.
        QTest::newRow("through value not text") << QByteArray(R"({"analytics":{"through":{"r:k":20240308}}})")
                                                << QStringLiteral("$.analytics.through.r:k");
        QTest::newRow("app without name fails the plan")
            << QByteArray(R"({"apps":[{"id":"a","app_store_id":1}]})") << QStringLiteral("$.apps[0].name");
        // Null counts as missing for a required member, so this row expects the same path as the
        // one before it.
        QTest::newRow("app with null name fails the plan")
            << QByteArray(R"({"apps":[{"id":"a","app_store_id":1,"name":null}]})") << QStringLiteral("$.apps[0].name");
        QTest::newRow("app store id as text")
            << QByteArray(R"({"apps":[{"id":"a","app_store_id":"1","name":"n"}]})")
            << QStringLiteral("$.apps[0].app_store_id");
        QTest::newRow("app with null country")
            << QByteArray(R"({"apps":[{"id":"a","app_store_id":1,"name":"n","country":null}]})")
            << QStringLiteral("apps=1 sales=0 subscriber=0 summary=0 reports=0 [] through=0 reviews=0 last=-");
        // The first app decodes and the second lacks its store id. No shortened plan with the good
        // app comes back; the whole decode fails and points at index 1.
        QTest::newRow("one bad app among good ones")
            << QByteArray(R"({"apps":[{"id":"a","app_store_id":1,"name":"n"},{"id":"b","name":"m"}]})")
            << QStringLiteral("$.apps[1].app_store_id");
        QTest::newRow("spec without granularities")
            << QByteArray(R"({"analytics":{"reports":[{"key":"k","category":"c","name_pattern":"p"}]}})")
            << QStringLiteral("$.analytics.reports[0].granularities");
        // A list that is present but empty is accepted, in contrast to the row above where it is
        // missing. The summary then shows one report with zero granularities, "reports=1 [0]".
        QTest::newRow("spec with no granularities")
            << QByteArray(R"({"analytics":{"reports":[{"key":"k","category":"c","name_pattern":"p","granularities":[]}]}})")
            << QStringLiteral("apps=0 sales=0 subscriber=0 summary=0 reports=1 [0] through=0 reviews=0 last=-");
        QTest::newRow("pages 2.5") << QByteArray(R"({"reviews":[{"app_store_id":1,"pages":2.5}]})")
                                   << QStringLiteral("$.reviews[0].pages");
        // What matters is the value and not the spelling: 2.0 has no fraction and passes as an
        // integer, while 2.5 in the row above fails.
        QTest::newRow("pages 2.0 is whole") << QByteArray(R"({"reviews":[{"app_store_id":1,"pages":2.0}]})")
                                            << QStringLiteral("apps=0 sales=0 subscriber=0 summary=0 reports=0 [] "
                                                              "through=0 reviews=1 last=-");
        QTest::newRow("review without pages") << QByteArray(R"({"reviews":[{"app_store_id":1}]})")
                                              << QStringLiteral("$.reviews[0].pages");
        QTest::newRow("last synced as number") << QByteArray(R"({"last_synced_at":1709856000})")
                                               << QStringLiteral("$.last_synced_at");
        // The text has a space where a strict timestamp would have a T. It passes through
        // untouched, so this field is not parsed or reformatted while decoding.
        QTest::newRow("last synced kept as sent") << QByteArray(R"({"last_synced_at":"2024-03-08 10:00"})")
                                                  << QStringLiteral("apps=0 sales=0 subscriber=0 summary=0 reports=0 [] "
                                                                    "through=0 reviews=0 last=2024-03-08 10:00");
        // The root itself has the wrong type, so the path is the bare "$" with no member after it.
        QTest::newRow("not an object") << QByteArray("[]") << QStringLiteral("$");
    }
    void planTolerance()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto plan = decodeJson<SyncPlan>(json);
        // One column serves both outcomes: rows starting with "$" expect a failure, the others a
        // summary. A summary starts with "apps=", so a success can never be mistaken for a failing
        // path.
        QCOMPARE(plan ? summary(*plan) : plan.error().path, expected);
    }

    void reportsResponse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("saved"); // "-" when absent, else "kind=count,..."
        QTest::addColumn<QString>("plan"); // "-" when absent, else its summary; or the failing path

        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("-") << QStringLiteral("-");
        QTest::newRow("nulls") << QByteArray(R"({"saved":null,"plan":null})") << QStringLiteral("-")
                               << QStringLiteral("-");
        // An empty "saved" object is present with no counts, which gives an empty text. Only an
        // absent or null one gives "-".
        QTest::newRow("nothing saved") << QByteArray(R"({"saved":{}})") << QString() << QStringLiteral("-");
        QTest::newRow("counts") << QByteArray(R"({"saved":{"sales":3,"reviews":10}})")
                                << QStringLiteral("reviews=10,sales=3") << QStringLiteral("-");
        // A next plan that is present but empty differs from none at all, so the expected text is
        // the empty summary and not "-".
        QTest::newRow("empty next plan") << QByteArray(R"({"plan":{}})") << QStringLiteral("-") << kEmpty;
        // In the failing rows the "saved" column is left empty because it is not compared: the
        // test returns once the path has matched.
        QTest::newRow("count as text fails") << QByteArray(R"({"saved":{"sales":"3"}})") << QString()
                                             << QStringLiteral("$.saved.sales");
        QTest::newRow("bad next plan fails") << QByteArray(R"({"plan":{"sales":[]}})") << QString()
                                             << QStringLiteral("$.plan.sales");
    }
    void reportsResponse()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, saved);
        QFETCH(QString, plan);
        const auto response = decodeJson<ReportsResponse>(json);
        if (!response) {
            QCOMPARE(response.error().path, plan);
            return;
        }
        QStringList counts;
        if (response->saved) {
            // The joined text depends on the map being walked in key order. The row sends sales
            // before reviews and expects "reviews=10,sales=3".
            for (auto it = response->saved->cbegin(); it != response->saved->cend(); ++it)
                counts.append(it.key() + u'=' + QString::number(it.value()));
        }
        QCOMPARE(response->saved ? counts.join(u',') : QStringLiteral("-"), saved);
        QCOMPARE(response->plan ? summary(*response->plan) : QStringLiteral("-"), plan);
    }

    void uploadSlot_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // JSON allows a slash to be written with a backslash in front. The decoded address must
        // hold plain slashes, or it could not be used as a URL.
        QTest::newRow("both") << QByteArray("{\"path\":\"u/1.gz\",\"upload_url\":\"https:\\/\\/s.example/u/1?sig=x\"}")
                              << QStringLiteral("u/1.gz https://s.example/u/1?sig=x");
        QTest::newRow("no path") << QByteArray("{\"upload_url\":\"https:\\/\\/s.example/u/1\"}") << QStringLiteral("$.path");
        // Both members are required and null does not satisfy that, so the failure names the
        // member just as if it were missing.
        QTest::newRow("null address") << QByteArray(R"({"path":"p","upload_url":null})")
                                      << QStringLiteral("$.upload_url");
    }
    void uploadSlot()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto slot = decodeJson<UploadSlot>(json);
        QCOMPARE(slot ? slot->path + u' ' + slot->uploadUrl : slot.error().path, expected);
    }

    void uploadAppAlwaysWritesItsThreeKeys()
    {
        // Keys come out in alphabetical order whatever the order of the fields, and the slash in
        // the SKU is not escaped.
        QCOMPARE(encodeJson(UploadApp { 6444000001, QStringLiteral("SKU/1"), QStringLiteral("Fieldnotes") }.toJson()),
            QByteArray(R"({"id":6444000001,"name":"Fieldnotes","sku":"SKU/1"})"));
        // 9007199254740993 is 2 to the power 53 plus 1, the first integer a double cannot hold.
        // Had the id passed through one, it would end in 992. Empty texts are still written as ""
        // and not left out.
        QCOMPARE(encodeJson(UploadApp { 9007199254740993, {}, {} }.toJson()),
            QByteArray(R"({"id":9007199254740993,"name":"","sku":""})"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSyncRecords)
#include "tst_SyncRecords.moc"
