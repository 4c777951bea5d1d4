#!/usr/bin/env bash
# Makes a self-contained viewer folder: the program, every shared library it needs beyond
# a base Debian desktop, and the Qt plugins it loads, all found relative to the program.
# Usage: scripts/bundle-viewer.sh <Lumerando binary> <output folder>
set -euo pipefail
exe=$1
out=$2
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)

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

rm -rf "$out"
mkdir -p "$out/lib" "$out/plugins/platforms" "$out/plugins/imageformats" "$out/plugins/xcbglintegrations"
install -m 755 "$exe" "$out/Lumerando"
strip --strip-unneeded "$out/Lumerando"
install -m 644 "$qt_plugins/platforms/libqxcb.so" "$out/plugins/platforms/"
[ -f "$qt_plugins/imageformats/libqico.so" ] && install -m 644 "$qt_plugins/imageformats/libqico.so" "$out/plugins/imageformats/"
[ -f "$qt_plugins/xcbglintegrations/libqxcb-glx-integration.so" ] &&
  install -m 644 "$qt_plugins/xcbglintegrations/libqxcb-glx-integration.so" "$out/plugins/xcbglintegrations/"

# Collect the libraries the program and the plugins need, following each library's own
# needs, but not into the system's libraries: what they need comes with them.
declare -A where=() seen=()
for f in "$out/Lumerando" "$out"/plugins/*/*.so; do
  while read -r name path; do where[$name]=$path; done < <(ldd "$f" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
done
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }
queue=("$out/Lumerando" "$out"/plugins/*/*.so)
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  for name in $(needed "$f"); do
    is_system_lib "$name" && continue
    [ -n "${seen[$name]:-}" ] && continue
    seen[$name]=1
    path=${where[$name]:-}
    if [ -z "$path" ]; then echo "missing library: $name (needed by $f)" >&2; exit 1; fi
    cp -L "$path" "$out/lib/$name"
    chmod 644 "$out/lib/$name"
    queue+=("$out/lib/$name")
  done
done

# The program searches its own lib folder first (DT_RPATH also covers libraries loaded by
# libraries and plugins); the plugins find theirs the same way.
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$out/Lumerando"
for p in "$out"/plugins/*/*.so; do patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$p"; done
for l in "$out"/lib/*.so*; do patchelf --force-rpath --set-rpath '$ORIGIN' "$l"; done

# Qt's own German texts (key names such as "Strg+O", the edit fields' context menus).
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)
if [ -f "$qt_translations/qtbase_de.qm" ]; then
  mkdir -p "$out/translations"
  install -m 644 "$qt_translations/qtbase_de.qm" "$out/translations/"
else
  echo "missing Qt's German translation qtbase_de.qm (package qt6-translations-l10n)" >&2
  exit 1
fi

cat > "$out/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = plugins
CONF
echo "Viewer folder: $out ($(du -sh "$out" | cut -f1))"
