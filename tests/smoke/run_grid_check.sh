#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source (preset 7: AMP 1
# and CABINET in column 0, DELAY 1 in column 1 fed from the amp) and works the grid through the X
# server as a hand does: a click on a second cell selects it, also as a tap; Ctrl+L on CABINET
# and a click on DELAY 1 draw a cable that SAVE writes into the bank file; two cells clicked in
# turn and Delete empty the second, whose page goes with it. Results are read from the bank
# file's bytes, the program's report and what the window shows.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Grid Bank.syx"
start_on_bank "$exe" "$work" "$bank"

# Preset 7 is slot 6; a cell's effect id is word 34 + 2 * cell, its input rows word 35 + 2 * cell
# (cell = column * 4 + row): AMP 1 cell 0, CABINET cell 1, DELAY 1 cell 4.
preset=6

fail() { echo "grid check: $*"; x_snapshot "$work/grid-failed.png" || true; exit 1; }

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"

# A click on a second cell selects it; a tap (press and release together) too.
x_click 'id=block-1-0 '
expect_cell 1 0 "CABINET 1" 1 "a click on CABINET"
x_click 'id=block-0-1 '
expect_cell 0 1 "DELAY 1" 1 "a click on DELAY 1 after CABINET"
expect_cell 1 0 "" 0 "a click on DELAY 1 after CABINET"
x_tap 'id=block-0-0 '
expect_cell 0 0 "AMP 1" 1 "a tap on AMP 1"
expect_cell 0 1 "" 0 "a tap on AMP 1"
x_wait_report 'grid shows 3, edited 0' || fail "opening pages marked the preset edited"

# Ctrl+L on CABINET draws a cable from it; the click on DELAY 1 ends it there. SAVE writes the
# bank file: DELAY 1 is then fed from rows 0 and 1.
x_click 'id=block-1-0 '
x_key ctrl+l
x_click 'id=block-0-1 '
x_click 'name=saveButton'
delay_word=$(word_of_cell 4)
[ "$(bank_word "$bank" $preset "$delay_word")" = 112 ] || fail "the saved preset lost DELAY 1"
rows=$(bank_word "$bank" $preset $((delay_word + 1)))
[ "$rows" = 3 ] || fail "the saved DELAY 1 is fed from rows mask $rows, not 3 (the cable from CABINET is missing)"

# Two cells clicked in turn, then Delete: the second one empties, the first stays.
x_click 'id=block-1-0 '
x_click 'id=block-0-1 '
x_key Delete
x_wait_report 'engine blocks \[106 108\], grid shows 2' || fail "Delete did not take DELAY 1 out of the engine"
expect_cell 0 1 "block" 1 "Delete"
expect_cell 1 0 "CABINET 1" 0 "Delete"
! x_find ' KestrixKnob ' > /dev/null || fail "the page still shows the deleted delay's knobs"
x_click 'name=saveButton'
[ "$(bank_word "$bank" $preset "$delay_word")" = 0 ] || fail "the saved preset still holds DELAY 1 after Delete"
[ "$(bank_word "$bank" $preset "$(word_of_cell 1)")" = 108 ] || fail "the saved preset lost CABINET"

x_snapshot "$work/grid.png"
x_quit
echo "grid check passed: clicks and a tap select, the cable from CABINET is saved, Delete empties DELAY 1, snapshot $work/grid.png"
