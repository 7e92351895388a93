#pragma once

#include "platform/CurlTransport.h"
#include "support/FakeServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace velmora::test {

// The public App Store on loopback: web search, search hints, lookups, review feeds and product pages
// all answer on one server, so every client of the store is pointed at baseUrl(). Scripted per test;
// unscripted requests get a 404.
class FakeAppStore
{
public:
    static constexpr const char *kSearchPath = "/WebObjects/MZStore.woa/wa/search";
    static constexpr const char *kHintsPath = "/WebObjects/MZSearchHints.woa/wa/hints";
    static constexpr const char *kLookupPath = "/lookup";

    FakeAppStore();

    FakeServer &server() { return m_server; }
    const FakeServer &server() const { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    CurlTransport &transport() { return m_transport; }

    void onSearch(FakeReply reply) { m_server.on("GET", kSearchPath, std::move(reply)); }
    void onSearch(FakeHandler handler) { m_server.on("GET", kSearchPath, std::move(handler)); }
    void onHints(FakeReply reply) { m_server.on("GET", kHintsPath, std::move(reply)); }
    void onHints(FakeHandler handler) { m_server.on("GET", kHintsPath, std::move(handler)); }
    void onLookup(FakeReply reply) { m_server.on("GET", kLookupPath, std::move(reply)); }
    void onLookup(FakeHandler handler) { m_server.on("GET", kLookupPath, std::move(handler)); }
    void onReviews(qint64 id, const QByteArray &country, int page, FakeReply reply);
    void onProductPage(qint64 id, const QByteArray &country, FakeReply reply);
    // Any other GET below this path (icons and other downloads).
    void onFile(const QByteArray &path, FakeReply reply) { m_server.on("GET", path, std::move(reply)); }

    QList<RecordedRequest> searches() const { return m_server.requests("GET", kSearchPath); }
    QList<RecordedRequest> hints() const { return m_server.requests("GET", kHintsPath); }
    QList<RecordedRequest> lookups() const { return m_server.requests("GET", kLookupPath); }

    // --- Answers ---
    // A web-search answer with one bubble listing the ids.
    static FakeReply searchAnswer(const QList<qint64> &ids);
    // A search-hints answer as an XML property list.
    static FakeReply hintsAnswer(const QStringList &terms);
    // A lookup answer holding the given JSON objects under "results".
    static FakeReply lookupAnswer(const QList<QByteArray> &results);
    // A lookup result object of a software app.
    static QByteArray appResult(qint64 id, const QString &name, const QString &artworkUrl = {});
    // A review-feed page of `count` entries.
    static FakeReply reviewsAnswer(int count);
    // A product page whose subtitle element says `subtitle`.
    static FakeReply productPageAnswer(const QString &subtitle);

    // The decoded value of a query item ("term") of a recorded request.
    static QString queryValue(const RecordedRequest &request, const QString &key);

private:
    FakeServer m_server;
    CurlTransport m_transport;
};

} // namespace velmora::test
