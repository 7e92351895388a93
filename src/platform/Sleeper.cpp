#include "platform/Sleeper.h"

#include <condition_variable>
#include <mutex>

namespace velmora {

bool RealSleeper::sleepFor(std::chrono::milliseconds duration, std::stop_token stop)
{
    if (stop.stop_requested())
        return false;
    if (duration <= std::chrono::milliseconds::zero())
        return true;
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // wait_for with a stop token returns as soon as a stop is requested.
    woken.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

} // namespace velmora
