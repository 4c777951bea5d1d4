#!/usr/bin/env bash
# Installs what is needed, builds the creator (with the viewer it puts beside itself) and
# starts it from the build folder. Its projects are kept in build/creator/Projects/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh build
TARGETS=LumerandoCreator bash scripts/build.sh >/dev/null
creator="$(realpath "${BUILD_DIR:-build}")/creator/LumerandoCreator"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. The creator is built; start $creator on a desktop." >&2
  exit 1
fi
echo "Starting the creator ($creator)"
exec "$creator" "$@"
