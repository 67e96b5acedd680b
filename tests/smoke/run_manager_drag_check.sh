#!/usr/bin/env bash
# Presets dragged between two banks in the manager, through the X server: the strip's manager
# button shows the manager with a view at bank A (a bank file, the preset source); "View" > "New
# View..." > "Orvo-Edit Banks" opens a second view, whose tree opens bank B (another bank file).
# A row of bank A's list is pressed, dragged in steps and let go over a slot of bank B's list:
# - with no key held the drop copies (two banks count as two volumes), and Ctrl+Z in bank B's
#   list takes it back at once, with no click first;
# - with Shift held at the drop it moves: bank B's slot takes the preset and bank A's slot is
#   emptied (the manager is snapshotted then). Ctrl+Z in each list takes the move back, and both
#   banks saved are their original bytes again. The same drag once more, saved, leaves the
#   preset's words in bank B's slot and an empty preset in bank A's.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bankA="$work/Drag Bank A.syx"
start_on_bank "$exe" "$work" "$bankA"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
fileA="$HOME/Music/Drag Bank A.syx"
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
fileB="$banks/Drag Bank B.syx"
mkdir -p "$banks"
make_bank "$fileB" "Drag B"
cp "$fileA" "$work/a-original.syx"
cp "$fileB" "$work/b-original.syx"

# list_row pattern: the line of the first list row the pattern matches (view, row, x y w h,
# index=, selected=, loaded=, unsaved=, name=, file=); the check channel's "lists" command gives them as shown on screen.
list_row() { x_ask lists | grep -E -m 1 -- "$1"; }
# row_centre pattern: "x y" inside the row, left of its middle (the name column) and 3 pixels
# below its middle, below the band at a row's top where a drop would insert.
row_centre() {
  local line
  line=$(list_row "$1") || { echo "no list row matches '$1'" >&2; return 1; }
  awk '{ printf "%d %d\n", $3 + 60, $4 + $6 / 2 + 3 }' <<< "$line"
}

# drag from to [key]: presses the row the first pattern finds, moves in steps onto the row the
# second finds and lets go there, the key (if any) held from just before the last steps to the
# release, as a hand takes Shift while dragging. Every step waits until the program handled it.
drag() {
  local x0 y0 x1 y1 step
  read -r x0 y0 <<< "$(row_centre "$1")" || return 1
  read -r x1 y1 <<< "$(row_centre "$2")" || return 1
  xdotool mousemove "$x0" "$y0" mousedown 1
  x_ask sync > /dev/null
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x0 + (x1 - x0) * step / 10)) $((y0 + (y1 - y0) * step / 10))
    x_ask sync > /dev/null
  done
  # One client for the held key and the release: the server lets a key go when the client
  # that pressed it leaves.
  if [ -n "${3:-}" ]; then
    xdotool keydown "$3" mousemove $((x0 + (x1 - x0) * 9 / 10)) $((y0 + (y1 - y0) * 9 / 10)) \
      mousemove "$x1" "$y1" mouseup 1 keyup "$3"
  else
    xdotool mousemove $((x0 + (x1 - x0) * 9 / 10)) $((y0 + (y1 - y0) * 9 / 10)) mousemove "$x1" "$y1" mouseup 1
  fi
  x_ask sync > /dev/null
}

# undo_in pattern: a click on the row, so that its list takes the keys, and Ctrl+Z there. The
# bare server gives the keyboard to the window under the pointer, the drag's image too: after a
# drop a click only gives the manager window the keyboard back, as when a user comes back from
# another window. So a click two rows lower comes first (far enough not to make a double click).
undo_in() {
  local view x y
  view=${1:1:1}
  read -r x y <<< "$(row_centre "$1")" || return 1
  x_click_at "$x" $((y + 40))
  x_click_at "$x" "$y"
  x=$(x_ask lists | awk -v v="$view" '$1 == v && $2 == "list" { print $3; exit }')
  x_wait_for "Wyn_ListViewComponent::Table $x .* focused=1" || x_fail "a click on a row of view $view's list gave it no keyboard focus"
  x_key ctrl+z
}

# save_bank pattern: "Save Bank" from the row menu of the row the pattern finds.
save_bank() {
  local xy
  xy=$(row_centre "$1") || return 1
  # shellcheck disable=SC2086
  x_until x_seen 'title=Save Bank$' -- x_click_at $xy 3 || x_fail "the row's menu offers no \"Save Bank\""
  x_until x_seen 'title=Save Bank$' gone -- x_choose 'title=Save Bank$' || x_fail "the row's menu stayed open"
}

fail() { x_fail "$1"; }

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Drag Bank A\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager showed no view at bank A"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"

# A second view of the library's banks, and bank B opened in it from its tree.
x_until x_seen 'title=New View\.\.\.' -- x_click 'TextButton .* text=View ' || x_fail "\"View\" opened no menu with \"New View...\""
x_until x_seen 'title=Orvo-Edit Banks' -- x_choose 'title=New View\.\.\.' || x_fail "\"New View...\" lists no \"Orvo-Edit Banks\""
x_until x_seen 'AssetManagerComponent .* name=OrvoEdit/Banks ' -- x_choose 'title=Orvo-Edit Banks' || x_fail "no second view at the library's banks"
x_wait_tree '^1 .* name=Banks ' || x_fail "the second view's tree shows no banks folder"
x_until x_tree_row '^1 .* name=Drag Bank B\.syx ' -- x_tree_expand '^1 .* name=Banks ' || x_fail "the banks folder, opened, shows no bank B"
x_until x_seen 'AssetManagerComponent .* name=.*Drag Bank B\.syx ' -- x_tree_click '^1 .* name=Drag Bank B\.syx ' || x_fail "a click on bank B did not open it in the second view"
x_wait_answer lists '^1 [0-9]+ .* index=9 .* name=Drag B 10 file=' > /dev/null || x_fail "bank B's list shows no slot 9"

