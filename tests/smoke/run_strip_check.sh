#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source at preset 7, checks
# that the control strip shows that preset's number and name, clicks preset up (preset 8 is
# recalled) and then SAVE (by the bank file's bytes: preset 8's slot holds the editor's preset and
# every other byte is as it was), and snapshots the window.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
start_on_bank "$exe" "$work" "$work/Strip Bank.syx"

export ORVO_QUIT_AFTER_MS=6000
export ORVO_STRIP_CLICK=1
export ORVO_SNAPSHOT="$work/strip.png"
run_windowed "$exe" "$work/out.txt"
[ -s "$ORVO_SNAPSHOT" ] || { echo "no snapshot of the main window was written"; exit 1; }

grep -q '^Orvo-Edit: strip at start shows 7 "Smoke 7 *", current 7$' "$work/out.txt" \
  || { echo "the strip does not show the start-up preset 7"; exit 1; }
grep -q '^Orvo-Edit: strip after up shows 8 "Smoke 8 *", current 8$' "$work/out.txt" \
  || { echo "preset up did not recall preset 8"; exit 1; }
grep -q '^Orvo-Edit: strip save stored$' "$work/out.txt" \
  || { grep '^Orvo-Edit: strip save' "$work/out.txt"; echo "SAVE did not store preset 8 alone into the bank file"; exit 1; }

echo "strip check passed: preset 7 shown, preset 8 recalled by up, SAVE stored, snapshot $ORVO_SNAPSHOT"
