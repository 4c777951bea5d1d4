#!/usr/bin/env bash
# Makes the Debian package from a build folder and checks it without installing it: lintian
# finds no error or warning, the desktop entries and AppStream files validate, every entry's
# program, icon sizes and manual page are in the package, the programs announce the ids of
# their entries, and the creator finds the viewer beside the file its command resolves to.
# Usage: tests/package/package_files.sh <build folder> <work folder>
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# lintian as an archive would run it: errors and warnings fail.
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian:"; grep -v 'root privileges' "$work/lintian.log" >&2
fi

for f in "$root"/usr/share/applications/*.desktop; do
  id=$(basename "$f" .desktop)
  desktop-file-validate "$f" >&2 || fail "desktop-file-validate $id"
  get() { sed -n "s/^$1=//p" "$f" | head -n1; }
  exec_program=$(get Exec | sed 's/^"\([^"]*\)".*/\1/; s/ .*//')
  case $exec_program in
    /*) program="$root$exec_program" ;;
    *) program="$root/usr/bin/$exec_program" ;;
  esac
  # Links inside the package resolve inside the package.
  while [ -L "$program" ]; do
    target=$(readlink "$program")
    case $target in /*) program="$root$target" ;; *) program="$(dirname "$program")/$target" ;; esac
  done
  if [ ! -x "$program" ]; then fail "$id: Exec names ${exec_program}, not in the package"; continue; fi
  # The window system learns the entry from the program: its desktop file name and, on X11,
  # the window class Qt takes from the application name.
  # (Qt's string literals are UTF-16; the linker may keep a short one as the tail of a longer.)
  strings -e l "$program" >"$work/strings"
  grep -qxF "$id" "$work/strings" || fail "$id: $exec_program does not set the desktop file name $id"
  wmclass=$(get StartupWMClass)
  [ -z "$wmclass" ] || grep -qE "(^|[^[:alnum:]])$wmclass\$" "$work/strings" || fail "$id: StartupWMClass $wmclass is not the program's name"
  icon=$(get Icon)
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$id: no scalable icon $icon"
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size" || fail "$id: no ${size}x${size} icon"
  done
  page="$root/usr/share/man/man1/$(basename "$exec_program").1.gz"
  if [ ! -f "$page" ]; then
    fail "$id: no manual page for $(basename "$exec_program")"
  elif [ -n "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)" ]; then
    fail "$id: man reports problems in $(basename "$page")"
  fi
done

for f in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$f" >"$work/appstream.log" 2>&1 || { fail "appstreamcli validate $(basename "$f")"; cat "$work/appstream.log" >&2; }
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$f")
  [ -f "$root/usr/share/applications/$launchable" ] || fail "$(basename "$f"): launchable $launchable not in the package"
done

# The creator looks for the viewer beside the file its command resolves to.
link=$(readlink "$root/usr/bin/LumerandoCreator" || true)
[ "$link" = ../lib/lumerando/LumerandoCreator ] || fail "usr/bin/LumerandoCreator should link to ../lib/lumerando/LumerandoCreator, is '$link'"
[ -x "$root/usr/lib/lumerando/Lumerando" ] || fail "no viewer beside the creator in usr/lib/lumerando"
# The cover designer looks for its help page beside the file its command resolves to.
link=$(readlink "$root/usr/bin/Etuidruck" || true)
[ "$link" = ../lib/etuidruck/Etuidruck ] || fail "usr/bin/Etuidruck should link to ../lib/etuidruck/Etuidruck, is '$link'"
[ -f "$root/usr/lib/etuidruck/Help/Help.htm" ] || fail "no help page beside the cover designer in usr/lib/etuidruck"
wav="$root/usr/share/lumerando/media/start.wav"
[ -f "$wav" ] && [ "$(head -c 4 "$wav")" = RIFF ] && [ "$(tail -c +9 "$wav" | head -c 4)" = WAVE ] || fail "no start sound"

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) in $deb" >&2
  exit 1
fi
echo "ok: $(basename "$deb"), $(du -h "$deb" | cut -f1): lintian without errors and warnings, $(ls "$root"/usr/share/applications | wc -l) desktop entries and $(ls "$root"/usr/share/metainfo | wc -l) AppStream files valid"
