#pragma once

#include <chrono>
#include <stop_token>

namespace velmora {

// A wait that ends early when its stop token is triggered. Workers take one by constructor so that
// tests can record the waits instead of sitting through them.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    // Returns false when the wait was cut short by a stop (the caller then ends as cancelled).
    virtual bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) = 0;
};

class RealSleeper final : public Sleeper
{
public:
    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override;
};

} // namespace velmora
