/*
 * Turns ids, countries and page numbers into the request paths a client asks for, and registers
 * canned replies there on the loopback server. The static builders join strings into JSON,
 * property-list or HTML bodies and wrap them in replies. They keep no state, so a test hands a
 * builder's result to a route and later decodes the query of the recorded request.
 */
#include "support/FakeAppStore.h"

#include <QUrlQuery>

namespace velmora::test {

FakeAppStore::FakeAppStore() = default;

void FakeAppStore::onReviews(qint64 id, const QByteArray &country, int page, FakeReply reply)
{
    // Page, id and order are path segments, so each page needs its own route: id 42, "us" and page
    // 2 give "/us/rss/customerreviews/page=2/id=42/sortby=mostrecent/json".
    m_server.on("GET", "/" + country + "/rss/customerreviews/page=" + QByteArray::number(page) + "/id=" + QByteArray::number(id) + "/sortby=mostrecent/json",
                std::move(reply));
}

void FakeAppStore::onProductPage(qint64 id, const QByteArray &country, FakeReply reply)
{
    m_server.on("GET", "/" + country + "/app/id" + QByteArray::number(id), std::move(reply));
}

FakeReply FakeAppStore::searchAnswer(const QList<qint64> &ids)
{
    QByteArray items;
    for (const qint64 id : ids) {
        // The buffer is empty only before the first item, so commas fall between items; no ids
        // leave an empty results array.
        if (!items.isEmpty())
            items += ',';
        items += R"({"id":")" + QByteArray::number(id) + R"(","type":"software"})";
    }
    return FakeReply::json(R"({"bubbles":[{"name":"software","results":[)" + items + "]}]}");
}

FakeReply FakeAppStore::hintsAnswer(const QStringList &terms)
{
    QByteArray hints;
    for (const QString &term : terms) {
        // Escaping keeps a term holding an ampersand or angle bracket from breaking the XML.
        hints += "<dict><key>term</key><string>" + term.toHtmlEscaped().toUtf8() + "</string><key>priority</key><integer>0</integer></dict>";
    }
    return FakeReply::text(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>title</key><string>Suggestions</string><key>hints</key><array>)"
                               + hints + "</array></dict></plist>",
                           200, "text/xml");
}

FakeReply FakeAppStore::lookupAnswer(const QList<QByteArray> &results)
{
    // The count comes from the list itself, so it agrees with the objects sent.
    return FakeReply::json(R"({"resultCount":)" + QByteArray::number(results.size()) + R"(,"results":[)" + results.join(',') + "]}");
}

QByteArray FakeAppStore::appResult(qint64 id, const QString &name, const QString &artworkUrl)
{
    QByteArray json = R"({"wrapperType":"software","kind":"software","trackId":)" + QByteArray::number(id) + R"(,"trackName":")" + name.toUtf8()
                      + R"(","averageUserRating":4.5,"userRatingCount":120,"sellerName":"Quen Labs","currency":"USD")";
    // Without artwork the key is left out altogether, not sent empty.
    if (!artworkUrl.isEmpty())
        json += R"(,"artworkUrl512":")" + artworkUrl.toUtf8() + '"';
    return json + '}';
}

FakeReply FakeAppStore::reviewsAnswer(int count)
{
    QByteArray entries;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            entries += ',';
        // Numbering starts at 0: a count of 2 gives "Review 0" and "Review 1".
        entries += R"({"id":{"label":")" + QByteArray::number(i) + R"("},"title":{"label":"Review )" + QByteArray::number(i) + R"("}})";
    }
    return FakeReply::json(R"({"feed":{"author":{},"entry":[)" + entries + "]}}");
}

FakeReply FakeAppStore::productPageAnswer(const QString &subtitle)
{
    return FakeReply::text("<!DOCTYPE html><html><body><h1>App</h1><h2 class=\"product-header__subtitle app-header__subtitle\">"
                               + subtitle.toHtmlEscaped().toUtf8() + "</h2></body></html>",
                           200, "text/html");
}

QString FakeAppStore::queryValue(const RecordedRequest &request, const QString &key)
{
    // A key the request lacks gives an empty string.
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace velmora::test
