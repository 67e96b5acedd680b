#!/usr/bin/env bash
# A question that destroys work defaults to Cancel, and the keyboard goes back to the editor when
# it closes, driven through the X server: a bank file is the preset source at preset 7 (AMP 1,
# CABINET and DELAY 1); a click selects AMP 1; a right-click on the trash tool asks "Delete All
# Blocks..." with Cancel holding the keyboard; Return deletes nothing (the engine's blocks, the
# grid); then Delete, pressed with no click in between, reaches the grid and deletes AMP 1 alone.
# Asked again and answered OK, every block goes, and Ctrl+Z (no click in between) brings them back.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Destructive Bank.syx"
start_on_bank "$exe" "$work" "$bank"

fail() { echo "destructive default check: $*"; x_snapshot "$work/destructive-failed.png" || true; x_fail "the windows shown:"; }

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7 *", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 of the bank is not shown"

x_click 'id=block-0-0 '
expect_cell 0 0 "AMP 1" 1 "a click on AMP 1"

# The trash tool's right-click asks about every block; Cancel holds the keyboard.
x_until x_seen 'AlertWindow .* name=Delete All Blocks\.\.\.' -- x_click 'name=trash ' 3 || fail "no \"Delete All Blocks...\" question came"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
x_snapshot "$work/delete-all-question.png" || fail "no snapshot of the question"
# Keys go to the window under the pointer: the pointer rests on the question's own text.
line=$(x_find '^0 .*AlertWindow .* name=Delete All Blocks\.\.\.') || fail "the question's window is gone"
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
x_until x_seen 'AlertWindow .* name=Delete All Blocks\.\.\.' gone -- x_key Return || fail "Return did not close the question"
x_wait_report 'engine blocks \[106 108 112\], grid shows 3' || fail "Return on the question deleted blocks"

# The keyboard is the editor's again: Delete, with the pointer back over the grid and no click,
# deletes the selected block only.
read -r gx gy < <(x_centre 'id=block-2-2 ') || fail "no empty cell to rest the pointer on"
xdotool mousemove "$gx" "$gy"
x_ask sync > /dev/null
x_key Delete
x_wait_report 'engine blocks \[108 112\], grid shows 2' || fail "Delete after the question did not reach the grid"

# The question answered OK: every block goes, and Ctrl+Z, with the pointer over the grid and no
# click in between, brings CABINET and DELAY 1 back.
x_until x_seen 'AlertWindow .* name=Delete All Blocks\.\.\.' -- x_click 'name=trash ' 3 || fail "no \"Delete All Blocks...\" question came the second time"
x_until x_seen 'AlertWindow .* name=Delete All Blocks\.\.\.' gone -- x_click 'TextButton .* name=OK ' || fail "OK did not close the question"
x_wait_report 'engine blocks \[\], grid shows 0' || fail "OK on the question did not delete every block"
xdotool mousemove "$gx" "$gy"
x_ask sync > /dev/null
x_key ctrl+z
x_wait_report 'engine blocks \[108 112\], grid shows 2' || fail "Ctrl+Z after \"Delete All Blocks...\" answered OK did not reach the grid"
x_quit

echo "destructive default check passed: \"Delete All Blocks...\" gave Cancel the keyboard, Return deleted nothing, and the next key reached the grid without a click; answered OK, Ctrl+Z brought the blocks back without a click; snapshot $work/delete-all-question.png"
