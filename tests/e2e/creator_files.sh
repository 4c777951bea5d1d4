#!/usr/bin/env bash
# End-to-end test of the creator's file manager under a real X server.
#
#   creator_files.sh <LumerandoCreator binary> <output folder>
#
# Opens the file manager on an empty series folder with a folder of pictures in the upper
# list, drags the first picture with the X server's pointer from the upper list into the
# lower one and checks that the file arrives whole (moved: both folders are on one file
# system), that the status line and the help lines change, and that Escape closes the
# window. Screenshots of each state go to the output folder. Every wait is bounded.
set -uo pipefail

creator=$(realpath "$1")
out=$(realpath -m "$2")
screen_w=1280
screen_h=1024
log="$out/creator.log"
what="the creator"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
home="$out/home"
upper="$home/Bilder"
series="$home/Serie"

need_tools Xvfb xdotool import compare convert

step "folders"
mkdir -p "$upper" "$series" || fail "cannot make the folders"
convert -size 800x600 xc:'#c03030' "$upper/bild1.jpg" &&
  convert -size 800x600 xc:'#30a030' "$upper/bild2.jpg" &&
  convert -size 800x600 xc:'#3050c0' "$upper/bild3.jpg" || fail "could not draw the pictures"
touch -d '2020-05-01 12:00' "$upper/bild1.jpg"
sum_before=$(md5sum <"$upper/bild1.jpg")

start_xvfb "${screen_w}x${screen_h}"

# Pixels that differ between two screenshots inside a rectangle of the window (w h x y).
region_diff() { diff_pixels "$1" "$2" "$3x$4+$((win_x + $5))+$((win_y + $6))"; }
window_id() { xdotool search --onlyvisible --name '^Dateien verwalten$' 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_id)" ]; }
arrived() { [ -f "$series/bild1.jpg" ] && [ ! -e "$upper/bild1.jpg" ]; }

step "start"
make_runtime_dir
env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=xcb \
  "$creator" --dateien "$series" "$upper" >"$log" 2>&1 &
app_pid=$!
wait_for 20 has_window || fail "the file manager did not appear"
sleep 1
win=$(window_id)
eval "$(xdotool getwindowgeometry --shell "$win")"
win_x=$X win_y=$Y
echo "window at $win_x,$win_y (${WIDTH}x$HEIGHT)"
shot 1-opened

step "drag from the upper list into the lower one"
# The first row of the upper list (details view) and an empty place in the lower list.
sx=$((win_x + 60)) sy=$((win_y + 70))
tx=$((win_x + 300)) ty=$((win_y + 400))
xdotool mousemove "$sx" "$sy"
sleep 0.3
xdotool mousedown 1
sleep 0.2
for i in $(seq 1 12); do
  xdotool mousemove $((sx + (tx - sx) * i / 12)) $((sy + (ty - sy) * i / 12))
  sleep 0.08
done
sleep 0.3
shot 2-dragging
xdotool mouseup 1
wait_for 10 arrived || fail "the dragged file did not arrive in the series folder"
sleep 1
shot 3-dropped

[ "$(md5sum <"$series/bild1.jpg")" = "$sum_before" ] || fail "the file in the series folder differs from the one dragged"
[ "$(stat -c %Y "$series/bild1.jpg")" = "$(date -d '2020-05-01 12:00' +%s)" ] || fail "the modification time was not kept"
[ -z "$(find "$series" -name '.*.part-*')" ] || fail "a temporary file was left behind"
# The status line (beside the close button) and the help lines below it changed.
status=$(region_diff 1-opened 3-dropped 560 22 10 455)
help=$(region_diff 1-opened 3-dropped 650 30 10 480)
echo "status line: $status pixels changed, help lines: $help"
[ "$status" -gt 50 ] || fail "the status line did not change"
[ "$help" -gt 50 ] || fail "the help lines did not go"
# The lower list shows the file (its rows are where the screen changed most).
lower=$(region_diff 1-opened 3-dropped 650 60 10 305)
[ "$lower" -gt 100 ] || fail "the lower list did not change"

step "Escape closes"
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key Escape
expect_exit 10 "Escape did not close the file manager"
echo "PASS"
