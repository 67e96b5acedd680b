#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a home folder of its own, answers its first-start
# window with Escape, waits until its internal clock has driven the document, snapshots the main
# window and has it quit through its normal quit path. Then it starts it a second time with a
# changed document state and checks that the state comes back.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"

blocks_processed() {
  x_ask report | sed -n 's/^Orvo-Edit: audio blocks processed \(-\?[0-9]*\)$/\1/p'
}

x_start "$exe" "$work/run1"
x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "the first start shows no workspace window"
x_escape_window 'name=Workspace Settings\.\.\.'
x_wait_for 'name=saveButton' || x_fail "no editor after the workspace window"

# The internal clock drives the document: its block count rises while the program runs.
half=$(blocks_processed)
[[ "$half" =~ ^[0-9]+$ ]] || x_fail "the report gives no processed block count: $(x_ask report)"
blocks_rose() { end=$(blocks_processed); [ "$end" -gt "$half" ] 2> /dev/null; }
x_bounded "the document's audio callback to run on the internal clock (blocks: $half)" -- blocks_rose
# The MIDI manager runs: with no processor the status line says so and version probes go out.
x_wait_report '^Orvo-Edit: status line "Status : Not Connected(\.\.\.| : <- Check MIDI I/O)", version probes [1-9]' \
  || x_fail "the status line or the version probes are not as expected"
x_snapshot "$work/main-window.png"
x_quit
cat "$work/run1/out.txt"

settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
if [ -z "$settings" ]; then
  echo "the settings were not written back on quit"
  exit 1
fi

# Quitting stops the device link first.
grep -q '^Orvo-Edit: at quit the MIDI manager is stopped, merge threads 2 stopped$' "$work/run1/out.txt" \
  || { echo "quitting did not stop the MIDI manager and the merge threads"; exit 1; }
# The MIDI log beside the settings, even on a first start, with the header of this run.
grep -q 'Log started: ' "$(dirname "$settings")/Orvo-Edit.log" 2>/dev/null \
  || { echo "the MIDI log was not written beside the settings, or lacks its header"; exit 1; }
grep -q 'name="MIDIBufferSize"' "$settings" || { echo "settings file lacks the stored keys"; exit 1; }
grep -q 'name="windowWidth"' "$settings" || { echo "settings file lacks the window bounds"; exit 1; }
# The editor's build chose the default skin beside the program and stored the choice.
grep -q 'name="defaultSkinFile" val="Obsidian/Obsidian.sorvy"' "$settings" || { echo "the default skin was not chosen"; exit 1; }
# A first start makes the default workspace with its library folders.
workspace="$HOME/Documents/Corvane Audio/Workspace"
for sub in OrvoEdit/Banks OrvoEdit/Presets OrvoEdit/Cabs Kestrix/BankA Utilities/Cache; do
  [ -d "$workspace/$sub" ] || { echo "the default workspace lacks $sub"; exit 1; }
done

state=$(filter_state get "$settings")
case "$state" in
  *"<PLUGINSETTINGS "*'inputLeveL="0.5"'*'currentPreset="1"'*) ;;
  *) echo "the document's state was not saved as expected: $state"; exit 1 ;;
esac

# A session that ended with another level and preset 7 of a bank file: the bank file is the
# source again at the next start, preset 7 is recalled from it into the engine, and level and
# number are saved again at the end.
bank="$work/Smoke Bank.syx"
make_bank "$bank"
[ "$(stat -c %s "$bank")" -eq 830336 ] || { echo "the smoke bank file has the wrong size"; exit 1; }
set_setting "$settings" OESmartStartup 1
set_setting "$settings" OESmartStartupMode 1
set_setting "$settings" OESmartStartupIndex 7
set_setting "$settings" OESmartStartupPath "$bank"
sed -e 's/inputLeveL="[^"]*"/inputLeveL="0.25"/' -e 's/currentPreset="[^"]*"/currentPreset="7"/' <<< "$state" \
  | filter_state set "$settings"
store_default_workspace "$settings"
x_start "$exe" "$work/run2"
x_wait_report 'preset source 1, preset 7 "Smoke 7", engine blocks \[106 108 112\]' \
  || x_fail "preset 7 of the bank file was not recalled into the engine at start-up"
x_snapshot "$work/preset-recall.png"
x_quit
state=$(filter_state get "$settings")
case "$state" in
  *'inputLeveL="0.25"'*'currentPreset="7"'*) ;;
  *) echo "the saved level and preset number did not come back: $state"; exit 1 ;;
esac

echo "smoke test passed: window drawn ($(stat -c %s "$work/main-window.png") bytes), audio blocks $half -> $end," \
     "level and preset restored, settings at $settings"
