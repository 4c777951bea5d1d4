#!/usr/bin/env bash
# End-to-end test of the creator under a real X server: a disc made from scratch and played.
#
#   creator_pages.sh <LumerandoCreator binary in its build folder> <output folder>
#
# Drives the creator as a user does, with keys and the X server's pointer: a new project; two
# picture series, the first filled by dragging pictures from the file manager's upper list
# into the series folder, the second by copying and pasting them there; a label; an own
# information window with a text file and a picture from outside the project, both copied in;
# a homepage; then "Fertigstellen". The finished folder is copied to a fresh place and its own
# viewer is started there with a bare environment: its window must carry the label and the
# first series, and its information window must open. Every page and dialog is photographed
# into the output folder. Every wait is bounded; everything started is ended on exit.
# SMOKE_SCREEN (WxH, default 1024x768) and SMOKE_LANG (the host's language, default C) vary
# the run.
set -uo pipefail

creator=$(realpath "$1")
out=$(realpath -m "$2")
screen=${SMOKE_SCREEN:-1024x768}
lang=${SMOKE_LANG:-C}
log="$out/creator.log"
what="the creator"
source "$(dirname "$0")/lib.sh"

rm -rf "$out"
mkdir -p "$out"
viewer_log="$out/viewer.log"
more_logs=("$viewer_log")
store="$(dirname "$creator")/Projects"
project_name="Ferien $$"
project="$store/$project_name"
home="$out/home"
label="Ferien am Meer"
cleanup_more() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  # The project must not stay in the build folder's store.
  rm -rf "$project" "$store/$project_name.iso"
}

need_tools Xvfb xdotool import convert
[ -x "$(dirname "$creator")/Lumerando" ] || fail "no viewer beside the creator in $(dirname "$creator")"

# ------------------------------------------------------------------ the user's files
step "pictures and texts in the home folder"
mkdir -p "$home/Quelle 1" "$home/Quelle 2" || fail "cannot make the folders"
convert -size 800x600 gradient:'#1060c0'-'#f0e080' "$home/Quelle 1/strand1.jpg" &&
  convert -size 800x600 gradient:'#2080d0'-'#ffffff' "$home/Quelle 1/strand2.jpg" &&
  convert -size 600x800 gradient:'#0040a0'-'#e0c060' "$home/Quelle 1/strand3.jpg" &&
  convert -size 800x600 gradient:'#406030'-'#d0d0e0' "$home/Quelle 2/berg1.jpg" &&
  convert -size 800x600 gradient:'#305020'-'#ffffff' "$home/Quelle 2/berg2.jpg" &&
  convert -size 400x300 plasma:fractal -seed 7 "$home/logo.jpg" || fail "could not draw the pictures"
printf 'Diese Disc zeigt unsere Ferien.\r\nViel Spaß beim Anschauen!\r\n' >"$home/info.txt"

# ------------------------------------------------------------------ X server
start_xvfb "$screen"

# ------------------------------------------------------------------ helpers
shots=0
shot() {
  shots=$((shots + 1))
  local name
  name=$(printf '%02d-%s' "$shots" "$1")
  import -window root "$out/$name.png" 2>/dev/null || fail "screenshot $name failed"
  echo "screenshot $out/$name.png"
}
type_text() { xdotool type --delay 25 -- "$1"; sleep 0.3; }
count_files() { find "$1" -maxdepth 1 -type f 2>/dev/null | wc -l; }
has_files() { [ "$(count_files "$1")" -eq "$2" ]; }
step_caption() { echo "Lumerando Creator - Schritt $1 von 5"; }
window_origin() { # caption -> sets win_x win_y
  local id
  id=$(window_id "$1")
  eval "$(xdotool getwindowgeometry --shell "$id")"
  win_x=$X win_y=$Y
}

# ------------------------------------------------------------------ start
step "start the creator"
make_runtime_dir
# The home folder holds only the user's files: what programs keep for themselves goes elsewhere.
common_env=(HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache"
            XDG_DATA_HOME="$out/data" LANG="$lang" LC_ALL="$lang" LANGUAGE= QT_QPA_PLATFORM=xcb)
env "${common_env[@]}" "$creator" >"$log" 2>&1 &
app_pid=$!
focus "$(step_caption 1)"
shot page1-start
type_text "$project_name"
shot page1-name
keys Return
focus "Lumerando Creator - Meldung"
shot project-created
keys Return
focus "$(step_caption 2)"
[ -d "$project" ] || fail "the project folder was not made"
shot page2-empty

# ------------------------------------------------------------------ first series: dragged
step "first series, filled by dragging"
keys alt+n
focus "Neue Serie"
type_text "Strand"
shot series-editor
keys Return
focus "Lumerando Creator - Abfrage"
[ -d "$project/Strand" ] || fail "the series folder was not made"
shot no-files-question
keys Return
focus "Lumerando Creator - Hinweis"
shot drag-hint
keys Return
focus "Dateien verwalten"
sleep 0.7
# The upper list shows the home folder: into "Quelle 1", all of it.
keys Home Return
sleep 0.7
keys ctrl+a
shot file-manager-source
window_origin "Dateien verwalten"
drag_to $((win_x + 60)) $((win_y + 70)) $((win_x + 300)) $((win_y + 400))
xdotool mouseup 1
wait_for 15 has_files "$project/Strand" 3 || fail "the dragged pictures did not arrive (found $(count_files "$project/Strand"))"
[ "$(count_files "$home/Quelle 1")" -eq 0 ] || fail "the pictures were copied, not moved, on one file system"
sleep 1
shot file-manager-dropped
focus "Dateien verwalten"
keys Escape
wait_for 10 lacks_named "Dateien verwalten" || fail "Escape did not close the file manager"
focus "$(step_caption 2)"
shot page2-one-series

