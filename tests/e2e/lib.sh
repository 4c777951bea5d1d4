# What every end-to-end script needs: an X server on a free display, bounded waits,
# screenshots, failure reports and a cleanup that ends everything started. Sourced by the
# scripts in this folder after they have set:
#
#   out       the output folder (screenshots, logs)
#   log       the program's output file
#   what      how messages name the program ("the viewer")
#   more_logs optional array of further output files shown on failure
#
# The program under test runs with its pid in app_pid; a script may define cleanup_more,
# which runs first when the script ends, for what only it starts.

app_pid= xvfb_pid= runtime_dir=
more_logs=()

step() { echo "== $*"; }

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "${log:-}" ] && { echo "--- output of ${what:-the program}:" >&2; cat "$log" >&2; }
  local more
  for more in "${more_logs[@]}"; do
    [ -s "$more" ] && { echo "--- $more:" >&2; cat "$more" >&2; }
  done
  exit 1
}

cleanup() {
  declare -F cleanup_more >/dev/null && cleanup_more
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

need_tools() { # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
  done
}

# A private XDG_RUNTIME_DIR (in runtime_dir) for the program, removed at the end.
make_runtime_dir() {
  runtime_dir=$(mktemp -d)
  chmod 700 "$runtime_dir"
}

# Starts Xvfb with a screen of WIDTHxHEIGHT on a display it picks itself and exports
# DISPLAY once the server answers.
start_xvfb() { # WIDTHxHEIGHT
  step "X server ($1)"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display= _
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
  echo "display $DISPLAY"
}

# Waits up to the seconds for the command to succeed; false when it never did. Fails at
# once when the program under test has ended meanwhile.
wait_for() { # seconds, command...
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid" 2>/dev/null
      fail "${what:-the program} ended early (exit code $?)"
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to the seconds for the program to end, which it must do with exit code 0.
expect_exit() { # seconds, message when it does not end
  local end=$((SECONDS + $1))
  while kill -0 "$app_pid" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "$2"
  wait "$app_pid"
  local rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || fail "${what:-the program} ended with exit code $rc"
}

shot() { import -window root "$out/$1.png" 2>/dev/null || fail "screenshot $1 failed"; echo "screenshot $out/$1.png"; }

# How many pixels differ between two screenshots, within the crop geometry when given.
diff_pixels() { # shot, shot [, WxH+X+Y]
  compare -metric AE ${3:+-crop "$3"} "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}

visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
has_named() { visible_names | grep -qxF -- "$1"; }
lacks_named() { ! has_named "$1"; }
# The visible window of that caption, compared as text (xdotool's patterns miss umlauts).
window_id() { # caption
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return; }
  done
}
# Waits for the window and gives it the keyboard (there is no window manager to do it).
focus() { # caption
  wait_for 15 has_named "$1" || fail "no window \"$1\""
  local id _
  id=$(window_id "$1")
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$id" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && break
    sleep 0.1
  done
  sleep 0.3
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
# A drag with the X server's pointer, in steps as a hand makes it, left held at the target
# (the caller may photograph the drag before `xdotool mouseup 1` drops it).
drag_to() { # from-x from-y to-x to-y
  local sx=$1 sy=$2 tx=$3 ty=$4 i
  xdotool mousemove "$sx" "$sy"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for i in $(seq 1 12); do
    xdotool mousemove $((sx + (tx - sx) * i / 12)) $((sy + (ty - sy) * i / 12))
    sleep 0.08
  done
  sleep 0.3
}
# The window of the caption gets the keyboard, then the keys.
keys_to() { # caption, keys...
  focus "$1"
  shift
  [ $# -eq 0 ] || keys "$@"
}

# ------------------------------------------------------------------ the viewer and its disc
# The viewer's main window is the one whose title holds " - " (label - series).
has_main() { visible_names | grep -q -- ' - '; }
focus_main() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --name ' - ' | head -n1)" 2>/dev/null; }
# Pixels that differ between two screenshots below the main window's header (the picture;
# screen_w and screen_h are the screen's size).
area_diff() { diff_pixels "$1" "$2" "${screen_w}x$((screen_h - 200))+0+200"; }

make_demo_disc() { # makedemo binary, disc folder
  timeout 60 "$1" "$2" >"$out/makedemo.log" 2>&1 || fail "makedemo failed"
}

# The self-contained viewer folder (program and runtime folder) copied onto the disc.
bundle_onto_disc() { # disc viewer binary, runtime folder name, disc folder
  local src
  src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  bash "$src/scripts/bundle-viewer.sh" "$1" "$out/bundle" "$2" >"$out/bundle.log" 2>&1 ||
    fail "bundle failed: $(tail -3 "$out/bundle.log")"
  cp -a "$out/bundle/." "$3/" || fail "cannot copy the viewer folder onto the disc"
}

# A test of a disc served through FUSE: exits 77 (skipped) where the machine offers none;
# otherwise empties the output folder and sets disc (the disc's folder) and mnt (where it is
# mounted); what the mount leaves is ended with the script.
fuse_pid= mnt=
prepare_fuse_disc() {
  if [ "$(id -u)" -ne 0 ] || [ ! -c /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
    echo "SKIP: needs root, /dev/fuse and fusermount3 to mount the disc"
    exit 77
  fi
  mnt="$out/mnt"
  disc="$out/disc"
  cleanup_more() { cleanup_fusedisc; }
  mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt"
  rm -rf "$out"
  mkdir -p "$out" "$mnt"
}
# Serves the disc folder read-only at mnt through fusedisc (in fuse_pid).
mount_fusedisc() { # fusedisc binary, fusedisc options...
  local fusedisc=$1 _
  shift
  "$fusedisc" "$disc" "$mnt" -f "$@" >"$out/fusedisc.log" 2>&1 &
  fuse_pid=$!
  for _ in $(seq 100); do mountpoint -q "$mnt" && break; sleep 0.1; done
  mountpoint -q "$mnt" || { cat "$out/fusedisc.log"; echo "SKIP: FUSE mount refused here"; exit 77; }
}
cleanup_fusedisc() {
  # A viewer hanging on a medium that is gone does not answer TERM.
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$fuse_pid" ] && kill "$fuse_pid" 2>/dev/null
  [ -n "$mnt" ] && mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt" 2>/dev/null
}
