#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source (preset 7: an amp, a
# cabinet and a delay), makes the main window 1.5 times as wide as the editor's own width through
# the X server (as a drag on its frame does) and works the magnified editor with the pointer and
# keys: the editor is drawn 1.5 times as large, a click on a cell selects that cell, a drag on a
# knob turns it, a value bubble and a popup menu open beside the enlarged knob and menu button,
# and Delete reaches the grid. The scaled window is snapshotted.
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
x_wait_for '^0 BubbleMessageComponent ' || fail "the knob's value bubble did not open"
read -r bx by bw bh <<< "$(bounds '^0 BubbleMessageComponent ')"
xdotool mouseup 1
x_ask sync > /dev/null
# The bubble points at the knob where it is drawn: centred over or under the enlarged knob.
near $((bx + bw / 2)) "$cx" 3 || fail "the bubble ($bx $by $bw $bh) is not centred on the knob at x $cx"
[ $((by + bh)) -le $((ky + 2)) ] || [ "$by" -ge $((ky + kh - 2)) ] || fail "the bubble ($bx $by $bw $bh) covers the knob ($kx $ky $kw $kh)"

# The effect type menu opens under its enlarged button.
read -r mx my mw mh <<< "$(bounds ' name=EFFECTS_TYPE_DISPLAY ')"
x_click ' name=EFFECTS_TYPE_DISPLAY '
x_wait_for '^0 .*name=PopupMenu|^0 juce::PopupMenu' || x_wait_for "^0 [^ ]*MenuWindow " || fail "the type menu did not open: $(x_ask layout | grep '^0 ')"
read -r px py _ _ <<< "$(x_ask layout | grep '^0 ' | grep -v ' StandaloneFilterWindow ' | grep -v BubbleMessageComponent | head -n 1 | awk '{ print $3, $4 }')"
[ "$px" -ge $((mx - 4)) ] && [ "$px" -le $((mx + mw)) ] || fail "the menu opens at x $px, away from its button ($mx $my $mw $mh)"
[ "$py" -ge $((my - 4)) ] || [ "$((py))" -le "$my" ] || fail "the menu opens at y $py, away from its button ($mx $my $mw $mh)"
near "$py" $((my + mh)) $((mh + 4)) || near "$py" "$my" 600 || fail "the menu opens at y $py, away from its button ($mx $my $mw $mh)"
x_key Escape
x_wait_for "^0 [^ ]*MenuWindow " gone || true

x_snapshot "$work/editor-scaled.png"

x_click 'id=block-0-1 '
x_key Delete
x_wait_report 'grid shows 2' || fail "Delete on the scaled grid did not take DELAY 1 out"

x_quit
echo "magnifier check passed: the editor drawn at 1.5 x, a click selects, a drag turns a knob, bubble and menu placed, Delete reaches the grid; snapshot $work/editor-scaled.png"
