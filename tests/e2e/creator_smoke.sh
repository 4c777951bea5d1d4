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
log="$out/creator.log"
what="the creator"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
store="$(dirname "$creator")/Projects"
project="Rauchtest $$"

home_dir=
cleanup_more() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$home_dir" ] && rm -rf "$home_dir"
  # A failed run must not leave its project in the build folder's store.
  [ -d "$store/$project" ] && rm -rf "$store/$project"
}

need_tools Xvfb xdotool import
[ -x "$(dirname "$creator")/Lumerando" ] || fail "no viewer beside the creator in $(dirname "$creator")"

# ------------------------------------------------------------------ X server
start_xvfb "$screen"

# ------------------------------------------------------------------ start
step "start from the build folder"
make_runtime_dir
home_dir=$(mktemp -d)
font_env=()
[ -n "${SMOKE_FONT_DPI:-}" ] && font_env=(QT_FONT_DPI="$SMOKE_FONT_DPI")
env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" HOME="$home_dir" "${font_env[@]}" "$creator" >"$log" 2>&1 &
app_pid=$!
step1="Lumerando Creator - Schritt 1 von 5"
wait_for 20 has_named "$step1" || fail "the wizard did not show its first step"
sleep 0.5
shot 1-first-step
[ -d "$store" ] || fail "the store $store was not made"

step "new project"
focus "$step1"
xdotool type --delay 20 "$project"
sleep 0.3
shot 2-name-typed
xdotool key Return
wait_for 10 has_named "Lumerando Creator - Meldung" || fail "no creation message after Weiter"
sleep 0.3
shot 3-created
[ -d "$store/$project" ] || fail "the project folder $store/$project was not made"
focus "Lumerando Creator - Meldung"
xdotool key Return
wait_for 10 has_named "Lumerando Creator - Schritt 2 von 5" || fail "the wizard did not go on to step 2"
sleep 0.3
shot 4-second-step

step "cancel"
focus "Lumerando Creator - Schritt 2 von 5"
xdotool key Escape
wait_for 10 has_named "Lumerando Creator - Abfrage" || fail "no question about the empty project folder"
sleep 0.3
shot 5-empty-folder-question
[ -d "$store/$project" ] || fail "the folder went before the question was answered"
focus "Lumerando Creator - Abfrage"
xdotool key Return
expect_exit 10 "the creator did not end after the answer"
[ -e "$store/$project" ] && fail "the empty project folder was not removed"
echo "OK: first step, project created with its message, step 2, empty folder removed on Ja; screenshots in $out"
