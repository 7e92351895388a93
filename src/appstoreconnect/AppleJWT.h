#pragma once

#include "appstoreconnect/AppleCredentials.h"
#include "platform/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velmora {

// Why no token could be made: the key text is not a P-256 private key, or signing failed. The message
// never quotes the key.
struct AppleTokenError
{
    QString message;
    friend bool operator==(const AppleTokenError &, const AppleTokenError &) = default;
};

// ES256 JSON Web Tokens for the App Store Connect API, valid for 900 seconds from their issue time.
namespace AppleJWT {

inline constexpr qint64 kLifetimeSeconds = 900;

// Whether the text holds a P-256 private key this module can sign with (PKCS #8 as Apple issues it,
// or SEC1). Encrypted keys are refused: nothing ever asks for a pass phrase.
Expected<Done, AppleTokenError> checkPrivateKey(const QString &privateKeyPEM);

// Issue time of a token made at `now`: whole seconds since 1970, the fraction cut off.
qint64 issuedAt(const QDateTime &now);

Expected<QString, AppleTokenError> make(const AppleCredentials &credentials, const QDateTime &now);

// base64url without padding.
QByteArray base64Url(const QByteArray &bytes);

} // namespace AppleJWT

} // namespace velmora
