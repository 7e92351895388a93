#!/usr/bin/env bash
# Measures the application's launch to ready (from process start to the first turn of its event loop
# after the launch, signed in with a key, so that it shows only its tray icon) and its resident memory
# a few seconds later, beside a bare Qt program that only shows a tray icon (the floor), the two launched
# in turns. Release build, under Xvfb with a minimal tray, a throwaway keyring and the development
# service. It also prints when the application's launch finished: the steps that wait for the secret
# store run after the first turn, and what the difference in memory is made of: resident kB by mapped
# file (the program, each library) and by heap, stacks and unnamed mappings, for both programs.
#
#   VELMORA_MEASURE_RUNS      launches of each program (default 7); the medians are printed
#   VELMORA_MEASURE_SETTLE_MS how long after ready the memory is read (default 3000)
#   VELMORA_JOBS              build jobs (default: all processors)
set -euo pipefail
runs=${VELMORA_MEASURE_RUNS:-7}
settle_ms=${VELMORA_MEASURE_SETTLE_MS:-3000}
MEASURE_ARGS=("$@")
source "$(dirname "$0")/measure-setup.sh"
measure_enter velmora velmora-traybare
measure_start_demo

# Prints "<launch-to-ready ms> <resident kB> <launch-to-finished ms>" for one launch of the program. The
# application's launch finishes when it has taken the secrets in and planned the sync, which may come
# after its event loop first turns; the bare program finishes when it is ready. The resident memory by
# mapped file goes to the parts file, if one is named, as "<kB> <name>" lines.
measure_once() { # program [parts file]
  local out start ready rss finished
  out=$(date +%s%N; VELMORA_EXIT_WHEN_READY=$settle_ms "$1" 2>>"$work/programs.log")
  start=$(sed -n 1p <<<"$out")
  ready=$(sed -n 's/^ready_at_ms=//p' <<<"$out")
  rss=$(sed -n 's/^rss_kb=//p' <<<"$out")
  finished=$(sed -n 's/^finished_at_ms=//p' <<<"$out")
  if [ -z "$ready" ] || [ -z "$rss" ]; then
    echo "$1 ended without reaching its ready point:" >&2
    cat "$work/programs.log" >&2
    exit 1
  fi
  if [ -n "${2:-}" ]; then
    sed -n 's/^rss_part=//p' <<<"$out" >>"$2"
  fi
  echo "$((ready - start / 1000000)) $rss $((${finished:-$ready} - start / 1000000))"
}

declare -A program=([app]="$root/$build/src/desktop/velmora" [bare]="$root/$build/tools/traybare/velmora-traybare")
declare -A launch memory finish
for name in app bare; do
  measure_once "${program[$name]}" >/dev/null # warms the file cache
  : >"$work/$name.txt"
  : >"$work/$name.parts"
done
# The two programs take turns, launch by launch: a machine that slows down or speeds up in the middle
# of the run does so for both, and the ratio compares launches made in the same moments.
for _ in $(seq "$runs"); do
  for name in app bare; do measure_once "${program[$name]}" "$work/$name.parts" >>"$work/$name.txt"; done
done
for name in app bare; do
  launch[$name]=$(cut -d' ' -f1 "$work/$name.txt" | median)
  memory[$name]=$(cut -d' ' -f2 "$work/$name.txt" | median)
  finish[$name]=$(cut -d' ' -f3 "$work/$name.txt" | median)
done

# Every launch must have docked its icon: an application that found no tray would have opened its
# window instead, and the figures would not be those of a launch without a window.
docked=$(grep -c '^docked' "$work/tray.log" || true)
if [ "$docked" -ne $((2 * (runs + 1))) ]; then
  echo "Only $docked of $((2 * (runs + 1))) launches showed a tray icon: the figures are not comparable." >&2
  exit 1
fi

echo "Medians of $runs launches each (Release build, Xvfb, memory read ${settle_ms} ms after ready):"
printf '  %-22s %8s %12s %12s\n' "" "ready ms" "resident kB" "finished ms"
printf '  %-22s %8s %12s %12s\n' "application" "${launch[app]}" "${memory[app]}" "${finish[app]}"
printf '  %-22s %8s %12s %12s\n' "bare tray (the floor)" "${launch[bare]}" "${memory[bare]}" "${finish[bare]}"
awk -v la="${launch[app]}" -v lb="${launch[bare]}" -v ma="${memory[app]}" -v mb="${memory[bare]}" \
  'BEGIN { printf "  ratio application/floor: launch %.2f, memory %.2f\n", la / lb, ma / mb }'

# What the difference is made of: the median resident kB of each mapped file (libraries by name, the
# program as "(program)") and of the heap, stacks and unnamed mappings, where the two differ by 64 kB
# or more. A part missing from a run counts as 0 there.
echo "  resident kB by part, where the application and the floor differ by 64 kB or more (medians):"
python3 - "$runs" "$work/app.parts" "$work/bare.parts" <<'PARTS'
import statistics, sys
runs = int(sys.argv[1])
def medians(path):
    values = {}
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            kb, _, name = line.rstrip("\n").partition(" ")
            if name.endswith(("/velmora", "/velmora-traybare")):
                name = "(program)"
            values.setdefault(name.rpartition("/")[2], []).append(int(kb))
    return {name: statistics.median(v + [0] * (runs - len(v))) for name, v in values.items()}
app, bare = medians(sys.argv[2]), medians(sys.argv[3])
rows = [(name, app.get(name, 0), bare.get(name, 0)) for name in set(app) | set(bare)]
rows = sorted((r for r in rows if abs(r[1] - r[2]) >= 64), key=lambda r: r[2] - r[1])
print(f"    {'part':<36} {'app':>9} {'floor':>9} {'difference':>11}")
for name, a, b in rows:
    print(f"    {name:<36} {a:>9.0f} {b:>9.0f} {a - b:>+11.0f}")
print(f"    {'all of them':<36} {sum(app.values()):>9.0f} {sum(bare.values()):>9.0f} {sum(app.values()) - sum(bare.values()):>+11.0f}")
PARTS
