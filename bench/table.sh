#!/usr/bin/env bash
# Builds the page benchmarks in Release and prints one table of every page: decoding against a bare
# parse of the same bytes, the model, the paint, the main thread's total, a refresh with an equal
# payload and with one changed card, and whether the total fits one 16 ms frame. Medians of repeated
# runs (Google Benchmark CPU time; the decode is timed by hand against the parse in the same loop).
#
#   VELMORA_BENCH_REPETITIONS  runs of each case (default 5); the medians are printed
#   VELMORA_BENCH_MIN_TIME     least seconds of one run of a case (default 0.2)
#   VELMORA_BENCH_FILTER       a regular expression of the cases to run (default: all of them)
#   VELMORA_JOBS               build jobs (default 2)
#   VELMORA_BENCH_JSON         a folder to keep the programs' JSON in (default: a temporary one)
#   VELMORA_BENCH_CPU          the processor every program runs on (default: the last one); moving
#                              between processors made a page's median swing by a quarter between runs
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
repetitions=${VELMORA_BENCH_REPETITIONS:-5}
min_time=${VELMORA_BENCH_MIN_TIME:-0.2}
filter=${VELMORA_BENCH_FILTER:-.}

command -v python3 >/dev/null || { echo "The table needs python3." >&2; exit 1; }

# Every benchmark program of a page registers its cases through the page benchmark's registerPage.
programs=()
for source in $(grep -l 'pagebench::registerPage' bench/bench_*.cpp | sort); do
  programs+=("$(basename "$source" .cpp)")
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build "$build" -j"${VELMORA_JOBS:-2}" --target "${programs[@]}"

if [ -n "${VELMORA_BENCH_JSON:-}" ]; then
  out=$VELMORA_BENCH_JSON
  mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${VELMORA_BENCH_CPU:-$(($(nproc) - 1))}")
fi

for program in "${programs[@]}"; do
  echo "Running $program ..." >&2
  QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/$program" --benchmark_format=json --benchmark_filter="$filter" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_min_time="$min_time" >"$out/$program.json"
done

python3 bench/table.py "$out"/*.json
