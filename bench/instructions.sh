#!/usr/bin/env bash
# Counts the instructions one run of a page benchmark's case costs, steady state, under callgrind: a
# figure that a busy machine does not move, for comparing a change against the code before it.
#
#   bench/instructions.sh PROGRAM CASE...     e.g. bench/instructions.sh bench_downloads Downloads/paint
#
# Each case runs once as warm-up (fonts, glyph caches, the first of every static) and then RUNS more
# times (default 3); the printed figure is the instructions of those runs over RUNS. Only the benchmark's
# own body is counted, not the program's setup. The Release build of build/release is used as it is.
#   VELMORA_BUILD  the build folder (default build/release)
#   RUNS           runs counted after the warm-up (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM CASE..." >&2; exit 2; }
program=${VELMORA_BUILD:-build/release}/bench/$1
shift
runs=${RUNS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The instructions of the benchmark bodies when the case runs `repetitions` times, one iteration each.
count() {
  local name=$1 repetitions=$2 file=$out/cg.$2
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect='benchmark::internal::LambdaBenchmark*' --callgrind-out-file="$file" \
    "$program" --benchmark_filter="^${name}(/manual_time)?\$" --benchmark_repetitions="$repetitions" \
    --benchmark_min_time=0.000001 >/dev/null 2>&1
  sed -n 's/^summary: //p' "$file"
}

for name in "$@"; do
  once=$(count "$name" 1)
  more=$(count "$name" $((runs + 1)))
  awk -v n="$name" -v a="$once" -v b="$more" -v r="$runs" \
    'BEGIN { printf "%-32s %12.1f M instructions per run (first run %.1f M)\n", n, (b - a) / r / 1e6, a / 1e6 }'
done
