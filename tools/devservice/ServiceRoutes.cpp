#include "ServiceRoutes.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace velmora::dev {

using test::FakeReply;
using test::FakeServer;
using test::RecordedRequest;

namespace {

// "api/v1/mac/overview" is served by the file "api_v1_mac_overview.json".
QString documentName(QByteArray path)
{
    if (path.startsWith('/'))
        path.remove(0, 1);
    return QString::fromUtf8(path).replace(u'/', u'_') + QStringLiteral(".json");
}

std::optional<QByteArray> readDocument(const QDir &data, const QString &name)
{
    // Names come from request paths: keep them to one plain file name inside the data folder.
    if (name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return std::nullopt;
    QFile file(data.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The day a check plan is for: the one asked for, else today.
QByteArray planDay(const RecordedRequest &request)
{
    const QString day = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("day"));
    if (QDate::fromString(day, Qt::ISODate).isValid())
        return day.toUtf8();
    return QDate::currentDate().toString(Qt::ISODate).toUtf8();
}

// A GET route, unless a data file already answers that path.
void getUnlessDocumented(FakeServer &server, const QDir &data, const QByteArray &path, test::FakeHandler handler)
{
    if (!QFile::exists(data.filePath(documentName(path))))
        server.on("GET", path, std::move(handler));
}

void addSync(FakeServer &server, const QDir &data)
{
    getUnlessDocumented(server, data, "/api/v1/asc/plan", [](const RecordedRequest &) {
        return FakeReply::json(R"({"apps":[{"id":"demo-app-1","app_store_id":6444000001,"name":"Fieldnotes","country":"us"}],)"
                               R"("sales":{"dates":[]},"subscriber":{"dates":[]},"subscription_summary":{"dates":[]},)"
                               R"("analytics":{"reports":[],"through":{}},"reviews":[],)"
                               R"("last_synced_at":"2026-03-04T09:30:00Z"})");
    });
    server.on("POST", "/api/v1/asc/reports", FakeReply::json(R"({"saved":{}})"));

    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.port());
    auto uploads = std::make_shared<std::atomic<int>>(0);
    server.on("POST", "/api/v1/asc/uploads", [base, uploads](const RecordedRequest &) {
        const QByteArray n = QByteArray::number(uploads->fetch_add(1) + 1);
        return FakeReply::json(R"({"path":"uploads/dev-)" + n + R"(.json.gz","upload_url":")" + base + "/dev-storage/"
            + n + R"("})");
    });
    server.onPrefix("PUT", "/dev-storage/", [](const RecordedRequest &) { return FakeReply::text({}, 200); });
}

void addChecks(FakeServer &server, const QDir &data)
{
    getUnlessDocumented(server, data, "/api/v1/ranks/plan", [](const RecordedRequest &request) {
        return FakeReply::json(R"({"date":")" + planDay(request) + R"(","pace_ms":1000,"searches":[],"remaining":0})");
    });
    server.on("POST", "/api/v1/ranks", FakeReply::json(R"({"saved":0,"ranks":0})"));

    getUnlessDocumented(server, data, "/api/v1/suggestions/plan", [](const RecordedRequest &request) {
        return FakeReply::json(R"({"date":")" + planDay(request) + R"(","pace_ms":1000,"prefixes":[],"remaining":0})");
    });
    server.on("POST", "/api/v1/suggestions", FakeReply::json(R"({"saved":0})"));

    getUnlessDocumented(server, data, "/api/v1/lookups/plan", [](const RecordedRequest &request) {
        return FakeReply::json(R"({"date":")" + planDay(request) + R"(","pace_ms":1500,"apps":[],"rivals":[],)"
                               R"("ratings":{"app_store_ids":[],"countries":[]},"demand":[]})");
    });
    server.on("POST", "/api/v1/lookups", FakeReply::json(R"({"saved":{"apps":0,"rivals":0,"ratings":0,"demand":0}})"));
}

void addViewsAndActions(FakeServer &server, const QDir &data)
{
    // A per-app view without a file for that app falls back to the file of the app "any".
    server.onPrefix("GET", "/api/v1/mac/apps/", [data](const RecordedRequest &request) {
        const QList<QByteArray> parts = request.path.mid(int(sizeof("/api/v1/mac/apps/")) - 1).split('/');
        if (parts.size() == 2) {
            for (const QByteArray &app : { parts[0], QByteArray("any") }) {
                if (auto document = readDocument(data, documentName("api/v1/mac/apps/" + app + '/' + parts[1])))
                    return FakeReply::json(*document);
            }
        }
        return FakeReply::json(R"({"error":"The development service has no sample for this view yet."})", 404);
    });

    // An action answers {"data": null}, or the contents of "action_<name>.json" as its data.
    server.on("POST", "/api/v1/mac/actions", [data](const RecordedRequest &request) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value(QStringLiteral("action")).toString();
        if (action.isEmpty())
            return FakeReply::json(R"({"error":"Say which action."})", 400);
        if (auto document = readDocument(data, QStringLiteral("action_") + action + QStringLiteral(".json")))
            return FakeReply::json(R"({"data":)" + document->trimmed() + '}');
        return FakeReply::json(R"({"data":null})");
    });
}

} // namespace

void addServiceRoutes(FakeServer &server, const QDir &data)
{
    addSync(server, data);
    addChecks(server, data);
    addViewsAndActions(server, data);
}

} // namespace velmora::dev
