#!/usr/bin/env bash
# SAVE with the processor as the source counts only when the processor answers it, driven through
# the X server against the simulated Quartz: the processor becomes the source (its edit buffer
# shown), preset up recalls its preset 2 once the question about leaving it is answered, a knob's
# turn edits it; the processor falls silent and the status line says "Not
# Connected..."; SAVE then says "Error whilst saving" naming the preset, the processor receives no
# store and EDIT stays lit. Once it answers again, the same SAVE stores the preset (the processor
# receives it) and EDIT goes out.
#   run_silent_save_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { echo "silent save check: $*"; x_snapshot "$work/silent-save-failed.png" || true; x_fail "the windows shown:"; }

x_start "$exe" "$work"
x_wait_answer layout 'id=save ' > /dev/null || fail "no first-start window"
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || fail "the Quartz choice did not light"
x_save_workspace || fail "the first-start window stayed up"
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the simulated processor did not answer"
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi

# The processor as the source, preset 2 recalled from it, then edited by a knob's turn.
x_click 'name=SOURCE '
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_wait_report 'preset source 2,' || fail "the processor did not become the source"
x_processor_preset_up 'preset 2 "Sim 2"'
x_wait_report 'preset 2 "Sim 2", engine blocks \[106' || fail "preset 2 was not recalled from the processor"
x_until x_seen 'KestrixKnob .* name=DISTORT_LEVEL ' -- x_click '^[0-9]+ BlockComponent ' || fail "the amp's page did not open"
overlay=$(x_ask layout | grep -A 4 'KestrixKnob .* name=DISTORT_LEVEL ' | grep -m 1 'KestrixKnobRotaryOverlay') \
  || fail "the level knob has no overlay"
read -r x y < <(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$overlay")
xdotool mousemove "$x" "$y" mousedown 1
for step in 10 20 30 40; do xdotool mousemove "$x" $((y - step)); done
xdotool mouseup 1
x_ask sync > /dev/null
x_wait_report 'preset 2 .*edited 1' || fail "the knob's turn did not mark preset 2 edited"

# The processor falls silent; once the status line says so, SAVE says the preset was not stored.
x_ask "peer silent on" > /dev/null
x_wait_report 'status line "Status : Not Connected' || fail "the status line never said Not Connected"
x_ask "peer clear" > /dev/null
x_until x_seen 'AlertWindow .* name=Error whilst saving' -- x_click 'name=saveButton' || fail "SAVE to the silent processor said nothing"
x_find 'juce::Label .*Preset A001 .Sim 2. was not stored' > /dev/null || fail "the message does not name preset A001 \"Sim 2\" as the strip shows it"
x_snapshot "$work/silent-save.png" || fail "no snapshot of the message"
x_until x_seen 'AlertWindow .* name=Error whilst saving' gone -- x_click 'TextButton .* text=OK on=' || fail "the message did not close"
x_wait_report 'preset 2 .*edited 1' || fail "EDIT went out although nothing was stored"
[ "$(x_ask 'peer count 77')" = 0 ] || fail "the silent processor was sent a store"

# It answers again: the same SAVE stores preset 2 and EDIT goes out.
x_ask "peer silent off" > /dev/null
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the status line did not name the processor again"
x_click 'name=saveButton'
x_wait_report 'preset 2 .*edited 0' || fail "the confirmed SAVE did not clear EDIT"
[ "$(x_ask 'peer count 77')" -ge 1 ] || fail "the processor received no store"
x_find 'AlertWindow .* name=Error whilst saving' > /dev/null && fail "the confirmed SAVE showed an error"
x_quit

echo "silent save check passed: SAVE to the silent processor named preset A001 \"Sim 2\", sent nothing and kept EDIT; once it answered, SAVE stored it and EDIT went out; snapshot $work/silent-save.png"
