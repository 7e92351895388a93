#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test on the offscreen platform with a throwaway keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/test
jobs=${VELMORA_JOBS:-$(nproc)}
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
