#!/usr/bin/env bash
# A quit that arrives while a message box is up ends the program cleanly. On the simulated Quartz
# the manager downloads bank A through a row's menu; the pointer rests where the menu's item was,
# over the list, whose grid preview shows and then fades once the download's words take the
# keyboard. While those words are up the program is asked to quit (the request a terminal's
# Ctrl+C makes): it exits with status 0, and what it had is still there: the bank's 128 cache
# files, and the editor's state in the settings.
#   run_quit_with_message_box_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz
line='status line "Status : Kestrix : Quartz'
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"

start_on_processor "$exe" "$work" quartz "$line"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
open_manager_on A
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""

x_quit || x_fail "the program did not end cleanly with the download's words up"

[ "$(find "$cache" -maxdepth 1 -name '*.syx' | wc -l)" = 128 ] || { echo "bank A's cache does not hold 128 presets after the quit"; exit 1; }
filter_state get "$settings" > "$work/state-after.xml" || { echo "the settings hold no editor state after the quit"; exit 1; }
grep -q 'currentPreset=' "$work/state-after.xml" || { echo "the editor state in the settings holds no preset"; exit 1; }
echo "quit with a message box up: clean exit, nothing lost"
