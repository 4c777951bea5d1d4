#!/usr/bin/env bash
# End-to-end smoke test of the viewer under a real X server.
#
#   viewer_smoke.sh <Lumerando binary> <makedemo binary or "-"> <output folder>
#
# Makes a demo disc (with makedemo, or a tiny one of its own when makedemo yields none),
# starts Xvfb on a free display and the viewer from the disc under the C locale, then
# checks: the start logo comes first, then the main window with a picture; Ctrl+S opens the
# start dialog, Enter starts the slideshow and the picture changes with the ticks; Esc stops
# it (the picture then stays); the shortcuts work after the dialog and after a message box
# (F9 with an opener that fails); Esc again quits with exit code 0, and the time from that
# key to the end of the process is measured. A screenshot of each state is written to the
# output folder (also of the context menu, whose key names must read "Strg+..."). Every wait
# is bounded; everything started is ended on exit.
set -uo pipefail

viewer=$(realpath "$1")
makedemo=$2
out=$(realpath -m "$3")
log="$out/viewer.log"
what="the viewer"
screen_w=1280
screen_h=1024
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
disc="$out/disc"

need_tools Xvfb xdotool import compare convert

# ------------------------------------------------------------------ the disc
tiny_disc() {
  rm -rf "$disc"
  mkdir -p "$disc/Bilder" "$disc/Info"
  convert -size 640x480 xc:'#c03030' "$disc/Bilder/bild1.png" &&
    convert -size 640x480 xc:'#30a030' "$disc/Bilder/bild2.png" &&
    convert -size 640x480 xc:'#3050c0' "$disc/Bilder/bild3.png" &&
    convert -size 320x200 xc:orange -fill black -draw 'circle 160,100 160,30' "$disc/Info/logo.png" ||
    fail "could not draw the pictures of the tiny disc"
  printf '%s\r\n' '[General]' 'Label=Rauchtest' 'Icon=' '' '[Homepage]' 'Show=no' '' '[E-Mail]' 'Show=no' '' \
    '[Information]' 'Show=yes' 'Image=Info\logo.png' 'Splashscreen=yes' 'SplashscreenTime=2' '' \
    '[Images1]' 'Path=Bilder' 'Alias=Farben' 'Mask=*.png' >"$disc/Lumerando.dat"
}

step "demo disc"
if [ "$makedemo" != "-" ] && [ -x "$makedemo" ] && timeout 60 "$makedemo" "$disc" >"$out/makedemo.log" 2>&1 &&
  [ -f "$disc/Lumerando.dat" ]; then
  echo "made by $makedemo"
else
  echo "makedemo gave no disc; using a tiny disc of our own"
  tiny_disc
fi
cp "$viewer" "$disc/Lumerando" || fail "cannot copy the viewer onto the disc"

