/*
 * Answers App Store Connect requests from scripted state held in memory. The constructors register
 * three prefix routes on a server, whose handlers share one State and pick a reply from the
 * request's path and query. The setters write that State under its mutex, so scripting and
 * answering may overlap. Listings go through page(), which cuts them by limit and cursor and links
 * to the rest. A POST that creates a report request appends to the same list that later GETs read.
 */
#include "FakeAppStoreConnect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <map>

namespace velmora::test {

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Keys match however the client escaped them: "filter[reportDate]" or "filter%5BreportDate%5D".
QString queryValue(const RecordedRequest &request, const QString &name)
{
    const QUrlQuery query(QString::fromLatin1(request.query));
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // The first item with the name wins. A missing one gives a null string, which toInt() refuses,
    // so page() then falls back to 50 items from offset 0.
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return {};
}

// A JWT as the client signs it: header, claims and signature, none of them empty. The signature is not
// checked: a fake has no key to check it with.
bool hasBearer(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return false;
    // Seven characters cover "Bearer" and its space. "a.b.c" passes; "a.b" has two parts and
    // "a..c" has an empty one, so both are refused.
    const QList<QByteArray> parts = authorization.mid(7).split('.');
    return parts.size() == 3 && std::none_of(parts.cbegin(), parts.cend(), [](const QByteArray &part) {
        return part.isEmpty();
    });
}

} // namespace

// What a test scripts and what the fake records, shared by the fake and its route handlers. The
// mutex guards the containers and the counter; the server reference, prefix and signature are
// fixed at construction and read without it.
struct FakeAppStoreConnect::State
{
    // The app and access type are not stored here, because they form the key of reportRequests.
    struct Request
    {
        QString id;
        bool stopped = false;
    };

    State(FakeServer &server, QByteArray prefix)
        : server(server)
        , prefix(std::move(prefix))
    {
    }

    FakeReply answerGet(const RecordedRequest &request);
    FakeReply answerCreate(const RecordedRequest &request);
    FakeReply answerSegment(const RecordedRequest &request);
    // A path as the fake's own, from "/v1/…" on ("/" stands for the prefix).
    QByteArray local(const QByteArray &path) const { return path.mid(prefix.size() - 1); }

    // Not owned: the server owns the routes, and the routes own this state.
    FakeServer &server;
    // Starts and ends with a slash, which local() relies on: for "/name/" it drops five characters
    // from "/name/v1/apps" and keeps the second slash, giving "/v1/apps". With "/" it drops
    // nothing.
    const QByteArray prefix;

    mutable std::mutex mutex;
    // Keyed by path without the prefix, such as "/v1/apps".
    std::map<QByteArray, QList<QJsonValue>> collections;
    // Keyed by report type and report date, compared as the exact strings the client sends.
    std::map<std::pair<QString, QString>, FakeReply> sales;
    std::function<FakeReply(const QString &, const QString &)> otherSales;
    // Keyed by app id and access type: true stands for ONGOING, false for ONE_TIME_SNAPSHOT.
    std::map<std::pair<qint64, bool>, QList<Request>> reportRequests;
    std::map<std::pair<qint64, bool>, FakeReply> failedListings;
    // Unset means that a valid POST creates the request and answers 201.
    std::optional<FakeReply> createReply;
    QList<QJsonObject> created;
    int nextRequestNumber = 1;
    std::map<std::pair<QString, QString>, QList<QJsonValue>> reports; // (request, category)
    std::map<std::pair<QString, QString>, QList<QJsonValue>> instances; // (report, granularity)
    std::map<QString, QList<QJsonValue>> segments; // instance
    // Keyed by segment name alone, without the instance, because a download address carries no
    // instance.
    std::map<QString, QByteArray> segmentFiles;
    // The signature of this fake's segment addresses, fresh per fake like a storage's.
    const QString signature = QUuid::createUuid().toString(QUuid::Id128);
};

// The owned server is declared before the other two members, so it exists by the time the pointer
// and the state refer to it.
FakeAppStoreConnect::FakeAppStoreConnect()
    : m_ownServer(std::make_unique<FakeServer>())
    , m_server(m_ownServer.get())
    , m_state(std::make_shared<State>(*m_server, "/"))
{
    addRoutes();
}

