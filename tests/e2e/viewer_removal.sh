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
screen_w=1280
screen_h=1024
log="$out/viewer.log"
what="the viewer"
source "$(dirname "$0")/lib.sh"
prepare_fuse_disc

step "disc with the self-contained viewer"
make_demo_disc "$makedemo" "$disc"
bundle_onto_disc "$viewer" "$runtime" "$disc"

step "FUSE mount"
mount_fusedisc "$fusedisc"
# Nothing of the disc may come from the page cache: the viewer reads it as from a new medium.
sync
echo 1 >/proc/sys/vm/drop_caches 2>/dev/null || echo "(page cache not dropped: not permitted here)"

start_xvfb "${screen_w}x${screen_h}"

alive() { kill -0 "$app_pid" 2>/dev/null; }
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
make_runtime_dir
(cd "$mnt" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" LUMERANDO_TRACE_START=1 ./Lumerando) >"$log" 2>&1 &
app_pid=$!
# The start logo comes first; a click closes it.
wait_for 60 has_main || fail "the main window did not appear"
wait_for 120 done_with_medium || fail "the viewer did not report that it is done with the medium"
grep '^resident:' "$log" || fail "no report of what was made resident"
grep -q '^resident:.*complete;' "$log" || fail "not everything could be made resident"
focus_main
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
alive || fail "paging killed the viewer (exit code $(wait "$app_pid"; echo $?))"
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
expect_exit 5 "Beenden did not end the viewer"
echo "OK: the viewer survived the medium's removal and ended with exit code 0; screenshots in $out"
