#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace velmora::test {

using FakeHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as the fake received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray path; // without the query, percent-decoded as the server saw it
    QByteArray target; // the raw request target, query included
    QByteArray query; // the raw query, without "?"
    FakeHeaders headers;
    QByteArray body;

    QByteArray header(QByteArrayView name) const; // empty when absent
    bool hasHeader(QByteArrayView name) const;
};

// What the fake answers.
struct FakeReply
{
    int status = 200;
    FakeHeaders headers;
    QByteArray body;
    QByteArray contentType = "application/json";
    std::chrono::milliseconds delay { 0 }; // before answering
    bool hang = false; // never answer (until the server goes away)
    bool drop = false; // send the headers, then close the connection mid-body
    bool stall = false; // send the headers and half the body, then go silent (until the server goes away)
    bool chunked = false; // send the body in pieces without announcing its length

    static FakeReply json(const QByteArray &body, int status = 200);
    static FakeReply text(const QByteArray &body, int status, const QByteArray &contentType = "text/plain");
    static FakeReply redirect(const QByteArray &location, int status = 302);
};

using FakeHandler = std::function<FakeReply(const RecordedRequest &)>;

struct LoopbackCertificate;

// An HTTP server on 127.0.0.1 with an ephemeral port, scripted per test. Replies queue per method and
// path: each request takes the next one, and the last one keeps answering. Unscripted requests get a
// 404. Every request is recorded. The local development service runs on the same server.
class FakeServer
{
public:
    explicit FakeServer(QByteArray host = "127.0.0.1", int port = 0);
    // An https server on 127.0.0.1 whose self-signed certificate (for 127.0.0.1 and localhost) is
    // certificatePem(): a transport that trusts it speaks TLS to the fake.
    static std::unique_ptr<FakeServer> https();
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    int port() const;
    // The server's address, with the path resolved against it ("api/v1/plan" → http://127.0.0.1:port/api/v1/plan).
    QUrl url(const QString &path = {}) const;
    bool isListening() const;
    // The certificate an https fake presents (PEM); empty for plain http.
    QByteArray certificatePem() const;

    void on(const QByteArray &method, const QByteArray &path, FakeReply reply);
    void on(const QByteArray &method, const QByteArray &path, FakeHandler handler);
    // Answers every path under the prefix that no exact route takes.
    void onPrefix(const QByteArray &method, const QByteArray &prefix, FakeHandler handler);
    void clearRoutes();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QByteArray &method, const QByteArray &path) const;
    int count(const QByteArray &method, const QByteArray &path) const;
    void clearRequests();

    // Lets hanging replies end (they answer 503).
    void releaseHangs();

    // Blocks until the server stops (for the development service).
    void waitUntilStopped();

private:
    // certificate: what to serve https with, or nullptr for plain http.
    FakeServer(QByteArray host, int port, std::unique_ptr<LoopbackCertificate> certificate);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velmora::test
