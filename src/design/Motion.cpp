/*
 * Keeps one process-wide flag in an atomic; relaxed access orders no other data around it.
 */
#include "design/Motion.h"

#include <atomic>

namespace velmora {

namespace {
std::atomic<bool> g_reduceMotion{false};
}

bool reduceMotion()
{
    return g_reduceMotion.load(std::memory_order_relaxed);
}

void setReduceMotion(bool on)
{
    g_reduceMotion.store(on, std::memory_order_relaxed);
}

} // namespace velmora
