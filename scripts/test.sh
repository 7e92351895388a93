#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test on the offscreen platform with a throwaway keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/test
# An instrumented compile of the larger test batches takes up to 2 GB: no more jobs than the free memory
# holds, so that a many-core machine with little memory to spare does not lose a compile to the OOM killer.
memory_jobs=$(awk '/MemAvailable/ { n = int($2 / 2097152); print (n < 1 ? 1 : n) }' /proc/meminfo)
jobs=${VELMORA_JOBS:-$(( $(nproc) < memory_jobs ? $(nproc) : memory_jobs ))}
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DBUILD_TESTING=ON -DVELMORA_BENCH=ON -DVELMORA_SHARED_LIBS=ON
cmake --build "$build" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
dbus-run-session -- bash scripts/with-keyring.sh \
  ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600

# The installed layout and the Debian package built from it.
bash scripts/check-package.sh "$build"
