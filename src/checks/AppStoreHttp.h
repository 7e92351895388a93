#pragma once

#include "checks/AppStoreFailure.h"
#include "platform/Expected.h"
#include "platform/HttpTransport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

#include <stop_token>

namespace velmora {

// The characters a term keeps as they are inside an App Store query value; everything else is written
// as %XX per UTF-8 byte (a blank as %20, and "+", "&", "=", "/", "?" escaped too).
inline constexpr QLatin1String kQueryValueAllowed {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.!~*'()"
};
QByteArray percentEncodeQueryValue(const QString &text);

// A store country as it may go into an address: lower-cased, and then exactly two letters a–z.
// Anything else (from a plan, a payload or a typed text) is refused before a request is formed.
std::optional<QString> urlCountry(const QString &country);

// The base address with any trailing slashes removed, so that paths can be appended as text.
QString baseText(const QUrl &base);

// Parses the joined address text; only absolute http(s) addresses with a host pass.
std::optional<QUrl> appStoreUrl(const QString &text);

struct AppStoreGet
{
    QUrl url;
    HttpHeaders headers;
    qint64 maxBytes = 16LL * 1024 * 1024;
};

// One GET against the public App Store with the 30-second time-out every client uses. Only status 200
// is a success; transport failures map onto the store failure kinds.
Expected<QByteArray, AppStoreFailure> appStoreGet(HttpTransport &transport, const AppStoreGet &get, std::stop_token stop);

} // namespace velmora
