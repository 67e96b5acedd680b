#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display and opens "Audio / MIDI Settings" from the utilities menu
# at the strip's settings button, with the mouse through the X server; the dialog must come up on
# its MIDI tab with its five tabs and close again at its close button before the program quits the
# normal way. This machine has no MIDI ports of its own, so the status line cannot name a
# processor here (the in-process check in test_dialogs does that).
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "the first start shows no workspace window"
x_escape_window 'name=Workspace Settings\.\.\.'
x_wait_for 'name=settingsButton|id=settingsButton' || x_fail "no editor after the workspace window"

x_until x_seen 'title=Audio / MIDI Settings\.\.\.' -- x_click 'name=settingsButton|id=settingsButton' || x_fail "the settings menu shows no \"Audio / MIDI Settings...\""
x_until x_seen 'TabBarButton .* text=MIDI' -- x_choose 'title=Audio / MIDI Settings\.\.\.' || x_fail "the Audio / MIDI settings did not open"
# The tabs from left to right.
tabs=$(x_ask layout | grep 'TabBarButton ' | sort -n -k 3 | sed -n 's/.* text=\([A-Z]*\) .*/\1/p' | tr '\n' ' ')
[ "$tabs" = "MIDI MERGE POLL CTRL MONITORS " ] || x_fail "the dialog shows the tabs '$tabs'"
x_wait_for 'text=Status : ' || x_fail "the MIDI tab shows no status line"
x_snapshot "$work/midi-settings.png"
x_click_in_dialog 'Audio / MIDI Settings' '^1 [^ ]*WindowButton .* name=close ' || x_fail "the dialog has no close button"
x_wait_for 'TabBarButton .* text=MIDI' gone || x_fail "the close button did not close the Audio / MIDI settings"
x_quit
echo "midi settings check passed, snapshot $work/midi-settings.png"
