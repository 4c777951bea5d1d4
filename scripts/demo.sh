#!/usr/bin/env bash
# The suite on its demo, in one command on a fresh Debian 12 machine: installs what is
# needed, builds the three programs and the demo, and starts one of them on it.
#
#   scripts/demo.sh           the viewer on the demo disc (build/demo/)
#   scripts/demo.sh creator   the creator, with the demo as a finished project in its store
#                             (build/creator/Projects/Lumerando Demo/); further arguments
#                             go to the creator instead of the demo project
#   scripts/demo.sh cover     the cover designer with the demo's front and back pictures
#                             (build/demo-cover/) in its two slots; its settings and
#                             templates for the demo are kept in build/demo-home/, not in
#                             your ~/.config and ~/.local/share
#
# A demo project that is there already is kept as it is (delete its folder for a fresh one).
# BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-viewer}
case "$what" in
  viewer | creator | cover) shift $(($# > 0 ? 1 : 0)) ;;
  -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: scripts/demo.sh [viewer|creator|cover]" >&2; exit 2 ;;
esac

bash scripts/setup-deps.sh build

build=$(realpath -m "${BUILD_DIR:-build}")
mkdir -p "$build"
log="$build/demo-build.log"
echo "Building the suite and its demo (the first time about 2 minutes on 4 cores; output in $(realpath --relative-base=. "$log"))"
if ! BUILD_DIR="$build" TARGETS=demo bash scripts/build.sh >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; all of its output is in $log" >&2
  exit 1
fi

show() { realpath --relative-base=. "$1"; }
disc="$build/demo"
creator="$build/creator/LumerandoCreator"
project="$build/creator/Projects/Lumerando Demo"
cover="$build/cover/Etuidruck"
pictures="$build/demo-cover"
home="$build/demo-home"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<EOF
No display found. The demo is ready; start on a desktop:
  $(show "$disc")/Lumerando                (the viewer on the demo disc)
  $(show "$creator") "$(show "$project")"
  $(show "$cover") $(show "$pictures")/Vorderseite.jpg $(show "$pictures")/Rueckseite.jpg
or scripts/demo.sh [creator|cover] there.
EOF
  exit 1
fi

case "$what" in
  viewer)
    echo "Starting the viewer on the demo disc $(show "$disc")/ (Esc quits). Then try the others:"
    echo "  scripts/demo.sh creator   the creator, with the demo as a finished project in its list"
    echo "  scripts/demo.sh cover     the cover designer with the demo's front and back pictures (its settings kept in $(show "$home")/)"
    exec "$disc/Lumerando"
    ;;
  creator)
    [ $# -gt 0 ] || set -- "$project"
    echo "Starting the creator; its projects are in $(show "$build/creator/Projects")/, the demo project is chosen"
    exec "$creator" "$@"
    ;;
  cover)
    # Settings and templates of this try go below the build folder, and the picture folder
    # the cover designer starts in is the demo's.
    mkdir -p "$home/config" "$home/data"
    printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" >"$home/config/user-dirs.dirs"
    echo "Starting the cover designer with $(show "$pictures")/Vorderseite.jpg and Rueckseite.jpg; its settings for the demo are kept in $(show "$home")/"
    exec env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      "$cover" "$pictures/Vorderseite.jpg" "$pictures/Rueckseite.jpg"
    ;;
esac
