#include "platform/Sleeper.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace velmora {

bool RealSleeper::sleepFor(std::chrono::milliseconds duration, std::stop_token stop)
{
    if (stop.stop_requested())
        return false;
    if (duration <= std::chrono::milliseconds::zero())
        return true;
    // The deadline is counted in nanoseconds from now: a wait of centuries would overflow it. Nothing
    // here waits that long on purpose, and a stop still ends the capped wait.
    duration = std::min<std::chrono::milliseconds>(duration, std::chrono::hours(24 * 365 * 50));
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // wait_for with a stop token returns as soon as a stop is requested.
    woken.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

} // namespace velmora
