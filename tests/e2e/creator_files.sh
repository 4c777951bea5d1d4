#!/usr/bin/env bash
# End-to-end test of the creator's file manager under a real X server.
#
#   creator_files.sh <LumerandoCreator binary in its build folder> <output folder>
#
# Makes a project with one new series in the wizard, which opens the file manager on the
# still empty series folder; the upper list shows the home folder, which holds three
# pictures. Drags the first picture with the X server's pointer from the upper list into the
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
# The home folder holds only the pictures: the upper list starts there.
home="$out/home"
upper="$home"
store="$(dirname "$creator")/Projects"
project="Dateitest $$"
series="$store/$project/Serie"
cleanup_more() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "${store:?}/$project"
}

need_tools Xvfb xdotool import compare convert

step "folders"
mkdir -p "$upper" || fail "cannot make the folders"
convert -size 800x600 xc:'#c03030' "$upper/bild1.jpg" &&
  convert -size 800x600 xc:'#30a030' "$upper/bild2.jpg" &&
  convert -size 800x600 xc:'#3050c0' "$upper/bild3.jpg" || fail "could not draw the pictures"
touch -d '2020-05-01 12:00' "$upper/bild1.jpg"
sum_before=$(md5sum <"$upper/bild1.jpg")

start_xvfb "${screen_w}x${screen_h}"

# Pixels that differ between two screenshots inside a rectangle of the window (w h x y).
region_diff() { diff_pixels "$1" "$2" "$3x$4+$((win_x + $5))+$((win_y + $6))"; }
manager_id() { xdotool search --onlyvisible --name '^Dateien verwalten$' 2>/dev/null | head -n1; }
has_manager() { [ -n "$(manager_id)" ]; }
arrived() { [ -f "$series/bild1.jpg" ] && [ ! -e "$upper/bild1.jpg" ]; }

step "start"
make_runtime_dir
env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" \
  XDG_CACHE_HOME="$out/cache" QT_QPA_PLATFORM=xcb "$creator" >"$log" 2>&1 &
app_pid=$!
# A new project and a new series in it; its empty folder is offered for filling at once.
wait_for 20 has_named "Lumerando Creator - Schritt 1 von 5" || fail "the wizard did not appear"
keys_to "Lumerando Creator - Schritt 1 von 5"
xdotool type --delay 25 "$project"
xdotool key Return
keys_to "Lumerando Creator - Meldung" Return
keys_to "Lumerando Creator - Schritt 2 von 5" alt+n
keys_to "Neue Serie"
xdotool type --delay 25 "Serie"
xdotool key Return
keys_to "Lumerando Creator - Abfrage" Return
keys_to "Lumerando Creator - Hinweis" Return
wait_for 20 has_manager || fail "the file manager did not appear"
[ -d "$series" ] || fail "the series folder was not made"
sleep 1
win=$(manager_id)
eval "$(xdotool getwindowgeometry --shell "$win")"
win_x=$X win_y=$Y
echo "window at $win_x,$win_y (${WIDTH}x$HEIGHT)"
shot 1-opened

step "drag from the upper list into the lower one"
# The first row of the upper list (details view) and an empty place in the lower list.
drag_to $((win_x + 60)) $((win_y + 70)) $((win_x + 300)) $((win_y + 400))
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
end=$((SECONDS + 10))
while has_manager && [ $SECONDS -lt $end ]; do sleep 0.1; done
has_manager && fail "Escape did not close the file manager"
# Back in the wizard, whose series now holds the picture; leaving it asks first.
keys_to "Lumerando Creator - Schritt 2 von 5" Escape
keys_to "Lumerando Creator - Abfrage" alt+j
expect_exit 10 "the creator did not end"
echo "PASS"
