#!/usr/bin/env bash
# End-to-end smoke test of the creator under a real X server.
#
#   creator_smoke.sh <LumerandoCreator binary in its build folder> <output folder>
#
# Starts Xvfb on a free display and the creator where it was built (the viewer beside it,
# the store "Projects" there), then checks: the wizard shows its first step; a new project
# name typed and Enter ("Weiter") create the project folder and show the creation message;
# OK leads to step 2; Escape ("Abbrechen") asks whether to delete the still empty folder,
# and "Ja" removes it and ends the creator with exit code 0. A screenshot of each state is
# written to the output folder. Every wait is bounded; everything started is ended on exit.
# SMOKE_SCREEN (WxH, default 1024x768) and SMOKE_FONT_DPI (font pixels per inch) vary the
# screen.
set -uo pipefail

creator=$(realpath "$1")
out=$(realpath -m "$2")
screen=${SMOKE_SCREEN:-1024x768}

rm -rf "$out"
mkdir -p "$out"
log="$out/creator.log"
store="$(dirname "$creator")/Projects"
project="Rauchtest $$"

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "$log" ] && { echo "--- creator output:" >&2; cat "$log" >&2; }
  exit 1
}

xvfb_pid= creator_pid= runtime_dir= home_dir=
cleanup() {
  [ -n "$creator_pid" ] && kill "$creator_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$creator_pid" ] && wait "$creator_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  [ -n "$home_dir" ] && rm -rf "$home_dir"
  # A failed run must not leave its project in the build folder's store.
  [ -d "$store/$project" ] && rm -rf "$store/$project"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[ -x "$(dirname "$creator")/Lumerando" ] || fail "no viewer beside the creator in $(dirname "$creator")"

# ------------------------------------------------------------------ X server
step "X server ($screen)"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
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

# ------------------------------------------------------------------ helpers
shot() { import -window root "$out/$1.png" 2>/dev/null || fail "screenshot $1 failed"; echo "screenshot $out/$1.png"; }
visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
has_window() { visible_names | grep -qxF -- "$1"; }
wait_for() { # seconds, command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    kill -0 "$creator_pid" 2>/dev/null || fail "the creator ended early"
    sleep 0.1
  done
  return 1
}
focus() { # caption
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$id" ] || fail "no window \"$1\" to focus"
  xdotool windowfocus --sync "$id" 2>/dev/null
}

# ------------------------------------------------------------------ start
step "start from the build folder"
runtime_dir=$(mktemp -d)
home_dir=$(mktemp -d)
font_env=()
[ -n "${SMOKE_FONT_DPI:-}" ] && font_env=(QT_FONT_DPI="$SMOKE_FONT_DPI")
env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" HOME="$home_dir" "${font_env[@]}" "$creator" >"$log" 2>&1 &
creator_pid=$!
step1="Lumerando Creator - Schritt 1 von 5"
wait_for 20 has_window "$step1" || fail "the wizard did not show its first step"
sleep 0.5
shot 1-first-step
[ -d "$store" ] || fail "the store $store was not made"

step "new project"
focus "$step1"
xdotool type --delay 20 "$project"
sleep 0.3
shot 2-name-typed
xdotool key Return
wait_for 10 has_window "Lumerando Creator - Meldung" || fail "no creation message after Weiter"
sleep 0.3
shot 3-created
[ -d "$store/$project" ] || fail "the project folder $store/$project was not made"
focus "Lumerando Creator - Meldung"
xdotool key Return
wait_for 10 has_window "Lumerando Creator - Schritt 2 von 5" || fail "the wizard did not go on to step 2"
sleep 0.3
shot 4-second-step

step "cancel"
focus "Lumerando Creator - Schritt 2 von 5"
xdotool key Escape
wait_for 10 has_window "Lumerando Creator - Abfrage" || fail "no question about the empty project folder"
sleep 0.3
shot 5-empty-folder-question
[ -d "$store/$project" ] || fail "the folder went before the question was answered"
focus "Lumerando Creator - Abfrage"
xdotool key Return
for _ in $(seq 100); do kill -0 "$creator_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$creator_pid" 2>/dev/null && fail "the creator did not end after the answer"
wait "$creator_pid"
rc=$?
creator_pid=
[ "$rc" -eq 0 ] || fail "the creator ended with exit code $rc"
[ -e "$store/$project" ] && fail "the empty project folder was not removed"
echo "OK: first step, project created with its message, step 2, empty folder removed on Ja; screenshots in $out"
