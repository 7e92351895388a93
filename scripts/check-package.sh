#!/usr/bin/env bash
# Checks what `cmake --install` lays out and the Debian package CPack builds from it: installs the build
# into a throwaway DESTDIR, validates the desktop entry and the AppStream metainfo, builds the .deb,
# reads and unpacks it, runs lintian on it where lintian is installed (its errors fail the check), and
# starts the unpacked program (--version, then until it is ready, offscreen).
# Prints one line per check and fails when any check fails.
#
#   scripts/check-package.sh [BUILD FOLDER]   (default build/test, the test command's build)
#   VELMORA_JOBS   build jobs (default: all processors)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/test}
app_id=com.quenwick.velmora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME COMMAND...: runs the command, prints "ok" or "FAIL" with what it printed.
check() {
  local name=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    printf 'ok    %s\n' "$name"
  else
    printf 'FAIL  %s\n' "$name"
    sed 's/^/      /' "$work/check.log"
    failed=1
  fi
}
# Like check, but the later checks need it: a failure ends the script.
require() {
  local before=$failed
  failed=0
  check "$@"
  if [ "$failed" -ne 0 ]; then
    echo "check-package: stopped, the checks after this one need it" >&2
    exit 1
  fi
  failed=$before
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
require "the build folder $build is configured (version ${version:-unknown})" test -n "$version"
require "the program, its icons, manual page and changelog are built" \
  cmake --build "$build" -j"${VELMORA_JOBS:-$(nproc)}" --target velmora velmora_icons velmora_docs

stage=$work/stage
require "cmake --install --strip into a DESTDIR" env DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip

installed_files() {
  local missing=0 file
  for file in usr/bin/velmora "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
              "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/velmora.1.gz \
              usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz; do
    [ -f "$stage/$file" ] || { echo "missing: /$file"; missing=1; }
  done
  [ -x "$stage/usr/bin/velmora" ] || { echo "/usr/bin/velmora is not executable"; missing=1; }
  return $missing
}
check "bin/velmora, the desktop entry, the metainfo, the scalable icon, the manual page, copyright and changelog are installed" installed_files

# Each PNG is where the icon theme looks and as large as its folder says (width and height from its header).
png_sizes() {
  local bad=0 size png dims
  for size in 16 22 24 32 48 64 128 256 512; do
    png="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$png" ]; then echo "missing: ${png#"$stage"}"; bad=1; continue; fi
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%d %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$dims" = "$size $size" ] || { echo "${png#"$stage"} is $dims"; bad=1; }
  done
  return $bad
}
check "PNG icons 16 to 512 in share/icons/hicolor, each of its size" png_sizes
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
check "appstreamcli validate --no-net accepts the metainfo" \
  appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml"
entry_names_program_and_icon() {
  local entry=$stage/usr/share/applications/$app_id.desktop
  grep -qx "Exec=velmora" "$entry" && grep -qx "TryExec=velmora" "$entry" && grep -qx "Icon=$app_id" "$entry" \
    || { echo "Exec, TryExec or Icon does not name bin/velmora and $app_id:"; cat "$entry"; return 1; }
}
check "the desktop entry starts bin/velmora with the installed icon" entry_names_program_and_icon

require "cpack builds the Debian package" \
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
deb=$(ls "$work/package"/*.deb 2>/dev/null | head -1)
require "the package is velmora_${version}_*.deb" test -n "$deb" -a "$(basename "$deb" | cut -d_ -f1-2)" = "velmora_$version"

echo "----- dpkg-deb --info $(basename "$deb")"
dpkg-deb --info "$deb" | sed 's/^/      /'
echo "----- dpkg-deb --contents $(basename "$deb")"
dpkg-deb --contents "$deb" | awk '{ print "      " $1 " " $3 " " $6 }'
echo "-----"
check "dpkg-deb --info reads the package" dpkg-deb --info "$deb"
check "dpkg-deb --contents reads the package" dpkg-deb --contents "$deb"

depends=$(dpkg-deb --field "$deb" Depends)
# The package names Depends lists, one a line (alternatives too, versions left off).
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -v '^$' | sort -u)
listed() { grep -qx -e "$1" <<<"$depends_names"; }
named_depends() {
  local bad=0 p
  for p in libqt6widgets6 libqt6svg6 libqt6dbus6 libqt6concurrent6 libcurl4 libssl3 libgcrypt20 zlib1g \
           fonts-dejavu-core fonts-material-design-icons-iconfont fonts-noto-color-emoji; do
    listed "$p" || { echo "Depends lacks $p: $depends"; bad=1; }
  done
  return $bad
}
check "Depends names the Qt libraries, curl, OpenSSL, libgcrypt, zlib and the fonts" named_depends

# lintian's errors fail the check; its warnings and notes are printed. A test build (sanitised, not
# optimised) is not hardened as a Release build is, so lintian says so there.
if command -v lintian >/dev/null; then
  echo "----- lintian $(basename "$deb")"
  lintian --info --fail-on error "$deb" >"$work/lintian.txt" 2>&1
  lintian_status=$?
  sed 's/^/      /' "$work/lintian.txt"
  echo "-----"
  check "lintian reports no error" test "$lintian_status" -eq 0
else
  echo "skip  lintian is not installed (scripts/install-deps.sh installs it)"
fi

unpacked=$work/unpacked
require "dpkg-deb -x unpacks the package" dpkg-deb -x "$deb" "$unpacked"
check "the package holds what cmake --install laid out" diff -r "$stage" "$unpacked"

# Every library the unpacked program and its own libraries link resolves in the package itself or in
# a package its Depends name (the packages' own dependencies bring what those libraries need).
linked_libraries_are_depended_on() {
  local bad=0 elf needed path package
  while IFS= read -r elf; do
    if ! ldd "$elf" >"$work/ldd.txt" 2>&1; then echo "ldd fails on ${elf#"$unpacked"}"; cat "$work/ldd.txt"; bad=1; continue; fi
    if grep -q 'not found' "$work/ldd.txt"; then echo "${elf#"$unpacked"}:"; grep 'not found' "$work/ldd.txt"; bad=1; fi
    for needed in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path=$(awk -v lib="$needed" '$1 == lib && $2 == "=>" { print $3 }' "$work/ldd.txt")
      [ -n "$path" ] || continue # the dynamic loader itself
      case $path in "$unpacked"/*) continue ;; "$root"/*) echo "${elf#"$unpacked"} loads $needed from the build: $path"; bad=1; continue ;; esac
      package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
      [ -n "$package" ] || package=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
      if [ -z "$package" ]; then echo "${elf#"$unpacked"}: no package holds $path"; bad=1
      elif ! listed "$package"; then echo "${elf#"$unpacked"} links $needed from $package, which Depends does not name"; bad=1
      fi
    done
  done < <(find "$unpacked" -type f \( -name velmora -o -name '*.so*' \))
  return $bad
}
check "every library the unpacked program links comes from the package or its Depends" linked_libraries_are_depended_on

# The dynamic loader looks in a program's own search path before the system's folders: each entry of the
# unpacked program's and libraries' RUNPATH (or RPATH) must name a folder of the package through $ORIGIN.
# An empty entry would search the current folder, and one outside the package costs every launch a
# look in folders that hold none of the libraries.
library_search_paths_stay_in_the_package() {
  local bad=0 elf paths entry folder
  while IFS= read -r elf; do
    paths=$(readelf -d "$elf" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
    [ -n "$paths" ] || continue
    while IFS= read -r entry; do
      folder=${entry/#\$ORIGIN/$(dirname "$elf")}
      if [ -z "$entry" ] || [ "$folder" = "$entry" ] || [ ! -d "$folder" ] \
          || [ -z "$(find "$folder" -maxdepth 1 -name '*.so*' -print -quit)" ]; then
        echo "${elf#"$unpacked"} searches '$entry' (its search path: '$paths')"
        bad=1
      fi
    done < <(tr ':' '\n' <<<"$paths")
  done < <(find "$unpacked" -type f \( -name velmora -o -name '*.so*' \))
  return $bad
}
check "the unpacked program looks for libraries only in the package's own folders" library_search_paths_stay_in_the_package

# --version needs no display: none is named here.
unpacked_version() {
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
        timeout 20 "$unpacked/usr/bin/velmora" --version) || return 1
  echo "$out"
  [ "$out" = "Velmora $version" ]
}
check "the unpacked program answers --version with 'Velmora $version'" unpacked_version

# A first launch in a throwaway home and keyring, offscreen: the launch probe prints ready_at_ms on the
# event loop's first turn after the launch and ends the program half a second later.
unpacked_ready() {
  local home=$work/home out
  mkdir -p "$home"
  out=$(env HOME="$home" VELMORA_HOME="$home" XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        VELMORA_EXIT_WHEN_READY=500 \
        timeout 20 dbus-run-session -- bash "$root/scripts/with-keyring.sh" "$unpacked/usr/bin/velmora") || { echo "$out"; return 1; }
  echo "$out"
  grep -q '^ready_at_ms=' <<<"$out"
}
check "the unpacked program starts offscreen until it is ready (within 20 s)" unpacked_ready

if [ "$failed" -ne 0 ]; then
  echo "check-package: some checks failed"
  exit 1
fi
echo "check-package: every check passed ($(basename "$deb"))"
