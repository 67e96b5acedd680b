#!/usr/bin/env bash
# The log windows of the utilities menu, against the simulated processor and through the X server
# as a user's mouse and keys reach them: with the MIDI log on, "MIDI Log..." opens the MIDI I/O
# log, which shows the program's traffic with the processor both ways (its status probes); with
# Ctrl held as the menu opens, "GUI Log..." opens the GUI log. Both are ordinary windows beside
# the editor, and the program quits the normal way with them open. The MIDI log's picture is kept
# as work/midi-log.png.
#   run_midi_log_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { x_fail "$*"; }

# wait_answer what command pattern: smoke_lib's wait on the answer, failing with what was missing.
wait_answer() {
  x_wait_answer "$2" "$3" || fail "no $1"
}

# First start: the model of the processor, then the settings are written as the program quits.
x_start "$exe" "$work"
wait_answer "first-start window" layout 'id=save '
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || x_fail "the Quartz choice did not light"
x_save_workspace
wait_answer "status line naming the processor" report 'status line "Status : Kestrix : Quartz'
x_quit || fail "the first start did not quit cleanly"

settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
[ -n "$settings" ] || { echo "the first start wrote no settings"; exit 1; }
store_default_workspace "$settings"
set_setting "$settings" MIDILogEnabled 1

x_start "$exe" "$work"
wait_answer "status line naming the processor" report 'status line "Status : Kestrix : Quartz'
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi

# The MIDI I/O log, from the utilities menu.
x_until x_seen 'title=MIDI Log\.\.\.' -- x_click 'name=settingsButton|id=settingsButton' || fail "the utilities menu shows no \"MIDI Log...\""
x_until x_seen 'MIDILogWindow .*name=MIDI I/O Log\.\.\.' -- x_choose 'title=MIDI Log\.\.\.' || fail "no MIDI I/O log window"
x_wait_mapped 'MIDI I/O Log...' || fail "the MIDI I/O log window is not shown"
wait_answer "traffic in the MIDI I/O log" layout 'juce::TextEditor .*text=.* --> .*'
x_ask layout | grep -Eq 'juce::TextEditor .*text=.* <-- ' || fail "the MIDI I/O log shows nothing the program sent"
x_snapshot "$work/midi-log.png" || fail "no picture of the MIDI I/O log"

# Its close button hides it: the editor is in reach again.
read -r cx cy < <(x_ask layout | awk '/^0 MIDILogWindow /{ f = 1 } f && / name=close /{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }')
[ -n "${cx:-}" ] || fail "the MIDI I/O log window has no close button"
x_until x_seen 'MIDILogWindow ' gone -- x_click_at "$cx" "$cy" || fail "the close button left the MIDI I/O log window shown"

# The GUI log, with Ctrl held as the menu opens.
xdotool keydown ctrl
x_click 'name=settingsButton|id=settingsButton'
xdotool keyup ctrl
x_wait_for 'title=Skins' || fail "the utilities menu did not open"
x_until x_seen 'title=GUI Log\.\.\.' -- x_choose 'title=Skins' || fail "the Skins menu shows no \"GUI Log...\""
x_until x_seen 'GUILogWindow .*name=GUI Log\.\.\.' -- x_choose 'title=GUI Log\.\.\.' || fail "no GUI log window"

x_quit || fail "the program did not quit cleanly with the log windows open"
echo "midi log check passed, snapshot $work/midi-log.png"
