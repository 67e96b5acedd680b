#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source (an amp, a cabinet
# and a delay in the preset recalled at start-up), clicks the amp's cell the way the mouse would,
# checks that the effect editor shows the amp's page, drags a knob of that page and checks that
# its value and readout moved, then snapshots the window with the amp page after the turn.
# What the processor receives for a knob turn is checked headless against the device peer of
# each generation, where the wire can be watched; this run has no MIDI port.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
start_on_bank "$exe" "$work" "$work/Smoke Bank.syx"

export ORVO_QUIT_AFTER_MS=5000
export ORVO_PANEL_CHECK=1
export ORVO_SNAPSHOT="$work/panel.png"
run_windowed "$exe" "$work/out.txt"
[ -s "$ORVO_SNAPSHOT" ] || { echo "no snapshot of the main window was written"; exit 1; }

grep -q '^Orvo-Edit: panel click on block ' "$work/out.txt" || { echo "no amp cell was clicked"; exit 1; }
grep -q '^Orvo-Edit: panel shows "Amp" effect 10[67], page built 1, widgets [1-9]' "$work/out.txt" \
  || { echo "the click did not bring up the amp's page"; exit 1; }
knob=$(grep '^Orvo-Edit: panel knob ' "$work/out.txt" || true)
[ -n "$knob" ] || { echo "no knob was turned"; exit 1; }
before=$(sed -n 's/.* value \([^ ]*\) -> \([^,]*\),.*/\1/p' <<< "$knob")
after=$(sed -n 's/.* value \([^ ]*\) -> \([^,]*\),.*/\2/p' <<< "$knob")
[ "$before" != "$after" ] || { echo "the drag did not move the knob ($knob)"; exit 1; }
readouts=$(sed -n 's/.*readout "\(.*\)" -> "\(.*\)"$/\1|\2/p' <<< "$knob")
[ "${readouts%%|*}" != "${readouts#*|}" ] || { echo "the knob's readout did not change ($knob)"; exit 1; }

echo "panel check passed: $knob, snapshot $ORVO_SNAPSHOT"
