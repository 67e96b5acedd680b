#!/usr/bin/env bash
# Installs what is needed, builds Orvo-Edit and starts it (in a virtual display when there is none).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exe="${ORVO_BUILD_DIR:-$root/build}/Orvo-Edit"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Orvo-Edit under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "$@"
fi
exec "$exe" "$@"
