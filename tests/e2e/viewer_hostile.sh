#!/usr/bin/env bash
# The viewer on discs made by a hostile producer, under a real X server.
#
#   viewer_hostile.sh <Lumerando binary> <hostile_disc binary> <output folder> [case...]
#
# One disc per attack (hostile_disc makes them: FIFOs, links to devices, sparse files,
# pictures at the reader's pixel limit, a million patterns, 20,000 series, looping
# PostScript, addresses that try to smuggle in more than an address). For each disc the
# viewer is started from it and must show its first window (the main window, or the error
# box where the disc cannot be used) within the case's time, survive the keys of the case,
# keep its peak memory within the case's bound, and end within a few seconds of Esc (Enter
# on an error box). Addresses are handed to the real xdg-open with a fake mail and file
# handler that records what reaches it; EPS pictures are rendered with TMPDIR pointing at an
# empty folder that must stay empty.
#
# With HOSTILE_MEASURE=1 nothing fails: the table of what happened is printed (used to
# measure a program before a change). Every wait is bounded; everything started is ended.
set -uo pipefail

viewer=$(realpath "$1")
maker=$(realpath "$2")
out=$(realpath -m "$3")
shift 3
measure=${HOSTILE_MEASURE:-0}
screen_w=1280
screen_h=1024
# Esc (Enter on an error box) until the window is gone, and until the process has ended (the
# latter includes the kernel taking back the memory of a picture at the pixel limit).
gone_bound_ms=1500
quit_bound_ms=5000

rm -rf "$out"
mkdir -p "$out"

xvfb_pid= viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill -9 "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$viewer_pid" ] && wait "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

die() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xdg-open xdg-mime; do
  command -v "$tool" >/dev/null || die "$tool is missing"
done

now_ms() { date +%s%3N; }

# ------------------------------------------------------------------ X server
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$out/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb ended: $(cat "$out/xvfb.log")"
  sleep 0.1
done
[ -n "$display" ] || die "Xvfb did not report a display"
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# ------------------------------------------------------------------ fake handlers
# The desktop's opener is the real xdg-open; what it hands on lands in handler.log. It
# serves e-mail addresses and plain text, so that a file address that got through would be
# recorded as well.
xdg="$out/xdg"
mkdir -p "$xdg/config" "$xdg/data/applications"
cat >"$xdg/handler" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$xdg/handler.log"
EOF
chmod +x "$xdg/handler"
cat >"$xdg/data/applications/fakehandler.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$xdg/handler %u
MimeType=x-scheme-handler/mailto;text/plain;
EOF
printf '[Default Applications]\nx-scheme-handler/mailto=fakehandler.desktop\ntext/plain=fakehandler.desktop\n' \
  >"$xdg/config/mimeapps.list"

