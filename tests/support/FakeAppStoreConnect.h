#pragma once

#include "FakeServer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora::test {

struct FakeApp
{
    qint64 id = 0;
    QString name;
    QString bundleId;
    QString sku;
};

// A scripted App Store Connect on loopback. Everything lives under "/v1" of apiRoot() and answers like
// Apple: JSON:API collections paged by the request's "limit" (50 when absent) with absolute "next"
// links, Apple's error documents, 401 to any request without a bearer token that has the three
// dot-separated parts of a JWT. The analytics report requests are kept as state: a successful POST
// creates one that later listings show.
//
// Routes scripted on server() with on() take precedence over everything here, for one-off answers.
// Segment files are served outside "/v1" and answer 400 when they get an Authorization header, as a
// pre-signed storage address does.
class FakeAppStoreConnect
{
public:
    // On a server of its own, with its root at "/".
    FakeAppStoreConnect();
    // On `server` below `prefix` ("/name/"), beside the server's other routes. The routes keep what
    // was set up here alive, so this object may go away once it has been scripted.
    FakeAppStoreConnect(FakeServer &server, const QByteArray &prefix);
    ~FakeAppStoreConnect();
    FakeAppStoreConnect(const FakeAppStoreConnect &) = delete;
    FakeAppStoreConnect &operator=(const FakeAppStoreConnect &) = delete;

    FakeServer &server() { return *m_server; }
    // The root to configure the client with (its version-1 resources are under "<root>v1").
    QUrl apiRoot() const;

    // Apple's error document with one entry.
    static QByteArray errorBody(const QString &title, const QString &detail);
    static FakeReply error(int status, const QString &detail = QStringLiteral("An error occurred."));
    static QJsonObject resource(const QString &type, const QString &id, const QJsonObject &attributes = {});

    // A collection at a path as the server sees it ("/v1/…"), paged.
    void setCollection(const QByteArray &path, const QList<QJsonValue> &items);
    void setApps(const QList<FakeApp> &apps);
    void setReviews(qint64 appId, const QList<QJsonValue> &reviews);

    // The answer to a daily report of a type ("SALES", "SUBSCRIBER", "SUBSCRIPTION") and day; any other
    // report is a 404 without "no sales" in it (not available yet).
    void setSalesReport(const QString &reportType, const QString &reportDate, FakeReply reply);
    // Answers every report that setSalesReport does not name.
    void setOtherSalesReports(std::function<FakeReply(const QString &reportType, const QString &reportDate)> answer);

    void addReportRequest(qint64 appId, bool ongoing, const QString &id, bool stoppedDueToInactivity = false);
    // What creating a report request answers: nothing set creates it (201); a reply outside 2xx is
    // returned and creates nothing.
    void setCreateReply(std::optional<FakeReply> reply);
    // Listing an app's requests of one access type answers this instead of the state.
    void failReportRequests(qint64 appId, bool ongoing, FakeReply reply);
    QList<QJsonObject> createdReportRequests() const; // the bodies of successful creations

    void addReport(const QString &requestId, const QString &category, const QString &id, const QString &name);
    void addInstance(const QString &reportId, const QString &granularity, const QString &id,
        const QString &processingDate);
    // A segment file: listed under the instance, downloadable at segmentUrl(name).
    void addSegment(const QString &instanceId, const QString &name, const QByteArray &bytes);
    QUrl segmentUrl(const QString &name) const;

    QList<RecordedRequest> requests() const { return m_server->requests(); }

private:
    struct State;
    void addRoutes();

    std::unique_ptr<FakeServer> m_ownServer;
    FakeServer *m_server = nullptr;
    std::shared_ptr<State> m_state;
};

} // namespace velmora::test
