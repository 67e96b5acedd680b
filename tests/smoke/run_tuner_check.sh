#!/usr/bin/env bash
# The tuner and the tempo dialog through the X server, against the simulated processor (quartz):
# - a click on TUNER shows the tuner panel, the editor growing to 1024 x 706; a second click hides
#   it again (1024 x 642);
# - tuner messages from the processor move the display (its note, string and deviation, as the
#   program reports them); a message naming a seventh string is not shown and breaks nothing;
# - a right-click on the tempo button opens "Tempo...", whose OK closes it.
# A snapshot with the tuner shown is kept in the work folder as tuner.png.
#   run_tuner_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { echo "tuner: $*"; x_ask layout > "$work/layout-at-failure.txt" 2> /dev/null || true; exit 1; }

# wait_for what command pattern: asks again until the answer matches the extended regular
# expression; bounded far above what any step needs (the program answers as soon as it can).
wait_for() {
  local what="$1" command="$2" pattern="$3" answer="" tries
  for tries in $(seq 1 1200); do
    answer=$(x_ask "$command") || fail "the program ended while waiting for $what"
    grep -Eq -- "$pattern" <<< "$answer" && return 0
    sleep 0.1
  done
  echo "$answer" | head -n 20
  fail "no $what"
}

editor_size() {
  x_find '^1 KestrixComponent ' | awk '{ print $5 "x" $6 }'
}

x_start "$exe" "$work"

# First start: the workspace window; the processor's model, then Save Changes.
wait_for "first-start window" layout 'id=save '
x_click "id=quartz"
x_click 'id=save'
wait_for "status line naming the processor" report 'status line "Status : Kestrix : Quartz'
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi
[ "$(editor_size)" = 1024x642 ] || fail "the editor starts at $(editor_size), not 1024x642"

# 1. TUNER shows the panel and the editor grows by its height.
x_click 'name=tunerButton '
wait_for "the tuner panel" layout ' TunerComponent .* name=TunerComponent '
wait_for "the tuner display" layout 'name=TUNER_DISPLAY '
[ "$(editor_size)" = 1024x706 ] || fail "with the tuner shown the editor is $(editor_size), not 1024x706"

# 2. The processor's tuner messages move the display.
x_ask "peer tuner 7 3 63" > /dev/null
wait_for "the display on E, string 4, in tune" report 'tuner note 7, string 3, cents 0$'
x_ask "peer tuner 7 5 70" > /dev/null
wait_for "the display 7 cents sharp on the low E string" report 'tuner note 7, string 5, cents 7$'
x_snapshot "$work/tuner.png" || fail "no snapshot with the tuner shown"
x_ask "peer tuner 2 9 40" > /dev/null
x_ask "peer tuner 4 2 60" > /dev/null
wait_for "the display after a seventh string" report 'tuner note 4, string 2, cents -3$'

# 3. A right-click on the tempo button opens "Tempo..."; OK closes it.
x_click 'name=tempoButton |id=tempoButton ' 3
wait_for "the tempo dialog" layout 'name=CONTROLLERS_TEMPOTOUSE '
x_wait_mapped 'Tempo\.\.\.' || fail "the tempo dialog's window is not shown"
x_find 'name=CONTROLLERS_AUTODELAY ' > /dev/null || fail "the tempo dialog has no auto-delay selector"
x_click 'TextButton .* name=OK '
x_wait_for 'name=CONTROLLERS_TEMPOTOUSE ' gone || fail "OK did not close the tempo dialog"

# 4. A second click on TUNER hides the panel again.
x_click 'name=tunerButton '
x_wait_for 'name=TUNER_DISPLAY ' gone || fail "the tuner panel stayed shown"
[ "$(editor_size)" = 1024x642 ] || fail "with the tuner hidden the editor is $(editor_size), not 1024x642"

x_quit || fail "the program did not quit cleanly"
echo "tuner check passed: panel shown at 1024x706, the processor's tuner messages shown, tempo dialog opened and closed"
