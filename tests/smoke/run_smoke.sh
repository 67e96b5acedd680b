#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a home folder of its own, lets it draw its main
# window, snapshots it and has it quit through its normal quit path.
set -euo pipefail
exe="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/home"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export ORVO_QUIT_AFTER_MS=1500
export ORVO_SNAPSHOT="$work/main-window.png"

status=0
timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
if [ "$status" -ne 0 ]; then
  echo "Orvo-Edit exited with status $status"
  exit 1
fi

if [ ! -s "$ORVO_SNAPSHOT" ]; then
  echo "no snapshot of the main window was written"
  exit 1
fi

settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
if [ -z "$settings" ]; then
  echo "the settings were not written back on quit"
  exit 1
fi
grep -q 'name="MIDIBufferSize"' "$settings" || { echo "settings file lacks the stored keys"; exit 1; }
grep -q 'name="windowWidth"' "$settings" || { echo "settings file lacks the window bounds"; exit 1; }
# The editor's build chose the default skin beside the program and stored the choice.
grep -q 'name="defaultSkinFile" val="Obsidian/Obsidian.sorvy"' "$settings" || { echo "the default skin was not chosen"; exit 1; }
# A first start makes the default workspace with its library folders.
workspace="$HOME/Documents/Corvane Audio/Workspace"
for sub in OrvoEdit/Banks OrvoEdit/Presets OrvoEdit/Cabs Kestrix/BankA Utilities/Cache; do
  [ -d "$workspace/$sub" ] || { echo "the default workspace lacks $sub"; exit 1; }
done
echo "smoke test passed: window drawn ($(stat -c %s "$ORVO_SNAPSHOT") bytes), settings at $settings"
