#!/usr/bin/env bash
# The real print path: a CUPS server of our own (configuration, spool and socket in a
# temporary folder, no system service, no network port) with two PDF-writing queues that go
# through the ordinary CUPS filter chain, one of them a printer with hardware margins. Every
# layout is printed, normally and as a test print, through the program's command line; each
# PDF the queue writes is rasterised and measured from the paper's edge. A front printed
# into a PDF file with --output is measured the same way.
#
# A print stopped from its progress window is taken back out of the queue.
#
# print_path.sh ETUIDRUCK PAGECHECK WORKDIR [PRINTSTOP]
set -euo pipefail
etui=$1 pagecheck=$2 work=$3 printstop=${4:-}
raster_dpi=600
# cupsd and lpadmin live in sbin, which not every PATH holds.
export PATH="$PATH:/usr/sbin:/sbin"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
# cupsd refuses overlong socket paths; its own folder lives under a short temporary name.
root=$(mktemp -d /tmp/etui-cups.XXXXXX)
mkdir -p "$root"/{etc,spool,tmp,cache,run,log,out}
# The filters run as the unprivileged CUPS user when we are root.
chmod 0755 "$root"
chmod 1777 "$root/out" "$root/tmp"

cupsd_pid= xvfb_pid= app_pid=
cleanup() {
  for p in $app_pid $xvfb_pid; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; fi
  cp -r "$root/log" "$work/cups-log" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/run
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
FileDevice Yes
CONF
cat >"$root/etc/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# A PPD of a printer that takes PDF after the standard pdftopdf filter, with the given
# resolution and imageable area of A4 (points: left bottom right top).
ppd() { # name dpi left bottom right top
  cat <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "$1.PPD"
*Manufacturer: "Test"
*Product: "(Test $1)"
*ModelName: "Test $1"
*ShortNickName: "Test $1"
*NickName: "Test $1"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *Resolution/Resolution: PickOne
*DefaultResolution: $2dpi
*Resolution $2dpi/$2 dpi: "<</HWResolution[${2/x/ }]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "$3 $4 $5 $6"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
PPD
}
ppd etui-pdf 600 0 0 595 842 >"$root/etui-pdf.ppd"
# Margins of 10 pt left, 30 pt bottom, 20 pt right and 40 pt top: all four differ, so a
# margin taken from the wrong side shows.
# Its resolution differs by axis (600 x 300 dpi), so each axis must take its own.
ppd etui-margins 600x300 10 30 575 802 >"$root/etui-margins.ppd"

cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$root/cups.sock"
# lpstat -r exits 0 either way; only its words tell.
running() { [ -S "$root/cups.sock" ] && lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }
for _ in $(seq 300); do
  running && break
  sleep 0.1
done
if ! running; then
  echo "cupsd did not start"; tail -20 "$root/log/error_log" 2>/dev/null; exit 1
fi
lpadmin -p etui-pdf -E -v "file://$root/out/etui-pdf.pdf" -P "$root/etui-pdf.ppd" 2>/dev/null
lpadmin -p etui-margins -E -v "file://$root/out/etui-margins.pdf" -P "$root/etui-margins.ppd" 2>/dev/null
lpadmin -d etui-pdf 2>/dev/null

# The user's settings start empty: every figure is the program's default.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

convert -size 600x600 xc:'#ffff00' "$work/front.png"
convert -size 900x700 xc:'#00ffff' "$work/back.png"

failed=0
checked=0
wait_idle() { # queue
  for _ in $(seq 300); do
    [ -z "$(lpstat -o "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "queue $1 did not finish its job" >&2
  return 1
}
measure() { # pdf printer_dpi layout flags...
  local pdf=$1 dpi=$2; shift 2
  pdftoppm -r $raster_dpi -singlefile "$pdf" "${pdf%.pdf}"
  if ! "$pagecheck" "${pdf%.pdf}.ppm" $raster_dpi "$dpi" "$@" >"${pdf%.pdf}.txt"; then
    echo "FAILED: $pdf"; grep FAIL "${pdf%.pdf}.txt" | head -20; failed=$((failed + 1))
  else
    tail -1 "${pdf%.pdf}.txt"
  fi
  rm -f "${pdf%.pdf}.ppm"
  checked=$((checked + 1))
}

for queue in etui-pdf:600 etui-margins:600x300; do
  q=${queue%%:*} dpi=${queue##*:}
  for layout in frontback double cd dvd vhs; do
    for mode in normal test; do
      args=(--print --layout "$layout" --printer "$q")
      flags=()
      if [ $mode = test ]; then args+=(--test); flags+=(test); fi
      args+=("$work/front.png" "$work/back.png")
      [ $mode = normal ] && flags+=(front back)
      rm -f "$root/out/$q.pdf"
      if ! "$etui" "${args[@]}"; then
        echo "FAILED: Etuidruck ${args[*]}"; failed=$((failed + 1)); continue
      fi
      wait_idle "$q"
      out="$work/$q-$layout-$mode.pdf"
      if [ ! -s "$root/out/$q.pdf" ]; then
        echo "FAILED: $q wrote nothing for $layout $mode"; failed=$((failed + 1)); continue
      fi
      cp "$root/out/$q.pdf" "$out"
      measure "$out" "$dpi" "$layout" "${flags[@]}"
    done
  done
done

# Stored settings: other margins and sizes, the second front, the double page of two pictures.
store="$XDG_CONFIG_HOME/Tesmarin/Etuidruck.reg"
mkdir -p "$(dirname "$store")"
stored() { # extra lines
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tesmarin\\Etuidruck]\r\n' >"$store"
  printf '"Linker Rand Front"=dword:0000001e\r\n"Oberer Rand Back 2"=dword:0000008c\r\n' >>"$store"
  printf '"Linker Rand Back 2"=dword:00000028\r\n"MKB"=dword:00000009\r\n"MDopW"=dword:000000f0\r\n' >>"$store"
  printf '"Doppelseite oben"=dword:00000014\r\n"DVD links"=dword:00000005\r\n' >>"$store"
  printf '%s\r\n' "$@" >>"$store"
}
run_stored() { # name layout mode
  local name=$1 layout=$2 mode=$3 q=etui-margins dpi=600x300
  local args=(--print --printer $q) flags=()
  [ -n "$layout" ] && args+=(--layout "$layout")
  if [ "$mode" = test ]; then args+=(--test); flags+=(test); else flags+=(front back); fi
  rm -f "$root/out/$q.pdf"
  if ! "$etui" "${args[@]}" "$work/front.png" "$work/back.png"; then
    echo "FAILED: Etuidruck ${args[*]}"; failed=$((failed + 1)); return
  fi
  wait_idle $q
  cp "$root/out/$q.pdf" "$work/stored-$name.pdf"
  measure "$work/stored-$name.pdf" $dpi "${4:-$layout}" "${flags[@]}"
}
stored '"2 Front"=dword:00000001'
run_stored second-front frontback normal
run_stored second-front-test frontback test
stored '"2 Picture"=dword:00000001' '"Double"=dword:00000001'
# No --layout: the stored one.
run_stored two-pictures "" normal double
run_stored two-pictures-test "" test double
stored '"DVD"=dword:00000001'
run_stored dvd "" normal dvd
rm -f "$store"

# A PDF file instead of a printer: no hardware margins, the PDF writer's resolution.
"$etui" --print --layout frontback --output "$work/output-front.pdf" "$work/front.png"
measure "$work/output-front.pdf" 1200 frontback front

# A print stopped after its first picture: the queue holds it (disabled) until the cancel,
# and after the queue goes on again nothing comes out.
if [ -n "$printstop" ]; then
  cupsdisable etui-pdf
  rm -f "$root/out/etui-pdf.pdf"
  if ! "$printstop" etui-pdf "$work/front.png" "$work/back.png"; then
    failed=$((failed + 1))
  fi
  cupsenable etui-pdf
  wait_idle etui-pdf || failed=$((failed + 1))
  sleep 0.5
  if [ -e "$root/out/etui-pdf.pdf" ]; then
    echo "FAILED: the stopped print came out of the queue all the same"; failed=$((failed + 1))
  fi
fi

# The window's own print command and the settings dialog's test print, under a real X server:
# the pictures handed over on the command line, printed with "Dr&ucken" from the menu.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  stored '"SelPrinter"=dword:00000000' '"PrinterName"="etui-margins"'
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=
  for _ in $(seq 100); do
    display=$(tr -dc '0-9' <"$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  win=
  # A start that finds the new X server not yet taking clients is tried again.
  for _attempt in 1 2 3; do
    QT_QPA_PLATFORM=xcb "$etui" "$work/front.png" "$work/back.png" >>"$work/window.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 200); do
      win=$(xdotool search --onlyvisible --name '^Etuidruck von Tesmarin$' 2>/dev/null | head -n1 || true)
      [ -n "$win" ] && break
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$win" ] && break
    kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=
    sleep 1
  done
  window_print() { # name keys...
    local name=$1; shift
    rm -f "$root/out/etui-margins.pdf"
    for k in "$@"; do
      xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$focus" | head -n1 || true)" 2>/dev/null || true
      xdotool key "$k"
      sleep 0.6
    done
    for _ in $(seq 200); do [ -s "$root/out/etui-margins.pdf" ] && break; sleep 0.1; done
    wait_idle etui-margins
    if [ ! -s "$root/out/etui-margins.pdf" ]; then
      echo "FAILED: the window printed nothing for $name"; import -window root "$work/$name.png" 2>/dev/null
      failed=$((failed + 1)); return 1
    fi
    cp "$root/out/etui-margins.pdf" "$work/$name.pdf"
  }
  if [ -z "$win" ]; then
    echo "FAILED: the main window did not appear: $(head -3 "$work/window.log")"; failed=$((failed + 1))
  else
    sleep 1
    focus='^Etuidruck von Tesmarin$'
    if window_print window-print alt+m u; then
      measure "$work/window-print.pdf" 600x300 frontback front back
    fi
    # The settings dialog on its front/back page; Test&druck prints the outlines.
    xdotool windowfocus --sync "$win" 2>/dev/null || true; xdotool key alt+a; sleep 0.5; xdotool key s; sleep 1.5
    focus='^Einstellungen$'
    if window_print settings-test-print alt+d; then
      measure "$work/settings-test-print.pdf" 600x300 frontback test
    fi
    import -window root "$work/settings-dialog.png" 2>/dev/null
  fi
  kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=
  kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
  unset DISPLAY
  rm -f "$store"
fi

# Failures are reported with a German message and a non-zero code.
expect_fail() { # code args...
  local want=$1; shift
  local got=0
  "$etui" "$@" 2>"$work/stderr.txt" || got=$?
  if [ "$got" != "$want" ] || ! grep -q '^Etuidruck: ' "$work/stderr.txt"; then
    echo "FAILED: Etuidruck $* gave $got (wanted $want): $(cat "$work/stderr.txt")"; failed=$((failed + 1))
  fi
}
expect_fail 2 --print --printer kein-solcher-drucker "$work/front.png"
expect_fail 2 --print --layout dreieck
expect_fail 2 --print "$work/missing.png"
echo "no picture" >"$work/text.png"
expect_fail 2 --print --printer etui-pdf "$work/text.png"
expect_fail 1 --print --output "$work/no/such/folder/out.pdf" "$work/front.png"

echo "$checked pages measured, $failed failures"
[ $failed -eq 0 ]
