#!/usr/bin/env bash
# Checks for real that the self-contained viewer folder runs where the suite was never
# installed: builds a minimal Debian 12 system in a folder (debootstrap, base system plus
# the X client libraries, fonts and GL a desktop has, no Qt), copies the self-contained viewer
# (the program and its one runtime folder) and the demo disc into it, starts the viewer there
# against an Xvfb server and waits for the first picture. Needs root.
# Usage: scripts/check-viewer-bundle.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rootfs=${ROOTFS:-/var/tmp/lum-rootfs}
display=${CHECK_DISPLAY:-:87}
shots="$build/bundle-check"
mkdir -p "$shots"

desktop_libs=libx11-6,libx11-xcb1,libxcb1,libxext6,libxrender1,libxi6,libxrandr2,libxfixes3,libxcursor1,libsm6,libice6,libfontconfig1,libfreetype6,fonts-dejavu-core,libgl1,libegl1,libglib2.0-0,libdbus-1-3,libasound2,libpulse0
if [ ! -x "$rootfs/bin/sh" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
  debootstrap --variant=minbase --include="$desktop_libs" bookworm "$rootfs" http://deb.debian.org/debian >/dev/null
fi
if ls "$rootfs"/usr/lib/x86_64-linux-gnu/libQt6Core.so* >/dev/null 2>&1; then
  echo "FAIL: the test system has Qt installed" >&2
  exit 1
fi

cmake --build "$build" --target viewer_bundle demo_disc >/dev/null
rm -rf "$rootfs/disc"
mkdir -p "$rootfs/disc"
cp -a "$build/demo/." "$rootfs/disc/"
rm -f "$rootfs/disc/Lumerando"
cp -a "$build/viewer-bundle/." "$rootfs/disc/"
# The viewer brings nothing to the disc's root but the program and its runtime folder.
runtime=$(sed -n 's/^LUM_VIEWER_RUNTIME_FOLDER:INTERNAL=//p' "$build/CMakeCache.txt")
extra=$(cd "$build/viewer-bundle" && ls -A | grep -vx -e Lumerando -e "$runtime" || true)
if [ -n "$extra" ]; then
  echo "FAIL: the viewer puts more than the program and its runtime folder at the root: $extra" >&2
  exit 1
fi

xvfb_pid= viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in tmp/.X11-unix dev proc; do umount "$rootfs/$m" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mkdir -p "$rootfs/proc" "$rootfs/dev" "$rootfs/tmp/.X11-unix"
mount -t proc proc "$rootfs/proc"
mount --bind /dev "$rootfs/dev"
mount --bind /tmp/.X11-unix "$rootfs/tmp/.X11-unix"

# A clean environment: nothing of this machine's Qt or library paths leaks in.
chroot "$rootfs" /usr/bin/env -i DISPLAY="$display" HOME=/tmp PATH=/usr/bin:/bin \
  /disc/Lumerando >"$shots/viewer.log" 2>&1 &
viewer_pid=$!

# First the main window must be mapped with the series in its caption (it appears when the
# start logo has closed), then the first picture must be drawn: the middle of the picture
# area is not black.
export DISPLAY="$display"
title=
for _ in $(seq 60); do
  sleep 0.5
  if ! kill -0 "$viewer_pid" 2>/dev/null; then
    echo "FAIL: the viewer ended early:" >&2; cat "$shots/viewer.log" >&2; exit 1
  fi
  title=$(xdotool search --onlyvisible --name ' - ' getwindowname 2>/dev/null | head -n1 || true)
  [ -n "$title" ] && break
done
picture=
for _ in $(seq 20); do
  import -window root "$shots/first-picture.png" 2>/dev/null || true
  centre=$(convert "$shots/first-picture.png" -crop 1x1+960+600 -format '%[fx:int(255*r+255*g+255*b)]' info: 2>/dev/null || echo 0)
  if [ -n "$title" ] && [ "${centre:-0}" -gt 30 ]; then picture=1; break; fi
  sleep 0.5
done
if [ -z "$picture" ]; then
  echo "FAIL: no main window with a picture appeared (caption: '${title}'); see $shots" >&2
  cat "$shots/viewer.log" >&2
  exit 1
fi
echo "OK: the viewer runs from the copied folder without Qt installed: window \"$title\"; screenshot $shots/first-picture.png"
echo "Viewer folder size: $(du -sh "$build/viewer-bundle" | cut -f1)"