// The owned pointer stays null here: the server belongs to the caller and has to outlive the use
// of this object, which keeps a plain pointer to it.
FakeAppStoreConnect::FakeAppStoreConnect(FakeServer &server, const QByteArray &prefix)
    : m_server(&server)
    , m_state(std::make_shared<State>(server, prefix))
{
    Q_ASSERT(prefix.startsWith('/') && prefix.endsWith('/'));
    addRoutes();
}

void FakeAppStoreConnect::addRoutes()
{
    const QByteArray &prefix = m_state->prefix;
    // Each handler copies the shared pointer instead of capturing this, which would dangle once a
    // fake on a caller's server is destroyed.
    m_server->onPrefix("GET", prefix + "v1/",
        [state = m_state](const RecordedRequest &request) { return state->answerGet(request); });
    // A prefix route also catches longer paths; answerCreate() turns those down with a 404.
    m_server->onPrefix("POST", prefix + "v1/analyticsReportRequests",
        [state = m_state](const RecordedRequest &request) { return state->answerCreate(request); });
    m_server->onPrefix("GET", prefix + "segments/",
        [state = m_state](const RecordedRequest &request) { return state->answerSegment(request); });
}

QUrl FakeAppStoreConnect::apiRoot() const
{
    // The leading slash is cut off before the path goes to url(): "/name/" becomes "name/", and
    // "/" becomes an empty path.
    return m_server->url(QString::fromLatin1(m_state->prefix.mid(1)));
}

FakeReply FakeAppStoreConnect::State::answerSegment(const RecordedRequest &request)
{
    // Checked before the lookup, so a request with the header gets 400 even when the file does not
    // exist.
    if (request.hasHeader("Authorization"))
        return FakeReply::text("Only one auth mechanism allowed", 400, "application/xml");
    std::lock_guard lock(mutex);
    // The name is what follows "/segments/" once the prefix is gone: "/name/segments/part1" looks
    // up "part1". The signature sits in the query and is not compared.
    const auto found = segmentFiles.find(QString::fromUtf8(local(request.path).mid(int(qstrlen("/segments/")))));
    if (found == segmentFiles.end())
        return FakeReply::text("NoSuchKey", 404, "application/xml");
    return FakeReply::text(found->second, 200, "application/octet-stream");
}

FakeAppStoreConnect::~FakeAppStoreConnect() = default;

QByteArray FakeAppStoreConnect::errorBody(const QString &title, const QString &detail)
{
    const QJsonObject entry { { QStringLiteral("status"), QStringLiteral("error") },
        { QStringLiteral("title"), title }, { QStringLiteral("detail"), detail } };
    return compact(QJsonObject { { QStringLiteral("errors"), QJsonArray { entry } } });
}

FakeReply FakeAppStoreConnect::error(int status, const QString &detail)
{
    // The status is used twice, in the title of the document and as the HTTP status.
    return FakeReply::json(errorBody(QStringLiteral("Error %1").arg(status), detail), status);
}

QJsonObject FakeAppStoreConnect::resource(
    const QString &type, const QString &id, const QJsonObject &attributes)
{
    return QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("id"), id },
        { QStringLiteral("attributes"), attributes } };
}

// Replaces the whole list at that path. The path is given without the prefix and has to match
// exactly.
void FakeAppStoreConnect::setCollection(const QByteArray &path, const QList<QJsonValue> &items)
{
    std::lock_guard lock(m_state->mutex);
    m_state->collections[path] = items;
}

// Takes no lock itself: setCollection() does, and a std::mutex must not be locked twice by one
// thread.
void FakeAppStoreConnect::setApps(const QList<FakeApp> &apps)
{
    QList<QJsonValue> items;
    for (const FakeApp &app : apps) {
        items.append(resource(QStringLiteral("apps"), QString::number(app.id),
            QJsonObject { { QStringLiteral("name"), app.name }, { QStringLiteral("bundleId"), app.bundleId },
                { QStringLiteral("sku"), app.sku } }));
    }
    setCollection("/v1/apps", items);
}

void FakeAppStoreConnect::setReviews(qint64 appId, const QList<QJsonValue> &reviews)
{
    setCollection("/v1/apps/" + QByteArray::number(appId) + "/customerReviews", reviews);
}

