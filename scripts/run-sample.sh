#!/usr/bin/env bash
# Starts the sample in a window, or runs its headless tour where there is no display.
set -euo pipefail
build=${1:-build}
exe="$build/sample/crvn_sam"
if [ ! -x "$exe" ]; then
  echo "The sample application is not built yet: nothing to start."
  exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
fi
out="$build/tour"
exec "$exe" --headless --tour "$out"
