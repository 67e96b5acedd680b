#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source (preset 7: an amp, a
# cabinet and a delay), makes the main window 1.5 times as wide as the editor's own width through
# the X server (as a drag on its frame does) and works the magnified editor with the pointer and
# keys: the editor is drawn 1.5 times as large, a click on a cell selects that cell, a drag on a
# knob turns it, a value bubble and a popup menu open beside the enlarged knob and menu button, the
# grid's cell menu is drawn enlarged too,
# and Delete reaches the grid; the next start opens at that scale. The scaled window is
# snapshotted.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Magnifier Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
set_setting "$settings" showWidgettooltips 1

fail() { echo "magnifier check: $*"; x_snapshot "$work/magnifier-failed.png" || true; exit 1; }
# bounds pattern: "x y w h" of the first shown component the pattern finds.
bounds() { x_find "$1" | awk '{ print $3, $4, $5, $6 }'; }
near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le "$3" ]; }

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_mapped Orvo-Edit || fail "the main window is not shown"

read -r _ _ base_w base_h <<< "$(bounds ' WindowedMagnifierComponentPeer ')"
read -r _ _ win_w win_h <<< "$(bounds '^0 StandaloneFilterWindow ')"
read -r _ _ cell_w cell_h <<< "$(bounds 'id=block-0-1 ')"
[ -n "$base_w" ] && [ -n "$cell_w" ] || fail "the editor is not shown through the magnifier"

# open_type_menu: opens the amp page's effect type menu, notes its x and its first item's height,
# and closes it again.
open_type_menu() {
  x_until x_seen '^0 [^ ]*MenuWindow ' -- x_click ' name=EFFECTS_TYPE_DISPLAY ' || fail "the type menu did not open"
  menu_x=$(x_find '^0 [^ ]*MenuWindow ' | awk '{ print $3 }')
  item_h=$(x_find '^1 [^ ]*PopupMenu[^ ]*ItemComponent ' | awk '{ print $6 }')
  x_until x_seen '^0 [^ ]*MenuWindow ' gone -- x_key Escape || fail "Escape left the type menu open"
}
x_click 'id=block-0-0 '
open_type_menu
plain_item_h=$item_h

# open_cell_menu: a right-click on the empty cell (3, 6) opens the cell's menu; notes its first
# item's height and closes it again.
open_cell_menu() {
  x_until x_seen '^0 [^ ]*MenuWindow ' -- x_click 'id=block-3-6 ' 3 || fail "the cell's menu did not open"
  cell_item_h=$(x_find '^1 [^ ]*PopupMenu[^ ]*ItemComponent ' | awk '{ print $6 }')
  x_until x_seen '^0 [^ ]*MenuWindow ' gone -- x_key Escape || fail "Escape left the cell's menu open"
}
open_cell_menu
plain_cell_item_h=$cell_item_h

# The window's frame (title bar, borders) keeps its size; the content becomes 1.5 times as large.
scaled_w=$((base_w * 3 / 2))
scaled_h=$((base_h * 3 / 2))
window=$(xdotool search --onlyvisible --name '^Orvo-Edit$' | head -n 1)
xdotool windowmove "$window" 0 0 windowsize "$window" $((win_w - base_w + scaled_w)) $((win_h - base_h + scaled_h))
x_wait_for " WindowedMagnifierComponentPeer [0-9-]+ [0-9-]+ $scaled_w $scaled_h " || fail "the window's content did not become ${scaled_w}x$scaled_h: $(x_find ' WindowedMagnifierComponentPeer ')"

read -r _ _ w h <<< "$(bounds 'id=block-0-1 ')"
near "$w" $((cell_w * 3 / 2)) 1 && near "$h" $((cell_h * 3 / 2)) 1 || fail "a ${cell_w}x$cell_h cell is drawn ${w}x$h at 1.5 times"

# A click on the enlarged DELAY 1 selects it, and Delete (the window's key) reaches the grid.
x_click 'id=block-0-1 '
[ "$(x_cell 0 1)" = "DELAY 1|1" ] || fail "a click on the scaled DELAY 1 left it $(x_cell 0 1)"

