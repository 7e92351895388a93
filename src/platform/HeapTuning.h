#pragma once

namespace velmora {

// Tunes the C library's allocator for a program that runs for days and handles large answers now and
// then. Call it first in main, before any thread starts. Does nothing with a C library other than glibc.
void tuneHeapForLongRuns();

} // namespace velmora
