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

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "$out/viewer.log" ] && { echo "--- viewer output:" >&2; cat "$out/viewer.log" >&2; }
  exit 1
}
xvfb_pid= viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

rm -rf "$out"
mkdir -p "$out"
disc="$out/disc"
timeout 60 "$makedemo" "$disc" >"$out/makedemo.log" 2>&1 || fail "makedemo failed"
cp "$viewer" "$disc/Lumerando"
# The start logo is not what this test looks at.
sed -i 's/^Splashscreen=yes/Splashscreen=no/' "$disc/Lumerando.dat"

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
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended early"
    sleep 0.1
  done
  return 1
}
has_main() { visible_names | grep -q -- ' - '; }
has_named() { visible_names | grep -qx -- "$1"; }
differs() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d", $1 }')" -gt 500 ]; }

step "start on ${screen_w}x${screen_h}"
runtime_dir=$(mktemp -d)
(cd "$disc" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" LANG=C LC_ALL=C LANGUAGE= ./Lumerando) >"$out/viewer.log" 2>&1 &
viewer_pid=$!
wait_for 30 has_main || fail "the main window did not appear"
main_id=$(xdotool search --onlyvisible --name ' - ' | head -n1)
xdotool windowfocus --sync "$main_id" 2>/dev/null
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
for _ in $(seq 50); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
echo "OK: screenshots of the details bar and the four views in $out"
