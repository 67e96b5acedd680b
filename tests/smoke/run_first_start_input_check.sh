#!/usr/bin/env bash
# A start with no workspace stored, answered with the mouse through the X server: the workspace
# window comes alone (no file chooser under or over it), and only after "Save Changes" the main
# window. Twice: a first start, and a start whose last run quit with the window unanswered but
# left a preset folder as its start-up source (the source opens after the window, without a
# chooser), this time choosing another model in the window. The first start's blank preset shows
# the processor's default tempo.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"



top_windows() {
  x_ask layout | grep -E '^0 ' | grep -v ' CustomSplash ' || true
}

answer_workspace_window() {
  x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "$1: no workspace window"
  local windows
  windows=$(top_windows)
  [ "$(wc -l <<< "$windows")" -eq 1 ] || x_fail "$1: the workspace window is not alone: $windows"
  [ -n "${2:-}" ] && x_click "$2"
  x_until x_seen '^0 StandaloneFilterWindow ' -- x_click 'text=Save Changes on=' || x_fail "$1: no main window after Save Changes"
  # Everything the start does after the window has been done once the loop answers.
  x_ask sync > /dev/null
  windows=$(top_windows)
  [ "$(wc -l <<< "$windows")" -eq 1 ] || x_fail "$1: a window besides the main window after Save Changes: $windows"
  grep -q 'Select .* To Open' <<< "$windows" && x_fail "$1: a source chooser opened"
  return 0
}

fresh_home "$work"
x_start "$exe" "$work/first"
answer_workspace_window "first start"
# The blank preset of a first start runs at the processor's default tempo.
x_ask report | grep -q '^Orvo-Edit: strip shows .*, tempo 120 BPM$' \
  || x_fail "the first start's blank preset does not show 120 BPM: $(x_ask report | grep 'strip shows')"
x_quit
x_stop

# The last run left a preset folder as its start-up source and no workspace.
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
[ -n "$settings" ] || { echo "the first start wrote no settings"; exit 1; }
folder="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
mkdir -p "$folder"
set_setting "$settings" defaultWorkspaceFolder ""
set_setting "$settings" OESmartStartup 1
set_setting "$settings" OESmartStartupMode 0
set_setting "$settings" OESmartStartupIndex 0
set_setting "$settings" OESmartStartupPath "$folder"
x_start "$exe" "$work/again"
answer_workspace_window "start with the window unanswered before" 'id=granite'
x_quit

echo "first-start input check passed: the workspace window came alone both times, the editor only after Save Changes, no chooser"
