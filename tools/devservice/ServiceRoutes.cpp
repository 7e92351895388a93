#include "ServiceRoutes.h"

#include "CheckRoutes.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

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

void addChecks(FakeServer &server, const QDir &data)
{
    getUnlessDocumented(server, data, "/api/v1/ranks/plan", [](const RecordedRequest &request) { return ranksPlan(planDay(request)); });
    server.on("POST", "/api/v1/ranks", acceptRanks);

    getUnlessDocumented(server, data, "/api/v1/suggestions/plan", [](const RecordedRequest &request) { return suggestionsPlan(planDay(request)); });
    server.on("POST", "/api/v1/suggestions", acceptSuggestions);

    getUnlessDocumented(server, data, "/api/v1/lookups/plan", [](const RecordedRequest &request) { return lookupsPlan(planDay(request)); });
    server.on("POST", "/api/v1/lookups", acceptLookups);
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
    addChecks(server, data);
    addViewsAndActions(server, data);
}

} // namespace velmora::dev