# ------------------------------------------------------------------ second series: pasted
step "second series, filled by copy and paste"
keys alt+n
focus "Neue Serie"
type_text "Berge"
keys Return
focus "Lumerando Creator - Abfrage"
keys Return
focus "Dateien verwalten"
sleep 0.7
# The upper list is where it was left; one up, then into "Quelle 2".
keys BackSpace
sleep 0.7
keys Home Down Return
sleep 0.7
keys ctrl+a ctrl+c
window_origin "Dateien verwalten"
xdotool mousemove $((win_x + 300)) $((win_y + 400)) click 1
sleep 0.3
keys ctrl+v
wait_for 15 has_files "$project/Berge" 2 || fail "the pasted pictures did not arrive (found $(count_files "$project/Berge"))"
[ "$(count_files "$home/Quelle 2")" -eq 2 ] || fail "pasting a copy took the originals away"
sleep 1
shot file-manager-pasted
focus "Dateien verwalten"
keys Escape
wait_for 10 lacks_named "Dateien verwalten" || fail "Escape did not close the file manager"
focus "$(step_caption 2)"
shot page2-two-series

# ------------------------------------------------------------------ the other pages
step "other files (none), presentation"
keys alt+w
focus "$(step_caption 3)"
shot page3
keys alt+w
focus "$(step_caption 4)"
shot page4-empty
type_text "$label"
keys alt+i
# The text file, from outside the project: copied into the project folder itself. The
# file dialog's name field is "Datei&name".
keys alt+u
focus "Textdatei auswählen"
sleep 1  # the dialog reads its folder first
shot text-file-dialog
keys alt+n
type_text "$home/info.txt"
keys Return
focus "Lumerando Creator - Abfrage"
shot copy-question
keys Return
focus "Ordner suchen"
shot folder-browser
keys Return
wait_for 10 test -f "$project/info.txt" || fail "the text file was not copied into the project"
focus "$(step_caption 4)"
keys alt+r
focus "Bilddatei auswählen"
sleep 1
keys alt+n
type_text "$home/logo.jpg"
keys Return
focus "Lumerando Creator - Abfrage"
keys Return
focus "Ordner suchen"
keys Return
wait_for 10 test -f "$project/logo.jpg" || fail "the picture was not copied into the project"
focus "$(step_caption 4)"
shot page4-filled

step "internet"
keys alt+w
focus "$(step_caption 5)"
shot page5-empty
keys alt+h alt+n
type_text "Unsere Seite"
keys alt+a
type_text "www.example.org"
shot page5-filled

# ------------------------------------------------------------------ finishing
step "finish"
keys Return
focus "Projekt fertigstellen"
shot finishing-dialog
keys Return
focus "Lumerando Creator - Meldung"
shot summary
keys Return
expect_exit 10 "the creator did not end after the summary"

step "the finished folder"
( cd "$project" && ls -A ) >"$out/project-root.txt"
expected=$'Autorun.inf\nBerge\nLumerando\nLumerando-Laufzeit\nLumerando.dat\nStrand\nautorun.sh\ninfo.txt\nlogo.jpg'
[ "$(sort "$out/project-root.txt")" = "$(sort <<<"$expected")" ] || fail "the project folder holds: $(tr '\n' ' ' <"$out/project-root.txt")"
tr -d '\r' <"$project/Lumerando.dat" >"$out/Lumerando.dat.txt"
for line in "Label=$label" "[Homepage]" "Show=yes" "Name=Unsere Seite" "Address=www.example.org" \
            "Image=logo.jpg" "Textfile=info.txt" "[Images1]" "Path=Strand" "Alias=Strand" "[Images2]" "Path=Berge" \
            "Mask=*.*"; do
  grep -qxF -- "$line" "$out/Lumerando.dat.txt" || fail "Lumerando.dat lacks the line \"$line\""
done
[ "$(tr -d '\r' <"$project/Autorun.inf")" = $'[autorun]\nopen=Lumerando\nicon=Lumerando' ] || fail "Autorun.inf: $(cat "$project/Autorun.inf")"

# ------------------------------------------------------------------ another place
step "the copied disc plays with its own viewer"
disc="$out/Kopie auf Disc"
cp -a "$project" "$disc" || fail "cannot copy the finished folder"
(cd "$disc" && exec env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" PATH=/usr/bin:/bin \
  XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" LANG="$lang" QT_QPA_PLATFORM=xcb ./Lumerando) >"$viewer_log" 2>&1 &
app_pid=$!
what="the viewer"
title="$label - Strand"
wait_for 20 has_named "$title" || fail "no viewer window \"$title\" (windows: $(visible_names | tr '\n' '|'))"
sleep 1.5
shot viewer-first-series
grep -q "$disc/Lumerando-Laufzeit/lib/libQt6Core" "/proc/$app_pid/maps" || fail "the viewer does not run on the runtime copied with it"
id=$(window_id "$title")
xdotool windowfocus --sync "$id" 2>/dev/null
sleep 0.3
xdotool key F12
sleep 1.5
shot viewer-information
xdotool key Escape
sleep 0.7
xdotool windowfocus --sync "$id" 2>/dev/null
xdotool key Escape
expect_exit 10 "the viewer did not end on Escape"
echo "OK: project made, two series filled, presentation and homepage set, finished; the copied folder plays \"$title\"; $shots screenshots in $out"
