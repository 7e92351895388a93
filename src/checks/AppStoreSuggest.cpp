/*
 * Asks the App Store's hint service how it would complete a prefix and reduces its property list
 * answer to a short list of trimmed terms. hints() takes the address and headers from request(),
 * sends them and passes the body to parseHints(). A failed send comes back with its own error,
 * while an address that can't be built is reported as a bad body before anything is sent.
 */
#include "checks/AppStoreSuggest.h"

#include "checks/AppStoreHttp.h"
#include "checks/PropertyList.h"
#include "service/TextTrim.h"

namespace velmora {

AppStoreSuggest::AppStoreSuggest(HttpTransport &transport, QUrl base) : m_transport(transport), m_base(std::move(base)) { }

QUrl AppStoreSuggest::defaultBase()
{
    return QUrl(QStringLiteral("https://search.itunes.apple.com"));
}

HttpRequest AppStoreSuggest::request(const QString &prefix, qint64 storeFront) const
{
    HttpRequest request;
    // A failed build leaves the url empty, which is the sign hints() checks for before sending.
    if (auto url = appStoreUrl(baseText(m_base) + QStringLiteral("/WebObjects/MZSearchHints.woa/wa/hints?clientApplication=Software&term=")
                               + QString::fromLatin1(percentEncodeQueryValue(prefix))))
        request.url = *url;
    request.setHeader("X-Apple-Store-Front", QByteArray::number(storeFront) + ",29");
    return request;
}

Expected<QStringList, AppStoreFailure> AppStoreSuggest::hints(const QString &prefix, qint64 storeFront, std::stop_token stop) const
{
    const HttpRequest req = request(prefix, storeFront);
    if (req.url.isEmpty())
        return Unexpected(AppStoreFailure::badBody());
    auto body = appStoreGet(m_transport, { req.url, req.headers }, stop);
    if (!body)
        return Unexpected(body.error());
    return parseHints(*body);
}

Expected<QStringList, AppStoreFailure> AppStoreSuggest::parseHints(const QByteArray &body)
{
    const auto plist = readPropertyList(body);
    if (!plist || !plist->object())
        return Unexpected(AppStoreFailure::badBody());
    QStringList terms;
    const auto hintsValue = (*plist)[QStringLiteral("hints")];
    const JSONValue::Array *hints = hintsValue ? hintsValue->array() : nullptr;
    // An answer without a hints array is a success with no terms, not a failure.
    if (!hints)
        return terms;
    // One entry that is not an object empties the whole result, so this pass runs before any term
    // is gathered.
    for (const JSONValue &hint : *hints) {
        if (!hint.object())
            return QStringList();
    }
    for (const JSONValue &hint : *hints) {
        const auto term = hint[QStringLiteral("term")];
        const auto text = term ? term->toString() : std::nullopt;
        if (!text)
            continue;
        const QString trimmed = trimBlanks(*text);
        if (!trimmed.isEmpty())
            terms.append(trimmed);
        if (terms.size() == kMaxTerms)
            break;
    }
    return terms;
}

} // namespace velmora
