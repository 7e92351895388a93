#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, and nothing else.
# Only packages that are missing are installed; the package lists are refreshed first when any are.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-l10n-tools
  libgl-dev
  gnome-keyring libsecret-tools dbus dbus-x11
  libssl-dev libgcrypt20-dev zlib1g-dev libcurl4-openssl-dev libcpp-httplib-dev libbenchmark-dev libsimdjson-dev
  fonts-material-design-icons-iconfont fonts-noto-color-emoji fonts-dejavu-core
  xvfb xauth x11-utils imagemagick
  at-spi2-core python3-pyatspi
  librsvg2-bin desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
