#pragma once

#include "platform/HttpTransport.h"

namespace velmora {

// HttpTransport on libcurl: one easy handle per request, driven through a multi handle so that a stop
// wakes the transfer at once. Only http and https are spoken, redirects included, and libcurl never
// forwards an Authorization header to another host or port.
class CurlTransport final : public HttpTransport
{
public:
    CurlTransport();
    HttpResult send(const HttpRequest &request, std::stop_token stop = {}) override;
};

} // namespace velmora
