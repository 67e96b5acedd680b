#!/usr/bin/env bash
# A first start in a virtual display: the workspace window comes before the editor is built,
# is drawn and snapshotted, then closed as Escape closes it; the program goes on, makes the
# default workspace and quits through its normal path.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_QUIT_AFTER_MS=1500
export ORVO_FIRST_START_SNAPSHOT="$work/first-start.png"
export ORVO_SNAPSHOT="$work/main-window.png"

run_windowed "$exe" "$work/out.txt"

grep -q '^Orvo-Edit: first-start window "Workspace Settings\.\.\." ' "$work/out.txt" \
  || { echo "the first-start window was not shown"; exit 1; }
[ -s "$ORVO_FIRST_START_SNAPSHOT" ] || { echo "no snapshot of the first-start window was written"; exit 1; }
[ -s "$ORVO_SNAPSHOT" ] || { echo "the editor was not built after the first-start window"; exit 1; }
[ -d "$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks" ] || { echo "the default workspace was not made"; exit 1; }

echo "first-start check passed: window drawn ($(stat -c %s "$ORVO_FIRST_START_SNAPSHOT") bytes)"
