#!/usr/bin/env bash
# Compares the benchmark cases two Release builds have in common (same program, same case name) by the
# instructions one warm iteration executes, counted by callgrind inside the timed loop alone, and prints
# one table: page, case, before, after, ratio, and whether the page's sample is the same in both. Counts
# of instructions do not move with the machine's load the way times do. Cases slower than before by more
# than 5 % (with the same sample) are listed after the table.
#
#   bench/compare.sh BEFORE_BUILD AFTER_BUILD
#     e.g. bench/compare.sh ../before/build/release build/release, both configured with
#     -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELMORA_BENCH=ON and built
#
#   VELMORA_COMPARE_FILTER  a regular expression of the cases to compare (default: all of them)
#   VELMORA_COMPARE_JOBS    cases counted at once (default 2)
#   VELMORA_COMPARE_SKIP    programs left out, comma-separated (default: bench_sync,bench_store, which
#                           time threads and sockets rather than a page)
set -euo pipefail
if [ $# -ne 2 ] || [ ! -d "$1/bench" ] || [ ! -d "$2/bench" ]; then
  echo "usage: $0 BEFORE_BUILD AFTER_BUILD (Release build folders with their bench/ programs built)" >&2
  exit 2
fi
for tool in valgrind python3 c++; do
  command -v "$tool" >/dev/null || { echo "The comparison needs $tool." >&2; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The counter goes in front of the benchmark library of the programs it is preloaded into.
c++ -std=c++20 -O2 -shared -fPIC -o "$work/timed_instructions.so" "$here/timed_instructions.cpp" -lbenchmark -ldl
python3 "$here/compare.py" "$1" "$2" --shim "$work/timed_instructions.so" --jobs "${VELMORA_COMPARE_JOBS:-2}" \
  --filter "${VELMORA_COMPARE_FILTER:-.}" --skip "${VELMORA_COMPARE_SKIP:-bench_sync,bench_store}"
