#!/usr/bin/env bash
# A Ctrl-drop of a cell keeps the grid's undo history, driven through the X server against the
# simulated Quartz with a bank file as the source (preset 7: AMP 1 and CABINET in column 0,
# DELAY 1 in column 1). DELAY 1 dragged onto the empty cell (3, 8) is the earlier edit; AMP 1
# dragged with Ctrl onto the empty cell (2, 3) copies its settings into AMP 2 there, and the
# processor gets the edit buffer half a second later. Ctrl+Z then takes AMP 2 away, and Ctrl+Z
# again brings DELAY 1 back to (0, 1): a reload from the engine after the drop had emptied both
# undo stacks. Results are read from the cells shown, the program's report and the processor's
# received bytes.
# Then a cable drawn by hand from AMP 1 to DELAY 1, a move of DELAY 1 that drops it, and Ctrl+Z:
# the block comes back with its cable, by the engine's input masks and the bank file SAVE writes;
# a cable drawn after an undo is one undo step too.
#   run_grid_undo_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
export ORVO_SIMULATED_PROCESSOR=quartz
bank="$work/Undo Bank.syx"
start_on_bank "$exe" "$work" "$bank"

fail() { echo "grid undo check: $*"; x_snapshot "$work/grid-undo-failed.png" || true; exit 1; }

# drag_cell from to [key]: presses on the first cell, moves onto the second in steps as a hand
# does and lets go, the key (if any) held from the last steps until the program has handled the
# drop: the grid reads the keys when the drop reaches it, after the release, and the server lets
# a key go when the client that pressed it leaves, so a holder keeps it down meanwhile.
drag_cell() {
  local fx fy tx ty step
  read -r fx fy < <(x_centre "$1") || fail "nothing matches '$1'"
  read -r tx ty < <(x_centre "$2") || fail "nothing matches '$2'"
  xdotool mousemove "$fx" "$fy" mousedown 1
  x_ask sync > /dev/null
  for step in 1 2 3 4 5 6 7; do
    xdotool mousemove $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
    x_ask sync > /dev/null
  done
  local holder=""
  if [ -n "${3:-}" ]; then
    xdotool keydown "$3" sleep 600 &
    holder=$!
  fi
  xdotool mousemove $((tx + 1)) $((ty + 1))
  x_ask sync > /dev/null
  xdotool mousemove "$tx" "$ty" mouseup 1
  x_ask sync > /dev/null
  x_ask sync > /dev/null
  if [ -n "$holder" ]; then
    kill "$holder" 2> /dev/null || true
    x_bounded "the key holder's end" -- holder_ended
    wait "$holder" 2> /dev/null || true
    xdotool keyup "$3"
    x_ask sync > /dev/null
  fi
}

holder_ended() { ! kill -0 "$holder" 2> /dev/null; }
shown_name() { local s; s=$(x_cell "$1" "$2"); echo "${s%|*}"; }

# jack_centre row-column in|out: "x y", the screen centre of the cell's input or output jack: of
# the jacks that lie in the cell's box, the leftmost or the rightmost.
jack_centre() {
  local cell
  cell=$(x_find "id=block-$1 ") || fail "no cell $1"
  x_ask layout | awk -v cell="$cell" -v side="$2" '
    BEGIN { split (cell, c, " "); cx = c[3]; cy = c[4]; cw = c[5]; ch = c[6]; found = 0 }
    /JackComponent/ {
      x = $3 + $5 / 2; y = $4 + $6 / 2
      if (x >= cx && x <= cx + cw && y >= cy && y <= cy + ch && (! found || (side == "in" && x < bx) || (side == "out" && x > bx))) {
        found = 1; bx = x; by = y
      }
    }
    END { if (! found) exit 1; printf "%d %d\n", bx, by }'
}

