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
screen_w=1280
screen_h=1024
log="$out/viewer.log"
what="the viewer"
source "$(dirname "$0")/lib.sh"
prepare_fuse_disc

step "disc with the self-contained viewer, served with ${delay} ms a request"
make_demo_disc "$makedemo" "$disc"
sed -i 's/^Splashscreen=yes/Splashscreen=no/' "$disc/Lumerando.dat"
bundle_onto_disc "$viewer" "$runtime" "$disc"
mount_fusedisc "$fusedisc" --delay-ms "$delay"

start_xvfb "${screen_w}x${screen_h}"

make_runtime_dir
for i in $(seq "$starts"); do
  echo 1 >/proc/sys/vm/drop_caches 2>/dev/null
  t0=$(date +%s%N)
  (cd "$mnt" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime_dir" ./Lumerando) >"$log" 2>&1 &
  app_pid=$!
  end=$((SECONDS + 60))
  until has_main; do
    kill -0 "$app_pid" 2>/dev/null || fail "start $i: the viewer ended before its window"
    [ $SECONDS -lt $end ] || fail "start $i: no main window"
    sleep 0.05
  done
  shown_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  sleep 0.7
  import -window root "$out/a.png"
  focus_main
  xdotool key Right
  changed=0
  for _ in $(seq 50); do
    sleep 0.1
    import -window root "$out/b.png"
    [ "$(area_diff a b)" -gt 1000 ] && { changed=1; break; }
  done
  [ "$changed" = 1 ] || fail "start $i: Right did not reach the main window"
  xdotool key ctrl+q
  expect_exit 5 "start $i: Ctrl+Q did not end the viewer"
  grep -q 'not created in the main() thread' "$out/viewer.log" && fail "start $i: application object on the wrong thread"
  echo "start $i: window after ${shown_ms} ms, Right and Ctrl+Q answered"
done
echo "OK: $starts starts from the slow disc, each answering Right and Ctrl+Q"
