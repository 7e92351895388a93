#pragma once

#include <QString>

namespace velmora {

// An App Store Connect API key: the two identifiers and the key file's text (a P-256 key in PEM form).
struct AppleCredentials
{
    QString issuerId;
    QString keyId;
    QString privateKeyPEM;

    friend bool operator==(const AppleCredentials &, const AppleCredentials &) = default;
};

} // namespace velmora
