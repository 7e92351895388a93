#pragma once

namespace velmora {

// For launch measurements (scripts/measure-launch.sh). When VELMORA_EXIT_WHEN_READY holds a number of
// milliseconds, the process prints "ready_at_ms=<milliseconds since the epoch>" on the first turn of
// its event loop, then after that many milliseconds "rss_kb=<resident memory>" with "rss_part=<kB> <name>"
// for each mapped file (and the heap, stacks and unnamed mappings, see residentParts), and ends at once
// without tearing anything down. Without the variable it does nothing. Call it right before the
// event loop starts.
void exitWhenReadyIfAsked();

// With the same variable, prints "finished_at_ms=<milliseconds since the epoch>" when the launch's last
// step is done (it may come after the ready point: that step waits for the secret store).
void reportLaunchFinishedIfAsked();

// A point on the launch's timeline: with the category "com.quenwick.velmora.launch" at debug level, logs
// the milliseconds since the first mark, the resident memory and `what`. Otherwise it costs a check.
void launchMark(const char *what);

} // namespace velmora