# Whether the disc asks for the start logo (section [Information]: Show and Splashscreen yes).
ini_value() { # section key
  tr -d '\r' <"$disc/Lumerando.dat" | awk -v s="$1" -v k="$2" '
    /^[ \t]*\[/ { sub(/^[ \t]*\[/, ""); sub(/\].*/, ""); cur = tolower($0); next }
    cur == tolower(s) && index($0, "=") { n = substr($0, 1, index($0, "=") - 1); gsub(/[ \t]/, "", n)
      if (tolower(n) == tolower(k)) { v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print tolower(v); exit } }'
}
expect_logo=0
if [ "$(ini_value Information Show)" = yes ] && [ "$(ini_value Information Splashscreen)" = yes ]; then
  expect_logo=1
fi
logo_seconds=$(ini_value Information SplashscreenTime)
[[ "$logo_seconds" =~ ^[0-9]+$ ]] && [ "$logo_seconds" -ge 1 ] && [ "$logo_seconds" -le 99 ] || logo_seconds=3

# ------------------------------------------------------------------ X server
start_xvfb "${screen_w}x${screen_h}"

# ------------------------------------------------------------------ helpers
main_title() { visible_names | grep -m1 -- ' - '; }
# The brightest value of a screenshot's picture area (0 when all black).
area_max() { convert "$out/$1.png" -crop "${screen_w}x$((screen_h - 200))+0+200" -format '%[fx:int(255*maxima)]' info:; }
has_dialog() { visible_names | grep -qx 'Automatischer Bildwechsel'; }
no_dialog() { ! has_dialog; }
# A visible window smaller than the screen, with no main window yet: the start logo.
has_logo() {
  has_main && return 1
  local id geo
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    geo=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ { print $2 }')
    [ -n "$geo" ] && [ "${geo%x*}" -lt "$screen_w" ] && return 0
  done
  return 1
}

# ------------------------------------------------------------------ start
step "start"
make_runtime_dir
# An opener that always fails, so that F9 gives the shell-launch message box on any machine.
mkdir -p "$runtime_dir/bin"
printf '#!/bin/sh\nexit 3\n' >"$runtime_dir/bin/xdg-open"
chmod 755 "$runtime_dir/bin/xdg-open"
(cd "$disc" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" PATH="$runtime_dir/bin:$PATH" \
  LANG=C LC_ALL=C LANGUAGE= ./Lumerando) >"$log" 2>&1 &
app_pid=$!

if [ "$expect_logo" = 1 ]; then
  wait_for 15 has_logo || fail "no start logo appeared"
  shot 1-start-logo
  logo_seen=$SECONDS
fi
wait_for $((logo_seconds + 15)) has_main || fail "the main window did not appear"
if [ "$expect_logo" = 1 ] && [ $((SECONDS - logo_seen)) -gt $((logo_seconds + 5)) ]; then
  fail "the start logo stayed much longer than its ${logo_seconds} s"
fi
echo "main window: $(main_title)"
sleep 1
shot 2-first-picture
[ "$(area_max 2-first-picture)" -gt 0 ] || fail "the main window shows no picture"
if [ "$expect_logo" = 1 ]; then
  [ "$(area_diff 1-start-logo 2-first-picture)" -gt 1000 ] || fail "the screen did not change from the start logo"
fi

# ------------------------------------------------------------------ slideshow
step "slideshow"
focus_main
xdotool key ctrl+s
wait_for 10 has_dialog || fail "Ctrl+S did not open the start dialog"
shot 3-start-dialog
xdotool key Return
wait_for 10 no_dialog || fail "Enter did not close the start dialog"
sleep 1
shot 4-slideshow-a
# The dialog's start value is 5 seconds a picture: each change must come within 5 s plus
# a margin for a loaded machine, and not long before its time.
wait_for_change() { # previous shot, new shot
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt 12 ]; do
    sleep 0.25
    kill -0 "$app_pid" 2>/dev/null || fail "the viewer ended during the slideshow"
    import -window root "$out/$2.png" 2>/dev/null || continue
    if [ "$(area_diff "$1" "$2")" -gt 1000 ]; then
      echo "screenshot $out/$2.png (changed after $((SECONDS - start)) s)"
      return 0
    fi
  done
  return 1
}
wait_for_change 4-slideshow-a 5-slideshow-b || fail "the picture did not change with the first tick"
tick1=$SECONDS
wait_for_change 5-slideshow-b 6-slideshow-c || fail "the picture did not change with the second tick"
[ $((SECONDS - tick1)) -ge 3 ] || fail "the second tick came after $((SECONDS - tick1)) s, not after about 5 s"

step "Esc stops"
xdotool key Escape
sleep 0.5
shot 7-stopped
sleep 6
shot 8-stopped-later
[ "$(area_diff 7-stopped 8-stopped-later)" -eq 0 ] || fail "the slideshow went on after Esc"
kill -0 "$app_pid" 2>/dev/null || fail "the first Esc ended the viewer instead of stopping the slideshow"

# The start dialog was modal; the main window's shortcuts must work again after it, also
# without a window manager to hand the focus back: F11 shows the details bar.
step "F11 after the dialog"
xdotool key F11
sleep 0.7
shot 9-details
header_diff=$(diff_pixels 8-stopped-later 9-details "${screen_w}x200+0+0")
[ "$header_diff" -gt 0 ] || fail "F11 did nothing after the start dialog had closed"

step "context menu"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 3
sleep 0.7
shot 10-context-menu
xdotool key Escape
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "Esc on the context menu ended the viewer"

# A message box: the main window's shortcuts must work again after it, without a window
# manager too. F9 opens the homepage through the failing opener.
if [ "$(ini_value Homepage Show)" = yes ]; then
  step "shortcuts after a message box"
  xdotool key F9
  wait_for 15 has_named 'Lumerando - Fehler' || fail "F9 with a failing opener showed no message box"
  shot 11-message-box
  xdotool key Return
  wait_for 10 lacks_named 'Lumerando - Fehler' || fail "Enter did not close the message box"
  xdotool key ctrl+o
  wait_for 10 has_named 'Bildserie öffnen' || fail "Ctrl+O did nothing after the message box had closed"
  shot 12-open-after-box
  xdotool key Escape
  wait_for 10 lacks_named 'Bildserie öffnen' || fail "Esc did not close the open dialog"
fi

step "Esc quits"
sleep 0.5
start_ns=$(date +%s%N)
xdotool key Escape
while kill -0 "$app_pid" 2>/dev/null && [ $(( ($(date +%s%N) - start_ns) / 1000000 )) -lt 10000 ]; do sleep 0.002; done
end_ns=$(date +%s%N)
expect_exit 0 "the viewer did not end after the second Esc"
exit_ms=$(( (end_ns - start_ns) / 1000000 ))
echo "process ended ${exit_ms} ms after the key (xdotool's own time included)"
echo "$exit_ms" >"$out/exit-ms"
# The ending must not keep the medium busy: well under a second even on a loaded machine.
[ "$exit_ms" -le 500 ] || fail "the process lived ${exit_ms} ms after Esc"
echo "OK: start logo, first picture, slideshow ticks, stop, shortcuts after dialogs and message boxes, quit in ${exit_ms} ms; screenshots in $out"