# With no key held a drop from one bank onto another copies; Ctrl+Z pressed right after the drop,
# with no click, takes it back in bank B: the list dropped on holds the keyboard. The rows marked
# unsaved are the slot the drop changed, then none; no row of bank B shows the editor's preset
# loaded (its source is bank A), before or after.
drag '^0 [0-9]+ .* index=0 .* name=Smoke 1 file=' '^1 [0-9]+ .* index=5 '
x_wait_answer lists '^1 [0-9]+ .* index=5 .* name=Smoke 1 file=' > /dev/null || x_fail "a drop on bank B's slot 5 did not put the preset there"
list_row '^0 [0-9]+ .* index=0 .* name=Smoke 1 file=' > /dev/null || x_fail "a drop with no key held took the preset out of bank A: not a copy"
marked_rows() { x_ask lists | grep -E "^$1 [0-9]+ .* $2=1 " | awk '{ print $7 }' | tr '\n' ' '; }
[ "$(marked_rows 1 unsaved)" = "index=5 " ] || fail "after the drop bank B's rows marked unsaved are '$(marked_rows 1 unsaved)', not slot 5 alone"
[ -z "$(marked_rows 1 loaded)" ] || fail "bank B's rows $(marked_rows 1 loaded) show the editor's preset loaded after the drop"
x_key ctrl+z
x_wait_answer lists '^1 [0-9]+ .* index=5 .* name=Drag B 6 file=' > /dev/null || x_fail "Ctrl+Z right after the drop did not take the copy back in bank B"
[ -z "$(marked_rows 1 unsaved)" ] || fail "after Ctrl+Z bank B's rows $(marked_rows 1 unsaved) are still marked unsaved"
[ -z "$(marked_rows 1 loaded)" ] || fail "after Ctrl+Z bank B's rows $(marked_rows 1 loaded) show the editor's preset loaded"
[ "$(marked_rows 0 loaded | wc -w)" = 1 ] || fail "bank A, the editor's source, shows '$(marked_rows 0 loaded)' loaded, not one row"
save_bank '^1 [0-9]+ .* index=5 '
cmp -s "$fileB" "$work/b-original.syx" || fail "bank B saved after Ctrl+Z differs from its original bytes"

# With Shift held it moves: bank B's slot 9 takes bank A's preset 10 (slot 9), which empties.
drag '^0 [0-9]+ .* index=9 .* name=Smoke 10 file=' '^1 [0-9]+ .* index=9 ' shift
x_wait_answer lists '^1 [0-9]+ .* index=9 .* name=Smoke 10 file=' > /dev/null || x_fail "a Shift drop on bank B's slot 9 did not put the preset there"
x_wait_answer lists '^0 [0-9]+ .* index=9 .* name=\(EMPTY\) file=' > /dev/null || x_fail "a Shift drop left the preset in bank A: not a move"
x_snapshot "$work/manager-drag.png"

# Ctrl+Z in each list takes its part of the move back; both banks saved are as they were.
undo_in '^1 [0-9]+ .* index=9 '
undo_in '^0 [0-9]+ .* index=9 '
x_wait_answer lists '^1 [0-9]+ .* index=9 .* name=Drag B 10 file=' > /dev/null || x_fail "Ctrl+Z in bank B's list did not take the move back"
x_wait_answer lists '^0 [0-9]+ .* index=9 .* name=Smoke 10 file=' > /dev/null || x_fail "Ctrl+Z in bank A's list did not bring the preset back"
save_bank '^1 [0-9]+ .* index=9 '
save_bank '^0 [0-9]+ .* index=9 '
cmp -s "$fileB" "$work/b-original.syx" || fail "bank B saved after the undo differs from its original bytes"
cmp -s "$fileA" "$work/a-original.syx" || fail "bank A saved after the undo differs from its original bytes"

# The same move once more, saved: the preset's words are in bank B's slot 9, bank A's slot 9
# holds an empty preset, and the slots around them are as they were.
drag '^0 [0-9]+ .* index=9 .* name=Smoke 10 file=' '^1 [0-9]+ .* index=9 ' shift
x_wait_answer lists '^0 [0-9]+ .* index=9 .* name=\(EMPTY\) file=' > /dev/null || x_fail "the second Shift drop did not move the preset"
save_bank '^1 [0-9]+ .* index=9 '
save_bank '^0 [0-9]+ .* index=9 '
[ "$(bank_words "$fileB" 9)" = "$(bank_words "$work/a-original.syx" 9)" ] || fail "bank B's slot 9 does not hold bank A's preset 10 after the move"
[ "$(bank_words "$fileA" 9)" != "$(bank_words "$work/a-original.syx" 9)" ] || fail "bank A's slot 9 still holds its preset after the move"
[ "$(bank_words "$fileA" 9 | awk '{ print $3 }')" = 40 ] || fail "bank A's slot 9 holds no empty preset after the move"
for slot in 8 10; do
  [ "$(bank_words "$fileB" $slot)" = "$(bank_words "$work/b-original.syx" $slot)" ] || fail "bank B's slot $slot changed"
done
for slot in 8 10; do
  [ "$(bank_words "$fileA" $slot)" = "$(bank_words "$work/a-original.syx" $slot)" ] || fail "bank A's slot $slot changed"
done
x_quit

echo "manager drag check passed: a drop between two banks copied with no key and moved with Shift; Ctrl+Z right after the drop, and in the lists, took them back to the banks' bytes; the move saved is in both files; snapshot $work/manager-drag.png"