void FakeAppStoreConnect::setSalesReport(
    const QString &reportType, const QString &reportDate, FakeReply reply)
{
    std::lock_guard lock(m_state->mutex);
    // A second call for the same type and day replaces the first reply.
    m_state->sales.insert_or_assign({ reportType, reportDate }, std::move(reply));
}

void FakeAppStoreConnect::setOtherSalesReports(
    std::function<FakeReply(const QString &reportType, const QString &reportDate)> answer)
{
    std::lock_guard lock(m_state->mutex);
    // Setting an empty function brings back the 404 for reports that were not named.
    m_state->otherSales = std::move(answer);
}

void FakeAppStoreConnect::addReportRequest(
    qint64 appId, bool ongoing, const QString &id, bool stoppedDueToInactivity)
{
    std::lock_guard lock(m_state->mutex);
    // Requests accumulate under their key in the order added, and listings keep that order.
    m_state->reportRequests[{ appId, ongoing }].append(State::Request { id, stoppedDueToInactivity });
}

void FakeAppStoreConnect::setCreateReply(std::optional<FakeReply> reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->createReply = std::move(reply);
}

void FakeAppStoreConnect::failReportRequests(qint64 appId, bool ongoing, FakeReply reply)
{
    std::lock_guard lock(m_state->mutex);
    // Scripted requests for the pair are kept, but listings do not show them while this reply is
    // set.
    m_state->failedListings.insert_or_assign({ appId, ongoing }, std::move(reply));
}

QList<QJsonObject> FakeAppStoreConnect::createdReportRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->created;
}

void FakeAppStoreConnect::addReport(
    const QString &requestId, const QString &category, const QString &id, const QString &name)
{
    std::lock_guard lock(m_state->mutex);
    // The category is both part of the key, which the filter is matched against, and an attribute
    // of the listed report. The request id is not checked, so reports may be added before their
    // request.
    m_state->reports[{ requestId, category }].append(resource(QStringLiteral("analyticsReports"), id,
        QJsonObject { { QStringLiteral("name"), name }, { QStringLiteral("category"), category } }));
}

void FakeAppStoreConnect::addInstance(
    const QString &reportId, const QString &granularity, const QString &id, const QString &processingDate)
{
    std::lock_guard lock(m_state->mutex);
    m_state->instances[{ reportId, granularity }].append(
        resource(QStringLiteral("analyticsReportInstances"), id,
            QJsonObject { { QStringLiteral("processingDate"), processingDate },
                { QStringLiteral("granularity"), granularity } }));
}

void FakeAppStoreConnect::addSegment(const QString &instanceId, const QString &name, const QByteArray &bytes)
{
    const QString url = segmentUrl(name).toString(QUrl::FullyEncoded);
    std::lock_guard lock(m_state->mutex);
    // The listing grows while the file is replaced: adding one name twice under an instance lists
    // it twice, and both entries then download the later bytes.
    m_state->segments[instanceId].append(resource(QStringLiteral("analyticsReportSegments"), name,
        QJsonObject { { QStringLiteral("url"), url }, { QStringLiteral("sizeInBytes"), bytes.size() } }));
    m_state->segmentFiles[name] = bytes;
}

QUrl FakeAppStoreConnect::segmentUrl(const QString &name) const
{
    // The signature makes the addresses of two fakes differ even for the same prefix and name.
    return m_server->url(QString::fromLatin1(m_state->prefix.mid(1)) + QStringLiteral("segments/") + name
        + QStringLiteral("?X-Amz-Signature=") + m_state->signature);
}

