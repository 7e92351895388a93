#pragma once

#include "platform/HttpTransport.h"

#include <atomic>
#include <chrono>

namespace velmora::test {

// The idle time-out a test may wait for, and libcurl's speed window: libcurl measures the speed over
// its last six one-second samples, so bytes that came just before a silence hold it above the floor
// for up to six seconds; only then does the idle time-out start to run out.
inline constexpr std::chrono::milliseconds kTestIdleTimeout { 1000 };
inline constexpr std::chrono::milliseconds kCurlSpeedWindow { 6000 };
inline constexpr std::chrono::milliseconds kStalledAttemptBound = kTestIdleTimeout + kCurlSpeedWindow;

// Passes requests on with their idle time-out cut to a cap, so that a test sees a client's stalled
// request end in seconds instead of the minute or more the client allows.
class IdleCapTransport final : public HttpTransport
{
public:
    explicit IdleCapTransport(HttpTransport &inner) : m_inner(inner) { }

    // Zero passes the clients' own time-outs through.
    void setCap(std::chrono::milliseconds cap) { m_cap = cap.count(); }

    HttpResult send(const HttpRequest &request, std::stop_token stop = {}) override
    {
        const auto cap = std::chrono::milliseconds(m_cap.load());
        if (cap.count() <= 0 || request.idleTimeout <= cap)
            return m_inner.send(request, stop);
        HttpRequest capped = request;
        capped.idleTimeout = cap;
        return m_inner.send(capped, stop);
    }

private:
    HttpTransport &m_inner;
    std::atomic<long long> m_cap { 0 };
};

} // namespace velmora::test
