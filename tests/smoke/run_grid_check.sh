#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source, lets the grid panel
# show the preset recalled at start-up (an amp feeding a delay, and a cabinet), clicks a cell the
# way the mouse would, and checks that the click selected it (the selection message reached a
# listener) before the window is snapshotted with that block selected.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
start_on_bank "$exe" "$work" "$work/Smoke Bank.syx"

export ORVO_QUIT_AFTER_MS=4000
export ORVO_GRID_CLICK=1
export ORVO_SNAPSHOT="$work/grid.png"
run_windowed "$exe" "$work/out.txt"
[ -s "$ORVO_SNAPSHOT" ] || { echo "no snapshot of the main window was written"; exit 1; }

counts=$(sed -n 's/^Orvo-Edit: grid blocks \([0-9]*\), cables \([0-9]*\)$/\1 \2/p' "$work/out.txt")
read -r blocks cables <<< "${counts:-0 0}"
[ "$blocks" -eq 48 ] || { echo "the grid does not show 48 cells (${counts:-no report})"; exit 1; }
[ "$cables" -ge "${ORVO_MIN_CABLES:-1}" ] || { echo "the grid shows fewer cables than expected"; exit 1; }

clicked=$(sed -n 's/^Orvo-Edit: grid click on block \([0-9]*\) .*/\1/p' "$work/out.txt")
[ -n "$clicked" ] || { echo "no cell was clicked"; exit 1; }
grep -q '^Orvo-Edit: grid message Message_GridFilterSelected_' "$work/out.txt" \
  || { echo "the click sent no selection message"; exit 1; }
grep -q "^Orvo-Edit: grid selected block $clicked\$" "$work/out.txt" \
  || { echo "the clicked block $clicked is not the model's selection"; exit 1; }

echo "grid check passed: $blocks cells, $cables cables, block $clicked selected, snapshot $ORVO_SNAPSHOT"
