/*
 * Fetches public App Store data in three steps: a *Url() method builds the address, appStoreGet()
 * performs the request, and a static parser reduces the body to JSON values. An address that
 * cannot be built ends as BadBody before anything is sent, and since that kind is not retryable, a
 * bad country is not tried again. A failure of the request is handed on unchanged. The object
 * keeps no state between calls beyond its transport and base addresses.
 */
#include "checks/AppStoreLookup.h"

#include "checks/AppStoreHttp.h"
#include "platform/Saturating.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace velmora {

// Passed as `fields`, this set decides what survives parseResults(). Code that starts reading
// another member of a result has to add its name here, or the value will seem absent. The set is
// built on first use and then shared.
const QSet<QString> &appLookupFields()
{
    static const QSet<QString> fields {
        QStringLiteral("trackId"),
        QStringLiteral("trackName"),
        QStringLiteral("version"),
        QStringLiteral("description"),
        QStringLiteral("releaseNotes"),
        QStringLiteral("artworkUrl512"),
        QStringLiteral("artworkUrl100"),
        QStringLiteral("artworkUrl60"),
        QStringLiteral("screenshotUrls"),
        QStringLiteral("releaseDate"),
        QStringLiteral("currentVersionReleaseDate"),
        QStringLiteral("averageUserRating"),
        QStringLiteral("userRatingCount"),
        QStringLiteral("sellerName"),
        QStringLiteral("artistName"),
    };
    return fields;
}

const QSet<QString> &ratingLookupFields()
{
    static const QSet<QString> fields {
        QStringLiteral("trackId"),
        QStringLiteral("trackName"),
        QStringLiteral("averageUserRating"),
        QStringLiteral("userRatingCount"),
    };
    return fields;
}

