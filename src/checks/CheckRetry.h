#pragma once

#include "checks/AppStoreFailure.h"
#include "platform/Expected.h"
#include "platform/Sleeper.h"

#include <QString>

#include <chrono>
#include <stop_token>

namespace velmora {

inline constexpr std::chrono::milliseconds kUnreachableRetryWait { std::chrono::seconds(5) };

// Makes one App Store request and, when the store was out of reach or refused for a while, one more
// after a pause (5 s when unreachable, `throttleWait` after 403, 429 or 5xx). A stopped pause is not an
// error here: the retry then goes out under the same stop and fails at once as cancelled.
template<class Attempt>
auto withOneRetry(Attempt &&attempt, Sleeper &sleeper, std::chrono::milliseconds throttleWait, std::stop_token stop) -> decltype(attempt())
{
    auto first = attempt();
    if (first || !first.error().isRetryable())
        return first;
    const auto wait = first.error().kind == AppStoreFailure::Kind::Unreachable ? kUnreachableRetryWait : throttleWait;
    (void)sleeper.sleepFor(wait, stop);
    return attempt();
}

// The reason uploaded for a search or prefix given up. `unreadable` is the text for an answer that
// could not be read, which the rank and suggestion checks word differently.
QString skipReason(const AppStoreFailure &failure, const QString &unreadable);

inline QString unreachableReason()
{
    return QStringLiteral("couldn't reach the App Store");
}

} // namespace velmora
