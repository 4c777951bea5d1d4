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

rm -rf "$out"
mkdir -p "$out"
# The home folder holds only the pictures: the upper list starts there.
home="$out/home"
upper="$home"
store="$(dirname "$creator")/Projects"
project="Dateitest $$"
series="$store/$project/Serie"
log="$out/creator.log"

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "$log" ] && { echo "--- creator output:" >&2; cat "$log" >&2; }
  exit 1
}

xvfb_pid= app_pid= runtime_dir=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  rm -rf "${store:?}/$project"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

step "folders"
mkdir -p "$upper" || fail "cannot make the folders"
convert -size 800x600 xc:'#c03030' "$upper/bild1.jpg" &&
  convert -size 800x600 xc:'#30a030' "$upper/bild2.jpg" &&
  convert -size 800x600 xc:'#3050c0' "$upper/bild3.jpg" || fail "could not draw the pictures"
touch -d '2020-05-01 12:00' "$upper/bild1.jpg"
sum_before=$(md5sum <"$upper/bild1.jpg")

step "X server"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$out/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$out/xvfb.log")"
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not report a display"
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || fail "X server $DISPLAY does not answer"

wait_for() { # seconds, command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the creator ended early"
    sleep 0.1
  done
  return 1
}
shot() { import -window root "$out/$1.png" 2>/dev/null || fail "screenshot $1 failed"; echo "screenshot $out/$1.png"; }
# Pixels that differ between two screenshots inside a rectangle of the window (w h x y).
region_diff() {
  compare -metric AE -crop "$3x$4+$((win_x + $5))+$((win_y + $6))" "$out/$1.png" "$out/$2.png" null: 2>&1 |
    awk '{ printf "%d", $1 }'
}
window_id() { xdotool search --onlyvisible --name '^Dateien verwalten$' 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_id)" ]; }
visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
has_named() { visible_names | grep -qxF -- "$1"; }
# The window gets the keyboard (there is no window manager to give it), then the keys.
keys_to() { # caption, keys...
  local caption=$1 id
  shift
  wait_for 15 has_named "$caption" || fail "no window \"$caption\""
  id=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1)
  xdotool windowfocus --sync "$id" 2>/dev/null
  sleep 0.3
  [ $# -eq 0 ] || xdotool key --delay 60 "$@"
}
arrived() { [ -f "$series/bild1.jpg" ] && [ ! -e "$upper/bild1.jpg" ]; }

step "start"
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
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
wait_for 20 has_window || fail "the file manager did not appear"
[ -d "$series" ] || fail "the series folder was not made"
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
end=$((SECONDS + 10))
while has_window && [ $SECONDS -lt $end ]; do sleep 0.1; done
has_window && fail "Escape did not close the file manager"
# Back in the wizard, whose series now holds the picture; leaving it asks first.
keys_to "Lumerando Creator - Schritt 2 von 5" Escape
keys_to "Lumerando Creator - Abfrage" alt+j
end=$((SECONDS + 10))
while kill -0 "$app_pid" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the creator did not end"
wait "$app_pid"
code=$?
app_pid=
[ "$code" -eq 0 ] || fail "the creator ended with exit code $code"
echo "PASS"
