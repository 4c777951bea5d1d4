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
log="$out/creator.log"
what="the creator"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
store="$(dirname "$creator")/Projects"
name="Abbild $$"
project="$store/$name"
image="$store/$name.iso"
cleanup_more() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$project" "$image"
  find "$store" -maxdepth 1 -name ".$name.iso*" -delete 2>/dev/null
}

need_tools Xvfb xdotool import convert

step "a project of about 1 GB"
mkdir -p "$project/Bilder" || fail "cannot make the project"
convert -size 800x600 gradient:'#1060c0'-'#f0e080' "$project/Bilder/bild.jpg" || fail "could not draw the picture"
head -c 1000000000 /dev/zero >"$project/Bilder/gross.bin" || fail "no room for the large file"
printf '[General]\r\nLabel=\r\n\r\n[Images1]\r\nPath=Bilder\r\nAlias=Bilder\r\nMask=*.*\r\n' >"$project/Lumerando.dat"

start_xvfb "$screen"

no_image_pieces() { [ ! -e "$image" ] && [ -z "$(find "$store" -maxdepth 1 -name "*.iso*" 2>/dev/null)" ]; }

step "open the project, finish with a disc image"
make_runtime_dir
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
wait_for 30 has_named "ISO-Abbild erstellen" || fail "no progress window while the image is written"
sleep 0.3
shot 2-progress
focus "ISO-Abbild erstellen"
xdotool key Escape
wait_for 30 lacks_named "ISO-Abbild erstellen" || fail "the progress window stayed after Abbrechen"
has_named "Lumerando Creator - Meldung" && fail "the image was finished before it could be cancelled"
sleep 0.5
no_image_pieces || fail "a cancelled image left a file: $(ls -a "$store")"
has_named "Lumerando Creator - Schritt 5 von 5" || fail "the wizard did not stay open after the cancel"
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
expect_exit 5 "the creator did not end after the summary"
echo "the creator ended $(( ($(date +%s%N) - t0) / 1000000 )) ms after the summary was closed"
echo "OK: progress window shown, cancel left no image, the second finishing wrote $(stat -c %s "$image") bytes"