namespace {

// One page of a collection, with an absolute "next" that repeats the request's query with a cursor.
FakeReply page(const FakeServer &server, const RecordedRequest &request, const QList<QJsonValue> &items)
{
    bool ok = false;
    // A missing or non-numeric limit means 50, while a number out of range is clamped: 0 becomes 1
    // and 500 becomes 200.
    int limit = queryValue(request, QStringLiteral("limit")).toInt(&ok);
    if (!ok)
        limit = 50;
    limit = std::clamp(limit, 1, 200);
    // The cursor is simply the offset of the first item in decimal. Unreadable or negative values
    // start from 0, and an offset past the end gives an empty page.
    const qsizetype offset = std::max(0, queryValue(request, QStringLiteral("cursor")).toInt());
    QJsonArray data;
    for (qsizetype i = offset; i < items.size() && i < offset + limit; ++i)
        data.append(items[i]);

    QJsonObject links { { QStringLiteral("self"),
        server.url(QString::fromLatin1(request.target.mid(1))).toString() } };
    // With 120 items and a limit of 50, offsets 0 and 50 get a next link and offset 100 does not,
    // since 150 is past the end. With exactly 100 items the page at offset 50 is the last, so no
    // empty page follows.
    if (offset + limit < items.size()) {
        QUrlQuery query(QString::fromLatin1(request.query));
        // The old cursor has to go first: queryValue() takes the first match, so leaving it in
        // would serve the same page again.
        query.removeAllQueryItems(QStringLiteral("cursor"));
        query.addQueryItem(QStringLiteral("cursor"), QString::number(offset + limit));
        QUrl next = server.url(QString::fromLatin1(request.path.mid(1)));
        next.setQuery(query);
        links.insert(QStringLiteral("next"), next.toString(QUrl::FullyEncoded));
    }
    return FakeReply::json(
        compact(QJsonObject { { QStringLiteral("data"), data }, { QStringLiteral("links"), links } }));
}

} // namespace

