/*
 * Asks the App Store's search service for a term and returns the app ids in the order the store
 * ranks them. orderedIds() takes the address and headers from request(), sends them through
 * appStoreGet(), and gives the body to parseResults(), which reads the first bubble only. The
 * parser is strict about structure and lenient about items: a misshapen container fails the whole
 * answer, while an item without a readable id is just skipped.
 */
#include "checks/AppStoreSearch.h"

#include "checks/AppStoreHttp.h"
#include "platform/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>

namespace velmora {

namespace {

// An id may come as a decimal string or as a number; anything else leaves the item without one.
std::optional<qint64> itemId(const QJsonValue &value)
{
    if (value.isString()) {
        const QByteArray text = value.toString().toLatin1();
        qsizetype start = (text.startsWith('+') || text.startsWith('-')) ? 1 : 0;
        // Needs at least one digit after the sign, so "" and "-" give no id.
        if (text.size() <= start)
            return std::nullopt;
        for (qsizetype i = start; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
        }
        qint64 number = 0;
        // std::from_chars rejects a leading plus, so it is skipped; a minus stays for it to read.
        const char *begin = text.constData() + (text.startsWith('+') ? 1 : 0);
        const auto [end, ec] = std::from_chars(begin, text.constData() + text.size(), number);
        // A number too large for 64 bits ends here and leaves the item without an id instead of
        // with a wrong one.
        if (ec != std::errc() || end != text.constData() + text.size())
            return std::nullopt;
        return number;
    }
    return JsonReader(value).lenient<qint64>();
}

// "bubbles" and "results" may be absent or null; when present they must be arrays of objects.
std::optional<QJsonArray> arrayOfObjects(const QJsonValue &value, bool &bad)
{
    // An empty return has two meanings that `bad` tells apart: untouched for an absent or null
    // value, set for one of the wrong shape. It is never reset here, so the caller has to start it
    // at false and check it after each call.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray()) {
        bad = true;
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        // One element that is not an object condemns the whole array, so callers can use
        // toObject() on the elements without checking.
        if (!element.isObject()) {
            bad = true;
            return std::nullopt;
        }
    }
    return array;
}

} // namespace

AppStoreSearch::AppStoreSearch(HttpTransport &transport, QUrl base) : m_transport(transport), m_base(std::move(base)) { }

QUrl AppStoreSearch::defaultBase()
{
    return QUrl(QStringLiteral("https://search.itunes.apple.com"));
}

HttpRequest AppStoreSearch::request(const QString &term, qint64 storeFront) const
{
    HttpRequest request;
    // If the joined address is refused, the URL stays empty; orderedIds() tests for that before
    // sending.
    if (auto url = appStoreUrl(baseText(m_base) + QStringLiteral("/WebObjects/MZStore.woa/wa/search?clientApplication=Software&media=software&term=")
                               + QString::fromLatin1(percentEncodeQueryValue(term))))
        request.url = *url;
    // The store front goes in a header, not in the address: the number 5 would be sent as "5,24
    // t:native".
    request.setHeader("X-Apple-Store-Front", QByteArray::number(storeFront) + ",24 t:native");
    request.setHeader("Accept-Language", "en-us");
    return request;
}

Expected<QList<qint64>, AppStoreFailure> AppStoreSearch::orderedIds(const QString &term, qint64 storeFront, std::stop_token stop) const
{
    const HttpRequest req = request(term, storeFront);
    if (req.url.isEmpty())
        return Unexpected(Failure::badBody());
    // Only the address and headers are carried over; appStoreGet() sets the method and time-outs
    // itself.
    auto body = appStoreGet(m_transport, { req.url, req.headers }, stop);
    if (!body)
        return Unexpected(body.error());
    return parseResults(*body);
}

Expected<QList<qint64>, AppStoreFailure> AppStoreSearch::parseResults(const QByteArray &body)
{
    auto parsed = parseJson(body);
    if (!parsed || !parsed->isObject())
        return Unexpected(Failure::badBody());
    bool bad = false;
    const auto bubbles = arrayOfObjects(parsed->toObject().value(QLatin1String("bubbles")), bad);
    if (bad)
        return Unexpected(Failure::badBody());
    // Every bubble's results must be readable even though only the first one is used.
    std::optional<QJsonArray> firstResults;
    if (bubbles) {
        for (qsizetype i = 0; i < bubbles->size(); ++i) {
            auto results = arrayOfObjects(bubbles->at(i).toObject().value(QLatin1String("results")), bad);
            if (bad)
                return Unexpected(Failure::badBody());
            // If the first bubble has no "results", this stays empty and the answer is an empty
            // list, even when a later bubble has some.
            if (i == 0)
                firstResults = std::move(results);
        }
    }
    QList<qint64> ids;
    if (!firstResults)
        return ids;
    for (const QJsonValue &item : *firstResults) {
        // Items without an id leave no gap: ids 7, none, 9 give the list 7, 9, so a position
        // counts readable items only.
        if (auto id = itemId(item.toObject().value(QLatin1String("id"))))
            ids.append(*id);
        // Checked after appending, so the list stops at exactly kMaxIds entries; skipped items do
        // not use up the limit.
        if (ids.size() == kMaxIds)
            break;
    }
    return ids;
}

} // namespace velmora
