#!/usr/bin/env bash
# Measures whether walking the pages leaves memory where it was: the application's main window opens
# on the overview of all apps against the development service, its resident memory is read, every page
# of every demo app and of All apps is opened in turn (twice), each left once it has loaded, and back on
# the overview the memory is read again. Release build, under Xvfb with a minimal tray, a throwaway
# keyring and the development service (tools/memwalk drives the real window through its sidebar).
#
#   VELMORA_MEASURE_RUNS      walks (default 3); the medians are printed
#   VELMORA_MEASURE_PASSES    times every page is opened in one walk (default 2)
#   VELMORA_MEASURE_SETTLE_MS how long the overview is left before each reading (default 2000)
#   VELMORA_MEASURE_WRAPPER   a command to run each walk under, e.g. "heaptrack -o /tmp/walk" to see
#                             what the memory holds (the figures are then those of the wrapped walk)
#   VELMORA_JOBS              build jobs (default: all processors)
set -euo pipefail
runs=${VELMORA_MEASURE_RUNS:-3}
passes=${VELMORA_MEASURE_PASSES:-2}
settle_ms=${VELMORA_MEASURE_SETTLE_MS:-2000}
MEASURE_ARGS=("$@")
source "$(dirname "$0")/measure-setup.sh"
measure_enter velmora-memwalk
measure_start_demo

: >"$work/walks.txt"
value() { sed -n "s/^$1=//p" <<<"$out"; }
for run in $(seq "$runs"); do
  # shellcheck disable=SC2086 # the wrapper is a command with its arguments
  out=$(${VELMORA_MEASURE_WRAPPER:-} "$build/tools/memwalk/velmora-memwalk" "$passes" "$settle_ms" 2>>"$work/programs.log") || {
    echo "Walk $run did not finish cleanly:" >&2
    printf '%s\n' "$out" >&2
    tail -20 "$work/programs.log" >&2
    exit 1
  }
  echo "walk $run: first page $(value first_kinds); after the walk $(value walked_kinds)" >>"$work/kinds.txt"
  echo "$(value first_rss_kb) $(value walked_rss_kb) $(value walked_trimmed_rss_kb) $(value first_widgets)" \
    "$(value walked_widgets) $(value pages_alive) $(value steps) $(value first_heap_kb) $(value walked_heap_kb)" >>"$work/walks.txt"
done

column_median() { cut -d' ' -f"$1" "$work/walks.txt" | median; }
first=$(column_median 1)
walked=$(column_median 2)
trimmed=$(column_median 3)
echo "Medians of $runs walks of every page, $passes times each (Release build, Xvfb, read ${settle_ms} ms after the overview shows):"
printf '  %-46s %12s\n' "" "resident kB"
printf '  %-46s %12s\n' "window after its first page (overview)" "$first"
printf '  %-46s %12s\n' "back on the overview after the walk" "$walked"
printf '  %-46s %12s\n' "the same with freed heap returned (malloc_trim)" "$trimmed"
printf '  heap in use: %s kB on the first page, %s kB after the walk\n' "$(column_median 8)" "$(column_median 9)"
sed 's/^/  /' "$work/kinds.txt"
printf '  widgets %s before, %s after; pages alive after: %s; pages opened per walk: %s\n' \
  "$(column_median 4)" "$(column_median 5)" "$(column_median 6)" "$(column_median 7)"
awk -v w="$walked" -v f="$first" -v t="$trimmed" \
  'BEGIN { printf "  ratio walked/first: %.2f (with freed heap returned: %.2f); target 1.30\n", w / f, t / f }'
