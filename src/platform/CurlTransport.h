#pragma once

#include "platform/HttpTransport.h"

namespace velmora {

// HttpTransport on libcurl: one easy handle per request, driven through a multi handle so that a stop
// wakes the transfer at once. Only http and https are spoken, redirects included; a redirect never
// leads from https down to http, and libcurl never forwards an Authorization header to another scheme,
// host or port.
class CurlTransport final : public HttpTransport
{
public:
    CurlTransport();
    // Trusts only these certificates (PEM) in place of the system's, for a server of one's own.
    explicit CurlTransport(QByteArray trustedCertificates);
    HttpResult send(const HttpRequest &request, std::stop_token stop = {}) override;

private:
    QByteArray m_trustedCertificates;
};

} // namespace velmora
