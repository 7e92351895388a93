// Preloaded into a benchmark program run under callgrind (bench/compare.sh): counts instructions only
// inside the timed loop of each run, the way Google Benchmark times it, so that the set-up a case does
// before its loop and the program's start are left out. Each run starts the count afresh; when the
// program ends, callgrind's totals hold the last run alone, and the file named by
// VELMORA_TIMED_ITERATIONS holds that run's iteration count.
//
// The library's State members are called through the dynamic linker, so defining them here puts these
// in front; each forwards to the library's own.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Member = void (*)(benchmark::State *);

Member next(const char *symbol)
{
    auto *found = reinterpret_cast<Member>(dlsym(RTLD_NEXT, symbol));
    if (!found) {
        std::fprintf(stderr, "timed_instructions: %s not found in the benchmark library\n", symbol);
        std::abort();
    }
    return found;
}

bool g_collecting = false;

void collect(bool on)
{
    if (g_collecting != on) {
        CALLGRIND_TOGGLE_COLLECT;
        g_collecting = on;
    }
}

void writeIterations(benchmark::IterationCount iterations)
{
    const char *path = std::getenv("VELMORA_TIMED_ITERATIONS");
    if (!path)
        return;
    if (std::FILE *file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n", static_cast<long long>(iterations));
        std::fclose(file);
    }
}

} // namespace

void benchmark::State::StartKeepRunning()
{
    static const Member real = next("_ZN9benchmark5State16StartKeepRunningEv");
    real(this);
    collect(false);
    CALLGRIND_ZERO_STATS;
    collect(true);
}

void benchmark::State::FinishKeepRunning()
{
    static const Member real = next("_ZN9benchmark5State17FinishKeepRunningEv");
    collect(false);
    writeIterations(max_iterations);
    real(this);
}

void benchmark::State::PauseTiming()
{
    static const Member real = next("_ZN9benchmark5State11PauseTimingEv");
    collect(false);
    real(this);
}

void benchmark::State::ResumeTiming()
{
    static const Member real = next("_ZN9benchmark5State12ResumeTimingEv");
    real(this);
    collect(true);
}