# The amp's page: an upward drag on its first knob turns it, and its value bubble opens over it.
x_click 'id=block-0-0 '
[ "$(x_cell 0 0)" = "AMP 1|1" ] || fail "a click on the scaled AMP 1 left it $(x_cell 0 0)"
x_find ' EditorPageTab .* on=1' > /dev/null || fail "a click on the scaled amp brought up no page"
read -r kx ky kw kh <<< "$(bounds ' KestrixKnobRotaryOverlay ')"
[ -n "$kx" ] || fail "the amp's page has no knob"
cx=$((kx + kw / 2)); cy=$((ky + kh / 2))
xdotool mousemove "$cx" "$cy" mousedown 1 mousemove "$cx" $((cy - 15)) mousemove "$cx" $((cy - 30)) \
  mousemove "$cx" $((cy - 45)) mousemove "$cx" $((cy - 60))
x_wait_report 'grid shows 3, edited 1' || fail "the drag on the scaled knob did not turn it"
# The bubble stays up for a second after each step of the drag, as a hand's drag keeps it up (a
# loaded machine can take longer than that to answer the report above): the pressed pointer
# moves on by a pixel at a time until one layout answer shows the bubble, whose bounds are read
# from that same answer.
bubble=""
for step in $(seq 1 40); do
  xdotool mousemove $((cx + step % 2)) $((cy - 60))
  bubble=$(x_ask layout | grep -E -m 1 '^0 (juce::)?BubbleMessageComponent ') && break
done
[ -n "$bubble" ] || fail "the knob's value bubble did not open: $(x_ask layout | grep "^0 ")"
read -r bx by bw bh <<< "$(awk '{ print $3, $4, $5, $6 }' <<< "$bubble")"
xdotool mouseup 1
x_ask sync > /dev/null
# The bubble points at the knob where it is drawn: its arrow's tip (a few pixels inside the
# bubble's bounds) is on one edge of the enlarged knob. Where the knob would be without the scale
# lies far from there.
min() { echo $(( $1 < $2 ? $1 : $2 )); }
max() { echo $(( $1 > $2 ? $1 : $2 )); }
overlap_x=$(( $(min $((bx + bw)) $((kx + kw))) - $(max "$bx" "$kx") ))
overlap_y=$(( $(min $((by + bh)) $((ky + kh))) - $(max "$by" "$ky") ))
{ [ "$overlap_x" -ge -2 ] && [ "$overlap_x" -le 6 ] && [ "$overlap_y" -gt 0 ]; } \
  || { [ "$overlap_y" -ge -2 ] && [ "$overlap_y" -le 6 ] && [ "$overlap_x" -gt 0 ]; } \
  || fail "the bubble ($bx $by $bw $bh) is not beside the knob ($kx $ky $kw $kh)"

# The effect type menu opens at its enlarged button, its items enlarged with the editor.
read -r mx _ _ _ <<< "$(bounds ' name=EFFECTS_TYPE_DISPLAY ')"
open_type_menu
[ "$menu_x" -ge $((mx - 2)) ] && [ "$menu_x" -le $((mx + 2)) ] || fail "the menu opens at x $menu_x, not at its button's $mx"
near "$item_h" $((plain_item_h * 3 / 2)) 1 || fail "the menu's items are $item_h high, $plain_item_h unscaled"
# The grid's cell menu is drawn at the editor's scale too.
open_cell_menu
near "$cell_item_h" $((plain_cell_item_h * 3 / 2)) 1 || fail "the cell menu's items are $cell_item_h high, $plain_cell_item_h unscaled"

x_snapshot "$work/editor-scaled.png"

x_click 'id=block-0-1 '
x_key Delete
x_wait_report 'grid shows 2' || fail "Delete on the scaled grid did not take DELAY 1 out"

x_quit
x_stop

# The next start opens at the width the window had: the editor at 1.5 times again.
x_start "$exe" "$work"
x_wait_for " WindowedMagnifierComponentPeer [0-9-]+ [0-9-]+ $scaled_w $scaled_h " || fail "the next start shows the editor at $(x_find ' WindowedMagnifierComponentPeer '), not ${scaled_w}x$scaled_h"
x_quit
echo "magnifier check passed: the editor drawn at 1.5 x, a click selects, a drag turns a knob, bubble and menu placed, Delete reaches the grid, the next start keeps the scale; snapshot $work/editor-scaled.png"
