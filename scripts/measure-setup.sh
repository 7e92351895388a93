# The setup the measuring scripts share; sourced, not run. A measuring script calls measure_enter with
# the targets it needs: outside Xvfb it builds them in Release and runs the script again inside Xvfb
# with a session bus and an unlocked throwaway keyring. Inside, measure_start_demo starts a minimal
# tray, the development service and the demo's ready state, in a throwaway home, and sets:
#   root     the source folder          build    the Release build folder
#   work     the throwaway folder (removed on exit, with the programs started in it)
#   service  the development service's address ("http://127.0.0.1:<port>/")
# and measure_track PID stops a program of the measuring script on exit too.
#
#   VELMORA_JOBS   build jobs (default: all processors)

cd "$(dirname "$0")/.."
root=$PWD
build=build/release # the demo's build too

measure_enter() { # target...
  if [ -n "${VELMORA_MEASURE_INSIDE:-}" ]; then
    return 0
  fi
  bash scripts/install-deps.sh
  command -v python3 >/dev/null || { echo "The tray for Xvfb needs python3." >&2; exit 1; }
  command -v openssl >/dev/null || { echo "The throwaway App Store Connect key needs openssl." >&2; exit 1; }
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j"${VELMORA_JOBS:-$(nproc)}" --target "$@" velmora-demostate velmora-devservice
  exec env VELMORA_MEASURE_INSIDE=1 xvfb-run -a -s "-screen 0 1280x800x24" \
    dbus-run-session -- bash scripts/with-keyring.sh bash "$0" "${MEASURE_ARGS[@]}"
}

measure_pids=()
measure_track() { measure_pids+=("$1"); }

measure_cleanup() {
  for pid in "${measure_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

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

measure_start_demo() {
  # Inside Xvfb, with a session bus and an unlocked throwaway keyring.
  unset QT_QPA_PLATFORM
  work=$(mktemp -d)
  trap measure_cleanup EXIT
  mkdir -p "$work/config/Quenwick" "$work/data" "$work/cache" "$work/home" "$work/runtime"
  chmod 700 "$work" "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export XDG_RUNTIME_DIR="$work/runtime" VELMORA_HOME="$work/home"

  python3 -u tools/traybare/trayhost.py serve >"$work/tray.log" 2>&1 &
  measure_track $!
  wait_for "$work/tray.log" "tray ready"

  "$build/tools/devservice/velmora-devservice" --port 0 >"$work/service.log" 2>&1 &
  measure_track $!
  wait_for "$work/service.log" "listening on"
  service=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/service.log" | head -1)
  printf '[General]\nVelmoraBaseURL=%s\n' "$service" >"$work/config/Quenwick/Velmora.conf"
  chmod 600 "$work/config/Quenwick/Velmora.conf"
  (umask 077; openssl ecparam -name prime256v1 -genkey | openssl pkcs8 -topk8 -nocrypt -out "$work/AuthKey_MEASURE001.p8")
  "$build/tools/demostate/velmora-demostate" "$work/AuthKey_MEASURE001.p8"
  # The App Store and App Store Connect are the development service's fakes, as in the demo: a sync
  # that starts while a program runs must not reach Apple with the throwaway key.
  export VELMORA_APPSTORE_URL="${service}appstore" VELMORA_APPSTORECONNECT_URL="${service}appstoreconnect/"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
