#pragma once

#include "appstoreconnect/AppleJWT.h"

#include <optional>

namespace velmora {

// The bearer token of one client: signed on first use and again once the current one is within
// 60 seconds of expiring. Owned by one client and used from its thread only.
class AppleTokenCache
{
public:
    explicit AppleTokenCache(AppleCredentials credentials)
        : m_credentials(std::move(credentials))
    { }

    // A token valid at `now`. A failure leaves the cache as it was, so the next call tries again.
    Expected<QString, AppleTokenError> token(const QDateTime &now);

    const AppleCredentials &credentials() const { return m_credentials; }
    // Expiry of the stored token; invalid until a token has been made.
    QDateTime expires() const { return m_expires; }

private:
    AppleCredentials m_credentials;
    std::optional<QString> m_token;
    QDateTime m_expires;
};

} // namespace velmora
