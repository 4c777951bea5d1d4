#!/usr/bin/env bash
# End-to-end test of the creator's long steps under a real X server: the disc image.
#
#   creator_image.sh <LumerandoCreator binary in its build folder> <output folder>
#
# Opens a project of about 1 GB in the wizard and finishes it with "ISO-Abbild erstellen".
# While the image is written, the progress window must show and the wizard keep painting;
# "Abbrechen" (Escape) must stop it without leaving an image or a piece of one, and the
# wizard stays open. Finishing again writes the image, with the project's name as its label,
# and ends the creator. Screenshots go to the output folder; every wait is bounded.
set -uo pipefail

creator=$(realpath "$1")
out=$(realpath -m "$2")
screen=${SMOKE_SCREEN:-1024x768}

rm -rf "$out"
mkdir -p "$out"
log="$out/creator.log"
store="$(dirname "$creator")/Projects"
name="Abbild $$"
project="$store/$name"
image="$store/$name.iso"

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
  for pid in $app_pid $xvfb_pid; do wait "$pid" 2>/dev/null; done
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  rm -rf "$project" "$image"
  find "$store" -maxdepth 1 -name ".$name.iso*" -delete 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

step "a project of about 1 GB"
mkdir -p "$project/Bilder" || fail "cannot make the project"
convert -size 800x600 gradient:'#1060c0'-'#f0e080' "$project/Bilder/bild.jpg" || fail "could not draw the picture"
head -c 1000000000 /dev/zero >"$project/Bilder/gross.bin" || fail "no room for the large file"
printf '[General]\r\nLabel=\r\n\r\n[Images1]\r\nPath=Bilder\r\nAlias=Bilder\r\nMask=*.*\r\n' >"$project/Lumerando.dat"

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

shot() { import -window root "$out/$1.png" 2>/dev/null || fail "screenshot $1 failed"; echo "screenshot $out/$1.png"; }
visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
has_window() { visible_names | grep -qxF -- "$1"; }
lacks_window() { ! has_window "$1"; }
wait_for() { # seconds, command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the creator ended early"
    sleep 0.05
  done
  return 1
}
window_id() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return; }
  done
}
focus() { # caption
  wait_for 15 has_window "$1" || fail "no window \"$1\""
  local id
  id=$(window_id "$1")
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$id" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && break
    sleep 0.1
  done
  sleep 0.2
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
no_image_pieces() { [ ! -e "$image" ] && [ -z "$(find "$store" -maxdepth 1 -name "*.iso*" 2>/dev/null)" ]; }

step "open the project, finish with a disc image"
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
env HOME="$out/home" XDG_RUNTIME_DIR="$runtime_dir" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" \
  QT_QPA_PLATFORM=xcb "$creator" >"$log" 2>&1 &
app_pid=$!
focus "Lumerando Creator - Schritt 1 von 5"
# A mnemonic clicks its radio button only after a moment.
keys alt+odiaeresis
keys Return
focus "Lumerando Creator - Schritt 2 von 5"
keys alt+w alt+w alt+w
focus "Lumerando Creator - Schritt 5 von 5"
keys Return
focus "Projekt fertigstellen"
keys alt+i
shot 1-finishing-dialog
keys Return
wait_for 30 has_window "ISO-Abbild erstellen" || fail "no progress window while the image is written"
sleep 0.3
shot 2-progress
focus "ISO-Abbild erstellen"
xdotool key Escape
wait_for 30 lacks_window "ISO-Abbild erstellen" || fail "the progress window stayed after Abbrechen"
has_window "Lumerando Creator - Meldung" && fail "the image was finished before it could be cancelled"
sleep 0.5
no_image_pieces || fail "a cancelled image left a file: $(ls -a "$store")"
has_window "Lumerando Creator - Schritt 5 von 5" || fail "the wizard did not stay open after the cancel"
shot 3-cancelled

step "again, to the end"
focus "Lumerando Creator - Schritt 5 von 5"
keys Return
focus "Projekt fertigstellen"
keys Return
focus "Lumerando Creator - Meldung"
shot 4-image-written
[ -f "$image" ] || fail "no image $image"
label=$(dd if="$image" bs=1 skip=$((16 * 2048 + 40)) count=32 2>/dev/null | tr -d ' ')
[ "$label" = "ABBILD_$$" ] || fail "the image's label is \"$label\""
keys Return
t0=$(date +%s%N)
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
echo "the creator ended $(( ($(date +%s%N) - t0) / 1000000 )) ms after the summary was closed"
kill -0 "$app_pid" 2>/dev/null && fail "the creator did not end after the summary"
wait "$app_pid"
rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "the creator ended with exit code $rc"
echo "OK: progress window shown, cancel left no image, the second finishing wrote $(stat -c %s "$image") bytes"
