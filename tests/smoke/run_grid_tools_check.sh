#!/usr/bin/env bash
# Starts the program against a simulated processor (quartz) with a bank file as its preset source
# (preset 7: AMP 1 and CABINET in column 0, DELAY 1 in column 1 fed from the amp's row) and works
# the grid's tools and selectors through the X server as a hand does: two cells clicked in turn;
# the bypass tool dragged from the tool bar onto AMP 1, which the processor hears as AMP 1's
# bypass; row 0's selector dragged below row 1, which swaps the two rows in the engine, at the
# processor and, after SAVE, in the bank file (the delay's cable follows the amp). Results are
# read from the program's report, the processor's received bytes and the bank file's bytes.
#   run_grid_tools_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
export ORVO_SIMULATED_PROCESSOR=quartz
bank="$work/Tools Bank.syx"
start_on_bank "$exe" "$work" "$bank"

# Preset 7 is slot 6; a cell's effect id is word 34 + 2 * cell, its input rows word 35 + 2 * cell
# (cell = column * 4 + row).
preset=6

fail() { echo "grid tools check: $*"; x_snapshot "$work/grid-tools-failed.png" || true; exit 1; }

# wait_peer pattern: waits until a message the processor received matches the extended regular
# expression (smoke_lib's wait on an answer, bounded far above any real delay).
wait_peer() {
  x_wait_answer "peer received" "$1"
}

# drag_to from to: presses on the first component's centre, moves there in steps as a hand does,
# moves on by a pixel twice (each move is a step of the drag) and releases.
drag_to() {
  local fx fy tx ty step
  read -r fx fy < <(x_centre "$1") || fail "nothing matches '$1'"
  read -r tx ty < <(x_centre "$2") || fail "nothing matches '$2'"
  xdotool mousemove "$fx" "$fy" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
  done
  xdotool mousemove $((tx + 1)) $((ty + 1)) mousemove "$tx" "$ty"
  xdotool mouseup 1
  x_ask sync > /dev/null
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the simulated processor did not answer"

# 1. Two cells clicked in turn: the second is the selected one.
x_click 'id=block-1-0 '
expect_cell 1 0 "CABINET 1" 1 "a click on CABINET"
x_click 'id=block-0-1 '
expect_cell 0 1 "DELAY 1" 1 "a click on DELAY 1 after CABINET"
expect_cell 1 0 "" 0 "a click on DELAY 1 after CABINET"

# 2. The bypass tool dragged onto AMP 1: the processor hears AMP 1's (106) bypass (parameter
# 255) set; the selection stays on DELAY 1.
x_ask "peer clear" > /dev/null
drag_to 'name=bypass ' 'id=block-0-0 '
wait_peer '^f0 00 2d 49 03 02 6a 00 7f 01 01 ' || fail "the processor did not hear AMP 1's bypass"
expect_cell 0 1 "DELAY 1" 1 "the bypass tool dropped on AMP 1"
x_wait_report 'edited 1' || fail "the bypass did not mark the preset edited"

# 3. Row 0's selector dragged below row 1: the rows trade places in the engine ...
x_ask "peer clear" > /dev/null
drag_to 'SelectorItemDragAndDropOverlayComponent .* name=selector_row_0 ' 'name=selector_row_1 '
x_wait_report 'engine blocks \[108 106 112\], grid shows 3' || fail "the row drag did not swap rows 0 and 1 in the engine"
expect_cell 0 0 "CABINET 1" 0 "the row drag"
expect_cell 1 0 "AMP 1" 0 "the row drag"
expect_cell 1 1 "DELAY 1" 1 "the row drag (the selection moves with its block)"
# ... at the processor, which gets the new grid (function 0c) ...
wait_peer '^f0 00 2d 49 03 0c ' || fail "the processor did not get the new grid"
x_snapshot "$work/grid-tools.png" || fail "no snapshot after the edits"

# ... and in the bank file that SAVE writes: the delay now stands in row 1, fed from row 1.
x_click 'name=saveButton'
[ "$(bank_word "$bank" $preset "$(word_of_cell 0)")" = 108 ] || fail "the saved cell 0 does not hold CABINET"
[ "$(bank_word "$bank" $preset "$(word_of_cell 1)")" = 106 ] || fail "the saved cell 1 does not hold AMP 1"
delay_word=$(word_of_cell 5)
[ "$(bank_word "$bank" $preset "$delay_word")" = 112 ] || fail "the saved row 1 lost DELAY 1"
rows=$(bank_word "$bank" $preset $((delay_word + 1)))
[ "$rows" = 2 ] || fail "the saved DELAY 1 is fed from rows mask $rows, not 2 (its cable did not follow the amp)"

x_quit
echo "grid tools check passed: clicks select in turn, the bypass tool reaches AMP 1 at the processor, the row drag swaps rows 0 and 1 in the engine, at the processor and in the bank file, snapshot $work/grid-tools.png"
