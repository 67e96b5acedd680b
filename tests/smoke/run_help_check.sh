#!/usr/bin/env bash
# HELP's items where nothing opens them, driven through the X server: "Quick Start" (no guide
# beside the program) and "Online..." (the desktop's opener started, but it finds no browser)
# each say so in a message that holds the place or the address.
#   run_help_check.sh <Orvo-Edit> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"

fail() { echo "help check: $*"; x_snapshot "$work/help-failed.png" || true; x_fail "the windows shown:"; }

# The desktop's opener finds nothing to open with, as on a desktop without a PDF reader or a
# browser: it ends with xdg-open's status for that (3). The program starts it and must notice.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\nexit 3\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings\.\.\.' || fail "the first start shows no workspace window"
x_until x_seen 'name=saveButton' -- x_click 'TextButton.*id=save ' || fail "no editor after the first start"

# help_item title pattern: chooses the HELP menu's item and waits for the message of that title,
# which must match the pattern, then closes it.
help_item() {
  x_until x_seen "ItemComponent .* title=$1\$" -- x_click 'name=helpButton' || fail "no \"$1\" in the HELP menu"
  x_pick "ItemComponent .* title=$1\$" || fail "\"$1\" could not be chosen"
  x_wait_for "AlertWindow .* name=$1" || fail "\"$1\" said nothing although nothing opened it"
  x_find "juce::Label .*$2" > /dev/null || fail "the message of \"$1\" does not hold $2"
  x_snapshot "$work/help-$3.png" || fail "no snapshot of the message"
  x_until x_seen "AlertWindow .* name=$1" gone -- x_click 'TextButton .* text=OK on=' || fail "the message of \"$1\" did not close"
}

help_item 'Quick Start' 'Orvo-Edit_Guide\.pdf' quick-start
help_item 'Online\.\.\.' 'https?://' online
x_quit
grep -Eq '^https?://' "$work/opened.txt" || fail "the opener was not started with the support address"

echo "help check passed: Quick Start and Online... said where nothing opened them, with the place and the address; snapshots $work/help-quick-start.png, $work/help-online.png"
