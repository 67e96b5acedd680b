#!/usr/bin/env bash
# The modifier dialog in the program against the simulated second-generation processor, worked
# through the X server as a hand does: a right-click on a knob of the amp's page opens the
# "Parameter Modifier..." dialog; LFO 1A chosen in its source menu attaches a modifier, and the
# processor receives the modifier's source (read back from the processor's side); the dialog has
# the skin's title bar with its close button; the dialog is
# snapshotted open over the editor with its tuner shown, and OK closes it.
#   run_modifier_dialog_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> [snapshot to keep]
set -euo pipefail
exe="$1"
work="$2"
keep="${3:-}"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { echo "modifier dialog check: $*"; x_ask layout > "$work/layout-at-failure.txt" 2> /dev/null || true; exit 1; }

# wait_on what command pattern: the answer to the command matches the pattern, or the check fails.
wait_on() {
  x_wait_answer "$2" "$3" || fail "no $1"
}

# The amp's drive knob takes a modifier on both generations.
knob=DISTORT_DRIVE

x_start "$exe" "$work"

# First start: the workspace window, the processor's model, Save Changes.
wait_on "first-start window" layout 'id=save '
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || x_fail "the Quartz choice did not light"
x_save_workspace
wait_on "the processor answering" report 'status line "Status : Kestrix : Quartz'
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi

# The processor as the preset source, then preset up recalls its preset 2 (an amp first).
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
wait_on "processor as the preset source" report 'preset source 2,'
x_processor_preset_up 'preset 2 "Sim 2"'
wait_on "preset 2 recalled from the processor" report 'preset 2 "Sim 2", engine blocks \[106'

# The amp's page; its knob that takes a modifier (the page draws it in its modifier form).
x_click '^[0-9]+ BlockComponent '
wait_on "the amp's page" layout "KestrixKnob .* name=$knob "
# The tuner shown under the strip while the processor tunes a string, so the picture shows both.
x_click 'name=tunerButton '
wait_on "the tuner panel" layout 'name=TUNER_DISPLAY '
x_ask "peer tuner 7 5 70" > /dev/null
wait_on "the processor's tuner" report 'tuner note 7, string 5, cents 7$'

overlay=$(x_ask layout | grep -A 4 "KestrixKnob .* name=$knob " | grep -m 1 'KestrixKnobRotaryOverlay') \
  || fail "the $knob knob has no overlay"
read -r x y < <(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$overlay")

# A right-click opens the dialog; its menus tell the processor their first items once it runs.
x_click_at "$x" "$y" 3
wait_on "the modifier dialog" layout 'ModifierDialog2 '
# The dialog wears the skin's title bar, its title and close button drawn by the program, as every
# other dialog does: a title bar left to the system shows neither on a bare X server.
x_ask layout | awk '/^0 / { inside = ($0 ~ /^0 [^ ]*DialogWindow .* name=Parameter Modifier\.\.\. /) }
                    inside && /^1 [^ ]*WindowButton .* name=close / { found = 1 } END { exit ! found }' \
  || fail "the modifier dialog has no title bar of the skin's (no close button in it)"
wait_on "the dialog's first messages" "peer count 07" '^[1-9]'
x_ask "peer clear" > /dev/null

# LFO 1A from the source menu: the processor receives source 1 for the knob's parameter.
x_until x_seen 'title=LFO 1A$' -- x_click 'juce::ComboBox .* name=MOD_CTRTLID ' || fail "the source menu did not open"
x_choose 'title=LFO 1A$'
# SYSEX_MODIFIER_SET: effect 106, its parameter, column 0, value 1 (three 7-bit bytes), set.
wait_on "the modifier at the processor" "peer received" "^f0 00 2d 49 03 07 6a 00 [0-9a-f]{2} [0-9a-f]{2} 00 00 01 00 00 01 "
x_snapshot "$work/modifier-dialog.png" || fail "no snapshot of the dialog"
[ -z "$keep" ] || cp "$work/modifier-dialog.png" "$keep"

x_until x_seen 'ModifierDialog2 ' gone -- x_click 'TextButton .* text=OK ' || fail "OK did not close the dialog"
x_quit || fail "the program did not quit cleanly"
echo "modifier dialog check passed: a right-click opened the dialog, LFO 1A reached the processor, snapshot $work/modifier-dialog.png"
