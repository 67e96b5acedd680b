#!/usr/bin/env bash
# Configures and builds Orvo-Edit and its tests in build/ (or $ORVO_BUILD_DIR), with ORVO_JOBS
# parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVO_BUILD_DIR:-$root/build}"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "${ORVO_JOBS:-$(nproc)}"
