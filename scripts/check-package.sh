#!/usr/bin/env bash
# Checks the Debian package for real, as a user would meet it: in a fresh minimal Debian 12
# system in a folder (debootstrap), the package is installed with apt, which has to resolve
# its dependencies from the archive; each program is started under Xvfb until its main window
# shows (the viewer from a project folder it was copied into, as the creator does); nothing
# may be written below /usr meanwhile; then the package is purged with the dependencies it
# brought, and nothing of it may stay. Prints what it saw; screenshots go to the output folder.
#
# Needs root and Debian's archive. The untouched base system is kept in
# ${CHECK_ROOT:-/var/tmp/lum-pkgcheck}/base and copied afresh for every run.
# Usage: scripts/check-package.sh [package.deb]   (default: the newest from scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
work=${CHECK_ROOT:-/var/tmp/lum-pkgcheck}
mirror=${CHECK_MIRROR:-http://deb.debian.org/debian}
security=${CHECK_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
out=$(realpath -m "${CHECK_OUTPUT:-build-deb/package-check}")

[ "$(id -u)" -eq 0 ] || { echo "check-package.sh needs root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup-deps.sh test)" >&2; exit 1; }
done

deb=${1:-}
if [ -z "$deb" ]; then
  [ -n "$(ls build-deb/package/*.deb 2>/dev/null)" ] || bash scripts/package.sh
  deb=$(ls -t build-deb/package/*.deb | head -n1)
fi
deb=$(realpath "$deb")
makedemo=${CHECK_MAKEDEMO:-$(dirname "$(dirname "$deb")")/tools/makedemo}
[ -x "$makedemo" ] || { echo "no demo disc maker at $makedemo (set CHECK_MAKEDEMO)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out" "$work"
base="$work/base"
root="$work/root"

say() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

# Everything mounted below the test system, deepest first. Nothing is ever removed while
# anything is mounted there: the system's /dev is bound into it.
mounted_below() { awk -v r="$1/" 'index($2 "/", r) == 1 { print $2 }' /proc/self/mounts | sort -r; }
unmount_all() {
  local m
  for m in $(mounted_below "$root"); do umount "$m" 2>/dev/null || umount -l "$m"; done
  [ -z "$(mounted_below "$root")" ]
}
remove_root() {
  unmount_all || { echo "still mounted below $root, not removing it" >&2; return 1; }
  rm -rf --one-file-system "$root"
}

xvfb_pid= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  unmount_all || true
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ------------------------------------------------------------------ a fresh system
if [ ! -x "$base/bin/sh" ]; then
  say "making the base system (debootstrap, minbase, bookworm)"
  rm -rf "$base.new"
  debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log" >&2; fail "debootstrap"; }
  mv "$base.new" "$base"
fi
[ -d "$root" ] && remove_root
cp -a "$base" "$root"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
if in_root dpkg-query -W 'libqt6*' >/dev/null 2>&1; then fail "the fresh system already has Qt"; fi

# Every path of the system, leaving out what changes by itself (logs, apt's lists and caches,
# the test's own mounts).
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run -o -path ./var/log \
      -o -path ./var/cache/apt -o -path ./var/lib/apt/lists -o -path ./var/cache/debconf -o -path ./var/lib/dpkg \) -prune \
      -o -print | LC_ALL=C sort)
}
snapshot >"$out/before.txt"

# ------------------------------------------------------------------ install with apt
say "installing $(basename "$deb") with apt"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt-get update"; }
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >"$out/packages-before.txt"
packages_before=$(grep -c . "$out/packages-before.txt")
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "/tmp/$(basename "$deb")" >>"$out/apt.log" 2>&1 ||
  { tail -n 30 "$out/apt.log" >&2; fail "apt-get install"; }
packages_after=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
in_root dpkg-query -W -f='${Status}\n' lumerando | grep -q 'install ok installed' || fail "lumerando is not installed"
in_root dpkg -L lumerando >"$out/files.txt"
echo "installed: lumerando $(in_root dpkg-query -W -f='${Version}' lumerando) and $((packages_after - packages_before - 1)) packages it depends on"
# Qt's German texts: the installed programs take the system's, the viewer brings its own.
for qm in usr/share/qt6/translations/qtbase_de.qm usr/lib/lumerando/*/translations/qtbase_de.qm; do
  compgen -G "$root/$qm" >/dev/null || fail "no /$qm"
done

# ------------------------------------------------------------------ the programs
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$out/display" 2>/dev/null || true)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display"

# The desktop's opener, replaced by one that notes what it was asked to open, and its
# association table, which knows an application for everything.
mkdir -p "$root/usr/local/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>/tmp/opened\n' >"$root/usr/local/bin/xdg-open"
printf '#!/bin/sh\necho browser.desktop\n' >"$root/usr/local/bin/xdg-mime"
chmod 755 "$root/usr/local/bin/xdg-open" "$root/usr/local/bin/xdg-mime"
touch "$out/stamp"
sleep 1

# start <name> <title regex> <command…>: starts the command in the test system and waits for
# a visible window whose caption matches; prints the caption and size, keeps a screenshot.
start() {
  local name=$1 title=$2
  shift 2
  # Started directly, not through a function: the process waited for and ended is the program.
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root LANG=C.UTF-8 \
    XDG_RUNTIME_DIR=/tmp/runtime-root DISPLAY="$DISPLAY" "$@" >"$out/$name.log" 2>&1 &
  program_pid=$!
  local window=
  for _ in $(seq 60); do
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || { cat "$out/$name.log" >&2; fail "$name ended before its window showed"; }
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
  done
  [ -n "$window" ] || { cat "$out/$name.log" >&2; fail "$name: no window \"$title\""; }
  sleep 1
  import -window root "$out/$name.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "window seen: $name: \"$(xdotool getwindowname "$window")\" ${WIDTH}x${HEIGHT}; screenshot $out/$name.png"
  active_window=$window
}
stop() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  for _ in $(seq 20); do
    [ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ] && return
    sleep 0.25
  done
  fail "windows still open after the program ended"
}
mkdir -p "$root/tmp/runtime-root"
chmod 700 "$root/tmp/runtime-root"

say "starting the programs"
start creator '^Lumerando Creator - Schritt 1 von 5$' /usr/bin/LumerandoCreator
stop
[ -d "$root/root/Documents/Lumerando Projects" ] || fail "the creator made no project store in the documents folder"
echo "creator's project store: /root/Documents/Lumerando Projects"

start cover '^Etuidruck von Tesmarin' /usr/bin/Etuidruck
# Hilfe > Hilfe hands the help page to the desktop's opener.
xdotool windowfocus --sync "$active_window" 2>/dev/null || true
xdotool key alt+i
sleep 0.5
xdotool key h
for _ in $(seq 20); do [ -s "$root/tmp/opened" ] && break; sleep 0.25; done
help=$(head -n1 "$root/tmp/opened" 2>/dev/null || true)
[ -n "$help" ] && [ -f "$root$help" ] || fail "the cover designer opened no help page it has (asked for: '${help}')"
echo "cover designer's help page: $help"
stop

# The viewer as the creator puts it into a project: the program and what lies beside it.
"$makedemo" "$root/root/Demo" >/dev/null 2>&1 || fail "makedemo"
rm -f "$root/root/Demo/Lumerando"
viewer_files=$(cd "$root/usr/lib/lumerando" && ls -A | grep -v '^LumerandoCreator$')
for f in $viewer_files; do cp -a "$root/usr/lib/lumerando/$f" "$root/root/Demo/"; done
start viewer ' - ' /root/Demo/Lumerando
centre=$(convert "$out/viewer.png" -crop 1x1+960+600 -format '%[fx:int(255*r+255*g+255*b)]' info: 2>/dev/null || echo 0)
[ "${centre:-0}" -gt 30 ] || fail "the viewer shows no picture; see $out/viewer.png"
stop

rm -f "$root/usr/local/bin/xdg-open" "$root/usr/local/bin/xdg-mime"
written=$(cd "$root" && find usr -newer "$out/stamp" \( -type f -o -type l \) 2>/dev/null)
[ -z "$written" ] || fail "written below /usr at run time: $written"
echo "nothing written below /usr while the programs ran"

# ------------------------------------------------------------------ removal
say "purging lumerando and what it brought"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y --autoremove lumerando >>"$out/apt.log" 2>&1 ||
  { tail -n 30 "$out/apt.log" >&2; fail "apt-get purge"; }
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >"$out/packages-after.txt"
echo "packages: $packages_before before, $packages_after with lumerando, $(grep -c . "$out/packages-after.txt") after purging it with --autoremove"
# apt keeps what packages of the base system recommend or suggest; those came with the
# package's dependencies, so they go too, and the system is as it was before.
kept=$(LC_ALL=C comm -13 "$out/packages-before.txt" "$out/packages-after.txt" | tr '\n' ' ')
if [ -n "$kept" ]; then
  echo "kept by apt as recommended or suggested by the base system, purged now: $kept"
  # shellcheck disable=SC2086
  in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y --autoremove $kept >>"$out/apt.log" 2>&1 ||
    { tail -n 30 "$out/apt.log" >&2; fail "apt-get purge of the kept packages"; }
fi
rm -rf "$root/tmp/runtime-root" "$root/tmp/opened" "$root/root/Demo"
snapshot >"$out/after.txt"
LC_ALL=C comm -13 "$out/before.txt" "$out/after.txt" >"$out/new-paths.txt"
stayed=
while IFS= read -r f; do
  [ -d "$root$f" ] && continue
  [ -e "$root$f" ] || [ -L "$root$f" ] && stayed+="$f"$'\n'
done <"$out/files.txt"
[ -z "$stayed" ] || fail "files of the package stayed: $stayed"
# What the runs made in the user's home is the user's (no package removes that); anything
# else of ours anywhere in the system is a leftover.
ours=$(grep -iE 'lumerando|etuidruck|tesmarin|varenta' "$out/new-paths.txt" | grep -v '^\./root/' || true)
[ -z "$ours" ] || fail "left after purging: $ours"
echo "removal clean: none of the package's $(grep -c . "$out/files.txt") paths stayed, nothing of it elsewhere"
grep '^\./root/' "$out/new-paths.txt" | grep -E '/(Lumerando Projects|Tesmarin)$' | sed 's|^\./|  user data, kept as by any package: /|' || true
others=$(grep -v '^\./root/' "$out/new-paths.txt" || true)
echo "other paths new since before the install: ${others:-none}"
echo "package: $(basename "$deb") $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") bytes), installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "OK"
