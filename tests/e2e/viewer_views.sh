#!/usr/bin/env bash
# Screenshots of the viewer's details bar and of the open dialog's four views, on a screen
# of the given size (800x600 is the smallest the viewer accepts), under the C locale.
#
#   viewer_views.sh <Lumerando binary> <makedemo binary> <output folder> [WIDTHxHEIGHT]
#
# Checks that each step shows what it should (the dialog opens, each view changes the
# list's picture) and leaves the screenshots details.png, open-large-icons.png,
# open-small-icons.png, open-list.png and open-details.png in the output folder.
set -uo pipefail

viewer=$(realpath "$1")
makedemo=$(realpath "$2")
out=$(realpath -m "$3")
size=${4:-800x600}
screen_w=${size%x*}
screen_h=${size#*x}
log="$out/viewer.log"
what="the viewer"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
disc="$out/disc"
make_demo_disc "$makedemo" "$disc"
cp "$viewer" "$disc/Lumerando"
# The start logo is not what this test looks at.
sed -i 's/^Splashscreen=yes/Splashscreen=no/' "$disc/Lumerando.dat"

start_xvfb "$size"
differs() { [ "$(diff_pixels "$1" "$2")" -gt 500 ]; }

step "start on ${screen_w}x${screen_h}"
make_runtime_dir
(cd "$disc" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" LANG=C LC_ALL=C LANGUAGE= ./Lumerando) >"$log" 2>&1 &
app_pid=$!
wait_for 30 has_main || fail "the main window did not appear"
focus_main
sleep 1

step "details bar"
xdotool key F11
sleep 1
shot details

step "open dialog, four views"
xdotool key ctrl+o
wait_for 10 has_named 'Bildserie öffnen' || fail "Ctrl+O opened no dialog"
sleep 1
# Each view through the list's context menu: its view entries follow "Öffnen".
previous=
n=0
for view in large-icons small-icons list details; do
  n=$((n + 1))
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 3
  sleep 0.5
  xdotool key $(for _ in $(seq $((n + 1))); do printf 'Down '; done) Return
  sleep 1.5   # thumbnails come from a worker
  shot "open-$view"
  [ -n "$previous" ] && { differs "open-$previous" "open-$view" || fail "the $view view looks like the $previous view"; }
  previous=$view
done
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
echo "OK: screenshots of the details bar and the four views in $out"