// Tries integer, then floating-point number, then text, so an exact integer never goes through a
// double. From text, "42", "+42" and "-42" are accepted, while "", "+", "4.0" and " 42" give
// nothing.
std::optional<qint64> lookupInt(const std::optional<JSONValue> &value)
{
    if (!value)
        return std::nullopt;
    if (auto number = value->toInt())
        return number;
    if (auto number = value->toDouble())
        return truncatedInt64(*number);
    if (auto text = value->toString()) {
        // Characters outside Latin-1 do not turn into digits in this conversion, so such a text
        // fails the digit check below.
        const QByteArray bytes = text->toLatin1();
        const qsizetype start = (bytes.startsWith('+') || bytes.startsWith('-')) ? 1 : 0;
        // A sign alone, or an empty text, has no digits to read.
        if (bytes.size() <= start)
            return std::nullopt;
        for (qsizetype i = start; i < bytes.size(); ++i) {
            if (bytes[i] < '0' || bytes[i] > '9')
                return std::nullopt;
        }
        qint64 parsed = 0;
        // std::from_chars understands a leading minus but not a plus, so only the plus is stepped
        // over.
        const char *begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
        const char *end = bytes.constData() + bytes.size();
        const auto [stop, ec] = std::from_chars(begin, end, parsed);
        // The digits are already checked, so what this catches is overflow: "9223372036854775808"
        // is one past the largest qint64 and gives nothing.
        if (ec != std::errc() || stop != end)
            return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

AppStoreLookup::AppStoreLookup(HttpTransport &transport) : AppStoreLookup(transport, Bases()) { }

// The transport is held by reference and must outlive this object.
AppStoreLookup::AppStoreLookup(HttpTransport &transport, Bases bases) : m_transport(transport), m_bases(std::move(bases)) { }

Expected<QByteArray, AppStoreFailure> AppStoreLookup::get(const QUrl &url, const HttpHeaders &headers, std::stop_token stop) const
{
    // The address comes from the caller and not from the builders below, so it is checked here
    // before being sent.
    if (!url.isValid() || url.host().isEmpty())
        return Unexpected(AppStoreFailure::badBody());
    return appStoreGet(m_transport, { url, headers, kMaxDownloadBytes }, stop);
}

std::optional<QUrl> AppStoreLookup::lookupUrl(const QList<qint64> &ids, const QString &country) const
{
    const auto code = urlCountry(country);
    if (!code)
        return std::nullopt;
    QStringList idTexts;
    for (const qint64 id : ids)
        idTexts.append(QString::number(id));
    // For ids 1 and 2 and country "US" the path and query are
    // "/lookup?id=1,2&country=us&entity=software". The ids are numbers and the country is checked,
    // so neither needs escaping.
    return appStoreUrl(baseText(m_bases.lookup) + QStringLiteral("/lookup?id=") + idTexts.join(QLatin1Char(',')) + QStringLiteral("&country=") + *code
                       + QStringLiteral("&entity=software"));
}

std::optional<QUrl> AppStoreLookup::searchUrl(const QString &term, const QString &country, int limit) const
{
    const auto code = urlCountry(country);
    if (!code)
        return std::nullopt;
    // The term is free text and must be escaped: "a&b" goes out as "a%26b", where a bare "&" would
    // end the value and begin another parameter. The escaped bytes are pure ASCII, so reading them
    // as Latin-1 loses nothing.
    return appStoreUrl(baseText(m_bases.lookup) + QStringLiteral("/search?term=") + QString::fromLatin1(percentEncodeQueryValue(term))
                       + QStringLiteral("&entity=software&country=") + *code + QStringLiteral("&limit=") + QString::number(limit));
}

std::optional<QUrl> AppStoreLookup::reviewsUrl(qint64 id, const QString &country, int page) const
{
    const auto code = urlCountry(country);
    if (!code)
        return std::nullopt;
    // Here the country and the page number are parts of the path, not query parameters.
    return appStoreUrl(baseText(m_bases.lookup) + QLatin1Char('/') + *code + QStringLiteral("/rss/customerreviews/page=") + QString::number(page)
                       + QStringLiteral("/id=") + QString::number(id) + QStringLiteral("/sortby=mostrecent/json"));
}

std::optional<QUrl> AppStoreLookup::productPageUrl(qint64 id, const QString &country) const
{
    const auto code = urlCountry(country);
    if (!code)
        return std::nullopt;
    return appStoreUrl(baseText(m_bases.pages) + QLatin1Char('/') + *code + QStringLiteral("/app/id") + QString::number(id));
}

HttpHeaders AppStoreLookup::productPageHeaders()
{
    return {
        { "User-Agent",
          "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15" },
        { "Accept", "text/html,application/xhtml+xml" },
        { "Accept-Language", "en-US,en;q=0.9" },
    };
}

Expected<QList<JSONValue>, AppStoreFailure> AppStoreLookup::lookup(const QList<qint64> &ids, const QString &country, const QSet<QString> &fields,
                                                                   std::stop_token stop) const
{
    const auto url = lookupUrl(ids, country);
    if (!url)
        return Unexpected(AppStoreFailure::badBody());
    // No limit is given, so the default cap of AppStoreGet, 16 MiB, applies; product pages and
    // get() use the smaller 8 MiB ones.
    auto body = appStoreGet(m_transport, { *url, {} }, stop);
    if (!body)
        return Unexpected(body.error());
    return parseResults(*body, fields);
}

Expected<QList<JSONValue>, AppStoreFailure> AppStoreLookup::search(const QString &term, const QString &country, int limit, const QSet<QString> &fields,
                                                                   std::stop_token stop) const
{
    const auto url = searchUrl(term, country, limit);
    if (!url)
        return Unexpected(AppStoreFailure::badBody());
    auto body = appStoreGet(m_transport, { *url, {} }, stop);
    if (!body)
        return Unexpected(body.error());
    return parseResults(*body, fields);
}

Expected<QString, AppStoreFailure> AppStoreLookup::productPage(qint64 id, const QString &country, std::stop_token stop) const
{
    const auto url = productPageUrl(id, country);
    if (!url)
        return Unexpected(AppStoreFailure::badBody());
    // An answer over kMaxPageBytes comes back as BadBody, not as a shortened page.
    auto body = appStoreGet(m_transport, { *url, productPageHeaders(), kMaxPageBytes }, stop);
    if (!body)
        return Unexpected(body.error());
    // Invalid UTF-8 becomes replacement characters; the page is read whatever it holds.
    return QString::fromUtf8(*body);
}

Expected<QList<JSONValue>, AppStoreFailure> AppStoreLookup::reviews(qint64 id, const QString &country, int page, std::stop_token stop) const
{
    const auto url = reviewsUrl(id, country, page);
    if (!url)
        return Unexpected(AppStoreFailure::badBody());
    auto body = appStoreGet(m_transport, { *url, {} }, stop);
    if (!body)
        return Unexpected(body.error());
    return parseReviews(*body);
}

// A body without a "results" array is an error, while an empty array is a success with no apps.
// That lets a caller tell an unknown id from an unreadable answer.
Expected<QList<JSONValue>, AppStoreFailure> AppStoreLookup::parseResults(const QByteArray &body, const QSet<QString> &fields)
{
    const auto parsed = JSONValue::parse(body);
    if (!parsed)
        return Unexpected(AppStoreFailure::badBody());
    const auto results = (*parsed)[QStringLiteral("results")];
    if (!results || !results->array())
        return Unexpected(AppStoreFailure::badBody());
    QList<JSONValue> kept;
    for (const JSONValue &result : *results->array()) {
        const JSONValue::Object *object = result.object();
        if (!object)
            continue;
        // The wrapper type is read from the full object because the reduction below drops it
        // unless `fields` names it. Only a text other than "software" excludes a result; one with
        // no wrapperType, or with a value that is not text, is kept.
        const auto wrapper = object->constFind(QStringLiteral("wrapperType"));
        if (wrapper != object->cend()) {
            const auto kind = wrapper->toString();
            if (kind && *kind != QLatin1String("software"))
                continue;
        }
        JSONValue::Object reduced;
        for (auto it = object->cbegin(); it != object->cend(); ++it) {
            if (fields.contains(it.key()))
                reduced.insert(it.key(), it.value());
        }
        // A result with none of the wanted members is still kept as an empty object, so readers
        // must cope with missing members; AppStoreHit::fromLookupResult() returns nothing for it.
        kept.append(JSONValue(std::move(reduced)));
    }
    return kept;
}

// Unlike parseResults(), only a body that is not JSON is an error. A missing feed or entry means
// there are no reviews, which is an ordinary answer for an app or a page without any.
Expected<QList<JSONValue>, AppStoreFailure> AppStoreLookup::parseReviews(const QByteArray &body)
{
    const auto parsed = JSONValue::parse(body);
    if (!parsed)
        return Unexpected(AppStoreFailure::badBody());
    const auto feed = (*parsed)[QStringLiteral("feed")];
    const auto entry = feed ? (*feed)[QStringLiteral("entry")] : std::nullopt;
    if (!entry)
        return QList<JSONValue>();
    if (const JSONValue::Array *entries = entry->array())
        return *entries;
    // A lone entry may come as a bare object instead of an array; it is wrapped so that callers
    // always receive a list.
    if (entry->object())
        return QList<JSONValue> { *entry };
    return QList<JSONValue>();
}

} // namespace velmora
