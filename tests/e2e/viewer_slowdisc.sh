#!/usr/bin/env bash
# The viewer started again and again from a slow medium must take keys every time.
#
#   viewer_slowdisc.sh <disc viewer binary> <makedemo binary> <fusedisc binary> <output folder> <runtime folder name> [starts] [delay ms]
#
# Builds the self-contained viewer folder onto a demo disc and serves it through FUSE
# (fusedisc) with a delay before every request, so that the start's early worker reads the
# disc slowly and the order of the threads is the one a CD or stick gives. Each start must
# show its first picture, go on to the next one on Right and end on Ctrl+Q with exit code 0,
# and the viewer must never report that its application object was made on the wrong
# thread (that start would ignore every key). Needs root for the FUSE mount; exits 77
# (skipped) where the machine offers no FUSE.
set -uo pipefail

viewer=$(realpath "$1")
makedemo=$(realpath "$2")
fusedisc=$(realpath "$3")
out=$(realpath -m "$4")
runtime=$5
starts=${6:-20}
delay=${7:-2}
src=$(cd "$(dirname "$0")/../.." && pwd)
screen_w=1280
screen_h=1024

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  [ -s "$out/viewer.log" ] && { echo "--- viewer output:" >&2; cat "$out/viewer.log" >&2; }
  exit 1
}
if [ "$(id -u)" -ne 0 ] || [ ! -c /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
  echo "SKIP: needs root, /dev/fuse and fusermount3 to mount the disc"
  exit 77
fi

xvfb_pid= viewer_pid= fuse_pid=
mnt="$out/mnt"
cleanup() {
  [ -n "$viewer_pid" ] && kill -9 "$viewer_pid" 2>/dev/null
  [ -n "$fuse_pid" ] && kill "$fuse_pid" 2>/dev/null
  mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mountpoint -q "$mnt" 2>/dev/null && umount -l "$mnt"
rm -rf "$out"
mkdir -p "$out" "$mnt"
disc="$out/disc"

step "disc with the self-contained viewer, served with ${delay} ms a request"
timeout 60 "$makedemo" "$disc" >"$out/makedemo.log" 2>&1 || fail "makedemo failed"
sed -i 's/^Splashscreen=yes/Splashscreen=no/' "$disc/Lumerando.dat"
bash "$src/scripts/bundle-viewer.sh" "$viewer" "$out/bundle" "$runtime" >"$out/bundle.log" 2>&1 || fail "bundle failed: $(tail -3 "$out/bundle.log")"
cp -a "$out/bundle/." "$disc/" || fail "cannot copy the viewer folder onto the disc"
"$fusedisc" "$disc" "$mnt" -f --delay-ms "$delay" >"$out/fusedisc.log" 2>&1 &
fuse_pid=$!
for _ in $(seq 100); do mountpoint -q "$mnt" && break; sleep 0.1; done
mountpoint -q "$mnt" || { cat "$out/fusedisc.log"; echo "SKIP: FUSE mount refused here"; exit 77; }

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

visible_names() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null; }
has_main() { visible_names | grep -q -- ' - '; }
area_diff() {
  compare -metric AE -crop "${screen_w}x$((screen_h - 200))+0+200" "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}
runtime_dir=$(mktemp -d)
for i in $(seq "$starts"); do
  echo 1 >/proc/sys/vm/drop_caches 2>/dev/null
  t0=$(date +%s%N)
  (cd "$mnt" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" ./Lumerando) >"$out/viewer.log" 2>&1 &
  viewer_pid=$!
  end=$((SECONDS + 60))
  until has_main; do
    kill -0 "$viewer_pid" 2>/dev/null || fail "start $i: the viewer ended before its window"
    [ $SECONDS -lt $end ] || fail "start $i: no main window"
    sleep 0.05
  done
  shown_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  sleep 0.7
  import -window root "$out/a.png"
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name ' - ' | head -n1)" 2>/dev/null
  xdotool key Right
  changed=0
  for _ in $(seq 50); do
    sleep 0.1
    import -window root "$out/b.png"
    [ "$(area_diff a b)" -gt 1000 ] && { changed=1; break; }
  done
  [ "$changed" = 1 ] || fail "start $i: Right did not reach the main window"
  xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$viewer_pid" 2>/dev/null && fail "start $i: Ctrl+Q did not end the viewer"
  wait "$viewer_pid"
  rc=$?
  viewer_pid=
  [ "$rc" -eq 0 ] || fail "start $i: exit code $rc"
  grep -q 'not created in the main() thread' "$out/viewer.log" && fail "start $i: application object on the wrong thread"
  echo "start $i: window after ${shown_ms} ms, Right and Ctrl+Q answered"
done
echo "OK: $starts starts from the slow disc, each answering Right and Ctrl+Q"
