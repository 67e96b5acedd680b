#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a home folder of its own, lets it draw its main
# window, snapshots it and has it quit through its normal quit path. Then it starts it a second
# time with a changed document state and checks that the state comes back.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_QUIT_AFTER_MS=1500
export ORVO_SNAPSHOT="$work/main-window.png"

run_windowed "$exe" "$work/out.txt"

if [ ! -s "$ORVO_SNAPSHOT" ]; then
  echo "no snapshot of the main window was written"
  exit 1
fi

# The internal clock drives the document: its block count rises while the program runs.
blocks=$(sed -n 's/^Orvo-Edit: audio blocks processed \(-\?[0-9]*\) -> \(-\?[0-9]*\)$/\1 \2/p' "$work/out.txt")
read -r half end <<< "${blocks:-x x}"
if ! [[ "$half" =~ ^[0-9]+$ && "$end" =~ ^[0-9]+$ ]] || [ "$end" -le "$half" ]; then
  echo "the document's audio callback did not run on the internal clock (blocks: ${blocks:-none})"
  exit 1
fi

settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
if [ -z "$settings" ]; then
  echo "the settings were not written back on quit"
  exit 1
fi

# The MIDI manager runs: with no processor the status line says so and version probes go out;
# quitting stops the device link first. How many probes went out by then depends on the machine's
# load: the first tick's line points at the MIDI ports, later ones only say nobody answers.
grep -q -E '^Orvo-Edit: status line "Status : Not Connected(\.\.\.| : <- Check MIDI I/O)", version probes [1-9]' "$work/out.txt" \
  || { echo "the status line or the version probes are not as expected"; exit 1; }
grep -q '^Orvo-Edit: at quit the MIDI manager is stopped, merge threads 2 stopped$' "$work/out.txt" \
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
export ORVO_SNAPSHOT="$work/preset-recall.png"
run_windowed "$exe" "$work/out2.txt"
state=$(filter_state get "$settings")
case "$state" in
  *'inputLeveL="0.25"'*'currentPreset="7"'*) ;;
  *) echo "the saved level and preset number did not come back: $state"; exit 1 ;;
esac
grep -q '^Orvo-Edit: preset source 1, preset 7 "Smoke 7", engine blocks \[106 108 112\]' "$work/out2.txt" \
  || { echo "preset 7 of the bank file was not recalled into the engine at start-up"; exit 1; }
[ -s "$ORVO_SNAPSHOT" ] || { echo "no snapshot of the recalled preset was written"; exit 1; }

echo "smoke test passed: window drawn ($(stat -c %s "$ORVO_SNAPSHOT") bytes), audio blocks $half -> $end," \
     "level and preset restored, settings at $settings"
