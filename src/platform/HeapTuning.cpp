#include "platform/HeapTuning.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora {

void tuneHeapForLongRuns()
{
#if defined(__GLIBC__)
    // A block of 128 KiB or more (an answer's bytes, a decoded image, a parser's buffers) is mapped on
    // its own and goes back to the system when freed. Left alone, glibc raises this threshold after the
    // first such block is freed, and later large blocks stay behind in the heap as free space.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Two arenas for every thread: the pools' workers share their free space instead of each keeping
    // an arena of its own.
    mallopt(M_ARENA_MAX, 2);
#endif
}

void returnFreeHeap()
{
#if defined(__GLIBC__)
    // Every arena, and the free pages inside the heap as well as those at its top.
    malloc_trim(0);
#endif
}

HeapTrimWhenQuiet::HeapTrimWhenQuiet(std::chrono::milliseconds quiet, std::function<void()> trim)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(quiet);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [trim = std::move(trim)] { trim(); });
}

void HeapTrimWhenQuiet::request()
{
    m_timer.start();
}

} // namespace velmora
