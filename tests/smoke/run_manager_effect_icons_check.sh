#!/usr/bin/env bash
# The asset list's effects column, driven through the X server: the strip's manager button shows
# the manager; a click on a bank file of the library's Banks folder in the tree lists its presets
# with their effects; from a row's menu, "View" > "Search" > "Hide Effect Icons" turns the
# effects' icons on. The window, snapshotted before and after with the pointer at the same place,
# has changed (the list was painted again), and the settings the program writes when it quits
# keep the icons on for new lists.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Icons Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
set_setting "$settings" ShowEffectIconsInOM 0
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
mkdir -p "$banks"
cp "$HOME/Music/Icons Bank.syx" "$banks/Icons Bank.syx"

tree_row() {
  x_ask tree | grep -E -m 1 -- "$1"
}
# wait_tree pattern: waits until a tree row matches (the folders are listed on the tree's thread).
wait_tree() {
  x_wait_answer tree "$1" > /dev/null
}

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_click 'name=OMButton|id=OMButton'
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"

# The library's Banks folder, opened by its button, and the bank file in it chosen.
wait_tree ' name=Banks ' || x_fail "the tree shows no Banks folder"
if tree_row ' open=0 .* name=Banks ' > /dev/null; then
  read -r _ _ _ y _ h _ _ ex _ <<< "$(tree_row ' name=Banks ')"
  x_click_at "${ex#expander=}" $((y + h / 2))
fi
wait_tree ' name=Icons Bank\.syx ' || x_fail "the Banks folder lists no \"Icons Bank.syx\""
read -r _ _ x y w h _ <<< "$(tree_row ' name=Icons Bank\.syx ')"
x_click_at $((x + 30)) $((y + h / 2))
x_wait_for 'AssetManagerComponent .* name=[^ ]*Banks/Icons Bank\.syx ' || x_fail "the view did not open the bank file"
x_wait_for 'name=ViewportList ' || x_fail "the view shows no list"

# A row's "#" cell (the third row: under the 22-pixel header, rows of 19) and a resting place for
# the pointer on the manager's tree, away from the list and its preview.
read -r _ _ lx ly _ _ _ <<< "$(x_find 'name=ViewportList ')"
row_x=$((lx + 45))
row_y=$((ly + 22 + 2 * 19 + 9))
read -r _ _ tx ty _ _ _ <<< "$(x_find 'SourceTreeView::ContentComponent')"
rest() {
  xdotool mousemove $((tx + 20)) $((ty + 300))
  x_ask sync > /dev/null
}
row_menu() {
  xdotool mousemove "$row_x" "$row_y" mousedown 3 sleep 0.03 mouseup 3
  x_wait_for 'title=View' || x_fail "a right-click on a row opened no menu with \"View\""
}

# The row's menu once, closed again: the row is selected as it will be the second time.
row_menu
x_key Escape
x_wait_for 'title=View' gone || x_fail "Escape did not close the row's menu"
rest
x_snapshot "$work/tags.png"

row_menu
xdotool mousemove $(x_centre 'title=View')
x_wait_for 'title=Search' || x_fail "\"View\" opened no sub-menu with \"Search\""
xdotool mousemove $(x_centre 'title=Search')
x_wait_for 'title=Hide Effect Icons' || x_fail "\"Search\" opened no sub-menu with \"Hide Effect Icons\""
x_choose 'title=Hide Effect Icons'
x_wait_for 'title=Hide Effect Icons' gone || x_fail "the menu stayed open"
rest
x_snapshot "$work/icons.png"
cmp -s "$work/tags.png" "$work/icons.png" && x_fail "the list looks the same after \"Hide Effect Icons\""

x_quit
grep -q '<VALUE name="ShowEffectIconsInOM" val="1"' "$settings" \
  || { echo "the settings written at the end do not keep the effect icons on"; exit 1; }
echo "manager effect icons check passed: the row menu's \"Hide Effect Icons\" repainted the list ($work/tags.png, $work/icons.png) and the settings keep the icons on"
