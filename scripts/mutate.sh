#!/usr/bin/env bash
# Mangled answers for every page, as many as wanted: the long form of the mutation runner that the test
# command runs briefly (tests/mutation). Builds the runner in build/test, then runs it page by page. A
# process that dies on a payload (a crash or a sanitizer report) is noted with the payload kept in
# build/test/mutation/, and the page goes on from the next payload.
#
#   scripts/mutate.sh [--count N] [--seed S] [--pages "ratings usage"] [--jobs J] [--runner PATH]
#                     [--start I] [--out DIR]
#       per page: payloads tried, sanitizer reports, crashes, loads that never ended, and the slowest
#       from making the page to its paint with the size of that payload
#       --start I begins at payload I of the seed (so that one seed can be split over several passes,
#       each with its own --out folder, default build/test/mutation)
#   scripts/mutate.sh --grow [--pages ...] [--jobs J]
#       per page: the time of the sample as it is and with its longest list grown to 1k, 2k, 4k and 8k
#       elements; time that more than doubles from one size to the next shows work worse than linear
#   --runner PATH runs that program instead of building one (a copy of the runner and its libraries
#       kept apart, with LD_LIBRARY_PATH, so that the tree can be rebuilt while a long pass runs)
set -euo pipefail
cd "$(dirname "$0")/.."

count=2000
seed=1
mode=mutate
pages=""
jobs=2
runner=""
first=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --grow) mode=grow; shift ;;
    --pages) pages=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --runner) runner=$2; shift 2 ;;
    --start) first=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

build=build/test
if [ -z "$runner" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
      -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DBUILD_TESTING=ON -DVELMORA_BENCH=ON -DVELMORA_SHARED_LIBS=ON
  fi
  cmake --build "$build" -j2 --target tests_mutation
  runner="$PWD/$build/tests/mutation/tests_mutation"
fi
out=${out:-$PWD/$build/mutation}
mkdir -p "$out"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# The undefined-behaviour runtime is a library of its own beside the address one: it never calls the
# runner's death callback, so it aborts, and the runner's abort handler names the payload.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
export VELMORA_TEST_SOURCE_DIR="$PWD"
# A page's long pass runs for as long as it takes, past the test library's five-minute watchdog.
export QTEST_FUNCTION_TIMEOUT=604800000

if [ -z "$pages" ]; then
  pages=$("$runner" tst_mutation -datatags | awk '$2 == "pages" { print $3 }')
fi

# One page's long pass; its figures go to $out/<page>.result as one line.
mutate_page() {
  local page=$1 start=$first end=$((first + count)) tried=0 reports=0 crashes=0 hangs=0 slowest=-1 slowest_bytes=0 log err died index
  mkdir -p "$out/$page.d"
  while [ "$start" -lt "$end" ]; do
    log="$out/$page.log"
    err="$out/$page.err"
    if VELMORA_MUTATION_MODE=mutate VELMORA_MUTATION_COUNT=$((end - start)) VELMORA_MUTATION_START=$start \
       VELMORA_MUTATION_SEED=$seed VELMORA_MUTATION_DIR="$out/$page.d" \
       "$runner" tst_mutation "pages:$page" >"$log" 2>"$err"; then
      died=""
    else
      died=$(grep -ao "mutation: died on page $page, payload [0-9]*" "$err" | tail -1 || true)
      if [ -z "$died" ] && grep -q "^mutation $page: tried" "$log"; then
        # It went through every payload and failed only on loads that never ended: counted as hangs below.
        died=""
      elif [ -z "$died" ]; then
        # It died without naming its payload: counted and kept, and the page's pass ends here.
        if grep -aq -e "ERROR: AddressSanitizer" -e "runtime error:" -e "ERROR: UndefinedBehaviorSanitizer" "$err"; then
          reports=$((reports + 1))
        else
          crashes=$((crashes + 1))
        fi
        cp "$err" "$out/$page-unnamed.log"
        echo "mutation: $page died without naming its payload; see $out/$page-unnamed.log" >&2
        break
      fi
    fi
    # The slowest payload of this stretch, from the runner's running report.
    while read -r ms bytes; do
      if [ "$ms" -gt "$slowest" ]; then slowest=$ms; slowest_bytes=$bytes; fi
    done < <(sed -n "s/^mutation $page slowest: \([0-9]*\) ms, \([0-9]*\) bytes.*/\1 \2/p" "$log")
    if [ -z "$died" ]; then
      tried=$((tried + end - start))
      hangs=$((hangs + $(sed -n "s/^mutation $page: .* hangs \([0-9]*\),.*/\1/p" "$log" | tail -1 | grep . || echo 0)))
      break
    fi
    index=${died##* }
    tried=$((tried + index - start + 1))
    if grep -aq -e "ERROR: AddressSanitizer" -e "runtime error:" -e "ERROR: UndefinedBehaviorSanitizer" "$err"; then
      reports=$((reports + 1))
    else
      crashes=$((crashes + 1))
    fi
    cp "$out/$page.d/$page.json" "$out/$page-$index.json"
    cp "$err" "$out/$page-$index.log"
    start=$((index + 1))
  done
  echo "$page $tried $reports $crashes $hangs $slowest $slowest_bytes" >"$out/$page.result"
}

grow_page() {
  local page=$1
  VELMORA_MUTATION_MODE=grow "$runner" tst_mutation "pages:$page" >"$out/$page.grow" 2>"$out/$page.grow.err" || true
  if ! grep -q "^grow $page: 8000 copies" "$out/$page.grow"; then
    grep -ao "mutation: died on page $page, grown to [0-9]*" "$out/$page.grow.err" >>"$out/$page.grow" || true
  fi
}

running=0
for page in $pages; do
  if [ "$mode" = grow ]; then grow_page "$page" & else mutate_page "$page" & fi
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

if [ "$mode" = grow ]; then
  printf '%-20s %14s %14s %14s %14s %14s %12s\n' page "sample ms" "1k ms" "2k ms" "4k ms" "8k ms" "8k bytes"
  for page in $pages; do
    awk -v page="$page" '
      $1 == "grow" && $2 == page ":" { ms[$3] = $7; bytes[$3] = $5 }
      /died on page/ { died = $NF }
      END {
        line = sprintf("%-20s", page)
        n = split("0 1000 2000 4000 8000", sizes, " ")
        for (i = 1; i <= n; ++i)
          line = line sprintf(" %14s", (sizes[i] in ms) ? ms[sizes[i]] : (died == sizes[i] ? "died" : "-"))
        printf "%s %12s\n", line, (8000 in bytes) ? bytes[8000] : "-"
      }' "$out/$page.grow"
  done
else
  printf '%-20s %8s %10s %8s %6s %12s %12s\n' page tried sanitizer crashes hangs "slowest ms" "its bytes"
  for page in $pages; do
    read -r name tried reports crashes hangs slowest bytes <"$out/$page.result"
    printf '%-20s %8s %10s %8s %6s %12s %12s\n' "$name" "$tried" "$reports" "$crashes" "$hangs" "$slowest" "$bytes"
  done
  echo "payloads that ended a process, with their reports: $out/<page>-<payload>.json and .log"
fi
