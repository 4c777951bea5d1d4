#!/usr/bin/env bash
# End-to-end test of the viewer on a medium that is taken out while it runs.
#
#   viewer_removal.sh <disc viewer binary> <makedemo binary> <fusedisc binary> <output folder> <runtime folder name>
#
# Builds the self-contained viewer folder onto a demo disc, serves the disc through FUSE
# (fusedisc) with an empty page cache, starts the viewer from it under Xvfb and waits until
# the viewer reports that it no longer needs the medium. Then the medium goes: the mount is
# unmounted lazily and every further read fails, as for a stick pulled out, and the page
# cache is dropped. The viewer must survive paging (the pictures that are gone give the
# error state), both open dialogs, the information windows, and end cleanly through
# "Beenden" (exit code 0, not SIGBUS). Needs root for the FUSE mount; exits 77 (skipped)
# where the machine offers no FUSE. Screenshots go to the output folder.
set -uo pipefail

viewer=$(realpath "$1")
makedemo=$(realpath "$2")
fusedisc=$(realpath "$3")
out=$(realpath -m "$4")
runtime=$5
src=$(cd "$(dirname "$0")/../.." && pwd)
screen_w=1280
screen_h=1024

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "$out/viewer.log" ] && { echo "--- viewer output:" >&2; cat "$out/viewer.log" >&2; }
  exit 1
}

if [ "$(id -u)" -ne 0 ] || [ ! -c /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
  echo "SKIP: needs root, /dev/fuse and fusermount3 to mount the disc"
  exit 77
fi

xvfb_pid= viewer_pid= fuse_pid=
mnt="$out/mnt"
cleanup() {
  [ -n "$viewer_pid" ] && kill -9 "$viewer_pid" 2>/dev/null
  [ -n "$fuse_pid" ] && kill "$fuse_pid" 2>/dev/null
  mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt"
rm -rf "$out"
mkdir -p "$out" "$mnt"
disc="$out/disc"
log="$out/viewer.log"

step "disc with the self-contained viewer"
timeout 60 "$makedemo" "$disc" >"$out/makedemo.log" 2>&1 || fail "makedemo failed"
bash "$src/scripts/bundle-viewer.sh" "$viewer" "$out/bundle" "$runtime" >"$out/bundle.log" 2>&1 || fail "bundle failed: $(tail -3 "$out/bundle.log")"
cp -a "$out/bundle/." "$disc/" || fail "cannot copy the viewer folder onto the disc"

step "FUSE mount"
"$fusedisc" "$disc" "$mnt" -f >"$out/fusedisc.log" 2>&1 &
fuse_pid=$!
for _ in $(seq 100); do mountpoint -q "$mnt" && break; sleep 0.1; done
mountpoint -q "$mnt" || { cat "$out/fusedisc.log"; echo "SKIP: FUSE mount refused here"; exit 77; }
# Nothing of the disc may come from the page cache: the viewer reads it as from a new medium.
sync
echo 1 >/proc/sys/vm/drop_caches 2>/dev/null || echo "(page cache not dropped: not permitted here)"

step "X server"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$out/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not report a display"
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

shot() { import -window root "$out/$1.png" 2>/dev/null || fail "screenshot $1 failed"; echo "screenshot $out/$1.png"; }
visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
alive() { kill -0 "$viewer_pid" 2>/dev/null; }
wait_for() { # seconds, command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    alive || fail "the viewer ended (exit code $(wait "$viewer_pid"; echo $?))"
    sleep 0.1
  done
  return 1
}
has_main() { visible_names | grep -q -- ' - '; }
has_named() { visible_names | grep -qx -- "$1"; }
lacks_named() { ! has_named "$1"; }
done_with_medium() { grep -q 'medium no longer needed' "$log"; }
# Opens a window with keys, photographs it and closes it with Esc.
window_round() { # name, shot, keys...
  local name=$1 picture=$2; shift 2
  "$@"
  wait_for 15 has_named "$name" || fail "no window \"$name\" after the medium went"
  shot "$picture"
  xdotool key Escape
  wait_for 10 lacks_named "$name" || fail "Esc did not close \"$name\""
}

step "start from the medium"
runtime_dir=$(mktemp -d)
(cd "$mnt" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" LUMERANDO_TRACE_START=1 ./Lumerando) >"$log" 2>&1 &
viewer_pid=$!
# The start logo comes first; a click closes it.
wait_for 60 has_main || fail "the main window did not appear"
wait_for 120 done_with_medium || fail "the viewer did not report that it is done with the medium"
grep '^resident:' "$log" || fail "no report of what was made resident"
grep -q '^resident:.*complete;' "$log" || fail "not everything could be made resident"
main_id=$(xdotool search --onlyvisible --name ' - ' | head -n1)
xdotool windowfocus --sync "$main_id" 2>/dev/null
shot 1-before-removal

step "medium taken out"
umount -l "$mnt" || fail "lazy unmount failed"
kill -USR1 "$fuse_pid"
echo 1 >/proc/sys/vm/drop_caches 2>/dev/null
[ -e "$mnt/Lumerando.dat" ] && fail "the disc is still readable"
sleep 0.5

step "paging"
xdotool key Right
sleep 1
xdotool key End
sleep 1
alive || fail "paging killed the viewer (exit code $(wait "$viewer_pid"; echo $?))"
shot 2-pictures-gone

step "dialogs"
window_round 'Bildserie öffnen' 3-open-series xdotool key ctrl+o
window_round 'Sonstige Dateien öffnen' 4-open-other xdotool key ctrl+alt+o
window_round 'Informationen' 5-information xdotool key F12
# The program information button at the right end of the title bar.
window_round 'Programminformationen' 6-program-information xdotool mousemove $((screen_w - 28)) 10 click 1

step "Beenden"
# The "Beenden" button, last of the toolbar's second row.
xdotool mousemove 412 87 click 1
for _ in $(seq 100); do alive || break; sleep 0.05; done
alive && fail "Beenden did not end the viewer"
wait "$viewer_pid"
rc=$?
viewer_pid=
[ "$rc" -eq 0 ] || fail "the viewer ended with exit code $rc"
echo "OK: the viewer survived the medium's removal and ended with exit code 0; screenshots in $out"
