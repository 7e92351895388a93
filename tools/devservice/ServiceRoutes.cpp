/*
 * Registers the routes for check plans, uploads, views and actions on the fake server. A view
 * request takes a fresh snapshot of the account, passes it in a context to the builder found by
 * name, and encodes the result as JSON. An action request is checked for shape and then handed to
 * the shared state, so the next view already shows its effect. Failures share one form, an object
 * with an "error" message and a status.
 */
#include "ServiceRoutes.h"

#include "CheckRoutes.h"
#include "views/Views.h"

#include "platform/Json.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace velmora::dev {

using test::FakeReply;
using test::FakeServer;
using test::RecordedRequest;

namespace {

// The day a check plan is for: the one asked for, else today.
QByteArray planDay(const RecordedRequest &request)
{
    // A missing parameter reads as an empty string, which isn't a valid date, so it falls back to
    // today just like a malformed one.
    const QString day = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("day"));
    if (QDate::fromString(day, Qt::ISODate).isValid())
        return day.toUtf8();
    return QDate::currentDate().toString(Qt::ISODate).toUtf8();
}

void addChecks(FakeServer &server)
{
    server.on("GET", "/api/v1/ranks/plan", [](const RecordedRequest &request) { return ranksPlan(planDay(request)); });
    server.on("POST", "/api/v1/ranks", acceptRanks);
    server.on("GET", "/api/v1/suggestions/plan", [](const RecordedRequest &request) { return suggestionsPlan(planDay(request)); });
    server.on("POST", "/api/v1/suggestions", acceptSuggestions);
    server.on("GET", "/api/v1/lookups/plan", [](const RecordedRequest &request) { return lookupsPlan(planDay(request)); });
    server.on("POST", "/api/v1/lookups", acceptLookups);
}

FakeReply failure(const QString &message, int status)
{
    return FakeReply::json(encodeJson(QJsonObject { { QStringLiteral("error"), message } }), status);
}

// The app is left null here; the routes for a single app fill it in afterwards.
views::ViewContext viewContext(const QString &base, const DemoState &state, const RecordedRequest &request)
{
    return { QDate::currentDate(), base, state.snapshot(),
             QUrlQuery(QString::fromUtf8(request.query)), nullptr };
}

void addViews(FakeServer &server, const std::shared_ptr<DemoState> &state)
{
    // Handlers run after this function has returned, so they capture the base, the state pointer
    // and the builder by value.
    const QString base = state->serviceBase();
    for (auto it = views::accountViews().cbegin(); it != views::accountViews().cend(); ++it) {
        server.on("GET", it.key(), [base, state, build = it.value()](const RecordedRequest &request) {
            return FakeReply::json(encodeJson(build(viewContext(base, *state, request))));
        });
    }
    server.onPrefix("GET", "/api/v1/mac/apps/", [base, state](const RecordedRequest &request) {
        // sizeof counts the closing null, hence the minus one. "/api/v1/mac/apps/7/overview"
        // leaves "7/overview", which splits into two parts; a trailing slash would make a third,
        // empty part and be refused.
        const QList<QByteArray> parts = request.path.mid(int(sizeof("/api/v1/mac/apps/")) - 1).split('/');
        if (parts.size() != 2)
            return failure(QStringLiteral("Ask for api/v1/mac/apps/<app id>/<view>."), 404);
        views::ViewContext context = viewContext(base, *state, request);
        // Looked up in the context's own account copy, because the pointer must live as long as
        // the context the builder reads.
        context.app = context.account.find(QString::fromUtf8(parts[0]));
        if (!context.app)
            return failure(QStringLiteral("No tracked app has the id \"%1\".").arg(QString::fromUtf8(parts[0])), 404);
        // An unknown view name gives an empty function, which the next check catches before it is
        // called.
        const auto build = views::appViews().value(QString::fromUtf8(parts[1]));
        if (!build)
            return failure(QStringLiteral("The development service has no sample for this view yet."), 404);
        return FakeReply::json(encodeJson(build(context)));
    });
}

void addActions(FakeServer &server, const std::shared_ptr<DemoState> &state)
{
    // {"action", "args", "appId"} in; {"data": ...} or {"error": ...} with the action's status out.
    server.on("POST", "/api/v1/mac/actions", [state](const RecordedRequest &request) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        // If the body isn't a JSON object this is empty, and so is the action name, so it can be
        // read before the check below.
        const QJsonObject body = document.object();
        const QString action = body.value(QStringLiteral("action")).toString();
        if (!document.isObject() || action.isEmpty())
            return failure(QStringLiteral("Say which action (\"action\")."), 400);
        const QJsonValue args = body.value(QStringLiteral("args"));
        // Arguments may be left out, which later counts as an empty object, but an explicit null
        // or an array is refused.
        if (!args.isUndefined() && !args.isObject())
            return failure(QStringLiteral("An action's arguments (\"args\") are an object."), 400);
        const QJsonValue appId = body.value(QStringLiteral("appId"));
        // An app id that is missing or not a string is passed as no id at all, which the action
        // can tell apart from an empty one.
        const ActionReply reply = state->perform(action, appId.isString() ? std::optional(appId.toString()) : std::nullopt, args.toObject());
        if (reply.status != 200)
            return failure(reply.error, reply.status);
        return FakeReply::json(encodeJson(QJsonObject { { QStringLiteral("data"), reply.data } }));
    });
}

} // namespace

void addServiceRoutes(FakeServer &server, std::shared_ptr<DemoState> state)
{
    addChecks(server);
    addViews(server, state);
    addActions(server, state);
}

} // namespace velmora::dev
