#!/usr/bin/env bash
# The tuner and the tempo dialog through the X server, against the simulated processor (quartz):
# - a click on TUNER shows the tuner panel, the editor growing to 1024 x 706; a second click hides
#   it again (1024 x 642);
# - before the processor sends a note the display shows none; its tuner messages then move the
#   display (its note, string and deviation, as the program reports them); a message naming a seventh string is not shown and breaks nothing;
# - a right-click on the tempo button opens "Tempo...", whose OK closes it.
# A snapshot with the tuner shown is kept in the work folder as tuner.png.
#   run_tuner_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

editor_size() {
  x_find '^[0-9]+ KestrixComponent ' | awk '{ print $5 "x" $6 }'
}

x_start "$exe" "$work"

# First start: the workspace window; the processor's model, then Save Changes.
x_wait_for 'id=save ' || x_fail "no first-start window"
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || x_fail "the Quartz choice did not light"
x_save_workspace
x_wait_report 'status line "Status : Kestrix : Quartz' || x_fail "the status line never named the processor"
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi
[ "$(editor_size)" = 1024x642 ] || x_fail "the editor starts at $(editor_size), not 1024x642"

# 1. TUNER shows the panel and the editor grows by its height.
x_until x_seen ' TunerComponent .* name=TunerComponent ' -- x_click 'name=tunerButton ' || x_fail "TUNER showed no tuner panel"
x_wait_for 'name=TUNER_DISPLAY ' || x_fail "the tuner panel shows no display"
[ "$(editor_size)" = 1024x706 ] || x_fail "with the tuner shown the editor is $(editor_size), not 1024x706"

# 2. Before the processor has sent a note the display shows none (no "A", no green dot); then
# the processor's tuner messages move the display.
x_wait_report 'tuner shows no note$' || x_fail "the display showed a note before the processor sent one"
x_snapshot "$work/tuner-before-note.png" || x_fail "no snapshot before the first note"
# A processor sends its reading over and over while it tunes; the display may take any one of
# them (one that comes together with another message, a keep-alive answer, is told by the next).
# So the check sends a reading again until the display shows it, as the processor would.
x_until x_answers report 'tuner note 7, string 3, cents 0$' -- x_ask "peer tuner 7 3 63" || x_fail "the display did not show E on string 4 in tune"
x_until x_answers report 'tuner note 7, string 5, cents 7$' -- x_ask "peer tuner 7 5 70" || x_fail "the display did not show the low E string 7 cents sharp"
x_snapshot "$work/tuner.png" || x_fail "no snapshot with the tuner shown"
x_ask "peer tuner 2 9 40" > /dev/null
x_until x_answers report 'tuner note 4, string 2, cents -3$' -- x_ask "peer tuner 4 2 60" || x_fail "the display stopped following after a seventh string"

# 3. A right-click on the tempo button opens "Tempo..."; OK closes it.
x_until x_seen 'name=CONTROLLERS_TEMPOTOUSE ' -- x_click 'name=tempoButton |id=tempoButton ' 3 || x_fail "a right-click on the tempo button opened no tempo dialog"
x_wait_mapped 'Tempo\.\.\.' || x_fail "the tempo dialog's window is not shown"
x_find 'name=CONTROLLERS_AUTODELAY ' > /dev/null || x_fail "the tempo dialog has no auto-delay selector"
x_until x_seen 'name=CONTROLLERS_TEMPOTOUSE ' gone -- x_click 'TextButton .* name=OK ' || x_fail "OK did not close the tempo dialog"

# 4. A second click on TUNER hides the panel again.
x_until x_seen 'name=TUNER_DISPLAY ' gone -- x_click 'name=tunerButton ' || x_fail "the tuner panel stayed shown"
[ "$(editor_size)" = 1024x642 ] || x_fail "with the tuner hidden the editor is $(editor_size), not 1024x642"

x_quit || x_fail "the program did not quit cleanly"
echo "tuner check passed: panel shown at 1024x706, the processor's tuner messages shown, tempo dialog opened and closed"
