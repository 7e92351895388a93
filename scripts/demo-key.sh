#!/usr/bin/env bash
# Makes the demo's throwaway App Store Connect key, once, where the setup guide looks for key files:
# <demo home>/.appstoreconnect/private_keys, folders and file for this user alone. The development
# service accepts any key, so this one never leaves the demo.
# Usage: demo-key.sh <demo home>
set -euo pipefail
home=$1
keys="$home/.appstoreconnect/private_keys"
(umask 077; mkdir -p "$keys")
chmod 700 "$home/.appstoreconnect" "$keys"
if ! command -v openssl >/dev/null; then
  echo "openssl is missing, so the demo has no App Store Connect key file to pick in the setup guide." >&2
elif ! compgen -G "$keys/AuthKey_*.p8" >/dev/null; then
  key_id=$(LC_ALL=C tr -dc 'A-Z0-9' </dev/urandom | head -c 10 || true)
  (umask 077; openssl ecparam -name prime256v1 -genkey | openssl pkcs8 -topk8 -nocrypt -out "$keys/AuthKey_$key_id.p8")
fi