# draw_cable from to: presses on the first cell's output jack, moves to the second's input jack
# in steps as a hand does and lets go there.
draw_cable() {
  local fx fy tx ty step
  read -r fx fy < <(jack_centre "$1" out) || fail "no output jack on cell $1"
  read -r tx ty < <(jack_centre "$2" in) || fail "no input jack on cell $2"
  xdotool mousemove "$fx" "$fy" mousedown 1
  x_ask sync > /dev/null
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
    x_ask sync > /dev/null
  done
  xdotool mouseup 1
  x_ask sync > /dev/null
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the simulated processor did not answer"

# The earlier edit: DELAY 1 moved from (0, 1) to (3, 8).
drag_cell 'id=block-0-1 ' 'id=block-3-8 '
[ "$(shown_name 3 8)" = "DELAY 1" ] || fail "cell (3, 8) shows \"$(shown_name 3 8)\" after the move, not DELAY 1"

# AMP 1 copied with Ctrl onto (2, 3): AMP 2 stands there, and the edit buffer reaches the
# processor (PATCH_START, function 77) half a second later.
x_ask "peer clear" > /dev/null
drag_cell 'id=block-0-0 ' 'id=block-2-3 ' ctrl
x_wait_report 'engine blocks \[106 108 107 112\], grid shows 4' || fail "the Ctrl-drop placed no AMP 2 at (2, 3)"
[ "$(shown_name 2 3)" = "AMP 2" ] || fail "cell (2, 3) shows \"$(shown_name 2 3)\" after the Ctrl-drop, not AMP 2"
x_wait_answer "peer received" '^f0 00 2d 49 03 77 ' || fail "the processor never got the edit buffer after the Ctrl-drop"
x_wait_answer "peer count 79" '^[1-9]' || fail "the edit buffer after the Ctrl-drop never reached its end"

# The keyboard to the main window: a click on an empty cell, then Ctrl+Z twice.
x_click 'id=block-3-11 '
x_key ctrl+z
x_wait_report 'engine blocks \[106 108 112\], grid shows 3' || fail "Ctrl+Z did not take the Ctrl-drop's AMP 2 away"
[ "$(shown_name 2 3)" != "AMP 2" ] || fail "cell (2, 3) still shows AMP 2 after Ctrl+Z"
[ "$(shown_name 3 8)" = "DELAY 1" ] || fail "the first Ctrl+Z moved DELAY 1 as well"
x_key ctrl+z
delay_back() { [ "$(shown_name 0 1)" = "DELAY 1" ]; }
x_bounded "the second Ctrl+Z to bring DELAY 1 back to (0, 1) (the earlier edit still undoable)" -- delay_back
[ "$(shown_name 3 8)" != "DELAY 1" ] || fail "DELAY 1 still stands at (3, 8) after the second Ctrl+Z"
x_wait_report 'engine blocks \[106 108 112\], grid shows 3' || fail "the engine does not hold preset 7's blocks after the second Ctrl+Z"

# A cable drawn by hand, then a move that drops it: Ctrl+Z brings the block back with its cable.
# DELAY 1 goes to (0, 3) and back, which leaves it in (0, 1) without the loaded cable (engine
# cell 4, input mask 0); the cable AMP 1 -> DELAY 1 is drawn (mask 1); DELAY 1 moves to (0, 3)
# again (cell 12, mask 0); Ctrl+Z puts it back in cell 4 with mask 1, a second Ctrl+Z takes the
# cable away, Ctrl+Y brings it back, and SAVE writes the bank file from there.
drag_cell 'id=block-0-1 ' 'id=block-0-3 '
x_wait_report 'engine inputs \[112@12:0\]' || fail "DELAY 1 moved to (0, 3) kept a cable from column 0"
drag_cell 'id=block-0-3 ' 'id=block-0-1 '
x_wait_report 'engine inputs \[112@4:0\]' || fail "DELAY 1 moved back to (0, 1) is not there without a cable"
draw_cable 0-0 0-1
x_wait_report 'engine inputs \[112@4:1\]' || fail "the cable drawn from AMP 1 to DELAY 1 did not reach the engine"
drag_cell 'id=block-0-1 ' 'id=block-0-3 '
x_wait_report 'engine inputs \[112@12:0\]' || fail "DELAY 1 moved to (0, 3) after the cable is not there without it"
x_click 'id=block-3-11 '
x_key ctrl+z
x_wait_report 'engine inputs \[112@4:1\]' || fail "Ctrl+Z after the move brought DELAY 1 back without its cable"
[ "$(shown_name 0 1)" = "DELAY 1" ] || fail "cell (0, 1) shows \"$(shown_name 0 1)\" after the Ctrl+Z of the move"
x_key ctrl+z
x_wait_report 'engine inputs \[112@4:0\]' || fail "the second Ctrl+Z did not take the drawn cable away"
x_key ctrl+y
x_wait_report 'engine inputs \[112@4:1\]' || fail "Ctrl+Y did not bring the drawn cable back"
# A cable drawn after an undo is one step as well: Ctrl+Z takes the cable away again, the cable
# is drawn anew, one Ctrl+Z takes it away, the next one the move back to (0, 1) (cell 12 again),
# and Ctrl+Y twice comes back to the cable. A second state recorded before the cable had made
# that second Ctrl+Z change nothing.
x_key ctrl+z
x_wait_report 'engine inputs \[112@4:0\]' || fail "Ctrl+Z after Ctrl+Y did not take the drawn cable away"
draw_cable 0-0 0-1
x_wait_report 'engine inputs \[112@4:1\]' || fail "the cable drawn after an undo did not reach the engine"
x_click 'id=block-3-11 '
x_key ctrl+z
x_wait_report 'engine inputs \[112@4:0\]' || fail "Ctrl+Z did not take away the cable drawn after an undo"
x_key ctrl+z
x_wait_report 'engine inputs \[112@12:0\]' || fail "the second Ctrl+Z after the cable drawn after an undo did not undo the move before it"
x_key ctrl+y
x_wait_report 'engine inputs \[112@4:0\]' || fail "Ctrl+Y did not redo the move back to (0, 1)"
x_key ctrl+y
x_wait_report 'engine inputs \[112@4:1\]' || fail "the second Ctrl+Y did not bring the cable drawn after an undo back"
x_click 'name=saveButton'
delay_word=$(word_of_cell 4)
[ "$(bank_word "$bank" 6 "$delay_word")" = 112 ] || fail "the saved cell 4 does not hold DELAY 1"
[ "$(bank_word "$bank" 6 $((delay_word + 1)))" = 1 ] || fail "the saved DELAY 1 has input mask $(bank_word "$bank" 6 $((delay_word + 1))), not 1: its cable is lost"
x_quit
echo "grid undo check passed: the Ctrl-drop's copy and the move before it were both undone after the processor got the edit buffer; a drawn cable came back with the undo of the move that dropped it, a cable drawn after an undo was one undo step, and SAVE kept it"
