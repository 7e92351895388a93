#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace velmora {

// Tunes the C library's allocator for a program that runs for days and handles large answers now and
// then. Call it first in main, before any thread starts. Does nothing with a C library other than glibc.
void tuneHeapForLongRuns();

// Gives the heap's free pages back to the system (glibc's malloc_trim); nothing with another C library.
void returnFreeHeap();

// Gives the heap's free space back to the system once the program has let a large part of it go (a
// retired page, with its rows and pictures) and then stayed quiet a while. The C library keeps what was
// freed for later allocations, which a program left in the tray may not make for hours. Requests that
// follow each other within `quiet` (pages clicked through one after another) make one trim, `quiet` after
// the last of them. Lives on the GUI thread.
class HeapTrimWhenQuiet
{
public:
    static constexpr std::chrono::milliseconds kQuiet { 1000 };

    explicit HeapTrimWhenQuiet(std::chrono::milliseconds quiet = kQuiet, std::function<void()> trim = returnFreeHeap);

    void request();
    // Whether a trim is still to come.
    bool pending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace velmora