// Tries scripted collections first, then the built-in paths, and ends in a 404. A collection set
// at a built-in path therefore replaces what the state would have answered there.
FakeReply FakeAppStoreConnect::State::answerGet(const RecordedRequest &request)
{
    // Comes before the path is looked at, so an unknown path without a token gives 401, not 404.
    if (!hasBearer(request))
        return error(401,
            QStringLiteral("Provide a properly configured and signed bearer token, and make sure that it has "
                           "not expired."));

    static const QRegularExpression appPath(QStringLiteral("^/v1/apps/([0-9]+)/analyticsReportRequests$"));
    static const QRegularExpression reportsPath(
        QStringLiteral("^/v1/analyticsReportRequests/([^/]+)/reports$"));
    static const QRegularExpression instancesPath(QStringLiteral("^/v1/analyticsReports/([^/]+)/instances$"));
    static const QRegularExpression segmentsPath(
        QStringLiteral("^/v1/analyticsReportInstances/([^/]+)/segments$"));
    static const QRegularExpression reviewsPath(QStringLiteral("^/v1/apps/([0-9]+)/customerReviews$"));
    // Ids are matched as the client encoded them, so that an id holding "/" stays one segment.
    const QByteArray rawPath = local(request.target.left(
        request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?')));
    // The decoded path serves exact comparisons; the encoded one serves the patterns that capture
    // an id.
    const QByteArray localPath = local(request.path);
    const QString path = QString::fromLatin1(rawPath);
    const auto id = [](const QRegularExpressionMatch &match) {
        // Decoding happens after the match: "a%2Fb" passes as one segment and then becomes "a/b",
        // the id a test scripted.
        return QUrl::fromPercentEncoding(match.captured(1).toLatin1());
    };

    // A unique_lock, because the sales branch has to release it before calling back into the test.
    std::unique_lock lock(mutex);
    if (const auto found = collections.find(localPath); found != collections.end())
        return page(server, request, found->second);
    // Reached when no reviews were scripted for the app, which counts as an app without reviews
    // and not as an error.
    if (reviewsPath.match(path).hasMatch())
        return page(server, request, {});

    if (localPath == "/v1/salesReports") {
        const QString type = queryValue(request, QStringLiteral("filter[reportType]"));
        const QString date = queryValue(request, QStringLiteral("filter[reportDate]"));
        if (const auto found = sales.find({ type, date }); found != sales.end())
            return found->second;
        if (otherSales) {
            // Copied and called without the lock, so the function may itself call setters of this
            // fake without deadlocking, and may be replaced while it runs.
            const auto answer = otherSales;
            lock.unlock();
            return answer(type, date);
        }
        return error(404, QStringLiteral("There were no reports available for the date specified."));
    }
    if (const auto match = appPath.match(path); match.hasMatch()) {
        const qint64 appId = match.captured(1).toLongLong();
        // Anything other than ONGOING, a missing filter included, selects the snapshot requests.
        const bool ongoing
            = queryValue(request, QStringLiteral("filter[accessType]")) == QLatin1String("ONGOING");
        // A scripted failure wins over the stored requests.
        if (const auto failed = failedListings.find({ appId, ongoing });
            failed != failedListings.end())
            return failed->second;
        QList<QJsonValue> items;
        // Indexing adds an empty list for an app not seen before, so this lookup writes and needs
        // the lock. The client gets an empty page, not a 404.
        for (const State::Request &each : reportRequests[{ appId, ongoing }]) {
            items.append(resource(QStringLiteral("analyticsReportRequests"), each.id,
                QJsonObject { { QStringLiteral("accessType"),
                                  ongoing ? QStringLiteral("ONGOING") : QStringLiteral("ONE_TIME_SNAPSHOT") },
                    { QStringLiteral("stoppedDueToInactivity"), each.stopped } }));
        }
        return page(server, request, items);
    }
    // An unknown request or category gives an empty page. The filter is part of the key, so
    // leaving it out does not list the reports of the other categories.
    if (const auto match = reportsPath.match(path); match.hasMatch())
        return page(server, request,
            reports[{ id(match), queryValue(request, QStringLiteral("filter[category]")) }]);
    if (const auto match = instancesPath.match(path); match.hasMatch())
        return page(server, request,
            instances[{ id(match), queryValue(request, QStringLiteral("filter[granularity]")) }]);
    // Segments have no filter, so the instance id alone is the key.
    if (const auto match = segmentsPath.match(path); match.hasMatch())
        return page(server, request, segments[id(match)]);
    return error(404, QStringLiteral("The specified resource does not exist"));
}

FakeReply FakeAppStoreConnect::State::answerCreate(const RecordedRequest &request)
{
    if (!hasBearer(request))
        return error(401, QStringLiteral("Provide a properly configured and signed bearer token."));
    // The route matches by prefix, so a POST to a longer path also arrives here.
    if (local(request.path) != "/v1/analyticsReportRequests")
        return error(404, QStringLiteral("The specified resource does not exist"));

    std::lock_guard lock(mutex);
    // A scripted failure returns before the body is read: nothing is stored or recorded, and no
    // number is used up.
    if (createReply && (createReply->status < 200 || createReply->status > 299))
        return *createReply;

    // A body that is not a JSON object parses to an empty one. The lookups below then yield empty
    // values, which end in the 422.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    const QString accessType
        = data.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("accessType")).toString();
    const QJsonValue appId = data.value(QStringLiteral("relationships"))
                                 .toObject()
                                 .value(QStringLiteral("app"))
                                 .toObject()
                                 .value(QStringLiteral("data"))
                                 .toObject()
                                 .value(QStringLiteral("id"));
    // Apple's ids are JSON strings; anything else is a malformed request.
    if (data.value(QStringLiteral("type")).toString() != QLatin1String("analyticsReportRequests")
        || !appId.isString()
        || (accessType != QLatin1String("ONGOING") && accessType != QLatin1String("ONE_TIME_SNAPSHOT")))
        return error(422, QStringLiteral("The request entity is not valid."));

    const bool ongoing = accessType == QLatin1String("ONGOING");
    // Numbers run across apps and access types, so generated ids do not repeat within one fake:
    // "created-1", then "created-2".
    const QString id = QStringLiteral("created-%1").arg(nextRequestNumber++);
    // The app id arrives as a string and is stored as a number, so "42" lands under the same key
    // that a listing for app 42 reads.
    reportRequests[{ appId.toString().toLongLong(), ongoing }].append(State::Request { id, false });
    created.append(body);
    // A scripted 2xx reply changes just the answer; the request has already been created and
    // recorded. Its body is sent as scripted, so it need not carry the generated id.
    if (createReply)
        return *createReply;
    return FakeReply::json(compact(QJsonObject { { QStringLiteral("data"),
                               resource(QStringLiteral("analyticsReportRequests"), id,
                                   QJsonObject { { QStringLiteral("accessType"), accessType },
                                       { QStringLiteral("stoppedDueToInactivity"), false } }) } }),
        201);
}

} // namespace velmora::test
