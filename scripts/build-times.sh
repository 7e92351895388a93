#!/usr/bin/env bash
# Prints where a finished build spent its time, from the build folder's .ninja_log: the minutes per folder
# and per target, the ten slowest steps, and the total.
#
#   scripts/build-times.sh [build folder]      (default: build/test, the folder scripts/test.sh builds)
#
# Ninja records each step's wall time from start to end, not its CPU time. A compile step keeps one core
# busy, so the sum of the steps stands for the CPU time the build took (user and system together) when
# the machine had a core free for every job; on a machine busy with other work every step takes longer
# and the minutes come out too high, while the shares stay about right (time the build itself with
# /usr/bin/time for its CPU time). A step served from the compiler cache counts what the cache took, so
# measure a build started with an empty cache (or CCACHE_DISABLE=1) in a fresh build folder. When a
# folder was built more than once, each output counts with its latest step only.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
log="$build/.ninja_log"
if [ ! -f "$log" ]; then
  echo "No $log: build first (scripts/test.sh builds $build)." >&2
  exit 1
fi

absolute=$(cd "$build" && pwd -P)
awk -F'\t' -v logfile="$log" -v absolute="$absolute/" '
# A step: its output, as ninja names it relative to the build folder, and how long it took in ms.
# The latest line of an output wins; outputs of one step (same start, end and command) count once.
/^#/ { next }
NF >= 5 {
  out = $4
  if (index(out, absolute) == 1) out = substr(out, length(absolute) + 1) # custom commands name theirs in full
  latest[out] = $1 "\t" $2 "\t" $5
}
END {
  for (out in latest) {
    split(latest[out], f, "\t")
    step = latest[out]
    if (step in counted) continue
    counted[step] = 1
    ms = f[2] - f[1]
    total += ms
    folder = out; target = ""
    if (match(out, /\/CMakeFiles\/[^\/]+\.dir\//)) {
      folder = substr(out, 1, RSTART - 1)
      target = substr(out, RSTART + 12, RLENGTH - 17)
      file = substr(out, RSTART + RLENGTH)
      sub(/\.o$/, "", file)
    } else if (match(out, /\/[^\/]+_autogen\//)) {
      folder = substr(out, 1, RSTART - 1)
      target = substr(out, RSTART + 1, RLENGTH - 10)
      file = "moc and uic"
    } else {
      # A link step (or a custom command) writes its output beside the folder of its sources.
      n = split(out, parts, "/")
      folder = n > 1 ? substr(out, 1, length(out) - length(parts[n]) - 1) : "."
      target = parts[n]
      sub(/^lib/, "", target); sub(/\.(so|a)(\.[0-9.]+)?$/, "", target)
      file = "link"
    }
    byFolder[folder] += ms
    byTarget[target] += ms
    where[target] = folder
    steps[folder "/" (target == "" ? "" : target ": ") file] = ms
  }
  if (total == 0) { print "The log records no steps."; exit }
  printf "Summed step time of %s: %.1f min (the CPU time of the build if every job had a core of its own)\n\n", logfile, total / 60000
  print "By folder (min, share):"
  for (k in byFolder) printf "  %7.2f  %4.1f%%  %s\n", byFolder[k] / 60000, 100 * byFolder[k] / total, k | "sort -rn"
  close("sort -rn")
  print "\nBy target (min, share):"
  for (k in byTarget) printf "  %7.2f  %4.1f%%  %-28s %s\n", byTarget[k] / 60000, 100 * byTarget[k] / total, k, where[k] | "sort -rn"
  close("sort -rn")
  print "\nTen slowest steps (s):"
  for (k in steps) printf "  %7.1f  %s\n", steps[k] / 1000, k | "sort -rn | head -10"
  close("sort -rn | head -10")
}' "$log"
