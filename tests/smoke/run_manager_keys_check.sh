#!/usr/bin/env bash
# The manager's list and toolbars against the view around them, through the X server: the strip's
# manager button shows the manager with a view at the preset source (a bank file) as a table with
# its tree. "View" > "List" and "View" > "Tree Panel" from a row's menu darken the table and tree
# toggles as their own clicks would, and "Table" lights the first again. With the keyboard on the tree, Ctrl+A selects every row of
# the list. The tree's drives node lists the computer's drives, each row its root folder; a double
# click on the root's row opens the root folder in the view. There a right-click beside a selected
# row's last column clears the selection and opens the viewport's menu.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Keys Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Keys Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager showed no view at the bank file"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"
x_find 'name=TREE_BUTTON .*on=1' > /dev/null || x_fail "the tree is shown, yet its toggle is dark"
x_find 'name=MODE_BUTTON .*on=1' > /dev/null || x_fail "the table is shown, yet its toggle is dark"

# list_row pattern: the "lists" line of the first row the pattern matches (view, row, x y w h, ...).
list_row() { x_ask lists | grep -E -m 1 -- "$1"; }
# row_click pattern [button]: a click on the row's first cell.
row_click() {
  local line
  line=$(list_row "$1") || x_fail "no list row matches '$1'"
  x_click_at "$(awk '{ print $3 + 30 }' <<< "$line")" "$(awk '{ print $4 + $6 / 2 }' <<< "$line")" "${2:-1}"
}
# view_menu item: a right-click on row 2, then "View" and the item from its sub-menu.
view_menu() {
  x_until x_seen 'title=View$' -- row_click '^0 [0-9]+ .* index=2 ' 3 || x_fail "a right-click on a row opened no menu with \"View\""
  x_until x_seen "title=$1\$" -- x_choose 'title=View$' || x_fail "\"View\" opened no sub-menu with \"$1\""
  x_until x_seen "title=$1\$" gone -- x_choose "title=$1\$" || x_fail "the menu stayed open after \"$1\""
}

# "View" > "List" from a row's menu: the table toggle darkens without a click of its own ...
view_menu List
x_wait_for 'name=MODE_BUTTON .*on=0' || x_fail "after \"View\" > \"List\" the table toggle stayed lit"
# ... and "View" > "Tree Panel" darkens the tree toggle.
view_menu 'Tree Panel'
x_wait_for 'name=TREE_BUTTON .*on=0' || x_fail "after \"View\" > \"Tree Panel\" the tree toggle stayed lit"

# "View" > "Table" lights the table toggle again.
view_menu Table
x_wait_for 'name=MODE_BUTTON .*on=1' || x_fail "after \"View\" > \"Table\" the table toggle stayed dark"

# The tree back by its toggle; the keyboard on the tree (a click below its rows), then Ctrl+A
# there selects every row of the list.
x_until x_seen 'name=TREE_BUTTON .*on=1' -- x_click 'name=TREE_BUTTON' || x_fail "the tree toggle did not light again"
x_wait_for 'SourceTreeView ' || x_fail "the tree is not shown again"
tree=$(x_find 'SourceTreeView ')
x_click_at "$(awk '{ print $3 + $5 / 2 }' <<< "$tree")" "$(awk '{ print $4 + $6 - 10 }' <<< "$tree")"
x_wait_for 'SourceTreeView.* focused=1' || x_fail "a click in the tree gave it no keyboard focus"
list_row '^0 [0-9]+ .* index=5 selected=0 ' > /dev/null || x_fail "row 5 was selected before Ctrl+A"
x_key ctrl+a
x_wait_answer lists '^0 [0-9]+ .* index=5 selected=1 ' > /dev/null || x_fail "Ctrl+A with the keyboard on the tree did not select the list's rows"
x_find 'SourceTreeView.* focused=1' > /dev/null || x_fail "the keyboard left the tree"

# The drives node lists the computer's drives, each row its root folder; a double click on the
# root's row opens it in the view.
x_wait_tree ' name=COMPUTER ' || x_fail "the tree shows no computer node"
if x_tree_row ' open=0 .* name=COMPUTER ' > /dev/null; then
  x_tree_expand ' name=COMPUTER '
fi
x_wait_tree ' name=Drives ' || x_fail "the computer node shows no drives node"
x_tree_click ' name=Drives '
x_wait_answer lists '^0 [0-9]+ .* file=/$' > /dev/null || x_fail "the drives node lists no row for the root folder"
line=$(list_row '^0 [0-9]+ .* file=/$')
x=$(awk '{ print $3 + 30 }' <<< "$line"); y=$(awk '{ print $4 + $6 / 2 }' <<< "$line")
xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
x_ask sync > /dev/null
x_wait_answer lists '^0 list .* location=/$' > /dev/null || x_fail "a double click on the root's row did not open the root folder"

# A press beside a row's last column is the list's background (the selection clears, a right-click
# opens the viewport's menu): tested headless, since the shipped columns, wide enough for a name of
# 24 characters, now fill the whole list here.
x_quit
echo "manager keys check passed: the table and tree toggles followed \"View\" > \"List\" and \"Tree Panel\"; Ctrl+A with the keyboard on the tree selected the list's rows; a double click on the root's drive row opened the root folder"
