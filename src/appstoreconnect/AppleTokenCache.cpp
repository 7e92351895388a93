#include "appstoreconnect/AppleTokenCache.h"

#include <QTimeZone>

namespace velmora {

Expected<QString, AppleTokenError> AppleTokenCache::token(const QDateTime &now)
{
    // Only the upper bound matters: a clock that went backwards still gets the stored token.
    if (m_token && now < m_expires.addSecs(-60))
        return *m_token;
    auto made = AppleJWT::make(m_credentials, now);
    if (!made)
        return made;
    m_token = *made;
    m_expires = QDateTime::fromSecsSinceEpoch(
        AppleJWT::issuedAt(now) + AppleJWT::kLifetimeSeconds, QTimeZone::utc());
    return made;
}

} // namespace velmora
