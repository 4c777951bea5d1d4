#!/usr/bin/env bash
# Builds the Debian package of the suite from this source tree in one go: installs what is
# needed, builds the programs with Debian's hardening flags into ${BUILD_DIR:-build-deb}
# (without tests and benchmarks), makes the package with CPack and has lintian check it.
# Prints the package's path and size. Usage: scripts/package.sh [cmake options…]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh package
build_dir=${BUILD_DIR:-build-deb}

# The flags every Debian package is built with (fortified functions, stack protector,
# read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
  -DLUMERANDO_BUILD_TESTS=OFF -DLUMERANDO_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
rm -f "$build_dir"/package/*.deb
(cd "$build_dir" && cpack --config CPackConfig.cmake) >/dev/null
deb=$(ls "$build_dir"/package/*.deb)
lintian --fail-on error,warning "$deb"
echo "Package: $deb ($(du -h "$deb" | cut -f1); installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
