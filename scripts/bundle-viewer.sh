#!/usr/bin/env bash
# Makes the self-contained viewer as it goes on a disc: the program <output>/Lumerando and,
# beside it, one runtime folder with every shared library the program needs beyond a base
# Debian desktop and the Qt plugins it loads, all found relative to the program. The program
# must carry the built-in qt.conf that sends Qt to that folder (the LumerandoDisc target), so
# that nothing else has to lie beside it. Only the program and the runtime folder are replaced
# in the output folder; anything else there stays.
# Usage: scripts/bundle-viewer.sh <program> <output folder> <runtime folder name>
set -euo pipefail
exe=$1
out=$2
runtime=$3
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)

if ! LC_ALL=C grep -qaF "Prefix = $runtime" "$exe"; then
  echo "$exe has no built-in qt.conf for the runtime folder \"$runtime\"" >&2
  exit 1
fi

# What every Debian desktop has and what must come from the machine itself: the C library,
# the graphics driver stack, X client libraries, fonts and audio. Bundling these would break
# on other drivers or configurations.
is_system_lib() {
  case "$1" in
    linux-vdso.so*|ld-linux*|libc.so*|libm.so*|libdl.so*|libpthread.so*|librt.so*|libresolv.so*|libutil.so*) return 0 ;;
    libstdc++.so*|libgcc_s.so*) return 0 ;;
    libGL.so*|libGLX*.so*|libGLdispatch.so*|libEGL.so*|libdrm.so*|libgbm.so*) return 0 ;;
    libX11.so*|libX11-xcb.so*|libxcb.so.1|libXau.so*|libXdmcp.so*|libXext.so*|libXrender.so*) return 0 ;;
    libfontconfig.so*|libfreetype.so*|libexpat.so*|libz.so*|libpng16.so*|libbrotli*.so*) return 0 ;;
    libglib-2.0.so*|libgthread-2.0.so*|libpcre2-8.so*|libdbus-1.so*|libsystemd.so*) return 0 ;;
    libasound.so*|libpulse*.so*) return 0 ;;
    libcap.so*|libgcrypt.so*|libgpg-error.so*|liblzma.so*|liblz4.so*|libzstd.so*|libbsd.so*|libmd.so*) return 0 ;;
  esac
  return 1
}

# Built under temporary names beside the old copy, then swapped in, so that an interrupted run
# leaves the earlier viewer whole.
mkdir -p "$out"
prog_new="$out/.Lumerando.new"
rt_new="$out/.$runtime.new"
rm -rf "$prog_new" "$rt_new"
trap 'rm -rf "$prog_new" "$rt_new"' EXIT
mkdir -p "$rt_new/lib" "$rt_new/plugins/platforms" "$rt_new/plugins/imageformats" "$rt_new/plugins/xcbglintegrations"
install -m 755 "$exe" "$prog_new"
strip --strip-unneeded "$prog_new"
install -m 644 "$qt_plugins/platforms/libqxcb.so" "$rt_new/plugins/platforms/"
[ -f "$qt_plugins/imageformats/libqico.so" ] && install -m 644 "$qt_plugins/imageformats/libqico.so" "$rt_new/plugins/imageformats/"
[ -f "$qt_plugins/xcbglintegrations/libqxcb-glx-integration.so" ] &&
  install -m 644 "$qt_plugins/xcbglintegrations/libqxcb-glx-integration.so" "$rt_new/plugins/xcbglintegrations/"

# Collect the libraries the program and the plugins need, following each library's own
# needs, but not into the system's libraries: what they need comes with them.
declare -A where=() seen=()
for f in "$prog_new" "$rt_new"/plugins/*/*.so; do
  while read -r name path; do where[$name]=$path; done < <(ldd "$f" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
done
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }
queue=("$prog_new" "$rt_new"/plugins/*/*.so)
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  for name in $(needed "$f"); do
    is_system_lib "$name" && continue
    [ -n "${seen[$name]:-}" ] && continue
    seen[$name]=1
    path=${where[$name]:-}
    if [ -z "$path" ]; then echo "missing library: $name (needed by $f)" >&2; exit 1; fi
    cp -L "$path" "$rt_new/lib/$name"
    chmod 644 "$rt_new/lib/$name"
    queue+=("$rt_new/lib/$name")
  done
done

# The program searches the runtime's lib folder first (DT_RPATH also covers libraries loaded
# by libraries and plugins); the plugins find theirs the same way.
patchelf --force-rpath --set-rpath "\$ORIGIN/$runtime/lib" "$prog_new"
for p in "$rt_new"/plugins/*/*.so; do patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$p"; done
for l in "$rt_new"/lib/*.so*; do patchelf --force-rpath --set-rpath '$ORIGIN' "$l"; done

# Qt's own German texts (key names such as "Strg+O", the edit fields' context menus).
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)
if [ -f "$qt_translations/qtbase_de.qm" ]; then
  mkdir -p "$rt_new/translations"
  install -m 644 "$qt_translations/qtbase_de.qm" "$rt_new/translations/"
else
  echo "missing Qt's German translation qtbase_de.qm (package qt6-translations-l10n)" >&2
  exit 1
fi

# The bundled files stay under their own licences: the runtime folder carries them, so that
# every disc does too.
notice=$(mktemp)
printf '%s\n' "Lumerando, the viewer beside this folder, and its runtime." >"$notice"
bash "$(dirname "$0")/../dist/copyright.sh" "$notice" "$out/.Lizenzen.txt" "$rt_new"
rm -f "$notice"
mv "$out/.Lizenzen.txt" "$rt_new/Lizenzen.txt"

rm -rf "$out/$runtime"
mv "$rt_new" "$out/$runtime"
mv -f "$prog_new" "$out/Lumerando"
echo "Viewer: $out/Lumerando and $out/$runtime ($(du -shc "$out/Lumerando" "$out/$runtime" | tail -n1 | cut -f1))"
