#!/usr/bin/env bash
# Installs what building, running and testing the suite needs on Debian 12.
# Usage: scripts/setup-deps.sh [build|test|package]   (test adds the tools the tests use,
# package the tools that make and check the Debian package; the tests check it too)
set -euo pipefail

build_pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins xdg-utils qt6-translations-l10n
  libjpeg62-turbo-dev libpng-dev libtiff-dev libwebp-dev libgif-dev zlib1g-dev libgl-dev patchelf libisofs-dev
  librsvg2-bin libcups2-dev
)
package_pkgs=(dpkg-dev file lintian appstream desktop-file-utils man-db)
test_pkgs=(
  xvfb x11-utils xdotool xauth adwaita-icon-theme
  imagemagick graphicsmagick netpbm libtiff-tools ghostscript
  clang-14 libclang-rt-14-dev libbenchmark-dev debootstrap xorriso
  fuse3 libfuse3-dev
  cups-daemon cups-client cups-filters poppler-utils
  feh openbox libxtst-dev
)

pkgs=("${build_pkgs[@]}")
[ "${1:-build}" = test ] && pkgs+=("${test_pkgs[@]}" "${package_pkgs[@]}")
[ "${1:-build}" = package ] && pkgs+=("${package_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
