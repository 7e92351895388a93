#!/usr/bin/env bash
# Measures the application's launch to ready (from process start to the first turn of its event loop
# after the launch, signed in with a key, so that it shows only its tray icon) and its resident memory
# a few seconds later, beside a bare Qt program that only shows a tray icon (the floor). Release build,
# under Xvfb with a minimal tray, a throwaway keyring and the development service. It also prints when
# the application's launch finished: the steps that wait for the secret store run after the first turn.
#
#   VELMORA_MEASURE_RUNS      launches of each program (default 7); the medians are printed
#   VELMORA_MEASURE_SETTLE_MS how long after ready the memory is read (default 3000)
#   VELMORA_JOBS              build jobs (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/release # the demo's build too
runs=${VELMORA_MEASURE_RUNS:-7}
settle_ms=${VELMORA_MEASURE_SETTLE_MS:-3000}

if [ -z "${VELMORA_MEASURE_INSIDE:-}" ]; then
  bash scripts/install-deps.sh
  command -v python3 >/dev/null || { echo "The tray for Xvfb needs python3." >&2; exit 1; }
  command -v openssl >/dev/null || { echo "The throwaway App Store Connect key needs openssl." >&2; exit 1; }
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j"${VELMORA_JOBS:-$(nproc)}" --target velmora velmora-traybare velmora-demostate velmora-devservice
  exec env VELMORA_MEASURE_INSIDE=1 xvfb-run -a -s "-screen 0 1280x800x24" \
    dbus-run-session -- bash scripts/with-keyring.sh bash "$0" "$@"
fi

# From here on: inside Xvfb, with a session bus and an unlocked throwaway keyring.
unset QT_QPA_PLATFORM
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/Quenwick" "$work/data" "$work/cache" "$work/home" "$work/runtime"
chmod 700 "$work" "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" VELMORA_HOME="$work/home"

# Lines of a helper's output arrive in this file; wait_for waits until one matches.
wait_for() { # file pattern
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "Gave up waiting for '$2' in $1:" >&2
  cat "$1" >&2
  exit 1
}

python3 -u tools/traybare/trayhost.py serve >"$work/tray.log" 2>&1 &
pids+=($!)
wait_for "$work/tray.log" "tray ready"

"$build/tools/devservice/velmora-devservice" --port 0 >"$work/service.log" 2>&1 &
pids+=($!)
wait_for "$work/service.log" "listening on"
service=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/service.log" | head -1)
printf '[General]\nVelmoraBaseURL=%s\n' "$service" >"$work/config/Quenwick/Velmora.conf"
chmod 600 "$work/config/Quenwick/Velmora.conf"
(umask 077; openssl ecparam -name prime256v1 -genkey | openssl pkcs8 -topk8 -nocrypt -out "$work/AuthKey_MEASURE001.p8")
"$build/tools/demostate/velmora-demostate" "$work/AuthKey_MEASURE001.p8"

# Prints "<launch-to-ready ms> <resident kB> <launch-to-finished ms>" for one launch of the program. The
# application's launch finishes when it has taken the secrets in and planned the sync, which may come
# after its event loop first turns; the bare program finishes when it is ready.
measure_once() { # program
  local out start ready rss finished
  # The App Store and App Store Connect are the development service's fakes, as in the demo: a sync that
  # starts while the program settles must not reach Apple with the throwaway key.
  out=$(date +%s%N; VELMORA_EXIT_WHEN_READY=$settle_ms VELMORA_APPSTORE_URL="${service}appstore" \
    VELMORA_APPSTORECONNECT_URL="${service}appstoreconnect/" "$1" 2>>"$work/programs.log")
  start=$(sed -n 1p <<<"$out")
  ready=$(sed -n 's/^ready_at_ms=//p' <<<"$out")
  rss=$(sed -n 's/^rss_kb=//p' <<<"$out")
  finished=$(sed -n 's/^finished_at_ms=//p' <<<"$out")
  if [ -z "$ready" ] || [ -z "$rss" ]; then
    echo "$1 ended without reaching its ready point:" >&2
    cat "$work/programs.log" >&2
    exit 1
  fi
  echo "$((ready - start / 1000000)) $rss $((${finished:-$ready} - start / 1000000))"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A launch memory finish
for name in app bare; do
  case $name in
    app) program="$root/$build/src/desktop/velmora" ;;
    bare) program="$root/$build/tools/traybare/velmora-traybare" ;;
  esac
  measure_once "$program" >/dev/null # warms the file cache
  : >"$work/$name.txt"
  for _ in $(seq "$runs"); do measure_once "$program" >>"$work/$name.txt"; done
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
