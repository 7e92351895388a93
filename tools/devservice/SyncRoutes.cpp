/*
 * Plays the service's part in a sync: it says which days and apps to report on, counts the report
 * items sent back, and hands out addresses for large uploads. The plan is worked out anew for each
 * request from today's date and the account's own apps. Uploaded contents aren't kept, so nothing
 * sent here alters the account or a later plan.
 */
#include "SyncRoutes.h"

#include "AppStoreConnectRoutes.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <atomic>
#include <memory>

namespace velmora::dev {

using test::FakeReply;
using test::RecordedRequest;

namespace {

// Wraps the days as {"dates": [...]} in the order given, written as ISO dates.
QJsonObject days(std::initializer_list<QDate> list)
{
    QJsonArray dates;
    for (const QDate day : list)
        dates.append(day.toString(Qt::ISODate));
    return QJsonObject { { QStringLiteral("dates"), dates } };
}

// Days are counted back from the day the plan is asked for, as the service does.
QByteArray syncPlan(QDate today, const DemoAccount &account)
{
    QJsonArray apps;
    QJsonArray reviews;
    // One pass fills both lists, so each own app in the plan also gets its request for one page of
    // reviews.
    for (const TrackedDemoApp &app : account.ownApps()) {
        apps.append(QJsonObject { { QStringLiteral("id"), app.id },
            { QStringLiteral("app_store_id"), app.app.id }, { QStringLiteral("name"), app.app.name },
            { QStringLiteral("country"), app.app.country } });
        reviews.append(QJsonObject { { QStringLiteral("app_store_id"), app.app.id }, { QStringLiteral("pages"), 1 } });
    }
    const QJsonObject downloads { { QStringLiteral("key"), QStringLiteral("app_downloads") },
        { QStringLiteral("category"), QStringLiteral("COMMERCE") },
        { QStringLiteral("name_pattern"), QStringLiteral("^App Downloads Standard$") },
        { QStringLiteral("granularities"), QJsonArray { QStringLiteral("DAILY") } } };
    // For a plan asked for on 10 March, sales covers 7 and 8 March, while subscriber and
    // subscription_summary cover 8 March alone.
    const QJsonObject plan { { QStringLiteral("apps"), apps },
        { QStringLiteral("sales"), days({ today.addDays(-3), today.addDays(-2) }) },
        { QStringLiteral("subscriber"), days({ today.addDays(-2) }) },
        { QStringLiteral("subscription_summary"), days({ today.addDays(-2) }) },
        { QStringLiteral("analytics"),
            QJsonObject { { QStringLiteral("reports"), QJsonArray { downloads } },
                { QStringLiteral("through"), QJsonObject {} } } },
        { QStringLiteral("reviews"), reviews } };
    return QJsonDocument(plan).toJson(QJsonDocument::Compact);
}

// Takes a batch of report items and answers how many of each type it keeps.
FakeReply acceptReports(const RecordedRequest &request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject envelope = document.object();
    // Only the outer shape is checked: two arrays, an object and a boolean. A body that isn't
    // valid JSON fails at the first test.
    if (!document.isObject() || !envelope.value(QStringLiteral("asc_apps")).isArray()
        || !envelope.value(QStringLiteral("access")).isObject() || !envelope.value(QStringLiteral("finish")).isBool()
        || !envelope.value(QStringLiteral("items")).isArray())
        return FakeReply::json(R"({"error":"That upload isn't a report batch."})", 400);

    QMap<QString, int> saved;
    // A new type starts from 0 in the map, so two items of type "a" and one of type "b" answer
    // {"saved":{"a":2,"b":1}}. An item without a type is counted under the empty string, and an
    // empty batch gives empty counts.
    for (const QJsonValue &item : envelope.value(QStringLiteral("items")).toArray())
        ++saved[item.toObject().value(QStringLiteral("type")).toString()];
    QJsonObject counts;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        counts.insert(it.key(), it.value());
    return FakeReply::json(QJsonDocument(QJsonObject { { QStringLiteral("saved"), counts } }).toJson(QJsonDocument::Compact));
}

} // namespace

void addSyncRoutes(test::FakeServer &server, std::shared_ptr<const DemoState> state)
{
    // The state is captured as a shared pointer and read per request, so the plan follows changes
    // made by actions.
    server.on("GET", "/api/v1/asc/plan",
        [state](const RecordedRequest &) { return FakeReply::json(syncPlan(QDate::currentDate(), state->snapshot())); });
    server.on("POST", "/api/v1/asc/reports", acceptReports);

    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.port());
    // Shared with the handler, which outlives this function, and atomic because requests may be
    // answered on several threads at once.
    auto uploads = std::make_shared<std::atomic<int>>(0);
    server.on("POST", "/api/v1/asc/uploads", [base, uploads](const RecordedRequest &) {
        // fetch_add returns the old value, so the first upload gets 1: path "uploads/dev-1.gz" and
        // an address ending in "/dev-storage/1". Each later request gets the next number.
        const QByteArray n = QByteArray::number(uploads->fetch_add(1) + 1);
        return FakeReply::json(R"({"path":"uploads/dev-)" + n + R"(.gz","upload_url":")" + base + "/dev-storage/"
            + n + R"("})");
    });
    // Accepts any upload under the prefix with an empty 200 and doesn't look at the body.
    server.onPrefix("PUT", "/dev-storage/", [](const RecordedRequest &) { return FakeReply::text({}, 200); });
}

} // namespace velmora::dev
