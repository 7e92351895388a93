#!/usr/bin/env bash
# Runs a command with an unlocked gnome-keyring answering the Secret Service on the session bus.
# Meant to run inside `dbus-run-session`. The keyring is a throwaway one, or, when VELMORA_KEYRING_HOME
# names a folder, the one kept there, so that what a run stored is still there at the next run.
set -euo pipefail
keep_keyring=${VELMORA_KEYRING_HOME:+yes}
if [ -n "$keep_keyring" ]; then
  keyring_home=$VELMORA_KEYRING_HOME
  (umask 077; mkdir -p "$keyring_home")
  chmod 700 "$keyring_home"
else
  keyring_home=$(mktemp -d)
fi
cleanup() {
  # Never `kill 0`: with no daemon pid that would signal this whole process group, the caller included.
  if [ -n "${GNOME_KEYRING_PID:-}" ]; then kill "$GNOME_KEYRING_PID" 2>/dev/null || true; fi
  if [ -z "$keep_keyring" ]; then rm -rf "$keyring_home"; fi
}
trap cleanup EXIT
export XDG_DATA_HOME="$keyring_home/data"
export XDG_CONFIG_HOME="$keyring_home/config"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="$keyring_home/runtime"
fi
mkdir -p "$XDG_DATA_HOME/keyrings" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# --unlock creates and unlocks the login keyring (the default collection) with this throwaway password.
export VELMORA_TEST_KEYRING_PASSWORD=${VELMORA_TEST_KEYRING_PASSWORD:-velmora-throwaway} # the tests unlock the keyring again after locking it
eval "$(printf '%s' "$VELMORA_TEST_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets)"
eval "$(gnome-keyring-daemon --start --components=secrets)"
export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID 2>/dev/null || true
"$@"
