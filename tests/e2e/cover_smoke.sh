#!/usr/bin/env bash
# End-to-end test of the cover designer under a real X server.
#
#   cover_smoke.sh <Etuidruck binary> <drag source binary> <output folder>
#
# Starts Xvfb on a free display and the cover designer for a fresh user, then checks: a
# square picture dragged from another program (a real text/uri-list drag) onto the front
# panel shows in the front slot; the five layouts are switched by their keyboard accelerators
# (a screenshot of each); a second start hands its picture to the running window and leaves
# one window; "Beenden" from the keyboard stores the layout, and the next start comes up in it.
# Every wait is bounded; everything started is ended on exit.
set -uo pipefail

app=$(realpath "$1")
dragsource=$(realpath "$2")
out=$(realpath -m "$3")
screen_w=1280
screen_h=1024
title='Etuidruck von Tesmarin'
log="$out/etuidruck.log"
what="the program"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out/config" "$out/data" "$out/pictures"
store="$out/config/Tesmarin/Etuidruck.reg"

drag_pid=
cleanup_more() { [ -n "$drag_pid" ] && kill "$drag_pid" 2>/dev/null; }

need_tools Xvfb xdotool import convert

convert -size 400x400 xc:'#c03030' "$out/pictures/rot.png" &&
  convert -size 640x480 xc:'#30a040' "$out/pictures/gruen.png" || fail "cannot draw the pictures"

# ------------------------------------------------------------------ X server
start_xvfb "${screen_w}x${screen_h}"

make_runtime_dir
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_RUNTIME_DIR="$runtime_dir" QT_QPA_PLATFORM=xcb

# ------------------------------------------------------------------ helpers
windows() { xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null; }
has_window() { [ -n "$(windows)" ]; }
app_alive() { kill -0 "$app_pid" 2>/dev/null; }
start_app() { # arguments...
  "$app" "$@" >>"$log" 2>&1 &
  app_pid=$!
  wait_for 20 has_window || fail "the main window did not appear"
  win=$(windows | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  # The client area is 620 x 341 design pixels below the menu bar, scaled as one.
  scale=$(awk -v w="$win_w" 'BEGIN { printf "%.4f", w / 620 }')
  menu_h=$(awk -v h="$win_h" -v s="$scale" 'BEGIN { printf "%d", h - int(341 * s) }')
  echo "window $win at $win_x,$win_y size ${win_w}x${win_h}, scale $scale, menu bar $menu_h"
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 0.5
}
# Screen point of a design point of the client area.
at() { awk -v x="$1" -v y="$2" -v s="$scale" -v wx="$win_x" -v wy="$win_y" -v m="$menu_h" \
  'BEGIN { printf "%d %d", wx + int(x * s), wy + m + int(y * s) }'; }
# The colour of a design point in a screenshot, as #rrggbb.
colour() { # shot x y
  local p
  p=$(at "$2" "$3")
  convert "$out/$1.png" -crop "1x1+${p% *}+${p#* }" -depth 8 txt:- | awk 'NR == 2 { print tolower($3) }'
}
expect_colour() { # shot x y colour what
  local c
  c=$(colour "$1" "$2" "$3")
  [ "$c" = "$4" ] || fail "$5: $c at $2,$3 in $1.png, expected $4"
}
not_colour() { # shot x y colour what
  local c
  c=$(colour "$1" "$2" "$3")
  [ "$c" != "$4" ] || fail "$5: $c at $2,$3 in $1.png"
}
key() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key "$@"; sleep 0.6; }

# ------------------------------------------------------------------ start and drop
step "start"
start_app
shot 1-frontback-empty
not_colour 1-frontback-empty 133 189 '#c03030' "the front slot is not empty at the start"

step "drop a square picture on the front panel"
"$dragsource" "$out/pictures/rot.png" >"$out/dragsource.log" 2>&1 &
drag_pid=$!
wait_for 10 grep -q ready "$out/dragsource.log" || fail "the drag source did not start"
wait_for 10 xdotool search --onlyvisible --name '^dragsource$' || fail "the drag source window did not appear"
sleep 0.5
read -r tx ty <<<"$(at 133 189)"
drag_to 60 60 "$tx" "$ty"
xdotool mouseup 1
wait_for 10 grep -q copied "$out/dragsource.log" || fail "the drop was not taken as a copy: $(cat "$out/dragsource.log")"
sleep 1
shot 2-frontback-dropped
expect_colour 2-frontback-dropped 133 189 '#c03030' "the dropped picture is not in the front slot"
not_colour 2-frontback-dropped 454 189 '#c03030' "the dropped square went to the back slot"

wait "$drag_pid" 2>/dev/null
drag_pid=

# ------------------------------------------------------------------ the five layouts by keyboard
step "layouts by keyboard"
key alt+g
shot 3-double
# The double front is 500 wide from 60: the picture is stretched over where the back slot was.
expect_colour 3-double 450 189 '#c03030' "Alt+G did not make the double front"
key alt+g
key alt+c
shot 4-cd
# The disc outline crosses the middle of the front slot's top edge.
dark=$(p=$(at 122 64); convert "$out/4-cd.png" -crop "$(awk -v s="$scale" 'BEGIN { printf "%dx%d", int(22*s)+1, int(6*s)+1 }')+${p% *}+${p#* }" \
  -colorspace gray -format '%[fx:int(255*minima)]' info:)
[ "$dark" -lt 45 ] || fail "Alt+C shows no disc outline (darkest $dark)"
key alt+d
shot 5-dvd
# The DVD cover is 410 wide, centred: its right part reaches where the back slot was.
expect_colour 5-dvd 480 189 '#c03030' "Alt+D did not make the DVD layout"
key alt+s
shot 6-vhs
expect_colour 6-vhs 490 189 '#c03030' "Alt+S did not make the VHS layout"
not_colour 6-vhs 514 189 '#c03030' "the VHS cover is as wide as the DVD cover"
key alt+s
shot 7-frontback-again
expect_colour 7-frontback-again 133 189 '#c03030' "back in front and back, the picture is gone"
not_colour 7-frontback-again 450 189 '#c03030' "switching VHS off did not return to front and back"

# ------------------------------------------------------------------ a second start
step "second start with a picture"
key alt+c
timeout 20 "$app" "$out/pictures/gruen.png" >>"$log" 2>&1 || fail "the second start did not end by itself"
sleep 0.8
[ "$(windows | wc -l)" -eq 1 ] || fail "a second start left $(windows | wc -l) windows"
app_alive || fail "the first program ended"
shot 8-cd-handed-over
expect_colour 8-cd-handed-over 133 189 '#30a040' "the second start's picture is not in the front slot"

# ------------------------------------------------------------------ exit and restart
step "Beenden and restart"
key alt+a
key b
expect_exit 10 "the program did not end after Beenden"
[ -f "$store" ] || fail "no settings were stored"
grep -q '^"CD"=dword:00000001' "$store" || fail "the CD layout was not stored: $(cat "$store")"
start_app
shot 9-restart-cd
dark=$(p=$(at 122 64); convert "$out/9-restart-cd.png" -crop "$(awk -v s="$scale" 'BEGIN { printf "%dx%d", int(22*s)+1, int(6*s)+1 }')+${p% *}+${p#* }" \
  -colorspace gray -format '%[fx:int(255*minima)]' info:)
[ "$dark" -lt 45 ] || fail "after the restart the window is not in the CD layout (darkest $dark)"
key alt+a
key b
expect_exit 10 "the program did not end after the second Beenden"
echo "OK: drop, five layouts, second start, stored layout after a restart; screenshots in $out"
