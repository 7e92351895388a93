#!/usr/bin/env bash
# Installs what is missing, builds, starts the local development service on port 3000 and the
# application against it. The demo's settings, cache and home folder live in .demo/ of the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${VELMORA_JOBS:-$(nproc)}" --target velmora velmora-devservice

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no desktop to show the window on: run this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi

demo="$root/.demo"
(umask 077; mkdir -p "$demo/config/Quenwick" "$demo/data" "$demo/cache" "$demo/home")
chmod 700 "$demo" "$demo/config" "$demo/data" "$demo/cache" "$demo/home"
settings="$demo/config/Quenwick/Velmora.conf"
if [ ! -f "$settings" ]; then
  (umask 077; printf '[General]\nVelmoraBaseURL=http://127.0.0.1:3000/\n' > "$settings")
fi
if [ -d tools/devservice/demo-home ]; then
  cp -rn tools/devservice/demo-home/. "$demo/home/"
fi

# A throwaway App Store Connect key where the setup guide looks for key files, made once.
bash scripts/demo-key.sh "$demo/home"

"$build/tools/devservice/velmora-devservice" --port 3000 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true' EXIT
sleep 0.5
if ! kill -0 "$service_pid" 2>/dev/null; then
  echo "The development service could not start: is port 3000 in use?" >&2
  exit 1
fi

# The App Store and App Store Connect fakes of the development service stand in for the real hosts.
run_app() {
  XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data" XDG_CACHE_HOME="$demo/cache" \
  VELMORA_HOME="$demo/home" \
  VELMORA_APPSTORE_URL="http://127.0.0.1:3000/appstore" \
  VELMORA_APPSTORECONNECT_URL="http://127.0.0.1:3000/appstoreconnect/" \
  "$root/$build/src/desktop/velmora" "$@"
}

secrets_answer() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListActivatableNames 2>/dev/null \
    | grep -q org.freedesktop.secrets && return 0
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

if secrets_answer; then
  run_app "$@"
else
  echo "No Secret Service answers on this session: the demo keeps its secrets in a keyring of its own in .demo/keyring."
  export -f run_app
  export demo root build
  VELMORA_KEYRING_HOME="$demo/keyring" dbus-run-session -- bash scripts/with-keyring.sh bash -c 'run_app "$@"' _ "$@"
fi
