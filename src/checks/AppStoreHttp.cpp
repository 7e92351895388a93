/*
 * Holds the steps the App Store clients share: forming address parts as text, checking the joined
 * address, and running one GET. A client escapes its term and checks its country, appends them to
 * baseText(), and lets appStoreUrl() accept or refuse the whole. appStoreGet() then sends it and
 * reduces transport errors and HTTP statuses to AppStoreFailure, on which retry decisions rest.
 */
#include "checks/AppStoreHttp.h"

#include "platform/WebLink.h"

#include <chrono>

namespace velmora {

QByteArray percentEncodeQueryValue(const QString &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Worst case: each byte becomes three characters, so the buffer need not grow.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Bytes of a multi-byte character are negative where char is signed and go straight to
        // escaping: "é" is C3 A9 in UTF-8 and becomes "%C3%A9".
        if (c >= 0 && kQueryValueAllowed.contains(QLatin1Char(c))) {
            out.append(c);
        } else {
            // Without the unsigned cast, a negative byte would shift to a negative index into
            // kHex.
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(kHex[byte >> 4]);
            out.append(kHex[byte & 0x0f]);
        }
    }
    return out;
}

std::optional<QString> urlCountry(const QString &country)
{
    // Lower-casing comes before the checks, so "US" passes as "us", while "usa", "u1" and an empty
    // text are refused.
    const QString lower = country.toLower();
    if (lower.size() != 2)
        return std::nullopt;
    for (const QChar c : lower) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return std::nullopt;
    }
    return lower;
}

QString baseText(const QUrl &base)
{
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

std::optional<QUrl> appStoreUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebLink(url))
        return std::nullopt;
    return url;
}

Expected<QByteArray, AppStoreFailure> appStoreGet(HttpTransport &transport, const AppStoreGet &get, std::stop_token stop)
{
    HttpRequest request;
    request.method = "GET";
    request.url = get.url;
    request.headers = get.headers;
    request.connectTimeout = std::chrono::seconds(30);
    request.idleTimeout = std::chrono::seconds(30);
    request.maxResponseBytes = get.maxBytes;

    auto result = transport.send(request, stop);
    if (!result) {
        switch (result.error().kind) {
        case TransportError::Kind::Cancelled:
            return Unexpected(AppStoreFailure::cancelled());
        case TransportError::Kind::TooLarge:
        case TransportError::Kind::Refused:
            // An answer past the cap is not read, and an address the transport refuses cannot be asked.
            return Unexpected(AppStoreFailure::badBody());
        case TransportError::Kind::Unreachable:
        case TransportError::Kind::TimedOut:
        case TransportError::Kind::Failed:
            return Unexpected(AppStoreFailure::unreachable());
        }
        // Reached only if the error kind is none of the enumerators above; it is then treated as a
        // retryable failure.
        return Unexpected(AppStoreFailure::unreachable());
    }
    if (result->status != 200)
        return Unexpected(AppStoreFailure::httpStatus(result->status));
    return std::move(result->body);
}

} // namespace velmora
