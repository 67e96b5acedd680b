#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display and opens "Audio / MIDI Settings" over its main window as
# the utilities menu does; the dialog must come up on its MIDI tab with its five tabs and close
# again before the program quits the normal way. This machine has no MIDI ports of its own, so the
# status line cannot name a processor here (the in-process check in test_dialogs does that).
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"

export ORVO_QUIT_AFTER_MS=6000
export ORVO_MIDI_SETTINGS=1
export ORVO_MIDI_SETTINGS_SNAPSHOT="$work/midi-settings.png"
run_windowed "$exe" "$work/out.txt" 90
grep -q '^Orvo-Edit: midi settings opened on tabs \[MIDI MERGE POLL CTRL MONITORS\], status "Status' "$work/out.txt" \
  || { echo "the Audio / MIDI settings did not open over the main window"; exit 1; }
[ -s "$ORVO_MIDI_SETTINGS_SNAPSHOT" ] || { echo "no picture of the window with the dialog"; exit 1; }
echo "midi settings check passed, snapshot $ORVO_MIDI_SETTINGS_SNAPSHOT"
