#!/usr/bin/env bash
# Counts the instructions one warm iteration of a page benchmark's cases costs, under callgrind and
# inside the timed loop only: a figure that a busy machine does not move, for comparing a change
# against the code before it. bench/compare.sh does the same for every case two builds share.
#
#   bench/instructions.sh PROGRAM CASE...     e.g. bench/instructions.sh bench_downloads Downloads/paint
#   VELMORA_BUILD  the Release build folder (default build/release), used as it is
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM CASE..." >&2; exit 2; }
for tool in valgrind python3 c++; do
  command -v "$tool" >/dev/null || { echo "Counting needs $tool." >&2; exit 1; }
done
program=${VELMORA_BUILD:-build/release}/bench/$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -shared -fPIC -o "$work/timed_instructions.so" bench/timed_instructions.cpp -lbenchmark -ldl
python3 bench/compare.py count "$program" "$@" --shim "$work/timed_instructions.so"