# ------------------------------------------------------------------ helpers
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
has_window() { # kind
  case $1 in
    main) [ -n "$(visible '^Feindlich - ')" ] ;;
    error) [ -n "$(visible '^Lumerando - Fehler$')" ] ;;
    logo) [ -n "$(visible '^Feindlich$')" ] && [ -z "$(visible '^Feindlich - ')" ] ;;
    info) [ -n "$(visible '^Informationen$')" ] ;;
    *) return 1 ;;
  esac
}
wait_window() { # kind, bound in ms; prints the time taken, fails when the viewer ends
  local end=$(($(now_ms) + $2)) start=$(now_ms)
  while [ "$(now_ms)" -lt "$end" ]; do
    has_window "$1" && { echo $(($(now_ms) - start)); return 0; }
    kill -0 "$viewer_pid" 2>/dev/null || { echo ended; return 1; }
    sleep 0.05
  done
  echo timeout
  return 1
}
focus_top() {
  local id
  id=$(xdotool search --onlyvisible --name '.' 2>/dev/null | tail -n1)
  [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null
}
mib() { awk -v k="$1" '$1 == k":" { printf "%d", $2 / 1024 }' "/proc/$viewer_pid/status" 2>/dev/null; }

results=()
failures=()
record() { results+=("$(printf '%-14s %-10s %-8s %-9s %-8s %-8s %-6s %s' "$@")"); }

# run_case name first-window window-bound-ms peak-bound-mib rss-bound-mib keys...
# keys: xdotool key names, "wait:<kind>" for a window, "sleep:<s>", "check:<function>".
run_case() {
  local name=$1 first=$2 window_bound=$3 peak_bound=$4 rss_bound=$5
  shift 5
  local disc="$out/$name/disc" tmp="$out/$name/tmp" log="$out/$name/viewer.log"
  mkdir -p "$tmp"
  mkdir -m 700 -p "$out/$name/runtime"
  if ! "$maker" "$name" "$disc" >"$out/$name/maker.log" 2>&1; then
    failures+=("$name: the disc could not be made ($(cat "$out/$name/maker.log"))")
    return
  fi
  cp "$viewer" "$disc/Lumerando" || die "cannot copy the viewer"
  rm -f "$xdg/handler.log"
  local problems=()
  # An address-space cap keeps a runaway reader from taking the machine down with it.
  (cd "$disc" && ulimit -v $((8 * 1024 * 1024)) &&
    exec env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION QT_QPA_PLATFORM=xcb TMPDIR="$tmp" \
      XDG_CONFIG_HOME="$xdg/config" XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data:/usr/share" \
      XDG_RUNTIME_DIR="$out/$name/runtime" HOME="$out/$name" ./Lumerando) >"$log" 2>&1 &
  viewer_pid=$!
  local t_window
  t_window=$(wait_window "$first" "$window_bound") || problems+=("no $first window ($t_window)")
  local step
  for step in "$@"; do
    kill -0 "$viewer_pid" 2>/dev/null || break
    case $step in
      wait:*) local w; w=$(wait_window "${step#wait:}" 10000) || problems+=("no ${step#wait:} window ($w)") ;;
      sleep:*) sleep "${step#sleep:}" ;;
      check:*) local c; c=$("${step#check:}" "$name" "$tmp") || problems+=("$c") ;;
      *) focus_top; xdotool key "$step" ;;
    esac
  done
  local peak=- rss=- t_gone=- t_quit=- rc=-
  if kill -0 "$viewer_pid" 2>/dev/null; then
    peak=$(mib VmHWM)
    rss=$(mib VmRSS)
    focus_top
    local start
    start=$(now_ms)
    if has_window error; then xdotool key Return; else xdotool key Escape; fi
    local end=$((start + 20000))
    # First the window goes (what the user sees), then the process.
    while [ "$(now_ms)" -lt "$end" ] && kill -0 "$viewer_pid" 2>/dev/null &&
      [ -n "$(visible '^Feindlich')$(visible '^Lumerando - Fehler$')" ]; do sleep 0.02; done
    [ "$(now_ms)" -lt "$end" ] && t_gone=$(($(now_ms) - start))
    while kill -0 "$viewer_pid" 2>/dev/null && [ "$(now_ms)" -lt "$end" ]; do sleep 0.02; done
    if kill -0 "$viewer_pid" 2>/dev/null; then
      t_quit=timeout
      kill -9 "$viewer_pid" 2>/dev/null
    else
      t_quit=$(($(now_ms) - start))
    fi
    wait "$viewer_pid" 2>/dev/null
    rc=$?
    [ "$t_gone" != - ] && [ "$t_gone" -le "$gone_bound_ms" ] || problems+=("window still there $t_gone ms after Esc")
    [ "$t_quit" != timeout ] && [ "$t_quit" -le "$quit_bound_ms" ] || problems+=("process still there $t_quit ms after Esc")
    [ -n "$peak" ] && [ "$peak" -le "$peak_bound" ] || problems+=("peak memory $peak MiB above $peak_bound MiB")
    [ -n "$rss" ] && [ "$rss" -le "$rss_bound" ] || problems+=("memory kept $rss MiB above $rss_bound MiB")
  else
    wait "$viewer_pid" 2>/dev/null
    rc=$?
    problems+=("the viewer ended by itself (exit code $rc)")
  fi
  viewer_pid=
  [ -z "$(ls -A "$tmp")" ] || problems+=("files left in TMPDIR: $(ls -A "$tmp" | tr '\n' ' ')")
  local verdict=ok
  ((${#problems[@]})) && verdict="${problems[*]}"
  record "$name" "$t_window" "$t_gone" "$t_quit" "$peak" "$rss" "$rc" "$verdict"
  ((${#problems[@]})) && failures+=("$name: ${problems[*]}")
}

# ------------------------------------------------------------------ checks
# Only the address and the subject reach the mail program: one '?', no '&' of the disc's.
mail_only_address_and_subject() {
  local i
  for i in $(seq 50); do [ -s "$xdg/handler.log" ] && break; sleep 0.1; done
  local got
  got=$(cat "$xdg/handler.log" 2>/dev/null)
  echo "mail program got: ${got:-nothing}" >"$out/$1/handler.txt"
  [ -n "$got" ] || { echo "nothing reached the mail program"; return 1; }
  local query=${got#*\?}
  [[ "$got" == mailto:* && "$query" == subject=Frage%20%26%20Antwort && "$query" != *\?* ]] ||
    { echo "the mail program got more than address and subject: $got"; return 1; }
}
nothing_opened() {
  sleep 1.5
  [ ! -s "$xdg/handler.log" ] || { echo "opened: $(tr '\n' ' ' <"$xdg/handler.log")"; return 1; }
}
temp_empty_while_rendering() {
  sleep 1
  local n
  n=$(find "$2" -mindepth 1 | wc -l)
  [ "$n" -eq 0 ] || { echo "files in TMPDIR while rendering: $(find "$2" -mindepth 1 | tr '\n' ' ')"; return 1; }
}

# ------------------------------------------------------------------ the table
# A first window within a few seconds (the large pictures: their one fitted decode); peak
# memory and the memory still held at the end. The pixel-limit series may be decoding its
# next picture (a gigabyte, one at a time) when Esc comes.
# case            first  window-ms  peak-MiB  rss-MiB  keys
declare -A table=(
  [dat-fifo]="error 4000 300 300"
  [dat-devzero]="error 4000 300 300"
  [dat-sections]="main 4000 600 600"
  [mask-million]="main 4000 300 300"
  [mask-distinct]="main 4000 300 300"
  [text-fifo]="main 4000 300 300 F12 wait:info Escape"
  [text-devzero]="main 4000 300 300 F12 wait:info Escape"
  [text-1g-nul]="main 4000 300 300 F12 wait:info Escape"
  [text-30mb]="main 4000 300 300 F12 wait:info Escape"
  [eps-loop]="main 4000 300 300 check:temp_empty_while_rendering Right Right Right Right Right"
  [pixel-limit]="main 4000 1600 1600 Right sleep:0.3 Right sleep:0.3 Left"
  [sparse-jpg]="main 4000 300 300"
  [logo-huge]="logo 8000 1600 300 wait:main"
  [icon-huge]="main 4000 1600 300"
  [mail-attach]="main 4000 300 300 F10 check:mail_only_address_and_subject"
  [homepage-file]="main 4000 300 300 F9 wait:error check:nothing_opened Return"
)

selected=("$@")
((${#selected[@]})) || mapfile -t selected < <("$maker" --list)
for name in "${selected[@]}"; do
  expected=${table[$name]:-}
  [ -n "$expected" ] || die "no expectations for case $name"
  echo "== $name"
  # shellcheck disable=SC2086
  run_case "$name" $expected
  echo "${results[-1]}"
done

{
  printf '%-14s %-10s %-8s %-9s %-8s %-8s %-6s %s\n' case window-ms gone-ms quit-ms peak-MiB rss-MiB exit verdict
  printf '%s\n' "${results[@]}"
} | tee "$out/table.txt"

if [ "$measure" != 1 ] && ((${#failures[@]})); then
  printf 'FAIL: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "table in $out/table.txt"
